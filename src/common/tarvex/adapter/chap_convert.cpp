// The conversion of an old-layout CHAP table, saved through the port save.
#include "adapter/chap_convert.h"

#include <algorithm>

#include "adapter/chap_dialogs.h"
#include "adapter/commit.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/boot_state.h"
#include "targets/chap_table.h"

namespace {

/// Free entries the clean mode wants before it converts.
constexpr uint32_t kRecommendedFree = 5;
constexpr uint32_t kAnswerChars = 128;

uint32_t capacityOf(const hbaEntry_t& hba) {
  return hbaChap_getMAX_CHAP_ENTRIES(static_cast<uint32_t>(hba.tableInst));
}

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The checks that refuse a conversion before anything changes.
int32_t refuseConversion(const hbaEntry_t& hba, const char* advice) {
  if (hba.BootcodeInfo.BootcodeData.BootcodeValid == kBootcodeUnreadable) {
    PRINT("HBA instance %d has a FW version too\n", hba.tableInst);
    PRINT("old to perform this operation.\n");
    return CORE_ERR_NOT_SUPPORTED_BY_FW;
  }
  if (hbaBootcode_IsEnabled(&hba) != 0) {
    PRINT("HBA instance %d FCode is enabled.\n", hba.tableInst);
    PRINT(" Cannot modify the necessary CHAP entries.\n");
    PRINT("%s", advice);
    return CORE_ERR_BOOTCODE_ENABLED;
  }
  return CORE_STATUS_GOOD;
}

/// Reloads the table as the adapter holds it; 0, or the read's failure.
int32_t reload(const hbaEntry_t& hba) {
  const RVXGT_STATUS status = hbaChap_LoadTbl_NoMod(static_cast<uint32_t>(hba.tableInst));
  if (status == RVXGT_NONE || status == RVXGT_CHAP_NOT_UPDATED) return CORE_STATUS_GOOD;
  LOG_ERROR("Failed to convert CHAP Table for HBA instance %d\n", hba.tableInst);
  return static_cast<int32_t>(status);
}

}  // namespace

int32_t hbaChapConv_convert(hbaEntry_t* hba, uint32_t mode) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (mode == kChapConvClean) {
    const uint32_t capacity = capacityOf(*hba);
    if (hba->ChapTbl.need_conv != 1 && hba->ChapTbl.entries + kRecommendedFree < capacity) {
      return CORE_STATUS_GOOD;
    }
    if (const int32_t rc =
            refuseConversion(*hba, "Please disable the FCode before converting CHAPs.\n");
        rc != CORE_STATUS_GOOD) {
      return rc;
    }
    if (const int32_t rc = reload(*hba); rc != CORE_STATUS_GOOD) return rc;
    hba->ChapTbl.need_conv = 0;
    ask_to_delete(hba);
    return do_convert_save(hba);
  }
  if (hba->ChapTbl.need_conv != 1) return CORE_STATUS_GOOD;
  if (const int32_t rc = refuseConversion(*hba, "Please disable the FCode before running.\n");
      rc != CORE_STATUS_GOOD) {
    return rc;
  }
  if (const int32_t rc = reload(*hba); rc != CORE_STATUS_GOOD) return rc;
  return do_convert_save(hba);
}

int32_t do_convert_save(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const int32_t instance = hba->tableInst;
  if (const int32_t rc = convertCHAP(hba); rc != CORE_STATUS_GOOD) {
    LOG_ERROR("Failed to convert CHAP Table for HBA instance %d\n", instance);
    return rc;
  }
  PRINT("Completed conversion of Chap Table for HBA instance %d\n", instance);
  PRINT("Saving HBA settings for HBA %d\n", instance);
  const int32_t rc = HBA_SaveHBASettings(static_cast<uint32_t>(instance));
  if (rc != CORE_STATUS_GOOD) LOG_ERROR("Save failed for HBA %d, RC = %d\n", instance, rc);
  return rc;
}

void ask_to_delete(hbaEntry_t* hba) {
  if (hba == nullptr) return;
  PRINT("Clearing out duplicate CHAP entries...\n");
  clean_NRA_dups(hba);
  const uint32_t capacity = capacityOf(*hba);
  const uint32_t used = std::min(hba->ChapTbl.entries, capacity);
  PRINT("There are %u free entries in the CHAP table for HBA instance %d\n", capacity - used,
        hba->tableInst);
  PRINT("It is recommended that there be 5 free entries for the\n");
  PRINT("conversion to complete without problems.\n");
  CORE_pause("press enter to continue to select CHAP entries to delete\nCtrl-C to exit\n");
  for (;;) {
    hbaChap_Delete();
    PRINT("delete another chap?[y]");
    char answer[kAnswerChars] = {};
    if (ui_readUserInput(answer, sizeof answer) != 0) return;
    if (answer[0] != '\0' && utils_theAnswerIsYES(answer) != 1) return;
  }
}

int32_t offerChapConversion(hbaEntry_t* hba, bool* stop) {
  *stop = false;
  if (hba->ChapTbl.need_conv != 1) return CORE_STATUS_GOOD;
  if (!hbaChapConv_askToConvert()) {
    pauseIfAsked();
    *stop = true;
    return CORE_STATUS_GOOD;
  }
  const int32_t rc = hbaChapConv_convert(hba, kChapConvPlain);
  if (rc != CORE_STATUS_GOOD) {
    pauseIfAsked();
    *stop = true;
  }
  return rc;
}
