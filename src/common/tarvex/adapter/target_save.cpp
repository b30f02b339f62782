// The per-port save of target and CHAP changes (CHAP entries, targets, boot settings, send
// targets), its menu item with the notice for a port that boots from SAN, and the question asked
// when a target menu is left with changes pending. They live with the adapter model because they
// write the boot settings and re-read the port; the target save itself is targets/.
#include <string>

#include "adapter/boot_code.h"
#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "targets/chap_table.h"
#include "targets/target_commit.h"

namespace {

/// The boot settings, written only when marked; the mark stays when the write fails, so that
/// the next save writes them again.
int32_t saveBootSettings(hbaEntry_t* hba, uint32_t instance) {
  if (hba->BootcodeInfo.modified != 1) return CORE_STATUS_GOOD;
  HBA_SyncBootcodeDHCP(hba);
  const uint32_t withDhcp = hbaVersionCheck_BootcodeDhcp(hba) == 0 ? 1 : 0;
  const int32_t rc = hbaBootcode_SetBootcode(instance, &hba->BootcodeInfo, withDhcp);
  if (rc == CORE_STATUS_GOOD) hba->BootcodeInfo.modified = 0;
  return rc;
}

/// The completion lines of a save that went through; the reboot notice when the target
/// task-management time-out was changed.
void reportSaved(bool timeoutChanged) {
  PRINT("Save Target/CHAP complete\n");
  if (timeoutChanged) {
    PRINT("\n");
    PRINT("********** Reboot the system for changes to take effect ************\n");
    PRINT("\n");
  }
  if (checkPause() == 0) ui_pause(nullptr);
}

}  // namespace

int32_t hbaTgt_saveToFlashByInst(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;

  // The CHAP save writes the changed entries and then the targets that use them. A failed CHAP
  // write ends the save before anything else is written; a failed target write inside it is the
  // targets' failure, after which the send targets are still saved.
  const int32_t chap = hbaChap_saveToFlashByInst(instance);
  if (chap != CORE_STATUS_GOOD && chap != CORE_ERR_DDB_SAVE_FAIL) return chap;
  int32_t result = chap;
  if (result == CORE_STATUS_GOOD &&
      hbaTgt_saveTgtsByHBA(hba, HBA_GetDevice(static_cast<int32_t>(instance)), instance) !=
          CORE_STATUS_GOOD) {
    result = CORE_ERR_DDB_SAVE_FAIL;
  }
  if (result == CORE_STATUS_GOOD) result = saveBootSettings(hba, instance);
  // The send targets are discovered whatever the targets and boot settings gave.
  LOG_AT(TraceLevel::Low, "DBG: Saving Send Targets... (in hbaTgt_saveToFlashByInst)\n");
  const int32_t sendTargets = hbaTgt_saveMarkedSendTargets(hba);
  return result != CORE_STATUS_GOOD ? result : sendTargets;
}

int32_t displayBIOSUEFIProtectionMessage() {
  const int32_t instance = HBA_getCurrentInstance();
  if (HBA_getHBA(instance) == nullptr || HBA_canReset(static_cast<uint32_t>(instance)) != 0) {
    return 0;
  }
  PRINT(
      "The action you have performed requires an HBA reset.\nHowever, the FCode is enabled on "
      "iSCSI or FCoE and resetting the\nHBA may crash the system, so HBA reboot is not "
      "automatic.\nEither reboot the system now or disable FCode boot for\nthis HBA to update "
      "configuration.\n");
  if (checkPause() == 0) ui_pause(nullptr);
  return 1;
}

uint32_t hbaTgt_saveToFlash() {
  LOG_ENTER();
  const int32_t instance = HBA_getCurrentInstance();
  const int32_t result = hbaTgt_saveToFlashByInst(static_cast<uint32_t>(instance));
  hbaEntry_t* hba = HBA_getHBA(instance);
  if (result == CORE_STATUS_GOOD && hba != nullptr) {
    const uint32_t changed = hba->portConfigParams.taskMgmtTimeOutModified;
    LOG_TRACE("Value in hba->portConfigParams.taskMgmtTimeOutModified = %d\n", changed);
    HBA_RefreshByInst(static_cast<uint32_t>(instance));
    reportSaved(changed == 1);
  } else if (result != CORE_STATUS_GOOD) {
    CORE_printErr(static_cast<uint32_t>(result));
  }
  if (displayBIOSUEFIProtectionMessage() == 1) {
    LOG_TRACE("displayBIOSUEFIProtectionMessage() returns TRUE(means BIOS/UEFL is enabled)\n");
  }
  // The notice is no success: a save that failed still says so.
  return static_cast<uint32_t>(result);
}

void hbaTgt_askToSaveChanges(hbaEntry_t* hba) {
  if (hba == nullptr) return;
  const std::string serial(textOf(hba->PortalInfo.SerialNum).substr(0, kAskSerialChars));
  std::string name;
  if (hba->IFW != nullptr) {
    name = std::string(textOf(hba->IFW->IFW_image.iSCSIName).substr(0, kAskNameChars));
  }
  PRINT(
      "You have pending target changes to this port with\nSerial number:%s\niSCSI Name: "
      "%s\nWould you like to save the target changes, not save changes, or refresh  (YES, NO, "
      "R)[YES]:",
      serial.c_str(), name.c_str());
  char answer[kAskAnswerChars];
  // End of input is no answer: the changes stay pending.
  if (ui_readUserInput(answer, sizeof answer) != 0) return;
  ui_strToUpper(answer);
  // The yes test trims the answer in place, so the trimmed text is taken first.
  const std::string given(trimmed(answer));
  if (given.empty() || utils_theAnswerIsYES(answer) != 0) {
    const auto instance = static_cast<uint32_t>(hba->tableInst);
    const int32_t result = hbaTgt_saveToFlashByInst(instance);
    if (result != CORE_STATUS_GOOD) {
      CORE_printErr(static_cast<uint32_t>(result));
      return;
    }
    HBA_RefreshByInst(instance);
    PRINT("Save Target/CHAP complete\n");
    if (checkPause() == 0) ui_pause(nullptr);
  } else if (given == "R") {
    HBA_Refresh();
  }
}
