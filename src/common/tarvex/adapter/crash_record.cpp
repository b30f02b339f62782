// The crash record of a J315 adapter: the name of the file comes from the -CRASHFILE option row;
// the device API reads the record and creates the file, this layer checks the port and model and
// reports the outcome.
#include "adapter/crash_record.h"

#include "api/dump_api.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The longest file name read at the prompt, and the longest the -CRASHFILE row holds.
constexpr uint32_t kFileNameChars = 256;
constexpr uint32_t kCrashFileChars = 128;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The port at `instance`, or null (after the trace line) for a negative instance or empty slot.
const hbaEntry_t* crashRecordPort(int32_t instance) {
  if (instance < 0) {
    LOG_TRACE("inst %d Invalid instance\n", instance);
    return nullptr;
  }
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return nullptr;
  return hba;
}

/// True for a J315; otherwise traces the model line and prints `message` (instance, board type).
bool keepsCrashRecords(const hbaEntry_t& hba, int32_t instance, const char* message) {
  if (static_cast<int32_t>(hba.hbaModel) == kModelJ315) return true;
  LOG_TRACE("inst %d Operation not supported for HBA Model: %s (%x).\n", instance, hba.BoardType,
            hba.hbaModel);
  PRINT(message, instance, hba.BoardType);
  return false;
}

/// The name in the -CRASHFILE row, or null when it holds none. An empty name or one longer than
/// the row holds counts as none, so that no file is made under a name the user did not give.
const char* crashFileName() {
  if (checkCrashFile() != kParamOk || optionTextFits(kOptCrashFile, kCrashFileChars) != kParamOk) {
    return nullptr;
  }
  const auto* name = static_cast<const char*>(paramTable[kOptCrashFile].value);
  return name[0] != '\0' ? name : nullptr;
}

}  // namespace

int32_t HBAFW_GetCrashRec() { return HBAFW_GetCrashRec_Implementation(nullptr); }

int32_t HBAFW_GetCrashRec_Implementation(const char* fileName) {
  const int32_t instance = HBA_getCurrentInstance();
  const hbaEntry_t* hba = crashRecordPort(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (!keepsCrashRecords(*hba, instance, "inst %d Operation not supported for HBA Model: %s.\n")) {
    return CORE_ERR_NOT_SUPPORTED;
  }
  char typed[kFileNameChars + 1] = {};
  if (fileName == nullptr) {
    PRINT("What is the filename you would like to save the crash record to? ");
    ui_readUserInput(typed, sizeof typed);
    fileName = typed;
  }
  setCrashFile(fileName);
  if (crashFileName() == nullptr) {
    PRINT("Invalid Filename.\n");
    return CORE_ERR_INV;
  }
  const int32_t rc = HBAFW_GetCrashRecByInst(static_cast<uint32_t>(instance));
  if (rc == CORE_ERR_HBAOPEN) {
    LOG_ERROR("The HBA specified could not be accessed.\n\n");
  } else if (rc == CORE_ERR_GET_CRASH_REC) {
    LOG_ERROR("Error Getting Crash Records. There may be none.\n");
  }
  pauseWhenAsked();
  return rc;
}

int32_t HBAFW_GetCrashRecByInst(uint32_t instance) {
  const char* fileName = crashFileName();
  if (fileName == nullptr) {
    LOG_TRACE("HBAFW_GetCrashRecByInst: filename=NULL\n");
    return CORE_ERR_INV;
  }
  const auto inst = static_cast<int32_t>(instance);
  const hbaEntry_t* hba = crashRecordPort(inst);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (!keepsCrashRecords(*hba, inst, "\ninst %d Operation not supported for HBA Model: %s.\n")) {
    return CORE_ERR_NOT_SUPPORTED;
  }
  LOG_TRACE("inst %d About to call RVGetCrashRecord file=%s\n", inst, fileName);
  const RVXGT_STATUS status = RVGetCrashRecord(hba->device, fileName);
  LOG_TRACE("inst %d Call RVGetCrashRecord rvxret=0x%x\n", inst, status);
  if (status == RVXGT_NONE) return CORE_STATUS_GOOD;
  if (status == RVXGT_NO_CRASH_RECORD_AVAILABLE) {
    LOG_WARNING("Nothing to retrieve; RVGetCrashRecord return code = 0x%x\n", status);
  } else if (status == RVXGT_UNKNOWN) {
    LOG_ERROR("Passthru, file open or other unknown failure; RVGetCrashRecord return code = 0x%x\n",
              status);
  } else {
    LOG_ERROR("RVGetCrashRecord return code = 0x%x\n", status);
  }
  return CORE_ERR_GET_CRASH_REC;
}
