// The menu actions that make edits take effect: the save items of the settings menus, the reset
// of the current adapter on request, and the firmware and option-ROM updates with the decision
// whether to reset the adapter afterwards.
#include <cstdint>

#include "adapter/commit.h"
#include "adapter/factory_defaults.h"
#include "adapter/firmware_update.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The longest answer read at the reset question.
constexpr uint32_t kAnswerChars = 128;
/// Reset requests handed to the reset: a chip reset on converged adapters.
constexpr uint32_t kChipReset = 1;
constexpr uint32_t kNoRetry = 0;

constexpr const char kZioRefusal[] =
    "If ZIO mode is enabled, the ZIO count must be valid (2 - 16).\nYou must either disable ZIO "
    "mode or enter a valid ZIO count before proceeding.\n";
constexpr const char kBootDisableWarning[] =
    "Disabling BIOS/UEFI/BCODE Boot will remove protection against\nHBA resets and logging out "
    "of targets from which this system has booted.\nIf this system used iSCSI BIOS/UEFI/BCODE "
    "Boot then recommend\nrebooting system to non-iSCSI boot now or to take special care to not "
    "reset HBA\nwith any operations that will lead to an HBA reset and also to not log out the\n"
    "boot device\nResetting HBA or logging out of boot target may result in operating system "
    "failure\n\n";
constexpr const char kResetRequired[] = "Reset or reboot is required to activate changes.\n";
constexpr const char kBootBlocksReset[] =
    "The action you have performed requires an HBA reset.\nHowever, the FCode is enabled on iSCSI "
    "or FCoE and resetting the\nHBA may crash the system, so HBA reboot is not automatic.\nEither "
    "reboot the system now or disable FCode boot for\nthis HBA to update configuration.\n";

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// Prints a non-zero result once, with a pause; returns it.
int32_t reported(int32_t rc) {
  if (rc != CORE_STATUS_GOOD) {
    CORE_printErr(static_cast<uint32_t>(rc));
    pauseWhenAsked();
  }
  return rc;
}

bool isSecondGeneration(const hbaEntry_t& hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) != 0;
}

/// The ZIO check of the saves: 100 (after the message) when the image's ZIO mode has no valid
/// count, else 0. A port without ZIO does not refuse.
int32_t zioRefusal() {
  if (HBAFW_CheckZIO() != 1) return CORE_STATUS_GOOD;
  PRINT(kZioRefusal);
  pauseWhenAsked();
  return CORE_ERR_INV;
}

/// The current port with an instance, or null.
hbaEntry_t* currentPort() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && hba->tableInst != kNoCurrentPort ? hba : nullptr;
}

/// The name of what is updated, as the update's messages give it.
const char* updateName(const hbaEntry_t& hba) {
  return static_cast<int32_t>(hba.hbaModel) == kModelJ315 ? "" : "Firmware";
}

/// Re-reads both ports of the port's adapter (the port alone without one). The second port is
/// re-read after a failed first one all the same; the first failure is the result, so a port left
/// unread is never reported as a success.
int32_t rereadAdapter(const hbaEntry_t& hba) {
  const parentHBA_t* parent = hba.parent_hba;
  if (parent == nullptr || parent->port0 == nullptr) {
    return HBA_RefreshByInst(static_cast<uint32_t>(hba.tableInst));
  }
  const int32_t first = HBA_RefreshByInst(static_cast<uint32_t>(parent->port0->tableInst));
  if (parent->port1 == nullptr) return first;
  const int32_t second = HBA_RefreshByInst(static_cast<uint32_t>(parent->port1->tableInst));
  return first != CORE_STATUS_GOOD ? first : second;
}

/// Resets the adapter after an update and, when asked, re-reads its ports. A failed reset is the
/// result: the ports are not re-read over it.
int32_t resetAfterUpdate(const hbaEntry_t& hba, bool reread) {
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const int32_t rc = HBA_Reset_impl(instance, kChipReset);
  if (rc != CORE_STATUS_GOOD || !reread) return reported(rc);
  return reported(rereadAdapter(hba));
}

}  // namespace

