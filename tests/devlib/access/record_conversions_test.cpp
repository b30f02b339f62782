// The conversions of the driver's and the firmware's records, the address check before a write,
// version texts, and on the simulated host the writes of one flash target entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_ddb.h"
#include "base/api_records.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

uint16_t le16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

TEST(RecordConversions, AChapEntryIsMarkedInUseByItsName) {
  ChapEntry entry{};
  entry.Link = 0x1234;
  entry.ChapSecretLength = 12;
  memset(entry.ChapSecret, 's', 12);
  uint8_t firmware[364];
  memset(firmware, 0xEE, sizeof firmware);
  oxutil_rvxToIntCHAPConversion(&entry, firmware);
  EXPECT_EQ(le16(firmware + 362), 0xFFEE);
  EXPECT_EQ(memcmp(firmware, &entry, 360), 0);
  EXPECT_EQ(firmware[360], 0xEE);

  strcpy(reinterpret_cast<char*>(entry.ChapName), "initiator");
  oxutil_rvxToIntCHAPConversion(&entry, firmware);
  EXPECT_EQ(le16(firmware + 362), 0x4092);
  ChapEntry back{};
  oxutil_intToRvxCHAPConversion(firmware, &back);
  EXPECT_EQ(memcmp(&back, &entry, sizeof back), 0);
}

TEST(RecordConversions, AnAddressOfZerosPassesOnlyWhenDhcpGivesIt) {
  constexpr uint16_t kDhcp = 0x200;
  struct Case {
    uint16_t type;
    uint16_t tcpOptions;
    uint8_t firstByte;
    RVXGT_STATUS status;
    uint8_t lastAddressByte;  ///< of the 4 or 16 the type gives
  };
  const Case kCases[] = {
      {kAddressIPv4, kDhcp, 0, RVXGT_NONE, 0xFF},
      {kAddressIPv4, 0, 0, 0x20000089u, 0},
      {kAddressIPv6, kDhcp, 0, RVXGT_NONE, 0xFF},
      {kAddressIPv4, 0, 10, RVXGT_NONE, 0},
  };
  for (const Case& c : kCases) {
    FW fw{};
    fw.IPAddr.Type = c.type;
    fw.IPAddr.IPAddress[0] = c.firstByte;
    fw.DeviceInfo.TCPOptions = c.tcpOptions;
    const uint32_t size = c.type == kAddressIPv6 ? 16 : 4;
    EXPECT_EQ(oxutil_CheckInitFw(0, &fw), c.status);
    EXPECT_EQ(fw.IPAddr.IPAddress[size - 1], c.lastAddressByte);
    if (size == 4) {
      EXPECT_EQ(fw.IPAddr.IPAddress[4], 0);
    }

    ACB acb{};
    acb.IPAddr = fw.IPAddr;
    acb.IPAddr.IPAddress[0] = c.firstByte;
    memset(acb.IPAddr.IPAddress + 1, 0, 15);
    acb.TCPOptions = c.tcpOptions;
    EXPECT_EQ(oxutil_CheckACB(0, &acb), c.status);
    EXPECT_EQ(acb.IPAddr.IPAddress[size - 1], c.lastAddressByte);
  }
}

TEST(RecordConversions, TheDriversDefaultRecordFillsFw) {
  uint8_t record[576] = {};
  record[1] = 3;
  record[2] = 0x34;
  record[3] = 0x12;
  memset(record + 8, 0x11, 16);   // IP address, IPv4 by its type word
  memset(record + 28, 0xFF, 16);  // subnet mask, IPv6
  record[44] = 1;
  memset(record + 48, 0x22, 16);  // gateway, IPv4
  memcpy(record + 220, "alias", 5);
  memset(record + 252, 'n', 224);
  record[508 + 26] = 0xBC;  // device information: TCP port 3260
  record[508 + 27] = 0x0C;
  record[508 + 7] = 5;   // retry delay
  record[508 + 30] = 7;  // a task management timeout that the conversion replaces
  memcpy(record + 508 + 32, "10.0.0.1", 8);

  FW fw{};
  ASSERT_EQ(oxutil_InitFwExtToRvx(record, &fw), RVXGT_NONE);
  EXPECT_EQ(fw.Version, 3);
  EXPECT_EQ(fw.FWOptions, 0x1234);
  EXPECT_EQ(fw.IPAddr.IPAddress[3], 0x11);
  EXPECT_EQ(fw.IPAddr.IPAddress[4], 0);
  EXPECT_EQ(fw.SubnetMask.Type, 1);
  EXPECT_EQ(fw.SubnetMask.IPAddress[15], 0xFF);
  EXPECT_EQ(fw.Gateway.IPAddress[3], 0x22);
  EXPECT_EQ(fw.Gateway.IPAddress[4], 0);
  EXPECT_STREQ(reinterpret_cast<char*>(fw.Alias), "alias");
  EXPECT_EQ(fw.iSCSIName[223], 'n');
  EXPECT_EQ(fw.iSCSIName[224], 0);
  EXPECT_EQ(fw.DeviceInfo.portNumber, 3260);
  EXPECT_EQ(fw.DeviceInfo.IPv6PortNumber, 0);
  EXPECT_EQ(fw.DeviceInfo.retryDelay, 5);
  EXPECT_STREQ(reinterpret_cast<char*>(fw.DeviceInfo.targetAddr), "10.0.0.1");
  EXPECT_EQ(fw.EthernetMTU, 1500);
  EXPECT_EQ(fw.ZIO, 8);
  EXPECT_EQ(fw.DeviceInfo.taskMngmntTimeout, 10);

  uint8_t info[64] = {};
  oxutil_rvxToExtDeviceConversion(&fw.DeviceInfo, info);
  EXPECT_EQ(info[30], 10);
  info[30] = 7;
  EXPECT_EQ(memcmp(info, record + 508, sizeof info), 0);
}

