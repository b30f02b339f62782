// A flash image file as an update reads it: the component versions, the adapters it lists, and
// the validation for each of them and for one device of every converged family.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/flash_api.h"
#include "base/ids.h"
#include "core/trace.h"
#include "oxfu/component_validators.h"
#include "oxfu/flash_update.h"

namespace {

/// Revisions tried for every adapter: any, and those that choose the two firmware regions.
constexpr uint16_t kRevisions[] = {0, 84, 88};
/// One device of each converged family, and the converged FC device.
constexpr uint16_t kFamilyDevices[] = {kDeviceIdsK7K.first, kDeviceIdsBrisa.first,
                                       kDeviceIdsCorra.first, kDeviceIdsDorvan.first,
                                       kDeviceIdBrisaFc};
/// The listed adapters validated; a long list adds no new paths.
constexpr size_t kListedTried = 4;
constexpr char kFcChipType[] = "2x";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto length = static_cast<uint32_t>(size);
  SUBCOMPONENT_VERSIONS versions{};
  RVGetBufferFlashVersions(length, data, &versions);
  oxfuValidateMBV(data, length);
  oxfuValidateK7KFirmwareBuffer(Bytes(data, size));
  oxfuValidateFCFirmwareImage(data, length, kFcChipType, sizeof kFcChipType - 1);

  std::vector<OXFU_SUPPORTED_ADAPTER> listed;
  uint32_t count = 0;
  std::string revisions;
  oxfuGetFirmwareImageSupportedAdaptersV3(&listed, &count, &revisions, data, length);
  for (size_t i = 0; i < listed.size() && i < kListedTried; ++i) {
    for (const uint16_t revision : kRevisions) {
      oxfuValidateFirmwareImage(listed[i].deviceId, listed[i].subsystemDeviceId,
                                listed[i].subsystemVendorId, revision, length, data);
    }
  }
  for (const uint16_t device : kFamilyDevices) {
    oxfuValidateFirmwareImage(device, 0, kVendorId, 0, length, data);
  }
  return 0;
}
