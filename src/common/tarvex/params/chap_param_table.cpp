// The CHAP parameter table and its callbacks.
#include "params/chap_param_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/api_records.h"
#include "base/text.h"
#include "params/option_table.h"
#include "support/hba_utils.h"

namespace {

/// The pending values of the on/off kind.
constexpr uint32_t kOn = 1;
constexpr uint32_t kOff = 2;
/// The value of -CEINHEX that asks for hex secrets.
constexpr int64_t kHexSecrets = 1;

/// The secret row is a text that the editors mask.
constexpr uint32_t kSecretKind = kParamText | kParamSecret;

const char* pendingText(uint32_t row) { return static_cast<const char*>(ChapParam[row].value); }
const uint32_t* pendingNumber(uint32_t row) {
  return static_cast<const uint32_t*>(ChapParam[row].value);
}

ChapEntry* entryOf(void* record) { return static_cast<ChapEntry*>(record); }

/// Stores the text by the row's kind; a refused text leaves the row without a value, so that its
/// check refuses it and no zeroed value is applied.
uint32_t store(uint32_t row, const char* text) {
  paramEntry_t& entry = ChapParam[row];
  const uint32_t result = FW_SetParam(text, entry.kind, &entry.value);
  if (result != kParamOk) FW_clearParam(ChapParam, row);
  return result;
}

uint32_t present(uint32_t row) {
  return ChapParam[row].value != nullptr ? kParamOk : kParamInvalid;
}

/// Overwrites the bytes even where the compiler sees no later read: they held a secret.
void wipe(std::span<uint8_t> bytes) { explicit_bzero(bytes.data(), bytes.size()); }

constexpr paramEntry_t chapRow(uint32_t id, const char* name, const char* keyword, uint32_t kind,
                               ParamReadFn read, ParamSetFn set, ParamCheckFn check,
                               ParamToRecordFn toRecord, ParamGetFn get, uint64_t group) {
  return {id,  name,  keyword,  nullptr, nullptr, kind, 0, read,
          set, check, toRecord, get,     group,   0,    0};
}

}  // namespace

paramEntry_t ChapParam[kChapParamSlots] = {
    chapRow(kChapParamName, "CHAPName", "CNAME", kParamText, hbaChap_readName, hbaChap_setName,
            hbaChap_checkName, hbaChap_NameToCHAP, hbaChap_getName, kChapGroupEntry),
    chapRow(kChapParamSecret, "CHAPSecret", "CSECRET", kSecretKind, hbaChap_readSecret,
            hbaChap_setSecret, hbaChap_checkSecret, hbaChap_SecretToCHAP, hbaChap_getSecret,
            kChapGroupEntry | kChapGroupDefaultBidi | kChapGroupSecretAgain),
    chapRow(kChapParamBidi, "Set CHAP as Bidi entry", "CBIDI", kParamOnOff, hbaChap_readBidi,
            hbaChap_setBidi, hbaChap_checkBidi, hbaChap_BidiToCHAP, hbaChap_getBidi,
            kChapGroupEntry),
    {kParamEndId, nullptr, nullptr, nullptr, nullptr, kParamExternal, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, 0, 0, 0},
};

bool hbaChap_secretInHex() {
  return paramTable[kOptChapEntryInHex].value != nullptr &&
         optionNumber(kOptChapEntryInHex) == kHexSecrets;
}

uint32_t hbaChap_readName() { return kParamOk; }
uint32_t hbaChap_readSecret() { return kParamOk; }
uint32_t hbaChap_readBidi() { return kParamOk; }

uint32_t hbaChap_setName(const char* text) { return store(kChapParamName, text); }
uint32_t hbaChap_setSecret(const char* text) { return store(kChapParamSecret, text); }
uint32_t hbaChap_setBidi(const char* text) { return store(kChapParamBidi, text); }

uint32_t hbaChap_checkName() { return present(kChapParamName); }

uint32_t hbaChap_checkSecret() {
  const char* secret = pendingText(kChapParamSecret);
  if (secret == nullptr) return kParamInvalid;
  if (!hbaChap_secretInHex()) return kParamOk;
  return iutils__is_valid_secret_in_hex(secret) == 0 ? kParamOk : kParamInvalid;
}

uint32_t hbaChap_checkBidi() { return present(kChapParamBidi); }

uint32_t hbaChap_NameToCHAP(void* record, uint32_t /*mode*/) {
  const char* name = pendingText(kChapParamName);
  if (record == nullptr || name == nullptr) return kParamInvalid;
  copyText(entryOf(record)->ChapName, name);
  return kParamOk;
}

uint32_t hbaChap_SecretToCHAP(void* record, uint32_t /*mode*/) {
  const char* secret = pendingText(kChapParamSecret);
  if (record == nullptr || secret == nullptr) return kParamInvalid;
  ChapEntry& entry = *entryOf(record);
  std::array<uint8_t, kChapSecretSize> bytes{};
  size_t length = 0;
  if (hbaChap_secretInHex()) {
    // Decoded beside the entry first: a text that does not decode must not cost the stored secret.
    if (iutils__hex_to_bin_secret(secret, bytes.data(), bytes.size()) != 0) {
      wipe(bytes);
      return kParamInvalid;
    }
    length = strlen(secret) / 2;
  } else {
    length = std::min<size_t>(strlen(secret), kChapSecretSize);
    memcpy(bytes.data(), secret, length);
  }
  memcpy(entry.ChapSecret, bytes.data(), sizeof entry.ChapSecret);
  entry.ChapSecretLength = static_cast<uint8_t>(length);
  wipe(bytes);
  return kParamOk;
}

uint32_t hbaChap_BidiToCHAP(void* record, uint32_t /*mode*/) {
  const uint32_t* bidi = pendingNumber(kChapParamBidi);
  if (record == nullptr || bidi == nullptr) return kParamInvalid;
  ChapEntry& entry = *entryOf(record);
  if (*bidi == kOn) {
    entry.Flags = static_cast<uint8_t>((entry.Flags | kChapBidi) & ~kChapLocal);
  } else if (*bidi == kOff) {
    entry.Flags = static_cast<uint8_t>((entry.Flags & ~kChapBidi) | kChapLocal);
  } else {
    return kParamInvalid;
  }
  return kParamOk;
}

uint32_t hbaChap_getName(void* record, char* text) {
  if (record == nullptr || text == nullptr) return kParamInvalid;
  copyText(std::span<char>(text, kParamGetTextSize), textOf(entryOf(record)->ChapName));
  return kParamOk;
}

uint32_t hbaChap_getSecret(void* record, char* text) {
  if (record == nullptr || text == nullptr) return kParamInvalid;
  const ChapEntry& entry = *entryOf(record);
  const size_t length = std::min<size_t>(entry.ChapSecretLength, kChapSecretSize);
  memcpy(text, entry.ChapSecret, length);
  text[length] = '\0';
  return kParamOk;
}

uint32_t hbaChap_getBidi(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return entryOf(record)->Flags & kChapBidi;
}

uint32_t hbaChap_maskSecret(const void* record, char* text) {
  if (record == nullptr || text == nullptr) return kParamInvalid;
  const auto& entry = *static_cast<const ChapEntry*>(record);
  const size_t length = std::min<size_t>(entry.ChapSecretLength, kChapSecretSize);
  memset(text, '*', length);
  text[length] = '\0';
  return kParamOk;
}
