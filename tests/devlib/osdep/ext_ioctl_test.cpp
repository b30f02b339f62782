// The driver request record, its request codes and the copies that old kernels take.
#include "osdep/ext_ioctl.h"

#include <gtest/gtest.h>

#include <cstring>

#include "access/device_request.h"
#include "access/device_table.h"

namespace {

TEST(ExtIoctl, ModeDecidesWhichBuffersTheRecordCarries) {
  uint8_t request[4];
  uint8_t response[8];
  const struct {
    uint32_t mode;
    bool carriesRequest;
    bool carriesResponse;
  } cases[] = {{kResponseOnly, false, true},
               {kRequestOnly, true, false},
               {kRequestAndResponse, true, true},
               {0, false, false},
               {4, false, false}};
  globalDevice[7].drvr_inst = 3;
  for (const auto& one : cases) {
    ExtIoctl record;
    memset(&record, 0xA5, sizeof record);
    ASSERT_EQ(OSD_InitExtIoctl(9, request, sizeof request, response, sizeof response, &record, 2,
                               kCallerWordAll, 7, one.mode),
              0);
    EXPECT_STREQ(record.Signature, "OXBREL");
    EXPECT_EQ(record.AddressWidth, kAddressWidthDefault);
    EXPECT_EQ(record.Version, 6);
    EXPECT_EQ(record.SubCode, 9);
    EXPECT_EQ(record.Instance, 2);
    EXPECT_EQ(record.CallerWord, kCallerWordAll);
    EXPECT_EQ(record.DriverInstance, 3);
    EXPECT_EQ(record.Status, 0u);
    EXPECT_EQ(record.Trailer, 0u);
    EXPECT_EQ(record.RequestAddress, one.carriesRequest ? PTR_TO_64BIT(request) : 0u) << one.mode;
    EXPECT_EQ(record.RequestLength, one.carriesRequest ? sizeof request : 0u) << one.mode;
    EXPECT_EQ(record.ResponseAddress, one.carriesResponse ? PTR_TO_64BIT(response) : 0u)
        << one.mode;
    EXPECT_EQ(record.ResponseLength, one.carriesResponse ? sizeof response : 0u) << one.mode;
  }
  EXPECT_EQ(OSD_InitExtIoctl(0, nullptr, 0, nullptr, 0, nullptr, 0, 0, 7, kResponseOnly), 1);
}

TEST(ExtIoctl, RequestCodesAreReadWriteRecordsOfTypeZ) {
  constexpr uint32_t kReadWrite = 3u << 30;
  constexpr uint32_t kSizeShift = 16;
  constexpr uint32_t kTypeShift = 8;
  uint32_t previous = 0;
  for (const RequestCodeInfo& row : requestCodeTable()) {
    EXPECT_EQ(row.code & ~0xFFu,
              kReadWrite | (sizeof(ExtIoctl) << kSizeShift) | ('z' << kTypeShift))
        << row.name;
    EXPECT_GT(row.code, previous) << row.name;
    previous = row.code;
  }
  EXPECT_EQ(requestCodeTable().size(), 28u);
}

TEST(ExtIoctl, OldKernelsNumberRequestsOfTheirOwn) {
  const struct {
    uint32_t code;
    uint32_t expected;
  } cases[] = {
      {INT_CC_GET_DATA, 0xF0002001},
      {INT_CC_SET_DATA, 0xF0002002},
      {INT_CC_RESTORE_FACTORY_DEFAULTS, 0xF000200A},
      {EXT_CC_QUERY, 0xC0087900},
      {EXT_CC_SEND_SCSI_PASSTHRU, 0xC0087905},
      {INT_CC_DIAG_TEST, 0xC008791B},
      {INT_CC_GET_HBA_COUNT, 0xC00879FF},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(OSD_convert_code(one.code), one.expected) << std::hex << one.code;
  }
}

TEST(ExtIoctl, AlignedCopiesCarryEveryFieldBothWays) {
  ExtIoctl packed;
  auto* bytes = reinterpret_cast<uint8_t*>(&packed);
  for (size_t at = 0; at < sizeof packed; ++at) bytes[at] = static_cast<uint8_t>(at * 7 + 1);

  ExtIoctlAligned32 narrow;
  OSD_UNpack_pExt(&packed, &narrow);
  EXPECT_EQ(narrow.head.RequestAddress, packed.RequestAddress);
  EXPECT_EQ(narrow.head.DriverInstance, packed.DriverInstance);
  EXPECT_EQ(narrow.Trailer, packed.Trailer);
  EXPECT_EQ(memcmp(narrow.head.vendorSpecificStatus, packed.vendorSpecificStatus, 44), 0);
  ExtIoctlAligned64 wide;
  OSD_64align_pExt(&packed, &wide);
  EXPECT_EQ(wide.Trailer, packed.Trailer);
  EXPECT_EQ(wide.head.ResponseAddress, packed.ResponseAddress);

  ExtIoctl back{};
  OSD_pack_pExt(&narrow, &back);
  EXPECT_EQ(memcmp(&back, &packed, sizeof packed), 0);
  ExtIoctl backWide{};
  OSD_64unalign_pExt(&wide, &backWide);
  EXPECT_EQ(memcmp(&backWide, &packed, sizeof packed), 0);
}

TEST(ExtIoctl, KernelReleaseTellsCurrentFromOld) {
  const struct {
    const char* release;
    int expected;
  } cases[] = {
      {"6.1.0-13-amd64", 1},
      {"2.6.32", 1},
      {"2.5", 1},
      {"3.0", 1},
      {"2.4.20-8", 0},
      {"2.0.36", 0},
      {"1.2.13", -1},
      {"6", -1},
      {"", -1},
      {"linux", -1},
      {"2.", -1},
      {nullptr, -1},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(kernelReleaseIsCurrent(one.release), one.expected)
        << (one.release ? one.release : "null");
  }
}

}  // namespace
