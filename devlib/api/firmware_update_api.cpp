// The update entry of a port's firmware, boot code and option ROM: the model's admission by the
// API feature mask and the running firmware level, then the update itself (api/firmware_update.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "access/device_call.h"
#include "access/identity.h"
#include "api/firmware_update.h"
#include "api/flash_api.h"
#include "api/port_api.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/file.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"

namespace {

constexpr const char* kName = "RVUpdateiSCSIFW";
/// The oldest running firmware that takes a Y512 update: 4.16.51.
constexpr uint32_t kOldestUpdatingLevel = 416051;
constexpr uint32_t kLevelMajor = 100000;
constexpr uint32_t kLevelMinor = 1000;

uint32_t runningLevel(const GLOBAL_DEVICE& port) {
  return port.fwVersion[0] * kLevelMajor + port.fwVersion[1] * kLevelMinor + port.fwVersion[2];
}

/// The feature bit that lets an update reach `model`, or 0 for a model always admitted.
uint32_t updateFeature(int32_t model) {
  switch (model) {
    case kModelY512:
      return kM2UpdateY512;
    case kModelY623:
      return kM2UpdateY623;
    case kModelY734:
      return kM2UpdateY734;
    default:
      return 0;
  }
}

/// 0 when the port may be updated, else the refusal, traced.
RVXGT_STATUS admit(const DeviceCall& call) {
  GLOBAL_DEVICE& port = call.port();
  const uint32_t feature = updateFeature(port.hbaModel);
  if (feature != 0 && !(g_IRVApiFeatures.bitmask2 & feature)) {
    DEV_LOG(kDevEntry, "Exit: RVUpdateiSCSIFW - disabled for 0x%x, featureMask=0x%x\n",
            port.hbaModel, g_IRVApiFeatures.bitmask2);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  if (port.hbaModel == kModelY512 && !(g_IRVApiFeatures.bitmask2 & kM2NoFirmwareLevelCheck)) {
    if (runningLevel(port) == 0) {
      HBAISCSIPORTAL portal{};
      RVGetHbaDevicePortalPropertyiSCSI(call.device(), 0, &portal);
    }
    if (runningLevel(port) < kOldestUpdatingLevel) {
      DEV_LOG(kDevEntry,
              "Exit: RVUpdateiSCSIFW - Cancelled update, running FW Version on card < "
              "v4.16.51\n");
      return RVXGT_NOT_SUPPORTED_FOR_FW_VERSION;
    }
  }
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS RVUpdateiSCSIFWv2(RVXGT_HANDLE device, const char* path, uint16_t type,
                               OXFU_PROGRESS_CALLBACK progress) {
  DeviceCall call(device, kName, kOwnLines);
  if (call.failed()) return call.status();
  DEV_TRACE("Enter: RVUpdateiSCSIFW\n");
  RVXGT_STATUS status = admit(call);
  if (status != RVXGT_NONE) return status;
  if (path == nullptr) return RVXGT_INVALID_PARAMETER;
  if (type == kUpdateOptionRom) return oxutil_UpdateiSCSIROM(device, path);
  uint32_t size = 0;
  {
    UniqueFd file(open(path, O_RDONLY | O_CLOEXEC));
    if (!file) {
      DEV_REFUSAL("Exit: RVUpdateiSCSIFW: Could not open image %s !\n", path);
      return RVXGT_PERSISTENT_STORAGE_ERROR;
    }
    const off_t end = lseek(file.get(), 0, SEEK_END);
    size = end > 0 ? static_cast<uint32_t>(end) : 0;
  }
  status = oxutil_flashOxbrelFW(device, path, type, size, progress);
  DEV_TRACE("Exit: RVUpdateiSCSIFW: ret = %x (%s)\n", status, RVGetErrorStringiSCSI(status));
  return status;
}

RVXGT_STATUS RVUpdateiSCSIFW(RVXGT_HANDLE device, const char* path, uint16_t type) {
  return RVUpdateiSCSIFWv2(device, path, type, nullptr);
}

RVXGT_STATUS RVGetFlashUpdateMessage(int32_t code, uint32_t length, char* buffer) {
  if (buffer == nullptr || length == 0) return RVXGT_NONE;
  const char* text = code > 0 ? updateStepText(static_cast<uint32_t>(code)) : nullptr;
  // Like a fixed field: the text cut to the length, the rest zero-filled.
  strncpy(buffer, text != nullptr ? text : "", length);
  return RVXGT_NONE;
}

RVXGT_STATUS RVValidateCardFlashiSCSIBuffer(RVXGT_HANDLE device, uint32_t size,
                                            const uint8_t* image) {
  constexpr const char* kBufferName = "RVValidateCardFlashiSCSIBuffer";
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;
  DEV_ENTER(device, "Enter: RVValidateCardFlashiSCSIBuffer\n");
  if (size == 0 || image == nullptr) {
    DEV_REFUSAL("Exit-RVValidateCardFlashiSCSIBuffer: non-valid input buffer parameters\n");
    return RVXGT_INVALID_PARAMETER;
  }
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (oxutil_IsiSCSIGen2ChipSupported(port.hbaModel) == 0) {
    DEV_REFUSAL("Exit-RVValidateCardFlashiSCSIBuffer: Model not supported, model = %#x\n",
                port.hbaModel);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  constexpr CallLines kLines{.enter = nullptr,
                             .exit = nullptr,
                             .noLock = "Exit-%s: Cannot reserve mutex\n",
                             .noLockLevel = kDevRefusal};
  DeviceCall call(device, kBufferName, kLines);
  if (call.failed()) return call.status();
  uint16_t revision = 0;
  convergedChipRevision(device, &revision);
  oxfuISCSIInit();
  RVXGT_HANDLE context = device;
  // The comparison stamps the image as an update would: with the adapter's OEM model text.
  const RVXGT_STATUS status = cnaOXFUStatusToIrvxStatus(
      oxfuPostValidateFirmwareImage(&context, port.DeviceID, port.SubSystemID, port.SubVendorID,
                                    revision, port.OEMModelStr, size, image));
  DEV_LOG(kDevEntry, "Exit: RVValidateCardFlashiSCSIBuffer(), rc=0x%x\n", status);
  return status;
}

RVXGT_STATUS RVValidateCardFlashiSCSI(RVXGT_HANDLE device, const char* path) {
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;
  DEV_ENTER(device, "Enter: RVValidateCardFlashiSCSI\n");
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (oxutil_IsiSCSIGen2ChipSupported(port.hbaModel) == 0) {
    DEV_REFUSAL("RVValidateCardFlashiSCSI: Model not supported, model = %#x\n", port.hbaModel);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  DeviceCall call(device, "RVValidateCardFlashiSCSI", kOwnRefusedLockLines);
  if (call.failed()) return call.status();
  RVXGT_STATUS status = RVXGT_BAD_FILENAME;
  ByteBuffer image;
  if (path == nullptr || readFile(path, image) != 0) {
    DEV_ERROR("unable to open file [%s]", path != nullptr ? path : "");
  } else {
    status =
        RVValidateCardFlashiSCSIBuffer(device, static_cast<uint32_t>(image.size()), image.data());
  }
  DEV_LOG(kDevEntry, "Exit: RVValidateCardFlashiSCSI(), rc=0x%x\n", status);
  return status;
}
