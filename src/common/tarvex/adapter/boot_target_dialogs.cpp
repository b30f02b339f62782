// The dialogs that choose the primary or secondary boot target of the current port: a bootable
// target from its list, then a LUN from the target's LUN list. The choice only changes the port's
// boot-code copy and marks it.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "adapter/boot_code.h"
#include "adapter/boot_settings.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "ports/port_table.h"
#include "targets/lun_display.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

constexpr int32_t kNoInstance = -1;
constexpr uint32_t kAnswerSize = 128;
/// Room added to the measured LUN list for ",(default 0)".
constexpr uint32_t kDefaultLunSlack = 128;
constexpr uint64_t kDefaultLun = 0;
constexpr const char* kAllAnswer = "ALL";
constexpr const char* kProceedQuestion =
    "Do you want to proceed with setting the boot target LUN anyway? [no]\n";

/// The message the dialog prints for each of its results.
struct ResultMessage {
  int32_t code;
  const char* text;
};
constexpr ResultMessage kResultMessages[] = {
    {CORE_ERR_INV, "Invalid input.\n"},
    {CORE_ERR_NO_HBA, "The HBA specified is invalid.\n\n"},
    {CORE_ERR_NOCOUNT, "No targets are available for assignment.\n"},
    {CORE_ERR_TGT_INV, "Only targets 0 to 127 can be boot targets.\n"},
    {CORE_ERR_NOT_SUPPORTED, "This HW platform does not support a FCode.\n"},
    {CORE_ERR_INV_LUN, "Invalid Lun.\n"},
    {CORE_ERR_NO_LUN_INFO, "Cannot obtain Lun Information for this target.\n"},
    {CORE_ERR_BOOT_TARGET, "Selected target is a boot target and FCode boot is enabled.\n"},
};

const char* messageOf(int32_t code) {
  for (const ResultMessage& row : kResultMessages) {
    if (row.code == code) return row.text;
  }
  return "An error occurred, reason unknown.\n";
}

/// The current port, or null for none or instance -1.
hbaEntry_t* currentPort() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && hba->tableInst != kNoInstance ? hba : nullptr;
}

/// The LUN of an answer: an empty answer or exactly "ALL" is the default, digits a number.
bool lunOfAnswer(const char* answer, uint64_t& lun) {
  if (answer[0] == '\0' || std::strcmp(answer, kAllAnswer) == 0) {
    lun = kDefaultLun;
    return true;
  }
  uint64_t number = 0;
  for (const char* c = answer; *c != '\0'; ++c) {
    if (isdigit(static_cast<unsigned char>(*c)) == 0) return false;
    number = number * 10 + static_cast<uint64_t>(*c - '0');
    if (number > UINT32_MAX) return false;
  }
  lun = number;
  return true;
}

/// Prompts with the LUN list text; false for the end of input or an answer that is no LUN.
bool askLun(const char* list, uint64_t& lun) {
  PRINT("Enter a LUN Number[%s]:", list);
  char answer[kAnswerSize];
  if (ui_readUserInput(answer, sizeof answer) != 0) return false;
  return lunOfAnswer(answer, lun);
}

bool proceedAnyway() {
  PRINT("%s", kProceedQuestion);
  char answer[kAnswerSize];
  if (ui_readUserInput(answer, sizeof answer) != 0) return false;
  return utils_theAnswerIsYES(answer) == 1;
}

void store(uint32_t slot, uint64_t lun, int32_t* modified, uint8_t* target, uint64_t* lunField) {
  *target = static_cast<uint8_t>(kBootTargetValid | slot);
  *lunField = lun;
  *modified = 1;
}

