// The CHAP menu's displays of the table and of the targets that use CHAP, each after the
// conversion offer of a table in the old layout.
#include "adapter/chap_dialogs.h"

#include "adapter/chap_convert.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/chap_table.h"

namespace {

/// What the menu displays return after the conversion question, instead of a count.
constexpr int32_t kDisplayAfterConversion = -1;

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The conversion offer of the menu displays: asks, converts on consent and pauses.
int32_t offerConversionAndPause(hbaEntry_t* hba) {
  if (hbaChapConv_askToConvert()) hbaChapConv_convert(hba, kChapConvPlain);
  pauseIfAsked();
  return kDisplayAfterConversion;
}

}  // namespace

uint32_t hbaChap_displayTbl() {
  hbaChap_displayTblByInst(static_cast<uint32_t>(HBA_getCurrentInstance()), 1);
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_displayTblByInst(uint32_t instance, uint32_t pause) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    PRINT("No HBA Instance specified.\n\n");
    return CORE_STATUS_GOOD;
  }
  if (hba->ChapTbl.need_conv == 1) return offerConversionAndPause(hba);
  const int32_t shown = listChapEntries(*hba, instance, false);
  if (pause != 0) pauseIfAsked();
  return shown;
}

uint32_t hbaChap_displayTbl_including_deleted() {
  hbaChap_displayTblByInst_including_deleted(static_cast<uint32_t>(HBA_getCurrentInstance()), 1);
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_displayTblByInst_including_deleted(uint32_t instance, uint32_t pause) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    PRINT("No HBA Instance specified.\n\n");
    return CORE_STATUS_GOOD;
  }
  if (hba->ChapTbl.need_conv == 1) return offerConversionAndPause(hba);
  const int32_t shown = listChapEntries(*hba, instance, true);
  if (pause != 0) pauseIfAsked();
  return shown;
}

uint32_t hbaChap_displayTgtToChap() {
  return static_cast<uint32_t>(
      hbaChap_displayTgtToChapByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_displayTgtToChapByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // Without the adapter's table every link would show as an invalid entry.
  if (const int32_t read = hbaChap_requireAdapterTable(instance); read != 0) return read;
  int32_t rc = CORE_STATUS_GOOD;
  if (hba->ChapTbl.need_conv == 1) {
    if (!hbaChapConv_askToConvert()) {
      pauseIfAsked();
      return CORE_STATUS_GOOD;
    }
    rc = hbaChapConv_convert(hba, kChapConvPlain);
  }
  // A refused or failed conversion has printed its reason; the links are listed as they stand,
  // and the result is the conversion's failure.
  listTargetsUsingChap(*hba);
  pauseIfAsked();
  return rc;
}
