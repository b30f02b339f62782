// The firmware mailbox on the simulated host: a refused command is a failure whatever its detail,
// a command that could not be sent is not followed by a read, and the NVRAM, boot settings,
// statistics and RAM target entries read with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_ddb.h"
#include "access/mailbox.h"
#include "base/api_records.h"
#include "base/ids.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

TEST(MailboxStatus, OnlyACompleteOrAcceptedCommandSucceeds) {
  struct Case {
    uint32_t status;
    uint32_t detail;
    RVXGT_STATUS result;
  };
  // A detail word is ignored when the status is a success, as with 0x1000 and 9. On a failure it
  // becomes the result, so 0x4005 with 0x17 gives 0x17; a failure whose detail is zero falls back
  // to RVXGT_FW_MAILBOX, so that it cannot pass for success.
  const Case kCases[] = {
      {0x4000, 0, RVXGT_NONE}, {0x1000, 9, RVXGT_NONE},  {0x4005, 0, RVXGT_FW_MAILBOX},
      {0x4005, 0x17, 0x17},    {0, 0, RVXGT_FW_MAILBOX}, {0x4006, 0x8001, 0x8001},
  };
  for (const Case& c : kCases) {
    MailboxPassthru reply{};
    reply.status[0] = c.status;
    reply.status[1] = c.detail;
    EXPECT_EQ(oxutil_checkPassthruStatus(&reply), c.result) << std::hex << c.status;
  }
  // Without a reply there is nothing to judge, and the check reports no error.
  EXPECT_EQ(oxutil_checkPassthruStatus(nullptr), RVXGT_NONE);
}

class Mailbox : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without the simulated host.
  void SetUp() override { ASSERT_TRUE(simctl::available()); }

  /// Opens the `nth` port of a model (0 the first).
  RVXGT_HANDLE open(std::string_view model, uint32_t nth = 0) {
    for (instance_ = 0; instance_ < simctl::portCount(); ++instance_) {
      // nth is lowered only on a port of the right model, because the comparison comes first. With
      // nth 1 the first match lowers it to 0 and the second ends the loop. instance_ keeps the
      // port found, and the simulator calls in the tests rely on it, so each open() moves them to
      // the new port.
      if (simctl::modelOf(instance_) == model && nth-- == 0) break;
    }
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE) << model;
    return device;
  }

  uint32_t instance_ = 0;
};

TEST_F(Mailbox, NvramIsMovedInWholeWordsAndHandedOutAsAsked) {
  const RVXGT_HANDLE device = open("J327");
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(simctl::writeNvram(instance_, 0x40, bytes));
  uint8_t read[8];
  memset(read, 0xEE, sizeof read);
  // Six bytes take two whole words from the NVRAM, but the last two bytes of the second word must
  // not reach the caller's buffer.
  ASSERT_EQ(oxutil_GetHBA_NVRAM(device, read, 6, 0x40), RVXGT_NONE);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 8),
            std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 0xEE, 0xEE}));

  // instance_ now names this port, which is why the port number below is compared with it and not
  // with the J327.
  const RVXGT_HANDLE y512 = open("Y512");
  EXPECT_EQ(oxutil_GetHBA_NVRAM(y512, read, 4, 0), 0x2000009Bu);
  SysInfoRecord info{};
  ASSERT_EQ(oxutil_GetK7KParams1(y512, &info), RVXGT_NONE);
  EXPECT_STREQ(info.BoardStr, "OXEY512") << "the simulated board text";
  EXPECT_EQ(info.BoardPortNum, simctl::physicalPortOf(instance_));
}

