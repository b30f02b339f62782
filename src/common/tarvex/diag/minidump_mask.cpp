// The mini-dump capture settings of the current port: the level and mask table, the display and
// the change, interactive or from the caller's values.
#include "diag/minidump_mask.h"

#include <cstdio>
#include <cstring>

#include "api/dump_api.h"
#include "base/status.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "ports/port_table.h"

namespace {

/// The current settings, or the printed failure and 102.
int64_t readSettings(const hbaEntry_t& hba, int32_t instance, MINIDUMPCONFIG& config) {
  int64_t rc = 0;
  LOG_TRACE("inst %d About to call RVIGetMiniDumpConfig (rc=0x%x) (dev=0x%x(%d))\n", instance,
            static_cast<uint32_t>(rc), hba.device, hba.device);
  const RVXGT_STATUS status = RVIGetMiniDumpConfig(hba.device, &config);
  if (status != RVXGT_NONE) rc = CORE_ERR_RVX_FAIL;
  LOG_TRACE("inst %d Call RVIGetMiniDumpConfig  rvxret=0x%x (rc=0x%x) dev=0x%x\n", instance, status,
            static_cast<uint32_t>(rc), hba.device);
  if (status == RVXGT_NONE) return 0;
  PRINT("State              : %s\n", "NA");
  PRINT("Dump Level         : %s\n", "NA");
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    PRINT("The feature (MiniDump Capture Mask) is not supported for this OS/adapter/driver.\n");
  } else {
    PRINT("Failed to get MiniDump Capture Mask.\n");
  }
  LOG_TRACE("inst %d status 0x%x: %s\n", instance, status, RVGetErrorStringiSCSI(status));
  return rc;
}

/// Reads an answer; false at the end of input, which is no answer at all.
bool readAnswer(char (&answer)[kMiniDumpAnswerSize]) {
  return ui_readUserInput(answer, sizeof answer) == 0;
}

// The device API's record carries the dump level (0 to 7) in `CaptureMaskLevel`; the capture
// mask the level stands for is what the display adds to it.

/// The capture mask of `level`, or -1 for a level outside the table.
int64_t maskOfLevel(uint32_t level) {
  uint32_t mask = 0;
  if (HBA_MiniDump_Level_to_MASK(&level, &mask, kLevelToMask) != 0) return -1;
  return mask;
}

/// The level as its text, or "NA" for a level outside the table.
const char* levelText(uint32_t level) {
  const int64_t mask = maskOfLevel(level);
  return mask < 0 ? "NA" : HBA_display_minidump_mask_level(static_cast<uint32_t>(mask));
}

/// A single digit from '0' to `highest`, or -1.
int32_t digitAnswer(const char* answer, char highest) {
  if (answer[0] < '0' || answer[0] > highest || answer[1] != '\0') return -1;
  return answer[0] - '0';
}

/// Asks the state and the level; an empty answer keeps the value. False for any other answer
/// than those offered and at the end of input, which leave `config` as it was.
bool askSettings(MINIDUMPCONFIG& config) {
  char answer[kMiniDumpAnswerSize];
  PRINT("State            (0=Disable, 1=Enable) [%s]: ",
        HBA_display_minidump_state(config.MiniDumpSupportState));
  if (!readAnswer(answer)) return false;
  uint32_t state = config.MiniDumpSupportState;
  if (answer[0] != '\0') {
    const int32_t typed = digitAnswer(answer, '1');
    if (typed < 0) return false;
    state = static_cast<uint32_t>(typed);
  }
  PRINT("Dump Level   (0,1,2,3,4,5,6,7(max)) [%s]: ", levelText(config.CaptureMaskLevel));
  if (!readAnswer(answer)) return false;
  uint32_t level = config.CaptureMaskLevel;
  if (answer[0] != '\0') {
    level = static_cast<uint32_t>(digitAnswer(answer, '7'));
    if (maskOfLevel(level) < 0) return false;
  }
  config.MiniDumpSupportState = state;
  config.CaptureMaskLevel = level;
  return true;
}

}  // namespace

