// The device utilities that hand their work on to another part of the library.
#include <cstring>

#include "access/device_scan.h"
#include "access/identity.h"
#include "access/scsi.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"

namespace {

// READ CAPACITY(16) of the SCSI block commands: a service action of SERVICE ACTION IN(16).
constexpr uint8_t kServiceActionIn16 = 0x9E;
constexpr uint8_t kReadCapacity16 = 0x10;
constexpr uint32_t kCdb16Size = 16;
constexpr size_t kAllocationLengthOffset = 10;

}  // namespace

RVXGT_STATUS oxutil_SendScsiReadCapacity16(RVXGT_HANDLE device, const ScsiAddress* address,
                                           uint8_t* data, uint32_t dataLength, uint8_t* sense,
                                           uint32_t senseLength) {
  uint8_t cdb[kCdb16Size] = {kServiceActionIn16, kReadCapacity16};
  for (size_t i = 0; i < sizeof dataLength; ++i) {
    cdb[kAllocationLengthOffset + i] = uint8_t(dataLength >> (8 * (sizeof dataLength - 1 - i)));
  }
  return RVSendScsiPassThruiSCSI(device, address, cdb, kCdb16Size, nullptr, 0, data, dataLength,
                                 sense, senseLength);
}

int32_t oxutil_GetPhysicalDeviceIndex(RVXGT_HANDLE device) {
  return OSD_GetPhysicalDeviceIndex(device);
}
