// The conversion of a port's cached CHAP table from the old layout into the one with reserved
// indexes 0 to 4, in memory: entries are moved up and the targets' links follow them. The
// conversion that saves the port, and its offer in every CHAP menu operation, live with the
// adapter model (adapter/chap_convert.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/api_records.h"
#include "ports/port_record.h"

/// Modes of hbaChapConv_convert: every caller passes kChapConvPlain.
inline constexpr uint32_t kChapConvPlain = 0;
inline constexpr uint32_t kChapConvClean = 1;
/// The result of convertCHAP when an entry finds no free index.
inline constexpr int32_t kChapConvNoRoom = 60;
/// `BootcodeValid` of a port whose firmware cannot read boot code.
inline constexpr uint8_t kBootcodeUnreadable = 14;

/// Asks whether to convert the table now: true for an empty answer or yes, false for anything
/// else, the end of input too.
bool hbaChapConv_askToConvert();
/// Re-lays the cached table in memory; 0, 103, 101, kChapConvNoRoom.
int32_t convertCHAP(hbaEntry_t* hba);
/// Moves the entry at `source` to `*destination` (or the first free index for -1); 0, 1 ("Chap
/// Table is Full.\n"), 101.
int32_t moveCHAP_only(uint32_t source, std::unique_ptr<ChapTblEntry>* entries, int32_t* destination,
                      hbaEntry_t* hba);
/// 0 when name, secret length, secret and flags are equal, else 1.
int32_t compareChap(const ChapEntry* a, const ChapEntry* b);
/// Removes duplicate entries; 0.
int32_t clean_NRA_dups(hbaEntry_t* hba);
/// Points the targets (boot targets too, or only the others) that use `from` at `to`, marking
/// them.
void ddbAdjust(hbaEntry_t* hba, uint32_t from, uint32_t to);
void ddbAdjust_nonBoot(hbaEntry_t* hba, uint32_t from, uint32_t to);
/// The one-line usage text; nothing calls it.
void usage(const char* program);
