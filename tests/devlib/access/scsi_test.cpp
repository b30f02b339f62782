// SCSI commands to a target's LUN and the logout of a target, through the simulated driver.
#include "access/scsi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/trace.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr RVXGT_HANDLE kDevice = 5;
constexpr uint32_t kPort = 2;
constexpr uint16_t kTarget = 7;
constexpr uint8_t kReadCapacity10[10] = {0x25};
constexpr uint8_t kUnknownCommand[6] = {0xFF};
constexpr uint8_t kWriteBuffer[10] = {0x3B, 0x02, 0, 0, 0, 0, 0, 0, 16, 0};
constexpr uint8_t kReadBuffer[10] = {0x3C, 0x02, 0, 0, 0, 0, 0, 0, 16, 0};
constexpr size_t kSenseKey = 2;
constexpr size_t kSenseCode = 12;
constexpr uint8_t kIllegalRequest = 5;
constexpr uint8_t kInvalidOpcode = 0x20;

class TargetOfADriverPort : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    ASSERT_GE(openDriverPort(kDevice, kPort), 0);
    ASSERT_TRUE(simctl::addTarget(kPort, kTarget, 0));
    startSimLog();
  }

  RVXGT_STATUS send(const uint8_t* cdb, uint32_t cdbLength, uint8_t* dataIn, uint32_t dataInLength,
                    uint8_t* sense = nullptr, uint32_t senseLength = 0,
                    const uint8_t* dataOut = nullptr, uint32_t dataOutLength = 0) {
    return OSD_RVSendScsiPassThruiSCSI(kDevice, &address, cdb, cdbLength, dataOut, dataOutLength,
                                       dataIn, dataInLength, sense, senseLength);
  }

  const TestLockSet lock;
  const ScsiAddress address{0, kTarget, 1};
};

TEST_F(TargetOfADriverPort, ScsiCommandBringsItsDataInFromBehindTheHeader) {
  uint8_t capacity[8] = {};
  uint8_t sense[18];
  memset(sense, 0x5A, sizeof sense);
  ASSERT_EQ(
      send(kReadCapacity10, sizeof kReadCapacity10, capacity, sizeof capacity, sense, sizeof sense),
      RVXGT_NONE);
  const uint32_t blockSize = uint32_t{capacity[4]} << 24 | uint32_t{capacity[5]} << 16 |
                             uint32_t{capacity[6]} << 8 | capacity[7];
  EXPECT_EQ(blockSize, 512u);
  EXPECT_NE(capacity[3], 0);
  EXPECT_EQ(std::vector<uint8_t>(sense, sense + sizeof sense), std::vector<uint8_t>(18, 0));
  EXPECT_EQ(simLogLines("request"), std::vector<std::string>{"request EXT_CC_SEND_SCSI_PASSTHRU "
                                                             "0 2 0"});
}

TEST_F(TargetOfADriverPort, ScsiDataOutReachesTheTarget) {
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_EQ(send(kWriteBuffer, sizeof kWriteBuffer, nullptr, 0, nullptr, 0, data.data(),
                 static_cast<uint32_t>(data.size())),
            RVXGT_NONE);
  std::vector<uint8_t> back(16);
  ASSERT_EQ(send(kReadBuffer, sizeof kReadBuffer, back.data(), 16), RVXGT_NONE);
  EXPECT_EQ(back, data);
}