TEST_F(Mailbox, ARefusedCommandFailsAndAnUnsentOneIsNotFollowedByARead) {
  const RVXGT_HANDLE device = open("J339");
  uint8_t read[4] = {};
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  const RVXGT_STATUS refused = oxutil_GetHBA_NVRAM(device, read, sizeof read, 0);
  EXPECT_NE(refused, RVXGT_NONE);
  // The NVRAM read hands on the detail word of the refusal instead of a status of the library's
  // own.
  EXPECT_FALSE(isDeviceStatus(refused)) << "the firmware's detail word";

  startSimLog();
  // Here the request itself fails, before the firmware has any answer to give, so a single request
  // is logged.
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
  EXPECT_NE(oxutil_GetHBA_NVRAM(device, read, sizeof read, 0), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").size(), 1u);

  BootcodeData boot{};
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  // Boot settings and statistics turn both kinds of failure into RVXGT_UNKNOWN, where the NVRAM
  // read keeps the detail.
  EXPECT_EQ(oxutil_GetBootcodeInfo(device, &boot), RVXGT_UNKNOWN);
  uint8_t statistics[kStatisticsOther];
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  EXPECT_EQ(oxutil_GetStatisticsPassthru(device, 0, statistics), RVXGT_UNKNOWN);
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
  EXPECT_EQ(oxutil_GetStatisticsPassthru(device, 0, statistics), RVXGT_UNKNOWN);
  // One request for the NVRAM, two each for the refused boot and statistics commands, and one for
  // the statistics command that was not sent: 1 + 2 + 2 + 1.
  EXPECT_EQ(simLogLines("request").size(), 6u) << "no read after the unsent command";
  // Each injected failure is used up by one command, so the same call now succeeds.
  EXPECT_EQ(oxutil_GetStatisticsPassthru(device, 0, statistics), RVXGT_NONE);
}

TEST_F(Mailbox, BootSettingsComeFromEachPortsPlace) {
  struct Case {
    std::string_view model;
    uint32_t nth;
  };
  // Second ports are included because a wrong offset per port would not show on a first port
  // alone.
  const Case kCases[] = {{"Y512", 1}, {"Y623", 0}, {"J315", 0}, {"J327", 1}};
  for (const Case& c : kCases) {
    const RVXGT_HANDLE device = open(c.model, c.nth);
    ASSERT_TRUE(simctl::setBootSettings(instance_, 0x0003, 0x81, 0x82));
    BootcodeData boot{};
    ASSERT_EQ(oxutil_GetBootcodeInfo(device, &boot), RVXGT_NONE) << c.model;
    EXPECT_EQ(boot.Flags, 3) << c.model;
    EXPECT_EQ(boot.PriID, 0x81) << c.model;
    EXPECT_EQ(boot.SecID, 0x82) << c.model;

    // Flags of 0xFFFF mean that no settings are there. The IDs are still set in the simulator and
    // boot still holds the earlier answer, so the zeros below must be written by the call.
    ASSERT_TRUE(simctl::setBootSettings(instance_, 0xFFFF, 0x81, 0x82));
    ASSERT_EQ(oxutil_GetBootcodeInfo(device, &boot), RVXGT_NONE) << c.model;
    EXPECT_EQ(boot.Flags, 0) << c.model;
    EXPECT_EQ(boot.PriID, 0) << c.model;
    EXPECT_EQ(boot.SecLUN, 0u) << c.model;
  }

  const RVXGT_HANDLE y512 = open("Y512");
  BootcodeData boot{};
  // The port number in the device record selects where the settings are read, so a value outside
  // the model's ports, or an unknown one, is refused.
  globalDevice[y512].physicalPortNum = 4;
  EXPECT_EQ(oxutil_GetBootcodeInfo(y512, &boot), RVXGT_INVALID_PARAMETER);
  globalDevice[y512].physicalPortNum = kUnknownWord;
  EXPECT_EQ(oxutil_GetBootcodeInfo(y512, &boot), RVXGT_INVALID_PARAMETER);
}

TEST_F(Mailbox, RamTargetEntriesAndTheDisabledEntryAnswer) {
  const RVXGT_HANDLE device = open("Y623");
  ASSERT_TRUE(simctl::addTarget(instance_, 2, 1));
  DEVICEENTRYISCSI entry{};
  uint32_t count = 0;
  ASSERT_EQ(oxutil_GetDDBEntryPassthru(device, &entry, 2, &count, 0), RVXGT_NONE);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(entry.TargetID, 2u);
  EXPECT_EQ(entry.DeviceState, uint32_t(simctl::targetState(instance_, 2)));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.EntryInfo.iSCSIName)),
            "iqn.2026-01.example.store:disk1");
  EXPECT_EQ(entry.DeviceInfo.portNumber, 3260);
  EXPECT_EQ(entry.DDBLink, 0xFFFF);

  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  // The entry passed in does not carry the disabled option, so the refusal is reported.
  EXPECT_EQ(oxutil_GetDDBEntryPassthru(device, &entry, 2, &count, 0), RVXGT_UNKNOWN);
  DEVICEENTRYISCSI disabled{};
  // Options is read as input: for an entry marked disabled a firmware refusal counts as an answer,
  // and the target number is still filled in.
  disabled.Options = kEntryDisabled;
  ASSERT_TRUE(simctl::failMailbox(instance_, 1));
  EXPECT_EQ(oxutil_GetDDBEntryPassthru(device, &disabled, 2, &count, 0), RVXGT_NONE);
  EXPECT_EQ(disabled.TargetID, 2u);

  // An invalid parameter, as the driver answers it, tells the pass-through's own status.
  constexpr uint32_t kDriverInvalidParameter = 6;
  startSimLog();
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverInvalidParameter));
  // The disabled option covers refusals by the firmware only. A request the driver rejects still
  // fails, and no read follows it.
  EXPECT_EQ(oxutil_GetDDBEntryPassthru(device, &disabled, 2, &count, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(simLogLines("request").size(), 1u);
}

}  // namespace