TEST(RecordConversions, VersionTextsAndWords) {
  char text[16] = "5.03.0012 beta";
  oxutil_leftTrimVersionNumString(sizeof text, text);
  EXPECT_STREQ(text, "5.03.0012");
  for (size_t n = 9; n < sizeof text; ++n) EXPECT_EQ(text[n], 0) << n;

  uint8_t detail[304];
  for (size_t n = 0; n < sizeof detail; ++n) detail[n] = uint8_t(n);
  uint8_t info[256] = {};
  oxutil_copyINT_FW_DETAIL_INFO_TO_INT_FW_INFO(detail, info);
  EXPECT_EQ(std::vector<uint8_t>(info, info + 8), std::vector<uint8_t>(detail + 8, detail + 16));
  EXPECT_EQ(le16(info + 56), le16(detail + 64));
  EXPECT_EQ(le16(info + 66), le16(detail + 74));
  EXPECT_EQ(std::vector<uint8_t>(info + 68, info + 76),
            std::vector<uint8_t>(detail + 76, detail + 84));
  EXPECT_EQ(info[8], 0);

  uint8_t portal[692] = {};
  memcpy(portal + 416, "3.1.2.9", 7);
  HBAISCSIPORTAL props{};
  oxutil_copyVersionInfo(&props, portal);
  EXPECT_STREQ(props.FWVersion, "3.1.2.9");
  EXPECT_EQ(props.State, 4);
  EXPECT_EQ(props.dhcpState, 2);
}

TEST(RecordConversions, AFlashEntryCarriesItsUseMarkerAndSize) {
  globalDevice[0].hbaModel = 0;
  DEVICEENTRYISCSI entry{};
  entry.DeviceState = kDeviceSessionActive;
  entry.DDBLink = 0xFFFF;
  uint8_t flash[512] = {};
  ASSERT_EQ(oxutil_SetFLASHDDBConversion(0, &entry, flash), RVXGT_NONE);
  EXPECT_EQ(le16(flash + 508), 0x9034);
  EXPECT_EQ(le16(flash + 510), 512);
  EXPECT_EQ(le16(flash + 448), 0xFFFF);
  entry.DeviceState = kDeviceUnassigned;
  ASSERT_EQ(oxutil_SetFLASHDDBConversion(0, &entry, flash), RVXGT_NONE);
  EXPECT_EQ(le16(flash + 508), 0);
}

class FlashTargets : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }

  RVXGT_HANDLE open(std::string_view model) {
    instance_ = 0;
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != model) ++instance_;
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE) << model;
    return device;
  }

  uint32_t instance_ = 0;
};

TEST_F(FlashTargets, OneEntryIsWrittenInTheStepsOfTheAdaptersGeneration) {
  struct Case {
    std::string_view model;
    size_t writes;
  };
  startSimLog();
  for (const Case& c : {Case{"J327", 2}, Case{"Y512", 1}}) {
    const RVXGT_HANDLE device = open(c.model);
    uint8_t data[512];
    for (size_t n = 0; n < sizeof data; ++n) data[n] = uint8_t(n + c.writes);
    const FlashWriteHeader header{1, sizeof data};
    const size_t before = simLogLines("request").size();
    ASSERT_EQ(oxutil_SetOneFLASHDDB(device, &header, data, 5), RVXGT_NONE) << c.model;
    EXPECT_EQ(simLogLines("request").size() - before, c.writes) << c.model;
    uint8_t back[2 * 512];
    ASSERT_EQ(oxutil_GetSpecifiedFLASHDDBs(device, back, 4, 2), RVXGT_NONE) << c.model;
    EXPECT_EQ(memcmp(back + 512, data, sizeof data), 0) << c.model;
  }

  const RVXGT_HANDLE j327 = open("J327");
  const uint8_t data[512] = {};
  const FlashWriteHeader header{1, sizeof data};
  const size_t before = simLogLines("request").size();
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
  EXPECT_NE(oxutil_SetOneFLASHDDB(j327, &header, data, 5), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request").size() - before, 1u) << "no second write after a failed first";
  uint8_t back[33 * 512];
  EXPECT_EQ(oxutil_GetSpecifiedFLASHDDBs(j327, back, 0, 33), RVXGT_INVALID_PARAMETER);
}

}  // namespace
