// Image updates of one port through the device API, with progress texts, retries and the
// messages of each outcome, and the firmware update of every adapter that fits an image file.
#include "adapter/firmware_update.h"

#include <cctype>
#include <cstring>

#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "api/dump_api.h"
#include "api/flash_api.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

// Size of the progress buffer in bytes, terminator included, so a progress text shows at most 99
// characters.
constexpr uint32_t kProgressTextSize = 100;
/// The image device of an image-model read: the file alone, no port.
constexpr RVXGT_HANDLE kNoDevice = 0xFFFFFFFF;
/// A J327 image of a later major than this also updates J339 and converged adapters.
constexpr int32_t kSharedImageMajor = 2;

// Shared by many rows of the status table below, so rewording it changes the user text of all
// those statuses at once.
constexpr const char* kIncorrectImage =
    "Unable to complete flash update. Incorrect flash image for this adapter.";
constexpr const char* kUnexpectedOxfu =
    "Unexpected OXFU error occurred. Please see trace message for more details.";
constexpr const char* kCardVersion =
    "Unable to complete flash update. Card version does not match.";
constexpr const char* kBadSignature = "Unable to complete flash update. Incorrect Signature.";

// One row of the status table: a status of the update call and the sentence the user sees for it.
// Several statuses may share a sentence.
struct UpdateStatusText {
  RVXGT_STATUS status;
  const char* text;
};
// Searched from the top by hba_GetiSCSIFlashUpdateStatusDescription, and the first row with an
// equal status wins. A status without a row comes out as "Unknown Error", so a new flash-update
// status needs a row here to get a text of its own.
constexpr UpdateStatusText kUpdateStatusTexts[] = {
    {RVXGT_NONE, "Successfully updated flash (Boot & Firmware images)."},
    {RVXGT_OXFU_STATUS_FAIL, kIncorrectImage},
    {RVXGT_OXFU_STATUS_UNKNOWN_DEVICE, kUnexpectedOxfu},
    {RVXGT_OXFU_STATUS_UNKNOWN_CHIP, kCardVersion},
    {RVXGT_OXFU_STATUS_MALLOC_ERROR, kUnexpectedOxfu},
    {RVXGT_OXFU_STATUS_INCORRECT_FLASH_IMAGE, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ILT_SIGNATURE_MISMATCH, kBadSignature},
    {RVXGT_OXFU_STATUS_FLASH_INVALID_DATA_SIGNATURE, kBadSignature},
    {RVXGT_OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE, kIncorrectImage},
    {RVXGT_OXFU_STATUS_VALIDATE_FLASH_IMAGE, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE,
     "Unable to complete flash update. Error Update Boot Code."},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_UPDATED_NOT_ACTIVATED, kIncorrectImage},
    {RVXGT_OXFU_STATUS_CORRUPTED_VPD, "Unable to complete flash update. Corrupted VPD."},
    {RVXGT_OXFU_STATUS_BLANK_VPD, kIncorrectImage},
    {RVXGT_OXFU_STATUS_INVALID_VPD_DATA, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_RETRIEVE_VPD, kIncorrectImage},
    {RVXGT_OXFU_STATUS_BAD_CHECKSUM_VPD, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_READ_FLT_IMAGE, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, kIncorrectImage},
    {RVXGT_OXFU_STATUS_CORRUPT_ILT, kIncorrectImage},
    {RVXGT_OXFU_STATUS_INCORRECT_CHIP_VERSION, kCardVersion},
};

/// The flash-update statuses that are reported by their user text.
bool isFlashUpdateStatus(RVXGT_STATUS status) {
  // A range test, not a table lookup: it relies on the numeric order of the status values. A value
  // inside the range that has no table row still counts as a flash-update status and is then
  // described as "Unknown Error".
  return status >= RVXGT_OXFU_STATUS_FAIL && status <= RVXGT_OXFU_STATUS_CORRUPT_ILT;
}

/// The device message of a status, or null when there is none.
const char* deviceMessage(RVXGT_STATUS status) {
  // The result is null for a status the lookup does not know, so callers test the message before
  // they format it with %s.
  const StatusInfo* info = findStatus(status);
  return info != nullptr ? info->message : nullptr;
}

/// Level of the messages that library mode shows and the program only traces.
int32_t libraryLevel(int32_t otherwise) { return isTarvON() != 0 ? TraceLevel::Trace : otherwise; }