TEST_F(TargetOfADriverPort, CheckConditionGivesItsStatusWithOrWithoutSenseBuffer) {
  const struct { uint32_t senseLength; } cases[] = {{18}, {300}, {0}};
  for (const auto& one : cases) {
    std::vector<uint8_t> sense(one.senseLength + 1, 0x5A);
    uint8_t data[4] = {9, 9, 9, 9};
    EXPECT_EQ(send(kUnknownCommand, sizeof kUnknownCommand, data, sizeof data,
                   one.senseLength ? sense.data() : nullptr, one.senseLength),
              RVXGT_SCSISTAT_CHECK_CONDITION)
        << one.senseLength;
    EXPECT_EQ(std::vector<uint8_t>(data, data + 4), std::vector<uint8_t>(4, 9));
    if (one.senseLength == 0) continue;
    EXPECT_EQ(sense[0], 0x70);
    EXPECT_EQ(sense[kSenseKey], kIllegalRequest);
    EXPECT_EQ(sense[kSenseCode], kInvalidOpcode);
    // At most the 256 bytes of the header's sense area; the rest of the buffer is cleared.
    for (size_t at = kSenseSize; at < one.senseLength; ++at) EXPECT_EQ(sense[at], 0) << at;
    EXPECT_EQ(sense[one.senseLength], 0x5A) << "nothing beyond the length given";
  }
}

TEST_F(TargetOfADriverPort, ScsiRefusesBadArgumentsAndSendsNothing) {
  uint8_t data[8];
  const uint8_t longCdb[17] = {0x25};
  EXPECT_EQ(send(longCdb, sizeof longCdb, data, sizeof data), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(send(kReadCapacity10, sizeof kReadCapacity10, nullptr, 0), kScsiMissingBuffers);
  EXPECT_EQ(send(kReadCapacity10, sizeof kReadCapacity10, data, 0), kScsiMissingBuffers);
  EXPECT_TRUE(simLogLines("request").empty());
}

TEST_F(TargetOfADriverPort, ScsiTraceShowsTheDataOfEachDirectionAndNoMore) {
  traceDeviceLibrary(kDevTrace);
  uint8_t capacity[8] = {};
  ASSERT_EQ(send(kReadCapacity10, sizeof kReadCapacity10, capacity, sizeof capacity), RVXGT_NONE);
  const std::vector<uint8_t> data(16, 0x11);
  ASSERT_EQ(send(kWriteBuffer, sizeof kWriteBuffer, nullptr, 0, nullptr, 0, data.data(),
                 static_cast<uint32_t>(data.size())),
            RVXGT_NONE);
  const std::string trace = deviceTraceText();
  EXPECT_NE(trace.find("After SCSI PassThru Call (size=8:8)"), std::string::npos);
  EXPECT_NE(trace.find("Before SCSI PassThru Call (size=16:16)"), std::string::npos);
}

TEST_F(TargetOfADriverPort, ScsiToATargetWithoutSessionFailsAndLeavesTheDataAlone) {
  const ScsiAddress other{0, kTarget + 1, 0};
  uint8_t data[8];
  memset(data, 0x5A, sizeof data);
  EXPECT_EQ(OSD_RVSendScsiPassThruiSCSI(kDevice, &other, kReadCapacity10, sizeof kReadCapacity10,
                                        nullptr, 0, data, sizeof data, nullptr, 0),
            RVXGT_DEV_NOT_FOUND);
  EXPECT_EQ(std::vector<uint8_t>(data, data + 8), std::vector<uint8_t>(8, 0x5A));
}

class LogoutOfADriverPort : public TargetOfADriverPort {
 protected:
  RVXGT_STATUS logOut(uint16_t target, uint16_t options, uint8_t attempts = 0) {
    const LogoutRequest request{target, 0, options, kNoTarget, attempts};
    return OSD_SendiSCSILogout(kDevice, &request);
  }
  size_t mailboxCommands() {
    return simLogLines("request INT_CC_SET_DATA 1 2 0 0x83000000").size();
  }
  size_t forcedPauses() { return simLogLines("sleep 3000").size(); }
};

TEST_F(LogoutOfADriverPort, DriverLogoutThatTakesNeedsNoMailboxCommand) {
  const struct {
    uint16_t options;
    int64_t state;  // the simulated firmware keeps a target without session at 1
  } cases[] = {{0, 0}, {1, 0}, {kLogoutMoved, 0}, {kLogoutSession, 1}};
  for (const auto& one : cases) {
    ASSERT_TRUE(simctl::addTarget(kPort, kTarget, 0));
    const size_t before = simLogLines("request").size();
    EXPECT_EQ(logOut(kTarget, one.options), RVXGT_NONE) << one.options;
    EXPECT_EQ(simLogLines("request").size() - before, 1u) << one.options;
    EXPECT_EQ(simLogLines("request").back(), "request INT_CC_LOGOUT_ISCSI 0 2 0");
    EXPECT_EQ(simctl::targetState(kPort, kTarget), one.state) << one.options;
  }
}

TEST_F(LogoutOfADriverPort, DriverLogoutOfAFreeEntrySucceedsWithoutMailbox) {
  // Both options the driver gets as its freeing logout (4) have nothing left to do.
  for (const uint16_t options : {uint16_t{0}, kLogoutMoved}) {
    const size_t before = simLogLines("request").size();
    EXPECT_EQ(logOut(kTarget + 1, options), RVXGT_NONE) << options;
    EXPECT_EQ(simLogLines("request").size() - before, 1u) << options;
    EXPECT_EQ(simctl::targetState(kPort, kTarget + 1), 0) << options;
  }
  EXPECT_EQ(forcedPauses(), 0u);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 4);
}

