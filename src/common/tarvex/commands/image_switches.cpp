// The image update and dump switches. The update itself, the reset decision after it and the dump
// writers belong to the adapter model; these handlers check the arguments, hand over the image
// kind and label, and report the outcome.
#include "commands/image_switches.h"

#include <cstdint>

#include "adapter/commit.h"
#include "adapter/crash_record.h"
#include "adapter/dump_files.h"
#include "adapter/factory_defaults.h"
#include "adapter/firmware_update.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "api/boot_api.h"
#include "api/flash_api.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/settings_display.h"

namespace {

/// Positional counts of the switches.
constexpr uint32_t kPortAndFile = 2;
constexpr uint32_t kPortFileAndWord = 3;
constexpr uint32_t kFileAndWord = 2;

/// The reset word of -f when none is given.
constexpr const char* kDefaultResetWord = "reset";

/// The argument into the option row, then the row's own check.
uint32_t storeOption(uint32_t row, const char* text) {
  const uint32_t stored = storeOptionText(row, text);
  if (stored != kParamOk) return stored;
  return paramTable[row].check != nullptr ? paramTable[row].check() : kParamOk;
}

/// The port and an image or output file: 103 without arguments, 108 for another count.
uint32_t portAndFile(uint32_t count, char** arguments, uint32_t fileRow) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != kPortAndFile) return CORE_ERR_MISSING_PARAM;
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != kParamOk) return port;
  return storeOption(fileRow, arguments[1]);
}

/// The -I port's record, or null for an empty slot.
const hbaEntry_t* givenPort(uint32_t* instance) {
  *instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  return HBA_getHBA(static_cast<int32_t>(*instance));
}

const char* optionText(uint32_t row) { return static_cast<const char*>(paramTable[row].value); }

/// The label of a firmware or option-ROM image in the update's messages: none on the J315.
const char* imageWhat(uint32_t instance) { return isJ315Model(instance) != 0 ? "" : "Firmware"; }

/// A config switch turns off flash updates for the port's chip family.
bool flashUpdateSuppressed(uint32_t instance) {
  return (hba_suppress_flashupdate_for_K7K() != 0 && hba_isK7Kdapter(instance) != 0) ||
         (hba_suppress_flashupdate_for_Brisa() != 0 && hba_isBrisaAdapter(instance) != 0) ||
         (hba_suppress_flashupdate_for_Corra() != 0 && hba_isCorraAdapter(instance) != 0);
}

void traceDownload(const char* path, uint32_t instance) {
  LOG_AT(TraceLevel::Low, "DBG:downloading %s to card with instance %d\n",
         path != nullptr ? path : "", static_cast<int32_t>(instance));
}

/// Erases the port's boot code, traced before and after; a failure is reported with the port,
/// the erase status and `rc`. True when erased.
bool eraseBootcode(uint32_t instance, const hbaEntry_t& hba, int32_t rc) {
  const auto inst = static_cast<int32_t>(instance);
  LOG_TRACE("inst %d About to call RVEraseBootCode (rc=0x%x)\n", inst, rc);
  const RVXGT_STATUS status = RVEraseBootCode(hba.device);
  LOG_TRACE("inst %d Call RVEraseBootCode rvxret=0x%x (rc=0x%x)\n", inst, status, rc);
  if (status == RVXGT_NONE) return true;
  LOG_ERROR("inst %d Call RVEraseBootCode failed rvxret=0x%x (rc=0x%x)\n", inst, status, rc);
  return false;
}

}  // namespace

uint32_t cl_UPDFW_params(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != kPortAndFile && count != kPortFileAndWord) return CORE_ERR_MISSING_PARAM;
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != kParamOk) return port;
  const uint32_t file = storeOption(kOptFirmwareFile, arguments[1]);
  if (file != kParamOk) return file;
  return storeOption(kOptResetNoReset,
                     count == kPortFileAndWord ? arguments[2] : kDefaultResetWord);
}

uint32_t cl_UPDFW_ALL_params(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != kFileAndWord) return CORE_ERR_MISSING_PARAM;
  const uint32_t file = storeOption(kOptFirmwareFile, arguments[0]);
  if (file != kParamOk) return file;
  return storeOption(kOptResetNoReset, arguments[1]);
}

uint32_t cl_UPDROM_params(uint32_t count, char** arguments) {
  return portAndFile(count, arguments, kOptRomFile);
}

uint32_t cl_UPDBootcode_params(uint32_t count, char** arguments) {
  return portAndFile(count, arguments, kOptBootcodeFile);
}

uint32_t cl_RmBootcode_params(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  return cl_ReqHba(1, arguments);
}

uint32_t cl_DispFWProp_params(uint32_t count, char** arguments) {
  return cl_ReqHbaOptTgt(count, arguments);
}

uint32_t cl_gcr_params(uint32_t count, char** arguments) {
  if (count != kPortAndFile) return CORE_ERR_INV;
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != kParamOk) return port;
  return storeOption(kOptCrashFile, arguments[1]);
}