// Pauses when checkPause returns 0; a nonzero result skips the pause.
void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The traces and messages of a failed call without retry.
void reportSingleFailure(const hbaEntry_t& hba, int32_t inst, RVXGT_STATUS status) {
  // The rc value in these messages is a literal 0; the status that tells the failure apart is
  // rvxret.
  LOG_TRACE("inst %d Call RVUpdateiSCSIFWv2 rvxret=0x%x (rc=0x%x)\n", inst, status, 0);
  const bool library = isTarvON() != 0;
  const char* message = deviceMessage(status);
  // This branch adds at most a trace, in library mode. The user's message for an unsupported model
  // comes from finalResult, which HBA_FirmwareUpd calls after this function.
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    if (library) {
      LOG_TRACE(
          "Flash update is not supported for this adapter model - %s Return Code=0x%x, "
          "Instance=%d\n",
          hba.BoardType, status, inst);
    }
  } else if (status == RVXGT_OXFU_STATUS_INCORRECT_CHIP_VERSION) {
    // Library mode lowers this to a trace, while the program logs it as an error; finalResult
    // prints the user's text in both modes.
    LOG_AT(libraryLevel(TraceLevel::Error),
           "inst %d Unable to complete flash update: Suspected flash image for this adapter, Call "
           "RVUpdateiSCSIFW rvxret=0x%x (rc=0x%x)\n",
           inst, status, 0);
  } else if (status == RVXGT_OXFU_STATUS_INCORRECT_FLASH_IMAGE) {
    // Library mode prints the failure here, with the device message in brackets when there is one,
    // because the log line below is then no more than a trace.
    if (library) {
      if (message != nullptr) {
        PRINT("Unable to complete flash update: Suspected flash image for this adapter. (%s)\n",
              message);
      } else {
        PRINT("Unable to complete flash update: Suspected flash image for this adapter.\n");
      }
    }
    LOG_AT(libraryLevel(TraceLevel::Error),
           "inst %d Unable to complete flash update: Incorrect flash image for this adapter, card "
           "version does not match. Call RVUpdateiSCSIFW rvxret=0x%x (rc=0x%x)\n",
           inst, status, 0);
  } else if (library) {
    // Remaining statuses in library mode: a short print without instance or codes, which go to the
    // trace that follows.
    if (message != nullptr) {
      PRINT("Failed to update image. (%s)\n", message);
    } else {
      PRINT("Failed to update image.\n");
    }
    LOG_TRACE("inst %d Failed to update image. Call RVUpdateiSCSIFWv2 rvxret=0x%x (rc=0x%x)\n",
              inst, status, 0);
  } else if (message != nullptr) {
    // Outside library mode the print itself carries the instance and the status, so no separate
    // trace is written for it.
    PRINT("inst %d Failed to update image. Call RVUpdateiSCSIFWv2 rvxret=0x%x (rc=0x%x) (%s)\n",
          inst, status, 0, message);
  } else {
    PRINT("inst %d Failed to update image. Call RVUpdateiSCSIFWv2 rvxret=0x%x (rc=0x%x)\n", inst,
          status, 0);
  }
}

