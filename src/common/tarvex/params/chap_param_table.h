// The CHAP parameter table: the name, the secret and the BIDI choice of a CHAP entry, carried as
// pending values into a ChapEntry of a port's CHAP table. The CHAP operations prompt its rows
// through the group editor or receive their values from the command line.
//
// The secret is never printed or traced: the editor shows one asterisk per stored secret byte,
// and an empty answer there keeps the stored secret.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Row indexes of ChapParam.
enum ChapParamRow : uint32_t {
  kChapParamName = 0,
  kChapParamSecret = 1,
  kChapParamBidi = 2,
  kChapParamRows = 3,
};
/// Three rows, the end row and four zeroed slots.
inline constexpr uint32_t kChapParamSlots = 8;
extern paramEntry_t ChapParam[kChapParamSlots];

// Groups: 1 asks all three rows (add, edit), 4 the secret of the default BIDI entry, 8 the secret
// again after the short-secret warning.
inline constexpr uint64_t kChapGroupEntry = 0x1;
inline constexpr uint64_t kChapGroupDefaultBidi = 0x4;
inline constexpr uint64_t kChapGroupSecretAgain = 0x8;

/// 1 while option -CEINHEX holds 1: the secret is given as hex digits, two per byte.
bool hbaChap_secretInHex();

// Read callbacks: nothing is prompted by the row itself; 0.
uint32_t hbaChap_readName();
uint32_t hbaChap_readSecret();
uint32_t hbaChap_readBidi();

// Set callbacks: store the text by the row's kind. 0; 100 for a BIDI text other than "on" or
// "off" (the row then holds nothing); 201 without memory.
uint32_t hbaChap_setName(const char* text);
uint32_t hbaChap_setSecret(const char* text);
uint32_t hbaChap_setBidi(const char* text);

// Checks: 0 when the row holds a value (in hex mode a secret of an even number, at most 198, of
// hex digits), else 100.
uint32_t hbaChap_checkName();
uint32_t hbaChap_checkSecret();
uint32_t hbaChap_checkBidi();

// To-record callbacks; `record` is a ChapEntry. 100 while the row holds no value, and then the
// entry is left as it was.
/// The name, cut to the field.
uint32_t hbaChap_NameToCHAP(void* record, uint32_t mode);
/// Text mode: the first 100 characters and their count. Hex mode: the decoded bytes and their
/// count; text that does not decode gives 100 and leaves the stored secret whole.
uint32_t hbaChap_SecretToCHAP(void* record, uint32_t mode);
/// "on": Flags 0x40 set and 0x80 cleared; "off" the reverse; any other value 100.
uint32_t hbaChap_BidiToCHAP(void* record, uint32_t mode);

// Get callbacks; `record` is a ChapEntry, `text` kParamGetTextSize bytes.
/// The terminated name; 0.
uint32_t hbaChap_getName(void* record, char* text);
/// The ChapSecretLength secret bytes, terminated; 0. Only for keeping the current secret: callers
/// never show or trace it.
uint32_t hbaChap_getSecret(void* record, char* text);
/// Flags & 0x40.
uint32_t hbaChap_getBidi(void* record, char* text);

/// What a prompt shows for the stored secret: one asterisk per secret byte, terminated, into
/// `text` (kParamGetTextSize bytes). 0; 100 without record or text.
uint32_t hbaChap_maskSecret(const void* record, char* text);
