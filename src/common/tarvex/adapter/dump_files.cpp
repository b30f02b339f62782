// Adapter dumps into a file the user names: the flash and NVRAM record of the port's adapter and
// the firmware core dump. The device API creates the files; this layer prompts, checks the port
// and its model, reports the outcome and removes a core-dump file that holds no dump.
#include "adapter/dump_files.h"

#include <unistd.h>

#include <cstring>

#include "api/dump_api.h"
#include "base/ids.h"
#include "base/port_records.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The longest file name read at the prompt; the answer has room for one character more, so
/// that a longer line shows and is refused rather than cut into another file's name.
constexpr uint32_t kFileNameChars = 256;
constexpr uint32_t kAnswerRoom = kFileNameChars + 2;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The current port's instance, or kNoCurrentPort (after the message and a pause) without one.
int32_t currentPortOrSay() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && HBA_getCurrentInstance() != kNoCurrentPort) return hba->tableInst;
  PRINT("No HBAs Detected in system\n\n");
  pauseWhenAsked();
  return kNoCurrentPort;
}

/// Prompts for a file name into `name`; false (after the message and a pause) for an empty or
/// over-long one.
bool askFileName(const char* prompt, char (&name)[kAnswerRoom]) {
  PRINT("%s", prompt);
  ui_readUserInput(name, sizeof name);
  if (name[0] != '\0' && strlen(name) <= kFileNameChars) return true;
  LOG_ERROR("That filename is invalid.\n");
  pauseWhenAsked();
  return false;
}

bool modelHasCoreDumps(int32_t model) {
  return model == kModelJ327 || model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
}

}  // namespace

