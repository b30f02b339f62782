// The command-line CHAP changes, saved through the port save.
#include "adapter/chap_save.h"

#include "adapter/commit.h"
#include "base/target_records.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/chap_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/chap_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// The BIDI values of the command-line link.
constexpr uint32_t kBidiOn = 1;
constexpr uint32_t kBidiOff = 2;
/// The display number that turns CHAP off for a target.
constexpr uint32_t kNoChapNumber = 0;

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The checks every command-line form makes first: 0 to go on, else its result.
int32_t commandLinePort(uint32_t instance, hbaEntry_t** hba, int32_t missing) {
  *hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (*hba == nullptr) return missing;
  if ((*hba)->ChapTbl.need_conv == 1) return CORE_ERR_CHAP_CONV;
  return CORE_STATUS_GOOD;
}

}  // namespace

int32_t hbaChap_AddByInst_CL(uint32_t instance) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  if (const int32_t rc = hbaChap_requireAdapterTable(instance); rc != 0) return rc;
  uint32_t index = 0;
  if (!findFreeChapIndex(*hba, &index)) return CORE_ERR_CHAP_TBL_FULL;
  if (chapEntryAt(*hba, index) == nullptr) return CORE_ERR_MEM_FAIL;
  shortSecretNotice();
  int32_t rc = ParamsToCHAP(ChapParam, index, instance);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_AddDefBidi_CL(uint32_t instance) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  if (defaultBidiEntry(*hba) == nullptr) return CORE_ERR_MEM_FAIL;
  int32_t rc = ParamsToCHAP(ChapParam, kChapDefaultBidi, instance);
  if (rc != CORE_STATUS_GOOD) return rc;
  // The removal of the entry is a change like any other: it is saved.
  dropEmptyDefaultBidi(*hba, instance);
  rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_EditChap_CL(uint32_t instance, uint32_t number) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  uint32_t index = 0;
  const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
  if (choice != kChapFree && choice != kChapBootInUse) {
    if (choice == kChapNoSuchEntry) PRINT("Invalid input.\n");
    pauseIfAsked();
    return choice == kChapNoSuchEntry ? static_cast<int32_t>(CORE_ERR_INV) : choice;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  shortSecretNotice();
  int32_t rc = ParamsToCHAP(ChapParam, index, instance);
  hbaTgt_ChapModified(hba, index);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_Delete_CL(uint32_t instance, uint32_t number) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  uint32_t index = 0;
  const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
  if (choice == kChapNoSuchEntry) return CORE_ERR_INV;
  if (choice != kChapFree && choice != kChapBootInUse) return choice;
  if (choice == kChapBootInUse) PrintCHAPWarning();
  int32_t rc = hbaChap_DeleteByInst(instance, index);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  return rc;
}

int32_t hbaChap_LinkToDDB_CL(uint32_t instance, uint32_t number, uint32_t targetId, uint32_t bidi) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_HBAINV); rc != 0) return rc;
  int32_t rc = HBATGT_verifyTgt(static_cast<int32_t>(targetId), kTgtKindAny, hba, 0, 0, 0);
  if (rc == CORE_ERR_INV) return CORE_ERR_TGT_INV;
  if (rc != CORE_STATUS_GOOD) return rc;
  const uint32_t slot = targetId;
  // Relinking the target the host boots from would log it out: refuse before anything changes.
  if (hbaTgt_TgtEditable(slot, hba) != kTgtEditable) {
    hbaTgt_PrintDDBNotEditable();
    return CORE_ERR_BOOT_TARGET;
  }
  if (number == kNoChapNumber) {
    unlinkTargetFromChap(*hba, slot);
  } else {
    uint32_t index = 0;
    const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
    if (choice != kChapFree && choice != kChapBootInUse) return CORE_ERR_INV_CHAP;
    if (!isLocalChap(hba->ChapTbl.ct[index]->ce)) {
      PRINT("Failed to assign CHAP to target.\n");
      PRINT("Note: Only local CHAP can be assigned to target.\n");
      return CORE_ERR_INV_CHAP;
    }
    if (choice == kChapBootInUse) PrintCHAPWarning();
    bootTgtMirrorChap(hba, slot, &index);
    linkTargetToChap(*hba, slot, index);
    DEVICEENTRYISCSI* entry = hba->TgtTbl ? hba->TgtTbl[slot].dev.get() : nullptr;
    if (entry != nullptr && bidi == kBidiOn) entry->DeviceInfo.iSCSIOptions |= kIscsiOptionBidiChap;
    if (entry != nullptr && bidi == kBidiOff) {
      entry->DeviceInfo.iSCSIOptions &= static_cast<uint16_t>(~kIscsiOptionBidiChap);
    }
  }
  rc = HBA_SaveHBASettings(instance);
  if (rc == CORE_STATUS_GOOD) PRINT("Successfully assigned CHAP to target.\n");
  pauseIfAsked();
  return rc;
}