uint32_t HBAFW_SaveResetHBA() {
  if (const int32_t rc = zioRefusal(); rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(rc);
  const int32_t rc = HBA_SaveHBASettings(static_cast<uint32_t>(HBA_getCurrentInstance()));
  return static_cast<uint32_t>(reported(rc));
}

uint32_t HBAFW_SaveResetHBA_nq() {
  if (const int32_t rc = zioRefusal(); rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(rc);
  const bool script = !in_interactive_mode();
  const uint32_t savedAsking = HBA_SaveWithoutAsking();
  if (script) HBA_SetSaveWithoutAsking(1);
  const uint32_t savedNoReset = HBAFW_get_force_NORESET();
  HBAFW_set_force_NORESET(1);
  const int32_t rc = HBA_SaveHBASettings(static_cast<uint32_t>(HBA_getCurrentInstance()));
  HBAFW_set_force_NORESET(savedNoReset);
  if (script) HBA_SetSaveWithoutAsking(savedAsking);
  return static_cast<uint32_t>(reported(rc));
}

uint32_t HBAFW_SaveResetHBA_from_BIOS_manu() {
  if (const int32_t rc = zioRefusal(); rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(rc);
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && HBA_changedFromEnabledToDisabled(hba) == 1) {
    PRINT(kBootDisableWarning);
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  const int32_t rc = HBA_SaveHBASettings(static_cast<uint32_t>(HBA_getCurrentInstance()));
  return static_cast<uint32_t>(reported(rc));
}

uint32_t HBAFW_SaveHBA_Alias_Only() {
  const int32_t rc = HBAFW_SaveHBA_Only_impl(static_cast<uint32_t>(HBA_getCurrentInstance()));
  return static_cast<uint32_t>(reported(rc));
}

uint32_t HBAFW_SaveHBA_Only() {
  const hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_INV;
  if (isSecondGeneration(*hba)) return HBAFW_SaveHBA_Alias_Only();
  return HBAFW_SaveResetHBA();
}

uint32_t HBAFW_SaveResetHBA_Link() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && isSecondGeneration(*hba)) {
    LOG_TRACE("This operation is not available for this adapter: %s (%x).\n", hba->BoardType,
              hba->hbaModel);
    PRINT("This operation is not available for this adapter: %s.\n", hba->BoardType);
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  return HBAFW_SaveResetHBA();
}

uint32_t HBA_bootHBA() {
  const hbaEntry_t* hba = currentPort();
  if (hba == nullptr) {
    LOG_WARNING("No HBAs Detected in system\n\n");
    pauseWhenAsked();
    return CORE_ERR_NO_HBA;
  }
  // A user who may not reset is told so before the question: an answer read for nothing would be
  // taken as the next menu choice.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) {
    pauseWhenAsked();
    return static_cast<uint32_t>(gate);
  }
  PRINT("Do you want to reset the selected HBA now?\n");
  char answer[kAnswerChars + 1] = {};
  // End of input is no answer: no reset.
  if (ui_readUserInput(answer, sizeof answer) != 0) return CORE_STATUS_GOOD;
  ui_strToUpper(answer);
  if (utils_theAnswerIsYES(answer) != 1) return CORE_STATUS_GOOD;
  return static_cast<uint32_t>(HBA_Reset_impl(static_cast<uint32_t>(hba->tableInst), kChipReset));
}

uint32_t HBAFW_FWUpd() {
  const hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  const auto* file = static_cast<const char*>(paramTable[kOptFirmwareFile].value);
  const resetDecision_t decision = HBAFW_get_reset_value(instance);
  const int32_t rc = HBA_FirmwareUpd(instance, file, kUpdateFirmware, updateName(*hba), kNoRetry);
  if (rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(reported(rc));
  if (decision == kResetAdapter) return static_cast<uint32_t>(resetAfterUpdate(*hba, true));
  PRINT(HBA_canReset(instance) != 0 ? kResetRequired : kBootBlocksReset);
  pauseWhenAsked();
  return CORE_STATUS_GOOD;
}

uint32_t HBAFW_ROMUpd() {
  const hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  const auto* file = static_cast<const char*>(paramTable[kOptRomFile].value);
  const int32_t rc = HBA_FirmwareUpd(instance, file, kUpdateOptionRom, updateName(*hba), kNoRetry);
  if (rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(reported(rc));
  // An adapter the host boots from is reset only on a yes of the user.
  if (!HBA_mayResetBootAdapter(*hba, instance)) {
    PRINT(kBootBlocksReset);
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  return static_cast<uint32_t>(resetAfterUpdate(*hba, false));
}

uint32_t HBAFW_FWUpd_4pvktool(const char* file, uint32_t reset, uint32_t refresh) {
  const hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  const int32_t rc = HBA_FirmwareUpd(instance, file, kUpdateFirmware, updateName(*hba), kNoRetry);
  if (rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(reported(rc));
  if (reset == 0) return CORE_STATUS_GOOD;
  return static_cast<uint32_t>(resetAfterUpdate(*hba, refresh != 0));
}
