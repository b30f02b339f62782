// Storing, prompting for, finding and clearing the values of parameter rows.
#include "framework/param_entry.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"

namespace {

constexpr size_t kNumberSize = 4;
constexpr size_t kAddressSize = 16;
constexpr size_t kWideTextChars = 128;
constexpr size_t kWideTextSize = kWideTextChars * sizeof(char32_t);
static_assert(kWideTextSize == 512);

constexpr uint32_t kOn = 1;
constexpr uint32_t kOff = 2;
constexpr uint32_t kFlagSet = 1;

uint32_t baseKind(uint32_t kind) { return kind & kParamKindMask; }

/// Kinds whose value pointer belongs to someone else (or to nobody): a store never frees it.
bool ownsValue(uint32_t kind) {
  const uint32_t base = baseKind(kind);
  return base != kParamCommand && base != kParamExternal && base != kParamUnused;
}

/// The size of a kind's value block; 0 for kinds that have none.
size_t blockSize(uint32_t kind) {
  if (kind & kParamReadOnly) return 0;
  switch (baseKind(kind)) {
    case kParamNumber:
    case kParamOnOff:
    case kParamKeptNumber:
    case kParamKeptOnOff:
    case kParamFlag:
    case kParamKeptFlag:
    case kParamUnsigned:
      return kNumberSize;
    case kParamText:
    case kParamKeptText:
      return FW_textLimit(kind) + 1;
    case kParamWideText:
    case kParamKeptWideText:
      return kWideTextSize;
    case kParamIPv4:
    case kParamIPv6:
      return kAddressSize;
    default:
      return 0;
  }
}

/// Decimal digits only, and no more than `maximum`: a larger number must not wrap onto another.
uint32_t storeNumber(const char* text, uint32_t maximum, void* block) {
  if (CORE_verifyNumStr(text) != 0) return kParamInvalid;
  uint64_t number = 0;
  const char* end = text + strlen(text);
  const auto [rest, error] = std::from_chars(text, end, number);
  if (error != std::errc() || rest != end || number > maximum) return kParamInvalid;
  const auto stored = static_cast<uint32_t>(number);
  memcpy(block, &stored, sizeof stored);
  return kParamOk;
}

uint32_t storeOnOff(const char* text, void* block) {
  uint32_t value = 0;
  if (text && strcmp(text, "on") == 0) value = kOn;
  if (text && strcmp(text, "off") == 0) value = kOff;
  if (value == 0) return kParamInvalid;
  memcpy(block, &value, sizeof value);
  return kParamOk;
}

/// Rows marked as file or iSCSI names refuse a text that does not fit; other text rows cut it.
uint32_t storeText(const char* text, uint32_t kind, void* block) {
  if (!text) return kParamInvalid;
  const size_t limit = FW_textLimit(kind);
  size_t length = strlen(text);
  if (length > limit) {
    if (kind & (kParamFileName | kParamIscsiName)) return kParamInvalid;
    length = limit;
  }
  memcpy(block, text, length);
  return kParamOk;
}

/// Each byte becomes one wide character, so the text reads the same whatever the locale.
uint32_t storeWideText(const char* text, void* block) {
  if (!text) return kParamInvalid;
  std::array<char32_t, kWideTextChars> wide{};
  for (size_t i = 0; i + 1 < wide.size() && text[i]; ++i) {
    wide[i] = static_cast<unsigned char>(text[i]);
  }
  memcpy(block, wide.data(), sizeof wide);
  return kParamOk;
}

}  // namespace

uint32_t FW_textLimit(uint32_t kind) {
  const uint32_t base = baseKind(kind);
  if (base != kParamText && base != kParamKeptText) return 0;
  if (kind & kParamFileName) return kParamFileNameChars;
  if (kind & kParamIscsiName) return kParamIscsiNameChars;
  return kParamTextChars;
}

uint32_t FW_GetMem(void** value, uint32_t kind) {
  if (!ownsValue(kind)) return kParamNoBlock;
  free(*value);
  *value = nullptr;
  const size_t size = blockSize(kind);
  if (size == 0) return kParamNoBlock;
  *value = dwix_CoreZMalloc(size);
  return *value ? kParamOk : kParamNoBlock;
}