/// The result of the last status, with its message.
int32_t finalResult(const hbaEntry_t& hba, int32_t inst, RVXGT_STATUS status, const char* what) {
  // Tests run from specific to general: success, then the statuses with a result or text of their
  // own, then the flash-update range, then everything else. Moving the range test up could swallow
  // statuses that have their own branch.
  if (status == RVXGT_NONE) {
    const parentHBA_t* parent = hba.parent_hba;
    // The note appears when the caller named the image and the adapter has both ports, since one
    // download serves both. A null name, a missing parent or a single port suppresses it without
    // changing the result.
    if (what != nullptr && parent != nullptr && parent->port0 != nullptr &&
        parent->port1 != nullptr) {
      PRINT(
          "NOTE: (inst %d) Download completed successfully.\nDownload of %s on this multi-port "
          "HBA\nis required only once, NOT for each port.\n",
          inst, what);
    }
    return CORE_STATUS_GOOD;
  }
  if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
    PRINT("Flash update is not supported for this adapter model - %s.\n", hba.BoardType);
    return CORE_ERR_FWUPD;
  }
  // Handled before the range test and without the table, so this status gets the same text
  // wherever its value lies relative to the range.
  if (status == RVXGT_OXFU_STATUS_INCORRECT_CHIP_VERSION) {
    PRINT(
        "inst %d Unable to complete flash update: Incorrect flash image for this adapter, card "
        "version does not match.\n",
        inst);
    return CORE_ERR_FWUPD;
  }
  // This status and the next one return codes of their own, so a caller can tell a bad boot-code
  // checksum or a wrong image from a general update failure.
  if (status == RVXGT_BAD_BOOTCODE_CHECKSUM) {
    LOG_ERROR("inst %d Call RVUpdateiSCSIFW RVXGT_BAD_BOOTCODE_CHECKSUM\n", inst);
    return CORE_ERR_BOOTCODE_CHECKSUM_FAILURE;
  }
  if (status == RVXGT_INVALID_PARAMETER) {
    LOG_ERROR("inst %d Call RVUpdateiSCSIFW RVXGT_INVALID_PARAMETER CORE_ERR_WRONG_FW_IMAGE\n",
              inst);
    return CORE_ERR_WRONG_FW_IMAGE;
  }
  if (isFlashUpdateStatus(status)) {
    PRINT("inst %d %s\n", inst, hba_GetiSCSIFlashUpdateStatusDescription(status));
    return CORE_ERR_FWUPD;
  }
  // Whatever matched no branch above is still a failure and gets the general update error.
  LOG_ERROR("HBA insttance %d Call RVUpdateiSCSIFW (else) CORE_ERR_FWUPD\n", inst);
  return CORE_ERR_FWUPD;
}

/// The decimal major number of a version text: its second and third characters ("03.1" is 3).
int32_t imageMajor(const char* version) {
  int32_t major = 0;
  // Starts at the second character and reads at most two digits, stopping at the first non-digit.
  // For "03.1" it takes '3' and stops at '.', giving 3; "010" gives 10. With no digit in the
  // second place the result is 0.
  for (size_t i = 1; i < 3 && version[i] != '\0'; ++i) {
    if (std::isdigit(static_cast<unsigned char>(version[i])) == 0) break;
    major = major * 10 + (version[i] - '0');
  }
  return major;
}

// Decides whether an image may go to a port: an equal model fits whatever the version. Otherwise a
// J339 or converged port also takes a J327 image whose major is above 2, so "03.1" (major 3) fits
// and "02.9" (major 2) does not.
bool portFitsImage(const hbaEntry_t& port, const ImageModel& image) {
  const auto model = static_cast<int32_t>(port.hbaModel);
  if (model == static_cast<int32_t>(image.model)) return true;
  const bool takesJ327 = model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
  return takesJ327 && static_cast<int32_t>(image.model) == kModelJ327 &&
         imageMajor(image.version) > kSharedImageMajor;
}

/// 1 when a config switch turns off flash updates for the port's chip family.
bool flashUpdateSwitchedOff(uint32_t instance) {
  // A family is held back when its switch is on and the port belongs to it; a switch for one
  // family leaves the others alone.
  return (hba_suppress_flashupdate_for_K7K() != 0 && hba_isK7Kdapter(instance) != 0) ||
         (hba_suppress_flashupdate_for_Brisa() != 0 && hba_isBrisaAdapter(instance) != 0) ||
         (hba_suppress_flashupdate_for_Corra() != 0 && hba_isCorraAdapter(instance) != 0);
}

// Names the image for the messages of HBA_FirmwareUpd. The pointer is never null, so the null test
// before the multi-port note passes for every model.
const char* firmwareWhat(const hbaEntry_t& port) {
  const auto model = static_cast<int32_t>(port.hbaModel);
  const bool named =
      model == kModelJ327 || model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
  return named ? "Firmware" : "";
}

