// The SCSI calls of the device API against a simulated target with two LUNs: the target's own LUN
// list, the list built by the INQUIRY scan when REPORT LUNS fails, INQUIRY's allocation length and
// the size of a LUN in megabytes.
#include "api/scsi_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "access/identity.h"
#include "base/bytes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr RVXGT_HANDLE kDevice = 6;
constexpr uint32_t kPort = 2;
constexpr uint16_t kTarget = 9;
constexpr uint32_t kSimLuns = 2;
constexpr uint32_t kDriverFailure = 1;

class LunsOfATarget : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    ASSERT_GE(openDriverPort(kDevice, kPort), 0);
    ASSERT_TRUE(simctl::addTarget(kPort, kTarget, 0));
    startSimLog();
  }

  /// REPORT LUNS into a list of `length` bytes, the first request failing when `fail` is set.
  RVXGT_STATUS reportLuns(std::vector<uint8_t>& list, uint32_t length, bool fail) {
    list.assign(length + 8, 0xA5);
    if (fail) {
      EXPECT_TRUE(simctl::failNextRequest(kPort, kDriverFailure));
    }
    uint8_t sense[1280] = {};
    return RVSendScsiReportLunsCmdiSCSI(kDevice, &address, reinterpret_cast<uint32_t*>(list.data()),
                                        length, sense, sizeof sense);
  }

  const TestLockSet lock;
  const ScsiAddress address{0, kTarget, 0};
};

uint32_t be32At(const std::vector<uint8_t>& bytes, size_t at) {
  return ByteReader(Bytes(bytes)).be32(at);
}

TEST_F(LunsOfATarget, ReportLunsGivesTheTargetsOwnList) {
  std::vector<uint8_t> list;
  ASSERT_EQ(reportLuns(list, 16384 + 16, false), RVXGT_NONE);
  EXPECT_EQ(be32At(list, 0), kSimLuns * kLunEntrySize);
  EXPECT_EQ(list[kLunListHeader + kLunEntrySize + 1], 1);  // the target's second LUN
  EXPECT_EQ(simLogLines("request").size(), 1u);            // no scan
}

TEST_F(LunsOfATarget, FailedReportLunsIsAnsweredByTheScanAsRoomAllows) {
  const struct {
    uint32_t length;
    RVXGT_STATUS status;
    uint32_t entered;  // entries written; the header is left alone without one
  } cases[] = {
      {16384 + 16, RVXGT_API_BUILT_DATA, 2},
      {24, RVXGT_API_BUILT_DATA, 2},
      {16, RVXGT_BUFFER_TOO_SMALL, 1},
      {15, 0, 0},  // no entry fits: the failure of REPORT LUNS itself
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.length);
    std::vector<uint8_t> list;
    const size_t before = simLogLines("request").size();
    const RVXGT_STATUS status = reportLuns(list, one.length, true);
    if (one.entered == 0) {
      EXPECT_NE(status, RVXGT_NONE);
      EXPECT_NE(status, RVXGT_API_BUILT_DATA);
      EXPECT_NE(status, RVXGT_BUFFER_TOO_SMALL);
      EXPECT_EQ(be32At(list, 0), 0xA5A5A5A5u);
    } else {
      EXPECT_EQ(status, one.status);
      EXPECT_EQ(be32At(list, 0), one.entered * kLunEntrySize);
      for (uint32_t lun = 0; lun < one.entered; ++lun) {
        const std::vector<uint8_t> entry(list.begin() + kLunListHeader + lun * kLunEntrySize,
                                         list.begin() + kLunListHeader + (lun + 1) * kLunEntrySize);
        EXPECT_EQ(entry, (std::vector<uint8_t>{0, static_cast<uint8_t>(lun), 0, 0, 0, 0, 0, 0}));
      }
      EXPECT_EQ(list[kLunListHeader + one.entered * kLunEntrySize], 0xA5);
    }
    // The scan asks every LUN up to the last it covers, and no further.
    EXPECT_EQ(simLogLines("request").size() - before, 1u + kLunScanCount);
  }
}