uint32_t FW_SetParam(const char* text, uint32_t kind, void** value) {
  if (const uint32_t result = FW_GetMem(value, kind); result != kParamOk) return result;
  void* block = *value;
  switch (baseKind(kind)) {
    case kParamNumber:
    case kParamKeptNumber:
      return storeNumber(text, std::numeric_limits<int32_t>::max(), block);
    case kParamUnsigned:
      return storeNumber(text, std::numeric_limits<uint32_t>::max(), block);
    case kParamOnOff:
    case kParamKeptOnOff:
      return storeOnOff(text, block);
    case kParamText:
    case kParamKeptText:
      return storeText(text, kind, block);
    case kParamWideText:
    case kParamKeptWideText:
      return storeWideText(text, block);
    case kParamFlag:
    case kParamKeptFlag:
      memcpy(block, &kFlagSet, sizeof kFlagSet);
      return kParamOk;
    case kParamIPv4:
    case kParamIPv6:
      if (!text) return kParamInvalid;
      memcpy(block, text, kAddressSize);
      return kParamOk;
    default:
      return kParamNoBlock;
  }
}

uint32_t FW_readParamValue(paramEntry_t* table, uint32_t index) {
  paramEntry_t& row = table[index];
  {
    MenuOutputScope promptLine;
    PRINT("%s : ", row.prompt ? row.prompt : "");
  }
  // A row that refuses a long text reads one character more than it holds, to see the excess.
  const uint32_t limit = FW_textLimit(row.kind);
  const bool refusesLongText = (row.kind & (kParamFileName | kParamIscsiName)) && limit > 0;
  const uint32_t size = refusesLongText ? limit + 2 : kParamTextChars + 1;
  std::array<char, kParamFileNameChars + 2> answer;
  if (ui_readUserInput(answer.data(), size) != 0) return kParamInvalid;
  if (refusesLongText && strlen(answer.data()) > limit) return kParamInvalid;
  const uint32_t result = FW_SetParam(answer.data(), row.kind, &row.value);
  if (result != kParamOk) return result;
  return row.check ? row.check() : kParamOk;
}

uint32_t FW_findParam(paramEntry_t* table, const char* name, int32_t* index) {
  *index = -1;
  const paramEntry_t* found = nullptr;
  int32_t at = 0;
  for (const paramEntry_t* row = table; name && row->id != kParamEndId; ++row, ++at) {
    if ((row->keyword && strcmp(name, row->keyword) == 0) ||
        (row->optionName && strcmp(name, row->optionName) == 0)) {
      found = row;
      break;
    }
  }
  if (!found || found->groupMask == kParamHiddenGroup) {
    LOG_AT(TraceLevel::Low, "DBG:%s is not a settable parameter for this table\n.\n",
           name ? name : "");
    return kParamInvalid;
  }
  if (found->kind & kParamReadOnly) return kParamIsReadOnly;
  *index = at;
  return kParamOk;
}

uint32_t FW_searchSetParam(paramEntry_t* table, const char* name, const char* value) {
  int32_t index = -1;
  if (const uint32_t result = FW_findParam(table, name, &index); result != kParamOk) return result;
  paramEntry_t& row = table[index];
  if (!row.set) return kParamInvalid;
  if (const uint32_t result = row.set(value); result != kParamOk) return result;
  return row.check ? row.check() : kParamOk;
}

uint32_t FW_searchSetTgtParam(paramEntry_t* table, const char* name, const char* value) {
  return FW_searchSetParam(table, name, value);
}

void FW_clearParam(paramEntry_t* table, uint32_t index) {
  paramEntry_t& row = table[index];
  switch (baseKind(row.kind)) {
    case kParamNumber:
    case kParamText:
    case kParamOnOff:
    case kParamFlag:
    case kParamIPv4:
    case kParamIPv6:
    case kParamUnsigned:
      free(row.value);
      row.value = nullptr;
      break;
    case kParamCommand:
      row.value = nullptr;  // not the row's to free
      break;
    default:
      break;  // kept across clears
  }
}

void FW_clearParamTbl(paramEntry_t* table) {
  if (!table) return;
  for (uint32_t index = 0; table[index].id != kParamEndId; ++index) FW_clearParam(table, index);
}

int32_t in_interactive_mode() {
  const paramEntry_t* options = ui_menuParamTable();
  // Never past the end row of a table shorter than the option table.
  for (uint32_t row = 0; options && row <= kInteractiveModeRow; ++row) {
    if (options[row].id == kParamEndId) return 0;
  }
  return options && options[kInteractiveModeRow].value ? 1 : 0;
}
