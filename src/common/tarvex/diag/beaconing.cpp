// Beaconing of the current port, on or off.
#include "diag/beaconing.h"

#include "api/diag_api.h"
#include "base/status.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The words of one direction.
struct BeaconSwitch {
  uint32_t on;
  const char* aboutTrace;
  const char* aboutLine;
  const char* failedTrace;
  const char* failedLine;
  const char* doneTrace;
  const char* doneLine;
};

constexpr BeaconSwitch kSwitchOn{
    1,
    "About to set the iSCSI Beaconing to on for instance %d ... \n",
    "About to set Beacon to: Enabled\n",
    "Failed to set iSCSI Beaconing to on for instance %d ... \n",
    "Failed to set Beacon to: Enabled\n",
    "Successfully set iSCSI Beaconing to on for instance %d ...\n",
    "Successfully set Beacon to: Enabled\n",
};
constexpr BeaconSwitch kSwitchOff{
    0,
    "About to set the iSCSI Beaconing to off for instance %d ... \n",
    "About to set Beacon to: Disabled\n",
    "Failed to set iSCSI Beaconing to off for instance %d ... \n",
    "Failed to set Beacon to: Disabled\n",
    "Successfully set iSCSI Beaconing to ff for instance %d ...\n",
    "Successfully set Beacon to: Disabled\n",
};

uint32_t switchBeaconing(const BeaconSwitch& words) {
  LOG_ENTER();
  const int32_t instance = HBA_getCurrentInstance();
  // The beaconing word of the command line is not a firmware setting: left pending, it would
  // mark the port's block for a full write and a reset at the next save.
  FW_clearParam(HBAParam, PORT_ISCSI_BEACONING);
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hba_suppress_iSCSIBeaconingTestForK7K_forInstance(static_cast<uint32_t>(instance)) > 0) {
    PRINT("Beaconing Test not available for this adapter - %s.\n", hba->BoardType);
    return 0;
  }
  LOG_TRACE(words.aboutTrace, instance);
  PRINT("%s", words.aboutLine);
  const RVXGT_STATUS status = RVSetBeaconing(hba->device, words.on);
  if (status != RVXGT_NONE) {
    LOG_TRACE("%s\n", RVGetErrorStringiSCSI(status));
    LOG_TRACE(words.failedTrace, instance);
    PRINT("%s", words.failedLine);
  } else {
    LOG_TRACE(words.doneTrace, instance);
    PRINT("%s", words.doneLine);
  }
  if (checkPause() == 0) ui_pause(nullptr);
  return status;
}

}  // namespace

uint32_t HBA_StartBeaconingTest() { return switchBeaconing(kSwitchOn); }
uint32_t HBA_StopBeaconingTest() { return switchBeaconing(kSwitchOff); }
