// The image update exports: a firmware, option-ROM or boot-code image from a file into a port's
// adapter, with the file name asked or given, and the entry of the external maintenance tool.
// Each passes the write-privilege gate before it asks, selects or writes anything.
#include "adapter/bootcode_update.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "export_frame.h"
#include "framework/menu.h"
#include "image_file_prompt.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/write_privilege.h"

namespace {

constexpr const char* kFlashUpdateRefused = "Flash Update not supported for this adapter.\n";

/// A family whose flash update the config file can switch off.
struct FlashUpdateSwitch {
  int32_t (*switchedOff)();
  int32_t (*isFamily)(uint32_t instance);
};

/// Asked in this order; a family is tested only while its switch is on.
constexpr FlashUpdateSwitch kFlashUpdateSwitches[] = {
    {hba_suppress_flashupdate_for_K7K, hba_isK7Kdapter},
    {hba_suppress_flashupdate_for_Brisa, hba_isBrisaAdapter},
    {hba_suppress_flashupdate_for_Corra, hba_isCorraAdapter},
};

bool flashUpdateSwitchedOff(uint32_t instance) {
  for (const FlashUpdateSwitch& entry : kFlashUpdateSwitches) {
    if (entry.switchedOff() == 1 && entry.isFamily(instance) == 1) return true;
  }
  return false;
}

/// The privilege gate, then the port selected and `update` run.
template <typename Update>
int32_t privileged(uint32_t instance, Update update) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
    exportSelectPort(instance);
    return static_cast<int32_t>(update());
  });
}

/// Asks the file name of `option`, then writes the image with `write`.
template <typename Write>
int32_t askedUpdate(uint32_t instance, uint32_t option, Write write) {
  return privileged(instance, [&] {
    if (const uint32_t rc = readFilaNameImplForParam(option); rc != CORE_STATUS_GOOD) {
      return static_cast<int32_t>(rc);
    }
    return static_cast<int32_t>(write());
  });
}

}  // namespace

int32_t tarv_UpdateFirmwareImageInteractive(uint32_t instance) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    if (flashUpdateSwitchedOff(instance)) {
      PRINT("%s\n", kFlashUpdateRefused);
      if (checkPause() == kParamOk) ui_pause(nullptr);
      return int32_t{TARV_STATUS_SUCCESS};
    }
    return askedUpdate(instance, kOptFirmwareFile, HBAFW_FWUpd);
  });
}

int32_t tarv_UpdateBIOSUEFICodeImageInteractive(uint32_t instance) {
  return askedUpdate(instance, kOptBootcodeFile, hbaBootcode_WriteBootcodeCode);
}

int32_t tarv_UpdateROMImageInteractive(uint32_t instance) {
  return askedUpdate(instance, kOptRomFile, HBAFW_ROMUpd);
}

int32_t tarv_UpdateBIOS_UEFICodeImage(uint32_t instance, const char* file) {
  if (file == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return privileged(instance, [&] {
    // The name is stored as given; a missing file is the update's failure.
    if (const uint32_t rc = setBootcodeFile(file); rc != CORE_STATUS_GOOD) {
      return static_cast<int32_t>(rc);
    }
    return hbaBootcode_WriteBootcodeCode();
  });
}

int32_t tarv_pvktoolFlashUpdate(const TARV_FLASH_UPDATE_REQ* request) {
  if (request == nullptr || request->file == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  // The one flag asks for both the reset and the re-read of the adapter's ports.
  return privileged(request->instance, [&] {
    return HBAFW_FWUpd_4pvktool(request->file, request->reset, request->reset);
  });
}