/// Updates one adapter's first port and re-reads it (after a reset when the decision says so);
/// true on success.
bool updateAdapter(const hbaEntry_t& port, const char* path, int32_t level) {
  const int32_t inst = port.tableInst;
  const auto instance = static_cast<uint32_t>(inst);
  // The last argument picks the path with repeated calls. It is a flag and not a count:
  // kUpdateCalls sets the number of calls.
  if (HBA_FirmwareUpd(instance, path, kUpdateFirmware, firmwareWhat(port), 1) != 0) {
    LOG_AT(level,
           "An error occurred during firmware update.\nAborting firmware update for inst %d\n",
           inst);
    return false;
  }
  if (HBAFW_get_reset_value(instance) == kResetAdapter) {
    // The reset must succeed before the refresh is tried; when it fails, the || skips the refresh
    // and the adapter counts as failed although its flash update succeeded.
    if (HBA_Reset_impl(instance, 1) != 0 || HBA_RefreshByInst(instance) != 0) {
      LOG_AT(level,
             "An error occurred during HBA reset or refresh.\nAborting firmware update for inst "
             "%d.\n",
             inst);
      // The failure concerns this adapter alone; HBA_update_all_fw counts it and goes on to the
      // next one.
      return false;
    }
  } else if (HBA_RefreshByInst(instance) != 0) {
    LOG_AT(level, "An error occurred during HBA refresh\nAborting firmware update for inst %d.\n",
           inst);
    return false;
  }
  return true;
}

}  // namespace

// Progress callback handed to RVUpdateiSCSIFWv2: turns a progress code into text and logs it, at a
// different level in library mode. It returns 0 for every code.
uint32_t iSCSILoadFlashStatusHandler(uint32_t code) {
  char text[kProgressTextSize] = {};
  RVGetFlashUpdateMessage(static_cast<int32_t>(code), sizeof text, text);
  // Ends the text in the last byte even if the call filled the whole buffer, so the %s below
  // cannot run past it.
  text[sizeof text - 1] = '\0';
  LOG_AT(isTarvON() != 0 ? TraceLevel::None : TraceLevel::Trace, "%s\n", text);
  return 0;
}

// Returns the user text of a status and traces the device's own name and message for it. The
// returned pointers are to string literals, so the caller neither frees nor copies them.
const char* hba_GetiSCSIFlashUpdateStatusDescription(uint32_t status) {
  for (const UpdateStatusText& row : kUpdateStatusTexts) {
    if (row.status != status) continue;
    if (status == RVXGT_NONE) {
      LOG_TRACE("iRVXAPI RVUpdateiSCSIFW returns Success. returncode=RVXGT_NONE\n");
    } else {
      // The user text comes from the table and the trace from findStatus, so a status may have the
      // first and lack the second; empty strings then stand in.
      const StatusInfo* info = findStatus(status);
      LOG_TRACE("iRVXAPI RVUpdateiSCSIFW returns %s. returncode=%s\n",
                info != nullptr ? info->message : "", info != nullptr ? info->name : "");
    }
    return row.text;
  }
  LOG_TRACE("Unknown Error\n");
  return "Unknown Error";
}

// Updates the image of one port and maps the last device status to a core result through
// finalResult. A `retry` of 0 makes one call with detailed failure reports; any other value makes
// up to kUpdateCalls calls. The port lookup and the privilege check come first, so a bad instance
// or a missing privilege ends the update before the device is called.
int32_t HBA_FirmwareUpd(uint32_t instance, const char* path, uint16_t options, const char* what,
                        uint32_t retry) {
  const auto inst = static_cast<int32_t>(instance);
  PRINT("inst %d Update of %s\n", inst, what != nullptr ? what : "");
  const hbaEntry_t* hba = HBA_getHBA(inst);
  if (hba == nullptr) {
    LOG_TRACE("hba == NULL n");
    return CORE_ERR_NO_HBA;
  }
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  const RVXGT_HANDLE device = HBA_GetDevice(inst);
  RVXGT_STATUS status = RVXGT_NONE;
  if (retry == 0) {
    status = RVUpdateiSCSIFWv2(device, path, options, iSCSILoadFlashStatusHandler);
    LOG_TRACE("inst %d Call RVUpdateiSCSIFW rvxret=0x%x (rc=0x%x)\n", inst, status, 0);
    if (status == RVXGT_NONE) {
      PRINT("Successfully updated image.\n");
    } else {
      reportSingleFailure(*hba, inst, status);
    }
  } else {
    // Every failure is retried, whatever its status, and the loop ends at the first success. The
    // status kept is that of the last call, so a success after failed calls counts as success.
    for (uint32_t call = 1; call <= kUpdateCalls; ++call) {
      // The pause stands before each repeat and not after a failure, so neither the first call nor
      // the final failure waits.
      if (call > 1) {
        LOG_AT(TraceLevel::Step, "About (11) to sleep  %d milli sec\n", kUpdateRetryPauseMs);
        dwix_OSSSleepMilliseconds(kUpdateRetryPauseMs);
      }
      status = RVUpdateiSCSIFWv2(device, path, options, iSCSILoadFlashStatusHandler);
      LOG_TRACE("inst %d Call RVUpdateiSCSIFWv2 rvxret=0x%x (rc=0x%x) (loopIndex = %d) \n", inst,
                status, 0, call - 1);
      // The user sees the call counted from 1, while the trace above counts from 0: the first call
      // is "1 of" the total here and loopIndex 0 there.
      PRINT("inst %d Call RVUpdateiSCSIFWv2 (%d of %d) rvxret=0x%x\n", inst, call, kUpdateCalls,
            status);
      if (status == RVXGT_NONE) break;
    }
  }
  return finalResult(*hba, inst, status, what);
}

