// The rows that hold program state (port instance, pause, field output) and the helpers that the
// rows' shared callbacks use.
#include <cstdio>
#include <cstring>

#include "core/host_services.h"
#include "params/option_table.h"
#include "params/param_gates.h"
#include "ports/port_index.h"
#include "ports/port_table.h"

namespace {

/// Frees the value of a row, whatever its kind; a table clear leaves the kept kinds alone.
void discardOption(uint32_t row) {
  // Read-only, a row's own kind frees the value it owns and takes no new block.
  FW_GetMem(&paramTable[row].value, paramTable[row].kind | kParamReadOnly);
}

}  // namespace

uint32_t storeOptionText(uint32_t row, const char* text) {
  const uint32_t result = FW_SetParam(text, paramTable[row].kind, &paramTable[row].value);
  if (result != kParamOk) discardOption(row);
  return result;
}

int64_t optionNumber(uint32_t row) {
  const void* value = paramTable[row].value;
  if (value == nullptr) return 0;
  if ((paramTable[row].kind & kParamKindMask) == kParamUnsigned) {
    return *static_cast<const uint32_t*>(value);
  }
  return *static_cast<const int32_t*>(value);
}

uint32_t optionTextFits(uint32_t row, uint32_t chars) {
  const auto* text = static_cast<const char*>(paramTable[row].value);
  if (text == nullptr) return kParamInvalid;
  return strlen(text) <= chars ? kParamOk : kParamInvalid;
}

uint32_t optionFileExists(uint32_t row) {
  const auto* path = static_cast<const char*>(paramTable[row].value);
  if (path == nullptr) return kParamInvalid;
  return OSS_FileExists(path) == 0 ? kParamOk : kParamNoSuchFile;
}

uint32_t ignoreOption() { return kParamOk; }
uint32_t ignoreOptionText(const char*) { return kParamOk; }

uint32_t readInstParam() {
  g_userSetFlag = 1;
  const uint32_t result = FW_readParamValue(paramTable, kOptInstance);
  // An answer that is no number never reaches the check, which would have lowered the mark; a
  // mark left raised would shift the next instance check by one.
  g_userSetFlag = 0;
  // The answer replaced the instance held before, so a refused one leaves none rather than a 0
  // or a number that names no port.
  if (result != kParamOk) discardOption(kOptInstance);
  return result;
}

uint32_t setInstParam(const char* text) {
  if (text == nullptr) return kParamInvalid;
  const uint32_t result = storeOption<kOptInstance>(text);
  // The named port becomes current before any check; an empty slot only records the number.
  if (result == kParamOk) HBA_setCurrentInstance(static_cast<uint32_t>(optionNumber(kOptInstance)));
  return result;
}

uint32_t checkInstParam() {
  const bool typed = g_userSetFlag != 0;
  g_userSetFlag = 0;
  if (paramTable[kOptInstance].value == nullptr) return kParamInvalid;
  // A typed instance counts ports from 1, so the range is that of the index it names: typed 32 is
  // the last slot, typed 0 names none.
  const int64_t value = optionNumber(kOptInstance);
  const int64_t index = value - (typed ? 1 : 0);
  if (index < 0 || index >= kPortSlots) return kParamInvalid;
  if (portIndexLoaded(static_cast<int32_t>(value)) != kParamOk) return kParamInvalid;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(index));
  if (hba == nullptr) return kParamInvalid;
  hbaVersionCheck_SetHBAParams(hba);
  return kParamOk;
}

uint32_t setInstParamInt(uint32_t instance) {
  char text[16];
  snprintf(text, sizeof text, "%u", instance);
  const uint32_t stored = setInstParam(text);
  if (stored != kParamOk) return stored;
  return checkInstParam();
}

uint32_t setPause(const char* text) {
  if (text == nullptr) return kParamOk;
  if (strncmp(text, "on", 2) == 0) return storeOption<kOptPause>(text);
  if (strcmp(text, "off") == 0) discardOption(kOptPause);
  return kParamOk;
}

uint32_t checkPause() { return optionPresent<kOptPause>(); }

uint32_t setFieldOutput(const char* text) { return storeOption<kOptFieldOutput>(text); }

uint32_t checkFieldOutput() { return optionPresent<kOptFieldOutput>(); }