TEST_F(LogoutOfADriverPort, LogoutOfAnEntryBeyondTheTableFailsAfterItsForcedAttempt) {
  constexpr uint16_t kBeyondEveryTable = 0x7FFF;
  EXPECT_EQ(logOut(kBeyondEveryTable, 0, 1), RVXGT_DDB_LOGOUT_FAIL);
  EXPECT_EQ(simLogLines("request INT_CC_LOGOUT_ISCSI").size(), 1u);
  EXPECT_EQ(forcedPauses(), 1u);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 4);
}

TEST_F(LogoutOfADriverPort, FailedDriverLogoutIsForcedByMailbox) {
  ASSERT_TRUE(simctl::ignoreLogouts(kPort, 1));
  EXPECT_EQ(logOut(kTarget, 0), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 0);
  EXPECT_EQ(forcedPauses(), 1u);
}

TEST_F(LogoutOfADriverPort, ForcedLogoutGivesUpAfterItsAttempts) {
  ASSERT_TRUE(simctl::ignoreLogouts(kPort, 1));
  ASSERT_TRUE(simctl::failMailbox(kPort, 100));
  EXPECT_EQ(logOut(kTarget, 0, 2), RVXGT_DDB_LOGOUT_FAIL);
  EXPECT_EQ(forcedPauses(), 2u);
  // Each attempt: the logout, the free command and a read of the entry; one read before.
  EXPECT_EQ(mailboxCommands(), 7u);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 4);
}

TEST_F(LogoutOfADriverPort, ForcedLogoutWhoseEntryIsFreeSucceedsThoughTheFreeCommandFailed) {
  ASSERT_TRUE(simctl::ignoreLogouts(kPort, 1));
  // The first read of the entry and the mailbox logout run; the free command fails.
  ASSERT_TRUE(simctl::failMailbox(kPort, 1, 2));
  EXPECT_EQ(logOut(kTarget, 0, 2), RVXGT_NONE);
  EXPECT_EQ(forcedPauses(), 1u);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 0);
}

TEST_F(LogoutOfADriverPort, ForcedLogoutThatTakesOnTheLastAttemptSucceeds) {
  ASSERT_TRUE(simctl::ignoreLogouts(kPort, 1));
  // The first read of the entry and all three commands of the first attempt fail.
  ASSERT_TRUE(simctl::failMailbox(kPort, 4));
  EXPECT_EQ(logOut(kTarget, 0, 2), RVXGT_NONE);
  EXPECT_EQ(forcedPauses(), 2u);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 0);
}

}  // namespace