// Updates each adapter that fits the image file named by the firmware-file option. The image's
// model is read once, then each adapter is matched, updated through its first port and counted.
// One failed adapter does not stop the others, but makes the overall result CORE_ERR_FWUPD.
int32_t HBA_update_all_fw() {
  const int32_t level = isTarvON() != 0 ? TraceLevel::None : TraceLevel::Error;
  const auto* path = static_cast<const char*>(paramTable[kOptFirmwareFile].value);
  ImageModel image{};
  // Reads model and version from the file without a port, so an unusable file ends the run before
  // any adapter is updated.
  const RVXGT_STATUS status = RVGetImageModel(kNoDevice, path, &image);
  LOG_TRACE("inst NA Call RVGetImageModel rvxRet=0x%x (rc=0x%x)\n", status, 0);
  if (status != RVXGT_NONE) {
    if (status == RVXGT_BAD_FILENAME || status == RVXGT_WRONG_IMAGE_TYPE) {
      LOG_AT(level, "The file name entered is invalid or does not exist.\n");
    } else {
      LOG_AT(level, "A call to the RVX Library failed.\n");
      LOG_AT(level, "inst NA RVGetImageModel return code = 0x%x\n", status);
    }
    // There is a pause after each of the two messages, so the user can read the cause before the
    // conclusion.
    pauseWhenAsked();
    LOG_AT(level, "There are no appropriate HBAs for this firmware image.\n");
    pauseWhenAsked();
    return CORE_ERR_FWUPD;
  }
  // Checked once before the loop, so a missing privilege is returned as such instead of being
  // counted as a failure of each adapter.
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;

  int32_t attempted = 0;
  int32_t failed = 0;
  for (const parentHBA_t& adapter : parentHBAs) {
    // An adapter is in use when it has a first port; one whose ports report no serial number has
    // an empty key and is updated like any other.
    const hbaEntry_t* port = adapter.port0;
    // Skipped adapters enter neither count, so the statistics cover adapters on which an update
    // was tried.
    if (port == nullptr || !portFitsImage(*port, image)) continue;
    if (flashUpdateSwitchedOff(static_cast<uint32_t>(port->tableInst))) {
      LOG_TRACE("inst %d Flash update switched off for this adapter family\n", port->tableInst);
      continue;
    }
    // Counted before the attempt, so successes are attempted minus failed: with 3 attempted and 1
    // failed, the summary shows 2 and 1 and the result is CORE_ERR_FWUPD.
    ++attempted;
    if (!updateAdapter(*port, path, level)) ++failed;
  }
  // Reached when no adapter fits and also when all fitting ones are switched off. Unlike an
  // unreadable image, this returns success although the message is the same.
  if (attempted == 0) {
    LOG_AT(level, "There are no appropriate HBAs for this firmware image.\n");
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  PRINT("Final statistics:\n");
  PRINT("Successful updates: %d\n", attempted - failed);
  int32_t result = CORE_STATUS_GOOD;
  // The failure line and the error result appear together; a run without failures prints the
  // success count alone.
  if (failed != 0) {
    PRINT("Failed     updates: %d\n", failed);
    LOG_AT(level, "Firmware Update FAILURE, See log for details.\n");
    result = CORE_ERR_FWUPD;
  }
  pauseWhenAsked();
  return result;
}
