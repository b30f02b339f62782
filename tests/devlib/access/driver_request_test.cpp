// One driver request on the simulated host: the record as the driver reads it, the busy retry and
// the translation of what the driver answered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "access/device_request.h"
#include "access/device_scan.h"
#include "access/device_table.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr RVXGT_HANDLE kDevice = 4;
constexpr uint32_t kPort = 3;

class DriverRequest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    ASSERT_GE(openDriverPort(kDevice, kPort), 0);
    startSimLog();
  }

  /// The portal query, the first reply the identity readers ask for.
  RVXGT_STATUS queryPortal(uint32_t* vendorStatus = nullptr) {
    return OSD_ioctl(kDevice, EXT_CC_QUERY, kQueryPortal, nullptr, 0, portal, sizeof portal,
                     &bytesReturned, 0, 0, kResponseOnly, vendorStatus);
  }

  uint8_t portal[kPortalReplySize] = {};
  uint32_t bytesReturned = 0;
};

TEST_F(DriverRequest, ReachesThePortOfItsDriverInstanceWithCodeAndSubcode) {
  ASSERT_EQ(queryPortal(), RVXGT_NONE);
  EXPECT_EQ(bytesReturned, kPortalReplySize);
  EXPECT_EQ(simLogLines("request"), std::vector<std::string>{"request EXT_CC_QUERY 2 3 0"});
}

TEST_F(DriverRequest, RetriesABusyDriverAndKeepsTheLastAnswer) {
  ASSERT_TRUE(simctl::setBusyReplies(kPort, 3));
  const int64_t before = simctl::requestCount(kPort);

  EXPECT_EQ(queryPortal(), RVXGT_NONE);
  EXPECT_EQ(simctl::requestCount(kPort) - before, 4);
  EXPECT_EQ(simLogLines("sleep"), std::vector<std::string>(3, "sleep 100"));
  EXPECT_EQ(bytesReturned, kPortalReplySize);
}

TEST_F(DriverRequest, GivesUpOnADriverThatStaysBusyAfterThirtySends) {
  const struct {
    uint32_t status;
    RVXGT_STATUS expected;
  } cases[] = {{2, RVXGT_DEVICE_BUSY},
               {10, RVXGT_COPY_ERR},
               {21, RVXGT_DEVICE_NOT_READY},
               {23, RVXGT_HBA_NOT_READY},
               {24, RVXGT_HBA_QUEUE_FULL}};
  for (const auto& one : cases) {
    ASSERT_TRUE(simctl::setBusyReplies(kPort, 100, one.status));
    const int64_t before = simctl::requestCount(kPort);
    const size_t sleepsBefore = simLogLines("sleep").size();

    EXPECT_EQ(queryPortal(), one.expected) << one.status;
    EXPECT_EQ(simctl::requestCount(kPort) - before, 30) << one.status;
    // 29 pauses of 100 ms: the time limit of 3000 ms is not reached first.
    EXPECT_EQ(simLogLines("sleep").size() - sleepsBefore, 29u) << one.status;
  }
}

TEST_F(DriverRequest, TranslatesTheDriversStatusAndHandsOnTheVendorStatusOfAFailure) {
  const struct {
    uint32_t status;
    RVXGT_STATUS expected;
  } cases[] = {
      {1, RVXGT_UNKNOWN},
      {6, RVXGT_INVALID_PARAMETER},
      // Over- and underrun count as success.
      {7, RVXGT_NONE},
      {8, RVXGT_NONE},
      {9, RVXGT_DEV_NOT_FOUND},
      {11, RVXGT_FW_MAILBOX},
      {16, RVXGT_BUFFER_TOO_SMALL},
      {26, RVXGT_ISNS_NOT_ENABLED},
      {40, RVXGT_COMMAND_NOT_SUPPORTED},
  };
  for (const auto& one : cases) {
    ASSERT_TRUE(simctl::failNextRequest(kPort, one.status));
    const int64_t before = simctl::requestCount(kPort);
    uint32_t vendorStatus = 0xABCD;

    EXPECT_EQ(queryPortal(&vendorStatus), one.expected) << one.status;
    EXPECT_EQ(simctl::requestCount(kPort) - before, 1) << one.status;
    // The simulated driver reports no vendor status, which reads as unknown.
    EXPECT_EQ(vendorStatus, one.expected == RVXGT_NONE ? 0xABCDu : RVXGT_UNKNOWN) << one.status;
  }
}

TEST_F(DriverRequest, HandsOnTheVendorStatusesTenToThirteenAsNumbersAndNoOther) {
  const struct {
    uint16_t vendorStatus;
    uint32_t expected;
  } cases[] = {{10, 10}, {11, 11}, {12, 12}, {13, 13}, {9, RVXGT_UNKNOWN}, {14, RVXGT_UNKNOWN}};
  for (const auto& one : cases) {
    ASSERT_TRUE(simctl::failNextRequest(kPort, 11, one.vendorStatus));
    uint32_t vendorStatus = 0xABCD;
    EXPECT_EQ(queryPortal(&vendorStatus), RVXGT_FW_MAILBOX) << one.vendorStatus;
    EXPECT_EQ(vendorStatus, one.expected) << one.vendorStatus;
  }
  // A request that succeeds leaves the word as the caller set it.
  uint32_t vendorStatus = 0xABCD;
  EXPECT_EQ(queryPortal(&vendorStatus), RVXGT_NONE);
  EXPECT_EQ(vendorStatus, 0xABCDu);
}

TEST_F(DriverRequest, SendsNothingForAPortWithoutAnOpenNode) {
  const int64_t before = simctl::requestCount(kPort);
  // A closed record holds 0, which is standard input.
  globalDevice[kDevice].handle = 0;
  EXPECT_EQ(queryPortal(), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(OSD_ioctl(kDeviceSlots, EXT_CC_QUERY, kQueryPortal, nullptr, 0, portal, sizeof portal,
                      &bytesReturned, 0, 0, kResponseOnly, nullptr),
            RVXGT_INVALID_HANDLE);
  EXPECT_EQ(simctl::requestCount(kPort), before);
  EXPECT_TRUE(simLogLines("request").empty());
}

TEST_F(DriverRequest, OsDeviceNameIsAskedAgainUntilTheTriesOfItsFailureRunOut) {
  // The simulated driver does not know the request: 1 + 15 tries, 200 ms apart.
  char name[kVMwareNameSize];
  memset(name, 'x', sizeof name);
  EXPECT_EQ(OSD_GetVMWareOSDevName(kDevice, name), RVXGT_INVALID_REQUEST);
  EXPECT_EQ(simLogLines("request").size(), 16u);
  EXPECT_EQ(simLogLines("sleep"), std::vector<std::string>(15, "sleep 200"));
  EXPECT_EQ(name[0], '\0');
}

}  // namespace
