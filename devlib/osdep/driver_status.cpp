// The device status for what the driver wrote into an answered request.
#include <array>
#include <cstring>

#include "base/status.h"
#include "osdep/ext_ioctl.h"

namespace {

// By the driver's `Status`, from 0; the SCSI status row is answered from the detail word.
constexpr auto kDriverStatuses = std::to_array<RVXGT_STATUS>({
    RVXGT_NONE,
    RVXGT_UNKNOWN,
    RVXGT_DEVICE_BUSY,
    RVXGT_REQUEST_PENDING,
    RVXGT_REQUEST_SUSPENDED,
    RVXGT_REQUEST_RETRY_PENDING,
    RVXGT_INVALID_PARAMETER,
    RVXGT_DATA_OVERRUN,
    RVXGT_DATA_UNDERRUN,
    RVXGT_DEV_NOT_FOUND,
    RVXGT_COPY_ERR,
    RVXGT_FW_MAILBOX,
    RVXGT_UNSUPPORTED_SUBCODE,
    RVXGT_UNSUPPORTED_VERSION,
    RVXGT_COMMAND_NOT_SUPPORTED,
    RVXGT_UNKNOWN,  // kDriverScsiStatus
    RVXGT_BUFFER_TOO_SMALL,
    RVXGT_OUT_OF_MEMORY,
    RVXGT_UNKNOWN,
    RVXGT_UNKNOWN_DSTATUS,
    RVXGT_INVALID_REQUEST,
    RVXGT_DEVICE_NOT_READY,
    RVXGT_DEVICE_OFFLINE,
    RVXGT_HBA_NOT_READY,
    RVXGT_HBA_QUEUE_FULL,
    RVXGT_BUFFER_HEADER_TOO_SMALL,
    RVXGT_ISNS_NOT_ENABLED,
});

// The status bytes of the SCSI architecture model.
struct ScsiStatusRow {
  uint8_t scsiStatus;
  RVXGT_STATUS status;
};

constexpr auto kScsiStatuses = std::to_array<ScsiStatusRow>({
    {0x00, RVXGT_NONE},  // good
    {0x02, RVXGT_SCSISTAT_CHECK_CONDITION},
    {0x04, RVXGT_SCSISTAT_CONDITION_MET},
    {0x08, RVXGT_SCSISTAT_BUSY},
    {0x10, RVXGT_SCSISTAT_INTERMEDIATE},
    {0x14, RVXGT_SCSISTAT_INTERMEDIATE_COND_MET},
    {0x18, RVXGT_SCSISTAT_RESERVATION_CONFLICT},
    {0x22, RVXGT_SCSISTAT_COMMAND_TERMINATED},
    {0x28, RVXGT_SCSISTAT_QUEUE_FULL},  // task set full
});

constexpr uint32_t kScsiStatusByte = 0xFF;

// The vendor statuses that mean something; they are handed on as plain numbers.
constexpr uint16_t kFirstVendorStatus = 10;
constexpr uint16_t kLastVendorStatus = 13;

}  // namespace

RVXGT_STATUS oxutil_RVXlateRVXErr(const ExtIoctl* request) {
  const uint32_t driverStatus = request->Status;
  if (driverStatus == kDriverScsiStatus) {
    const uint32_t scsiStatus = request->DetailStatus & kScsiStatusByte;
    for (const ScsiStatusRow& row : kScsiStatuses) {
      if (row.scsiStatus == scsiStatus) return row.status;
    }
    return RVXGT_UNKNOWN;
  }
  if (driverStatus >= kDriverStatuses.size()) return RVXGT_COMMAND_NOT_SUPPORTED;
  return kDriverStatuses[driverStatus];
}

uint32_t oxutil_CheckVendorSpecificStat(const ExtIoctl* request) {
  uint16_t vendorStatus;
  memcpy(&vendorStatus, reinterpret_cast<const uint8_t*>(request) + kVendorStatusOffset,
         sizeof vendorStatus);
  if (vendorStatus >= kFirstVendorStatus && vendorStatus <= kLastVendorStatus) return vendorStatus;
  return RVXGT_UNKNOWN;
}
