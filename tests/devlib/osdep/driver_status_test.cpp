#include <gtest/gtest.h>

#include <cstring>

#include "base/status.h"
#include "osdep/ext_ioctl.h"

namespace {

ExtIoctl answered(uint32_t status, uint32_t detail = 0) {
  ExtIoctl request{};
  request.Status = status;
  request.DetailStatus = detail;
  return request;
}

TEST(DriverStatus, TranslatesEveryDriverStatus) {
  const struct {
    uint32_t status;
    uint32_t detail;
    RVXGT_STATUS expected;
  } cases[] = {
      {0, 0, RVXGT_NONE},
      {1, 0, RVXGT_UNKNOWN},
      {2, 0, RVXGT_DEVICE_BUSY},
      {6, 0, RVXGT_INVALID_PARAMETER},
      {7, 0, RVXGT_DATA_OVERRUN},
      {11, 0x4005, RVXGT_FW_MAILBOX},
      {14, 0, RVXGT_COMMAND_NOT_SUPPORTED},
      {16, 0, RVXGT_BUFFER_TOO_SMALL},
      {18, 0, RVXGT_UNKNOWN},
      {19, 0, RVXGT_UNKNOWN_DSTATUS},
      {24, 0, RVXGT_HBA_QUEUE_FULL},
      {25, 0, RVXGT_BUFFER_HEADER_TOO_SMALL},
      {26, 0, RVXGT_ISNS_NOT_ENABLED},
      {27, 0, RVXGT_COMMAND_NOT_SUPPORTED},
      {0xFFFFFFFF, 0, RVXGT_COMMAND_NOT_SUPPORTED},
      // The SCSI status is the low byte of the detail word alone.
      {15, 0x102, RVXGT_SCSISTAT_CHECK_CONDITION},
      {15, 0x100, RVXGT_NONE},
      {15, 0x04, RVXGT_SCSISTAT_CONDITION_MET},
      {15, 0x18, RVXGT_SCSISTAT_RESERVATION_CONFLICT},
      {15, 0xFFFFFF28, RVXGT_SCSISTAT_QUEUE_FULL},
      {15, 0x01, RVXGT_UNKNOWN},
  };
  for (const auto& one : cases) {
    const ExtIoctl request = answered(one.status, one.detail);
    EXPECT_EQ(oxutil_RVXlateRVXErr(&request), one.expected)
        << one.status << " / " << std::hex << one.detail;
  }
}

TEST(DriverStatus, VendorStatusTenToThirteenIsHandedOnAsANumber) {
  const struct {
    uint16_t vendor;
    uint32_t expected;
  } cases[] = {{10, 10}, {12, 12}, {13, 13}, {9, RVXGT_UNKNOWN}, {14, RVXGT_UNKNOWN}};
  for (const auto& one : cases) {
    ExtIoctl request{};
    memcpy(reinterpret_cast<uint8_t*>(&request) + kVendorStatusOffset, &one.vendor,
           sizeof one.vendor);
    EXPECT_EQ(oxutil_CheckVendorSpecificStat(&request), one.expected) << one.vendor;
  }
}

}  // namespace
