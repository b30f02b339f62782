// The device-kind tests of the flash-update library: chip families by PCI device ID, and PCI
// functions by the low nibble of a converged device ID.
#include "base/ids.h"
#include "oxfu/oxfu_regions.h"

namespace {

uint32_t asFlag(bool value) { return value ? 1 : 0; }

bool hasFunction(uint32_t deviceId, PciFunction function) {
  return (deviceId & kFunctionMask) == function;
}

}  // namespace

uint32_t oxfuIsK7KDevice(uint32_t deviceId) { return asFlag(kDeviceIdsK7K.holds(deviceId)); }

uint32_t oxfuIsBrisaDevice(uint32_t deviceId) {
  return asFlag(kDeviceIdsBrisa.holds(deviceId) || deviceId == kDeviceIdBrisaFc);
}

uint32_t oxfuIsCorraDevice(uint32_t deviceId) { return asFlag(kDeviceIdsCorra.holds(deviceId)); }

uint32_t oxfuIsDorvanDevice(uint32_t deviceId) { return asFlag(kDeviceIdsDorvan.holds(deviceId)); }

uint32_t oxfuIsNICDevice(uint32_t deviceId) { return asFlag(hasFunction(deviceId, kFunctionNic)); }

uint32_t oxfuIsFCOEDevice(uint32_t deviceId) {
  return asFlag(hasFunction(deviceId, kFunctionFcoe));
}

uint32_t oxfuIsISCSIDevice(uint32_t deviceId) {
  return asFlag(hasFunction(deviceId, kFunctionIscsi));
}

uint32_t oxfuIsRDMADevice(uint32_t deviceId) {
  return asFlag(hasFunction(deviceId, kFunctionRdma));
}

uint32_t oxfuIsFCDevice(uint32_t deviceId) { return asFlag(deviceId == kDeviceIdBrisaFc); }

OxfuFamily oxfuFamilyOf(uint32_t deviceId) {
  if (oxfuIsK7KDevice(deviceId)) return OxfuFamily::kK7K;
  if (oxfuIsBrisaDevice(deviceId)) return OxfuFamily::kBrisa;
  if (oxfuIsCorraDevice(deviceId)) return OxfuFamily::kCorra;
  if (oxfuIsDorvanDevice(deviceId)) return OxfuFamily::kDorvan;
  return OxfuFamily::kNone;
}
