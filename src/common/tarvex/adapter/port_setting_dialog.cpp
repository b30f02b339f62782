// The port-setting dialog: one port firmware setting by name and value, asked for until the user
// gives an empty name.
#include "adapter/refresh.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// A name or value line: at most 255 characters.
constexpr uint32_t kDialogLineSize = 256;

/// Stores and checks one value for the setting in row `index`. Returns 0, or the result that the
/// dialog reports with the catalogue text.
uint32_t applySetting(paramEntry_t* settings, int32_t index, const char* value) {
  paramEntry_t& row = settings[index];
  const uint32_t stored = row.set != nullptr ? row.set(value) : kParamInvalid;
  if (stored != kParamOk) {
    // Nothing of a refused value stays pending.
    FW_clearParam(settings, index);
    return stored;
  }
  // The applier skips a row whose check fails, so a refused value never reaches the image.
  const int32_t applied = ParamsToIFW(settings, static_cast<uint32_t>(HBA_getCurrentInstance()));
  if (row.check != nullptr && row.check() != kParamOk) {
    PRINT("HBA parameter value %s invalid for %s.\n", value, row.optionName);
    FW_clearParam(settings, index);
  }
  return static_cast<uint32_t>(applied);
}

}  // namespace

uint32_t readHBAParam() {
  auto* settings = static_cast<paramEntry_t*>(paramTable[kOptHbaParam].value);
  if (settings == nullptr || HBA_getCurrentHBA() == nullptr) return kParamOk;
  // Each posting below takes every pending row: only the settings named here may be among them.
  FW_clearParamTbl(settings);
  for (;;) {
    char name[kDialogLineSize];
    PRINT("Enter the HBA parameter to modify: ");
    if (ui_readUserInput(name, sizeof name) != kParamOk || name[0] == '\0') return kParamOk;
    int32_t index = -1;
    uint32_t result = FW_findParam(settings, name, &index);
    if (result == kParamOk) {
      char value[kDialogLineSize];
      PRINT("Enter the HBA parameter value: ");
      // The end of input at the value applies nothing and ends the dialog.
      if (ui_readUserInput(value, sizeof value) != kParamOk) return kParamOk;
      result = applySetting(settings, index, value);
    }
    if (result != kParamOk) CORE_printErr(result);
  }
}