int32_t HBA_MiniDump_Level_to_MASK(uint32_t* level, uint32_t* mask, uint32_t direction) {
  if (level == nullptr || mask == nullptr) return CORE_ERR_INV;
  if (direction == kLevelToMask) {
    if (*level >= kDumpLevelMasks.size()) return CORE_ERR_INV;
    *mask = kDumpLevelMasks[*level];
    return 0;
  }
  for (uint32_t i = 0; i < kDumpLevelMasks.size(); ++i) {
    if (kDumpLevelMasks[i] == *mask) {
      *level = i;
      return 0;
    }
  }
  return CORE_ERR_INV;
}

const char* HBA_display_minidump_state(uint32_t state) {
  return state != 0 ? "Enabled" : "Disabled";
}

const char* HBA_display_minidump_mask_level(uint32_t mask) {
  static char text[kMiniDumpLevelTextSize];
  uint32_t level = 0;
  if (HBA_MiniDump_Level_to_MASK(&level, &mask, kMaskToLevel) != 0) {
    snprintf(text, sizeof text, "NA");
  } else {
    snprintf(text, sizeof text, "%d", static_cast<int32_t>(level));
  }
  return text;
}

int64_t HBA_MiniDumpWithCaptureMask_Info() {
  LOG_ENTER();
  const int32_t instance = HBA_getCurrentInstance();
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  MINIDUMPCONFIG config{};
  if (const int64_t rc = readSettings(*hba, instance, config); rc != 0) return rc;
  PRINT("State              : %s\n", HBA_display_minidump_state(config.MiniDumpSupportState));
  const int64_t mask = maskOfLevel(config.CaptureMaskLevel);
  PRINT("Dump Level         : %s (0x%x)\n", levelText(config.CaptureMaskLevel),
        mask < 0 ? config.CaptureMaskLevel : static_cast<uint32_t>(mask));
  return 0;
}

int64_t HBA_MiniDumpWithCaptureMask_Set(uint32_t state, uint32_t level) {
  LOG_ENTER();
  const int32_t instance = HBA_getCurrentInstance();
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  MINIDUMPCONFIG config{};
  if (const int64_t rc = readSettings(*hba, instance, config); rc != 0) return rc;

  if (in_interactive_mode() == 1 && !askSettings(config)) {
    CORE_printErr(CORE_ERR_INV);
    return CORE_ERR_INV;
  }
  if (state != kKeepSetting) config.MiniDumpSupportState = state;
  if (level != kKeepSetting) {
    if (maskOfLevel(level) < 0) {
      CORE_printErr(CORE_ERR_INV);
      return CORE_ERR_INV;
    }
    config.CaptureMaskLevel = level;
  }

  PRINT("About to save the Mini Dump Capture Mask values.\n");
  int64_t rc = 0;
  LOG_TRACE(
      "inst %d About to call RVISetMiniDumpConfig  (rc=0x%x)  MiniDumpSupportState=0x%x "
      "CaptureMaskLevel=0x%x Reserved[0]=0x%x Reserved[1]=0x%x\n",
      instance, static_cast<uint32_t>(rc), config.MiniDumpSupportState, config.CaptureMaskLevel,
      config.Reserved[0], config.Reserved[1]);
  const RVXGT_STATUS status = RVISetMiniDumpConfig(hba->device, &config);
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    PRINT("The feature (MiniDump Capture Mask) is not supported for this OS/adapter/driver.\n");
    rc = CORE_ERR_RVX_FAIL;
  } else if (status != RVXGT_NONE) {
    PRINT("Failed to set MiniDump Capture Mask.\n");
    rc = CORE_ERR_RVX_FAIL;
  } else {
    PRINT("Successfully saved the Mini Dump Capture Mask values.\n");
  }
  HBA_disp_MiniDump_Info();
  return rc;
}

int32_t HBA_disp_MiniDump_Info() {
  if (in_interactive_mode() == 1) return 0;
  PRINT("\n");
  PRINT("Mini Dump Capture Mask Info\n");
  PRINT("===========================\n");
  HBA_MiniDumpWithCaptureMask_Info();
  return 0;
}