/// The LUN chosen from the slot's list of at least one LUN.
int32_t chooseFromList(const TGTENTRY& entry, uint32_t slot, int32_t* modified, uint8_t* target,
                       uint64_t* lunField) {
  uint32_t length = 0;
  if (estimate_buff_len_before_buildLunList(entry.NumberOfLuns, entry.LunTbl.get(), &length) !=
          CORE_STATUS_GOOD ||
      length == 0)
    return CORE_ERR_INV;
  const uint32_t size = length + kDefaultLunSlack;
  std::unique_ptr<char[]> list(new (std::nothrow) char[size]());
  if (!list) return CORE_ERR_MEM_FAIL;
  buildLunList_v2(list.get(), size, static_cast<int32_t>(entry.NumberOfLuns), entry.LunTbl.get());
  std::strncat(list.get(), ",(default 0)", size - std::strlen(list.get()) - 1);
  uint64_t lun = kDefaultLun;
  if (!askLun(list.get(), lun)) return CORE_ERR_INV;
  if (lun <= UINT32_MAX &&
      checkLunNum(static_cast<uint32_t>(lun), entry.NumberOfLuns, entry.LunTbl.get()) == 0) {
    store(slot, lun, modified, target, lunField);
    return CORE_STATUS_GOOD;
  }
  if (proceedAnyway()) store(slot, lun, modified, target, lunField);
  return CORE_STATUS_GOOD;
}

/// One boot target of the current port into the fields named by the caller.
int32_t setTarget(bool primary) {
  hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return hbaBootcode_SetXXTgtLun_int(nullptr, nullptr, nullptr);
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  return hbaBootcode_SetXXTgtLun_int(&hba->BootcodeInfo.modified,
                                     primary ? &data.PriID : &data.SecID,
                                     primary ? &data.PriLUN : &data.SecLUN);
}

}  // namespace

int32_t hbaBootcode_SetPri() { return setTarget(true); }

int32_t hbaBootcode_SetSec() { return setTarget(false); }

int32_t hbaBootcode_SetXXTgtLun_int(int32_t* modified, uint8_t* target, uint64_t* lunField) {
  const int32_t rc = hbaBootcode_SetXXTgtLun(modified, target, lunField);
  if (rc != CORE_STATUS_GOOD) {
    PRINT("%s", messageOf(rc));
    CORE_pause(nullptr);
  }
  LOG_TRACE("rc=0x%x\n", rc);
  return rc;
}

int32_t hbaBootcode_SetXXTgtLun(int32_t* modified, uint8_t* target, uint64_t* lunField) {
  hbaEntry_t* hba = currentPort();
  if (hba == nullptr || modified == nullptr || target == nullptr || lunField == nullptr)
    return CORE_ERR_NO_HBA;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD)
    return CORE_ERR_NOT_SUPPORTED;
  int32_t chosen = 0;
  const int32_t rc = HBATGT_readUserTGT(&chosen, kTgtKindBootable, hba, 1, 1);
  if (rc != CORE_STATUS_GOOD) return rc;
  const auto slot = static_cast<uint32_t>(chosen);
  // The target byte holds slots 0 to 127; a higher slot would name another target.
  if (slot >= kBootTargetSlots || !hba->TgtTbl) return CORE_ERR_TGT_INV;
  TGTENTRY& entry = hba->TgtTbl[slot];
  if (!entry.LunTbl) HBATGT_LoadTgtLunInfo(static_cast<uint32_t>(hba->tableInst), slot, 0);
  const int32_t result = entry.LunTbl && entry.NumberOfLuns != 0
                             ? chooseFromList(entry, slot, modified, target, lunField)
                             : hbaBootcode_setBootTargetNoLun(slot, modified, target, lunField);
  // The list lives for one choice: the next one asks the target again.
  entry.LunTbl.reset();
  return result;
}

int32_t hbaBootcode_setBootTargetNoLun(uint32_t slot, int32_t* modified, uint8_t* target,
                                       uint64_t* lunField) {
  if (modified == nullptr || target == nullptr || lunField == nullptr) return CORE_ERR_NO_HBA;
  PRINT("Cannot obtain Lun Information for this target.\n");
  if (!proceedAnyway()) return CORE_STATUS_GOOD;
  uint64_t lun = kDefaultLun;
  if (!askLun("(default 0)", lun)) return CORE_ERR_INV;
  store(slot, lun, modified, target, lunField);
  return CORE_STATUS_GOOD;
}