TEST_F(LunsOfATarget, InquiryAsksAtMostThirtySixBytesWhateverTheBuffer) {
  std::vector<uint8_t> data(1280, 0xA5);
  ASSERT_EQ(RVSendScsiInquiryCmdiSCSI(kDevice, &address, data.data(),
                                      static_cast<uint32_t>(data.size()), nullptr, 0),
            RVXGT_NONE);
  EXPECT_EQ(data[4], kInquiryLengthMax - 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[16]), 7), "SIMDISK");
}

TEST_F(LunsOfATarget, TheIdentificationPageNamesTheLunAndAnUnknownPageIsRefused) {
  constexpr uint8_t kPageIdentification = 0x83;
  uint8_t cdb[6] = {0x12, 0x01, kPageIdentification, 0, 64, 0};
  std::vector<uint8_t> data(64, 0xA5);
  uint8_t sense[256] = {};
  ASSERT_EQ(RVSendScsiPassThruiSCSI(kDevice, &address, cdb, sizeof cdb, nullptr, 0, data.data(),
                                    uint32_t(data.size()), sense, sizeof sense),
            RVXGT_NONE);
  const std::string designator = "EXAMPLE SIMDISK00";
  EXPECT_EQ(data[1], kPageIdentification);
  EXPECT_EQ(data[3], designator.size() + 4);  // the page: one descriptor
  EXPECT_EQ(data[4], 0x02);                   // ASCII
  EXPECT_EQ(data[5], 0x01);                   // a T10 vendor identification
  EXPECT_EQ(data[7], designator.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[8]), designator.size()), designator);
  cdb[2] = 0x85;
  EXPECT_NE(RVSendScsiPassThruiSCSI(kDevice, &address, cdb, sizeof cdb, nullptr, 0, data.data(),
                                    uint32_t(data.size()), sense, sizeof sense),
            RVXGT_NONE);
}

TEST_F(LunsOfATarget, CapacityInMegabytesUsesTheLastBlockAddress) {
  uint8_t reply[8] = {};
  ASSERT_EQ(RVSendScsiReadCapacityCmdiSCSI(kDevice, &address, reply, sizeof reply, nullptr, 0),
            RVXGT_NONE);
  const uint32_t lastLba = ByteReader(bytesOf(reply)).be32(0);
  LUN_CAPACITY capacity;
  memset(&capacity, 0x5A, sizeof capacity);
  ASSERT_EQ(RVSendReadMBCapacity(kDevice, &address, &capacity), RVXGT_NONE);
  EXPECT_EQ(capacity.LastLBA, lastLba);
  EXPECT_EQ(capacity.BlockLength, 512u);
  // 1 GiB of 512-byte blocks: the last address, not the count, gives just under 1024 MB.
  EXPECT_EQ(capacity.SizeMB, 1023u);
}

TEST_F(LunsOfATarget, CapacityFailingTwiceIsTheFailureAndLeavesTheRecordCleared) {
  LUN_CAPACITY capacity;
  memset(&capacity, 0x5A, sizeof capacity);
  const ScsiAddress none{0, kTarget + 1, 0};  // no session there
  EXPECT_EQ(RVSendReadMBCapacity(kDevice, &none, &capacity), RVXGT_DEV_NOT_FOUND);
  EXPECT_EQ(capacity.SizeMB, 0u);
  EXPECT_EQ(capacity.LastLBA, 0u);
  EXPECT_EQ(simLogLines("request").size(), 2u);  // one retry

  ASSERT_TRUE(simctl::failNextRequest(kPort, kDriverFailure));
  EXPECT_EQ(RVSendReadMBCapacity(kDevice, &address, &capacity), RVXGT_NONE);  // the retry takes
  EXPECT_EQ(capacity.SizeMB, 1023u);
}

}  // namespace