uint32_t cl_DumpNVRAMFlash_params(uint32_t count, char** arguments) {
  return portAndFile(count, arguments, kOptNvramFile);
}

uint32_t cl_DumpCore_params(uint32_t count, char** arguments) {
  return portAndFile(count, arguments, kOptNvramFile);
}

uint32_t cl_UPDFW() {
  uint32_t instance = 0;
  if (givenPort(&instance) == nullptr) return CORE_ERR_NO_HBA;
  if (flashUpdateSuppressed(instance)) {
    PRINT("Flash Update not supported for this adapter.\n");
    PRINT("\n");
    cl_pauseAfterCommand();
    return CORE_ERR_INV;
  }
  const char* path = optionText(kOptFirmwareFile);
  traceDownload(path, instance);
  int32_t rc = HBA_FirmwareUpd(instance, path, kUpdateFirmware, imageWhat(instance), 0);
  if (rc == CORE_STATUS_GOOD) {
    if (HBAFW_get_reset_value(instance) == kResetAdapter) {
      PRINT("Download complete. Resetting HBA.\n");
      rc = HBA_Reset_impl(instance, 1);
    } else {
      PRINT("Download complete. Reset or reboot required.\n");
    }
  }
  cl_pauseAfterCommand();
  return static_cast<uint32_t>(rc);
}

uint32_t cl_UPDFW_ALL() {
  const char* path = optionText(kOptFirmwareFile);
  LOG_AT(TraceLevel::Low, "DBG:downloading %s to all cards that are appropriate.\n",
         path != nullptr ? path : "");
  const int32_t rc = HBA_update_all_fw();
  cl_pauseAfterCommand();
  return static_cast<uint32_t>(rc);
}

uint32_t cl_ROMUpd() {
  uint32_t instance = 0;
  const hbaEntry_t* hba = givenPort(&instance);
  const char* path = optionText(kOptRomFile);
  traceDownload(path, instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  int32_t rc = HBA_FirmwareUpd(instance, path, kUpdateOptionRom, imageWhat(instance), 0);
  if (rc != CORE_STATUS_GOOD) return static_cast<uint32_t>(rc);
  // An adapter the host boots from is reset only on a yes of the user; a script never is.
  if (!HBA_mayResetBootAdapter(*hba, instance)) {
    HBA_printResetDeferred(instance);
    return CORE_STATUS_GOOD;
  }
  return static_cast<uint32_t>(HBA_Reset_impl(instance, 1));
}

uint32_t cl_UPDBootcode() {
  uint32_t instance = 0;
  const hbaEntry_t* hba = givenPort(&instance);
  const char* path = optionText(kOptBootcodeFile);
  traceDownload(path, instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // The update refuses a file that fails its checksum before writing with another code, so the
  // good boot code in flash is erased only when a corrupt one was written over it.
  const int32_t rc = HBA_FirmwareUpd(instance, path, kUpdateBootcode, nullptr, 0);
  if (rc == CORE_STATUS_GOOD) {
    PRINT("Download complete.\n");
  } else if (rc == CORE_ERR_BOOTCODE_CHECKSUM_FAILURE) {
    eraseBootcode(instance, *hba, rc);
  }
  cl_pauseAfterCommand();
  return static_cast<uint32_t>(rc);
}

uint32_t cl_RmBootcode() {
  uint32_t instance = 0;
  const hbaEntry_t* hba = givenPort(&instance);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const int32_t privilege = HBA_checkWritePrivilege();
  if (privilege != CORE_STATUS_GOOD) return static_cast<uint32_t>(privilege);
  const bool erased = eraseBootcode(instance, *hba, CORE_STATUS_GOOD);
  cl_pauseAfterCommand();
  return erased ? CORE_STATUS_GOOD : CORE_ERR_RVX_FAIL;
}

uint32_t cl_DispFWProp() {
  uint32_t instance = 0;
  // Properties that could not be read were not shown: the failure is the result.
  const uint32_t rc = givenPort(&instance) != nullptr ? HBA_DisplayFirmwareProperties(instance)
                                                      : static_cast<uint32_t>(CORE_ERR_NO_HBA);
  cl_pauseAfterCommand();
  return rc;
}

uint32_t cl_gcr() {
  return static_cast<uint32_t>(
      HBAFW_GetCrashRecByInst(static_cast<uint32_t>(optionNumber(kOptInstance))));
}

uint32_t cl_DumpNVRAMFlash() {
  if (hba_suppress_RetrieveFWFlashAndNVSRAMRecord() > 0) {
    PRINT("Retrieval of FW Flash and NVSRAM record is disabled in this release.\n");
    return CORE_STATUS_GOOD;
  }
  const auto instance = static_cast<int32_t>(optionNumber(kOptInstance));
  return static_cast<uint32_t>(
      HBA_DumpNVRAMFlash_Implemention(instance, optionText(kOptNvramFile)));
}

uint32_t cl_DumpCore() {
  const auto instance = static_cast<int32_t>(optionNumber(kOptInstance));
  return static_cast<uint32_t>(HBA_DumpCore_Implemention(instance, optionText(kOptNvramFile)));
}