namespace {

/// A port opened through the closed library, with a target in session.
class TargetOfALibraryPort : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(simctl::portCount(), kPort);
    g_IRVApiFeatures = {kM1UseClosedLibrary, 0};
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    RVIRVXAPIInit(init);
    ASSERT_EQ(RVOpenDeviceiSCSI(kPort, &device), RVXGT_NONE);
    ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);
    ASSERT_TRUE(simctl::addTarget(kPort, kTarget, 0));
    startSimLog();
  }

  RVXGT_STATUS logOut(uint16_t options) {
    const LogoutRequest request{kTarget, 0, options, kNoTarget, 0};
    return OSD_SendiSCSILogout(device, &request);
  }

  RVXGT_HANDLE device = 0;
  const ScsiAddress address{0, kTarget, 0};
};

TEST_F(TargetOfALibraryPort, ScsiGoesThroughTheLibraryWithItsDataAndSense) {
  uint8_t capacity[8] = {};
  ASSERT_EQ(OSD_RVSendScsiPassThruiSCSI(device, &address, kReadCapacity10, sizeof kReadCapacity10,
                                        nullptr, 0, capacity, sizeof capacity, nullptr, 0),
            RVXGT_NONE);
  EXPECT_EQ(capacity[6], 0x02);  // 512-byte blocks
  EXPECT_EQ(simLogLines("request").back().rfind("request OPXSendSCSIPassThru - 2 ", 0), 0u);

  uint8_t sense[18] = {};
  EXPECT_EQ(OSD_RVSendScsiPassThruiSCSI(device, &address, kUnknownCommand, sizeof kUnknownCommand,
                                        nullptr, 0, capacity, sizeof capacity, sense, sizeof sense),
            RVXGT_SCSISTAT_CHECK_CONDITION);
  EXPECT_EQ(sense[kSenseCode], kInvalidOpcode);
  EXPECT_EQ(OSD_RVSendScsiPassThruiSCSI(device, &address, kUnknownCommand, sizeof kUnknownCommand,
                                        nullptr, 0, capacity, sizeof capacity, nullptr, 0),
            RVXGT_SCSISTAT_CHECK_CONDITION);
}

TEST_F(TargetOfALibraryPort, SessionLogoutLeavingTheTargetWithoutConnectionIsDone) {
  EXPECT_EQ(logOut(kLogoutSession), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 1);
  EXPECT_TRUE(simLogLines("sleep 2000").empty());
}

TEST_F(TargetOfALibraryPort, LogoutWaitsForTheEntryToBeFreed) {
  EXPECT_EQ(logOut(0), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 0);
  EXPECT_EQ(simLogLines("request OPXLogOutDDB").size(), 1u);
}

TEST_F(TargetOfALibraryPort, RefusedLibraryLogoutFailsAtOnce) {
  ASSERT_TRUE(simctl::ignoreLogouts(kPort, 1));
  EXPECT_EQ(logOut(0), RVXGT_DDB_LOGOUT_FAIL);
  EXPECT_EQ(simctl::targetState(kPort, kTarget), 4);
  EXPECT_TRUE(simLogLines("sleep 2000").empty());
}

TEST_F(TargetOfALibraryPort, ChapReadIsAskedOfTheLibraryLikeEveryOther) {
  const int64_t chap = simctl::regionStart(kPort, 0x63);
  ASSERT_GT(chap, 0);
  std::vector<uint8_t> planted(kChapEntryStride);
  for (size_t at = 0; at < planted.size(); ++at) planted[at] = static_cast<uint8_t>(at ^ 0x3C);
  const uint32_t physical = static_cast<uint32_t>(simctl::physicalPortOf(kPort));
  ASSERT_EQ(physical, 0u);
  ASSERT_TRUE(
      simctl::writeFlash(kPort, static_cast<uint32_t>(chap + 5 * kChapEntryStride), planted));

  std::vector<uint8_t> read(kChapEntryStride, 0);
  ASSERT_EQ(
      RVGetDataPassthru(device, passthruType(kPassthruChap), kChapEntryStride, 0, 5, read.data()),
      RVXGT_NONE);
  EXPECT_EQ(read, planted);
  EXPECT_EQ(simLogLines("request").back().rfind("request OPXGetRawFlashData - 2 0", 0), 0u);
}

}  // namespace
