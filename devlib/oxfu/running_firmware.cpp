// The version of the firmware that runs on a converged adapter, as the Brisa driver asks for it:
// the entry's own answer, else the firmware region's header.
#include "oxfu/binding_calls.h"
#include "oxfu/family_update.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

uint32_t oxfuGetAdapterFWVersion(void* context, int32_t entry, uint32_t deviceId,
                                 uint16_t chipRevision, uint32_t* major, uint32_t* minor,
                                 uint32_t* subMinor) {
  if (major == nullptr || minor == nullptr || subMinor == nullptr) {
    return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  }
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  if (functions == nullptr) return OXFU_STATUS_UNKNOWN_DEVICE;
  if (functions->GetRunningFirmwareVersion != nullptr &&
      functions->GetRunningFirmwareVersion(context, major, minor, subMinor) == 0) {
    return OXFU_STATUS_SUCCESS;
  }
  uint8_t code = 0;
  switch (oxfuFamilyOf(deviceId)) {
    case OxfuFamily::kK7K:
      code = k7kFirmwareRegion(chipRevision);
      break;
    case OxfuFamily::kBrisa:
    case OxfuFamily::kCorra:
      code = kRegionFirmware;
      break;
    default:
      break;
  }
  if (code == 0) return OXFU_STATUS_REGION_NOT_FOUND;

  ByteBuffer region;
  const uint32_t made = oxfuMakeFlashRegionBuffer(context, deviceId, code, &region);
  if (made != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetAdapterFWVersion: oxfuMakeFlashRegionBuffer(0x%x) failed with error %u",
                   code, made);
    return made;
  }
  if (region.empty()) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetAdapterFWVersion: oxfuMakeFlashRegionBuffer(0x%x) returned NULL buffer",
                   code);
    return OXFU_STATUS_FAIL;
  }
  if (region.size() < kFirmwareVersionBytes) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetAdapterFWVersion: oxfuMakeFlashRegionBuffer(0x%x) returned invalid "
                   "buffer length=%u",
                   code, static_cast<uint32_t>(region.size()));
    return OXFU_STATUS_FAIL;
  }
  const uint32_t read =
      functions->ReadFlashRegion == nullptr
          ? OXFU_STATUS_FAIL
          : functions->ReadFlashRegion(context, code, static_cast<uint32_t>(region.size()),
                                       region.data());
  if (read != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail,
                   "oxfuGetAdapterFWVersion: oxfuReadFlashRegion(0x%x) failed with error %u", code,
                   read);
    return read;
  }
  ByteReader reader(region);
  *major = reader.u8(kFirmwareMajorByte);
  *minor = reader.u8(kFirmwareMinorByte);
  *subMinor = reader.le16(kFirmwareSubMinorWord);
  return OXFU_STATUS_SUCCESS;
}
