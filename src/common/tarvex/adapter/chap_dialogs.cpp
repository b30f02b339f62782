// The CHAP menu's changes: add, default BIDI entry, edit, delete and link, each after the
// conversion offer.
#include "adapter/chap_dialogs.h"

#include <cstdint>

#include "adapter/chap_convert.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/chap_param_table.h"
#include "params/group_editor.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

}  // namespace

// Choosing an entry.

int32_t hbaChap_promptUserForChap(uint32_t instance, uint32_t* index) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hbaChap_displayTblByInst(instance, 0) <= 0) {
    PRINT("No CHAP entries to select from.\n");
    return kChapNothingToChoose;
  }
  if (const uint32_t rc = readCHAPEntryParam(); rc != 0) return static_cast<int32_t>(rc);
  return hbaChap_TranslateEntryToIdx(hba, static_cast<uint32_t>(optionNumber(kOptChapEntry)),
                                     index);
}

// Menu handlers.

uint32_t hbaChap_Add() {
  return static_cast<uint32_t>(hbaChap_AddByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_AddByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerChapConversion(hba, &stop); stop) return rc;
  if (const int32_t rc = hbaChap_requireAdapterTable(instance); rc != 0) {
    CORE_printErr(static_cast<uint32_t>(rc));
    pauseIfAsked();
    return rc;
  }
  uint32_t index = 0;
  if (!findFreeChapIndex(*hba, &index)) {
    PRINT("CHAP Table is full.  Cannot add entry.\n");
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  ChapTblEntry* entry = chapEntryAt(*hba, index);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  entry->ce.Flags = static_cast<uint8_t>((entry->ce.Flags & ~kChapBidi) | kChapLocal);
  setChapPending(kChapParamName, "");
  setChapPending(kChapParamSecret, "");
  setChapPending(kChapParamBidi, "off");
  HBA_readGrp(kChapGroupEntry, ChapParam, &entry->ce);
  shortSecretDialog(&entry->ce);
  if (ParamsToCHAP(ChapParam, index, instance) == CORE_ERR_NO_HBA) {
    LOG_ERROR("The HBA specified is invalid.\n\n");
  }
  if (hba->ChapTbl.ct[index] && hba->ChapTbl.ct[index]->ce.ChapName[0] == '\0') {
    LOG_WARNING("CHAP entry has a NULL name and is invalid.\n");
    hbaChap_DeleteByInst(instance, index);
  }
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_AddDefBidi() {
  return static_cast<uint32_t>(
      hbaChap_AddDefBidiByInstance(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_AddDefBidiByInstance(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerChapConversion(hba, &stop); stop) return rc;
  ChapTblEntry* entry = defaultBidiEntry(*hba);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  HBA_readGrp(kChapGroupDefaultBidi, ChapParam, &entry->ce);
  setChapPending(kChapParamName, "");
  setChapPending(kChapParamBidi, "on");
  const int32_t rc = ParamsToCHAP(ChapParam, kChapDefaultBidi, instance);
  if (rc == CORE_ERR_NO_HBA) PRINT("No HBA Instance specified.\n\n");
  if (rc == CORE_STATUS_GOOD) dropEmptyDefaultBidi(*hba, instance);
  setChapPending(kChapParamBidi, "off");
  pauseIfAsked();
  return rc;
}

uint32_t hbaChap_EditChap() {
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerChapConversion(hba, &stop); stop) return static_cast<uint32_t>(rc);
  uint32_t index = 0;
  const int32_t choice = hbaChap_promptUserForChap(instance, &index);
  if (choice != kChapFree && choice != kChapBootInUse) {
    if (choice == kChapNoSuchEntry) PRINT("Invalid input.\n");
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  HBA_readGrp(kChapGroupEntry, ChapParam, &hba->ChapTbl.ct[index]->ce);
  shortSecretDialog(&hba->ChapTbl.ct[index]->ce);
  ParamsToCHAP(ChapParam, index, instance);
  FW_clearParamTbl(ChapParam);
  hbaTgt_ChapModified(hba, index);
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_Delete() {
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerChapConversion(hba, &stop); stop) return static_cast<uint32_t>(rc);
  uint32_t index = 0;
  const int32_t choice = hbaChap_promptUserForChap(instance, &index);
  if (choice == kChapNoSuchEntry) LOG_ERROR("Invalid input.\n");
  if (choice != kChapFree && choice != kChapBootInUse) {
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  if (hbaChap_DeleteByInst(instance, index) == CORE_ERR_NO_HBA) {
    LOG_ERROR("The HBA specified is invalid.\n\n");
  }
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_LinkToDDB() {
  return static_cast<uint32_t>(
      hbaChap_LinkToDDBByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_LinkToDDBByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerChapConversion(hba, &stop); stop) return rc;
  int32_t targetId = 0;
  int32_t rc = HBATGT_readUserTGT(&targetId, kTgtKindAny, hba, 1, 0);
  if (rc != CORE_STATUS_GOOD) {
    if (rc == CORE_ERR_INV) LOG_ERROR("Invalid input.\n");
    pauseIfAsked();
    return rc;
  }
  const auto slot = static_cast<uint32_t>(targetId);
  if (hbaTgt_TgtEditable(slot, hba) == kTgtNotEditable) {
    hbaTgt_PrintDDBNotEditable();
    pauseIfAsked();
    return CORE_ERR_BOOT_TARGET;
  }
  uint32_t index = 0;
  rc = hbaChap_promptUserForLocalChap(instance, &index);
  switch (rc) {
    case kChapFree:
      bootTgtMirrorChap(hba, slot, &index);
      linkTargetToChap(*hba, slot, index);
      hba->ChapTbl.modified = 1;
      if (promptUserToUpdate_BIDI_forTarget(hba, index, slot) != CORE_STATUS_GOOD) {
        LOG_ERROR("Unable to set BIDI value for target");
      }
      break;
    case kChapNoneChosen:
      unlinkTargetFromChap(*hba, slot);
      hba->ChapTbl.modified = 1;
      break;
    case kChapNothingToChoose:
      PRINT("A chap entry needs to be added before ");
      PRINT("attempting to link to a target.\n");
      break;
    default:
      LOG_ERROR("Invalid input.\n");
      break;
  }
  pauseIfAsked();
  return rc;
}
