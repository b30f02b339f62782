// A physical port's boot settings as the card's flash holds them: the iSCSI flags word in the
// iSCSI parameters region and, on K7K, the FCoE boot bit of the port's FCoE NVRAM.
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"

namespace {

constexpr uint32_t kBootModeShift = 8;
constexpr uint32_t kBootModeMask = 0xFF;
constexpr uint8_t kOutOfRangeMode = 0xFF;
/// The FCoE NVRAM must be longer than this to hold the host parameter block.
constexpr uint32_t kFcoeNvramMinSize = 257;

/// The flags word of `port` and its boot mode, capped at kMaxBootMode. 0 or the read's status.
uint32_t readIscsiFlags(void* context, uint32_t deviceId, uint32_t port,
                        OXFU_PORT_BOOT_INFO* info) {
  ByteBuffer region;
  const uint32_t status =
      oxfuReadFlashRegionBuffer(context, deviceId, kRegionIscsiParameters, &region);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo: read of region 0x%x failed with status %u",
                   kRegionIscsiParameters, status);
    return status;
  }
  OXFU_PORT_BOOT_INFO found{};
  if (port <= kMaxPhysicalPort) {
    ByteReader reader(region);
    const uint16_t flags = reader.le16(kPortBootFlagsOffset + kPortBootFlagsStride * port);
    if (!reader.ok()) {
      oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo: region 0x%x of %u bytes holds no port %u",
                     kRegionIscsiParameters, uint32_t(region.size()), port);
      return OXFU_STATUS_FAIL;
    }
    found.ISCSIFlags = flags;
    found.bootMode = uint8_t(flags >> kBootModeShift & kBootModeMask);
  } else {
    oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo() -  physicalPort value out of range 0..3");
    found.ISCSIFlags = kOutOfRangeFlags;
    found.bootMode = kOutOfRangeMode;
  }
  if (found.bootMode > kMaxBootMode) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetPortBootInfo() - invalid mode - pBootInfo->ISCSIFlags = 0x%4.4x",
                   found.ISCSIFlags);
    found.bootMode = kMaxBootMode;
  }
  *info = found;
  return OXFU_STATUS_SUCCESS;
}

/// Sets the FCoE boot flag from the K7K port's FCoE NVRAM. 0 or the read's status.
uint32_t readFcoeBoot(void* context, uint32_t deviceId, uint32_t port, OXFU_PORT_BOOT_INFO* info) {
  const uint32_t code = port == 0 ? kRegionFcoeNvramPort0 : kRegionFcoeNvramOther;
  ByteBuffer region;
  const uint32_t status = oxfuReadFlashRegionBuffer(context, deviceId, code, &region);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo: read of region 0x%x failed with status %u",
                   code, status);
    return status;
  }
  if (region.size() > kFcoeNvramMinSize) {
    const uint16_t hostParameters = ByteReader(region).le16(kFcoeHostParametersOffset);
    if (hostParameters & kFcoeBootEnabled) info->fcoeBoot = 1;
  }
  return OXFU_STATUS_SUCCESS;
}

}  // namespace

uint32_t oxfuGetPortBootInfo(void* context, uint32_t deviceId, uint32_t physicalPort,
                             OXFU_PORT_BOOT_INFO* info) {
  if (info == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  *info = OXFU_PORT_BOOT_INFO{};
  if (oxfuFindDeviceEntry(deviceId) < 0) {
    oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo: deviceID %4.4x not found in OXFU", deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  const OxfuFamily family = oxfuFamilyOf(deviceId);
  if (family != OxfuFamily::kK7K && family != OxfuFamily::kBrisa && family != OxfuFamily::kCorra) {
    oxfuLogMessage(kOxfuError, "oxfuGetPortBootInfo: deviceID %4.4x not supported", deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  const uint32_t status = readIscsiFlags(context, deviceId, physicalPort, info);
  if (family == OxfuFamily::kK7K) return readFcoeBoot(context, deviceId, physicalPort, info);
  return status;
}