int32_t HBA_DumpNVRAMFlashToFile() {
  if (hba_suppress_RetrieveFWFlashAndNVSRAMRecord() == 1) {
    PRINT("Retrieval of FW Flash and NVRAM Record is disabled in this release.\n");
    return CORE_STATUS_GOOD;
  }
  const int32_t inst = currentPortOrSay();
  if (inst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  char name[kAnswerRoom] = {};
  const char* prompt = hba_isK7K(static_cast<uint32_t>(inst)) != 0
                           ? "What is the filename you would like to save this Host FW Flash to? "
                           : "What is the filename you would like to save this Host NVRAM to? ";
  if (!askFileName(prompt, name)) return CORE_ERR_INVFILE;
  return HBA_DumpNVRAMFlash_Implemention(inst, name);
}

int32_t HBA_DumpNVRAMFlash_Implemention(int32_t instance, const char* fileName) {
  if (instance < 0) {
    LOG_ERROR("inst %d Invalid instance\n", instance);
    return CORE_ERR_INV;
  }
  if (fileName == nullptr || fileName[0] == '\0') {
    LOG_ERROR("inst %d Invalid file name\n", instance);
    return CORE_ERR_INVFILE;
  }
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const RVXGT_HANDLE device = hba->device;
  int32_t rc = CORE_STATUS_GOOD;
  LOG_AT(TraceLevel::Low, "DBG:dumping to file %s for instance %d\n", fileName, instance);
  LOG_TRACE("inst %d About to call RVDumpNVRAMFlash (rc=0x%x)\n", instance, rc);
  const RVXGT_STATUS status = RVDumpNVRAMFlash(device, fileName);
  LOG_TRACE("inst %d Call RVDumpNVRAMFlash rvxret=0x%x (rc=0x%x) file=%s dev=0x%x\n", instance,
            status, rc, fileName, device);
  if (status != RVXGT_NONE) {
    rc = CORE_ERR_RVX_FAIL;
    LOG_ERROR("inst %d Call RVDumpNVRAMFlash failed rvxret=0x%x (rc=0x%x) file=%s dev=0x%x\n",
              instance, status, rc, fileName, device);
    PRINT("Error encountered while creating dump file %s (%s) \n", fileName,
          RVGetErrorStringiSCSI(status));
  } else {
    PRINT("File %s successfully created.\n", fileName);
  }
  pauseWhenAsked();
  LOG_AT(TraceLevel::Low, "DBG: end of dumping to file %s for instance %d\n", fileName, instance);
  return rc;
}

int32_t HBA_DumpCoreToFile() {
  const int32_t inst = currentPortOrSay();
  if (inst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  char name[kAnswerRoom] = {};
  if (!askFileName("What is the filename you would like to save this Host CoreDump to? ", name)) {
    return CORE_ERR_INVFILE;
  }
  return HBA_DumpCore_Implemention(inst, name);
}

int32_t HBA_DumpCore_Implemention(int32_t instance, const char* fileName) {
  if (instance < 0) {
    LOG_ERROR("inst %d Invalid instance\n", instance);
    return CORE_ERR_INV;
  }
  const hbaEntry_t* hba = HBA_getHBA(instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto model = static_cast<int32_t>(hba->hbaModel);
  if (!modelHasCoreDumps(model)) {
    LOG_TRACE("inst %d Not supported for HBA Model: %s (%x).\n", instance, hba->BoardType, model);
    PRINT("inst %d Not supported for HBA Model: %s.\n", instance, hba->BoardType);
    return CORE_ERR_NOT_SUPPORTED;
  }
  if (fileName == nullptr || fileName[0] == '\0') {
    LOG_ERROR("inst %d Invalid file name\n", instance);
    return CORE_ERR_INVFILE;
  }
  const RVXGT_HANDLE device = hba->device;
  int32_t rc = CORE_STATUS_GOOD;
  LOG_AT(TraceLevel::Low, "DBG:dumping to file %s for instance %d\n", fileName, instance);
  LOG_TRACE("inst %d About to call RVGetCoreDump  (rc=0x%x)\n", instance, rc);
  const RVXGT_STATUS status = RVGetCoreDump(device, 0, fileName);
  LOG_TRACE("inst %d Call RVGetCoreDump  rvxret=0x%x (rc=0x%x) file=%s dev=0x%x\n", instance,
            status, rc, fileName, device);
  if (status == RVXGT_NONE) {
    PRINT("File successfully created.\n");
  } else if (status == RVXGT_COMMAND_NOT_SUPPORTED &&
             hba->driverInfo.DriverType == kDriverTypeLibrary) {
    PRINT("Feature not supported for this operating system version.\n");
    LOG_TRACE("OPXAPI RELATED: Core Dump feature suppressed at OPXAPI level.\n");
  } else {
    rc = CORE_ERR_RVX_FAIL;
    PRINT("There currently is no valid dump information available for this adapter.\n");
    const StatusInfo* info = findStatus(status);
    if (info != nullptr) {
      LOG_TRACE("Failed to create FW CoreDump. (%s) rvxret=0x%x\n", info->message, status);
    } else {
      LOG_TRACE("Failed to create FW CoreDump. rvxret=0x%x\n", status);
    }
    LOG_TRACE("inst %d; Call RVGetCoreDump  failed rvxret=0x%x (rc=0x%x) file=%s dev=0x%x\n",
              instance, status, rc, fileName, device);
    HBA_UnlinkEmptyFile(fileName, static_cast<uint32_t>(instance));
  }
  pauseWhenAsked();
  LOG_AT(TraceLevel::Low, "DBG: end of dumping to file %s for instance %d\n", fileName, instance);
  return rc;
}

int32_t HBA_UnlinkEmptyFile(const char* fileName, uint32_t instance) {
  if (fileName == nullptr) return CORE_STATUS_GOOD;
  const auto inst = static_cast<int32_t>(instance);
  LOG_TRACE("inst %d; About to unlink empty file: %s\n", inst, fileName);
  if (unlink(fileName) == 0) {
    LOG_TRACE("inst %d; O.k. Unlinked empty file: %s\n", inst, fileName);
  } else {
    LOG_TRACE("inst %d; Unable to unlink empty file: %s\n", inst, fileName);
  }
  return CORE_STATUS_GOOD;
}
