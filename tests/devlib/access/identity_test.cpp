// The identity readers on the simulated host: VPD that cannot be read or is malformed, failed
// mailbox commands, the link state, the board name, the address control block and the target
// entries in firmware RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/vpd.h"
#include "base/api_records.h"
#include "base/ids.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr uint8_t kRegionInitFw = 0x69;
constexpr uint32_t kInitFwIpOptions = 52;
constexpr uint32_t kGen3BoardName = 6168;

class Identity : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    const IRVApiFeatures masks{0, kM2AcceptY734};
    ASSERT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
  }

  static RVXGT_HANDLE open(uint32_t instance) { return openPort(instance); }

  static void writeVpd(uint32_t instance, std::vector<uint8_t> bytes) {
    bytes.resize(kVpdSize);
    ASSERT_TRUE(simctl::writeRegion(instance, simctl::kRegionVpd, 0, bytes));
  }
};

TEST_F(Identity, UnreadableVpdFallsBackToTheDriversSerialAndKeepsAdaptersApart) {
  const uint32_t y512 = firstPortOf("Y512");
  const uint32_t y623 = firstPortOf("Y623");
  writeVpd(y512, {});
  writeVpd(y623, {});
  const RVXGT_HANDLE ports[] = {open(y512), open(y512 + 1), open(y623), open(y623 + 1)};
  const std::string first = globalDevice[ports[0]].SerialNumV2;
  const std::string second = globalDevice[ports[2]].SerialNumV2;
  EXPECT_EQ(first, "SIMY512000");
  EXPECT_EQ(std::string(globalDevice[ports[1]].SerialNumV2), first);
  EXPECT_EQ(std::string(globalDevice[ports[3]].SerialNumV2), second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(second.empty());

  char serial[kSerialNumV2Size];
  memset(serial, '#', sizeof serial);
  EXPECT_EQ(RVGetFlashSerialNum_V2(ports[0], sizeof serial, serial), RVXGT_NONE);
  EXPECT_STREQ(serial, "");
  char version[kPackageVersionText] = {};
  EXPECT_EQ(RVGetFlashImageVerV2(ports[0], version), RVXGT_NONE);
  EXPECT_STREQ(version, "00.00.00");
  VPDINFOV2 info{};
  EXPECT_EQ(RVGetVPDInfoV2(ports[0], &info), RVXGT_VPD_CORRUPTED);
  EXPECT_EQ(info.NumEntries, 0u);
}

TEST_F(Identity, VpdOfTheFlashIsParsedAndMalformedVpdGivesAStatus) {
  const RVXGT_HANDLE device = open(firstPortOf("Y623"));
  char version[kPackageVersionText] = {};
  ASSERT_EQ(RVGetFlashImageVerV2(device, version), RVXGT_NONE);
  EXPECT_STREQ(version, "05.04.12");
  VPDINFOV2 info{};
  ASSERT_EQ(RVGetVPDInfoV2(device, &info), RVXGT_NONE);
  EXPECT_STREQ(info.Entries[0].Data, "OXEY623 iSCSI adapter");
  EXPECT_EQ(oxutil_IsVPDTagAlreadyDiscovered(&info, "SN"), 1);
  uint8_t raw[kVpdSize] = {};
  EXPECT_EQ(RVGetVPDInfoV2Raw(device, raw), RVXGT_NONE);
  EXPECT_EQ(VerifyVpdChecksum(raw, kVpdSize), RVXGT_NONE);

  // A version only in a vendor field; then an identifier that claims the whole region; then a
  // read-only area and fields that run past the end.
  const uint8_t embedded[] = {0x82, 1,   0,   'B', 0x90, 14,  0,   'V', 'A', 11,  'F',
                              'F',  'V', '0', '4', '.',  '0', '2', '.', '0', '7', 0x78};
  writeVpd(firstPortOf("Y623"), {embedded, embedded + sizeof embedded});
  ASSERT_EQ(RVGetFlashImageVerV2(device, version), RVXGT_NONE);
  EXPECT_STREQ(version, "04.02.07");
  ASSERT_EQ(RVGetVPDInfoV2(device, &info), RVXGT_NONE);
  EXPECT_EQ(oxutil_IsVPDTagAlreadyDiscovered(&info, "RM"), 1);

  writeVpd(firstPortOf("Y623"), {0x82, 0xF7, 0x03, 'B', 0x78});  // 1015 characters
  EXPECT_EQ(RVGetVPDInfoV2(device, &info), RVXGT_UNKNOWN);
  std::vector<uint8_t> runaway(kVpdSize, 0xFF);
  runaway[0] = 0x82;
  runaway[1] = 0;
  runaway[2] = 0;
  runaway[kVpdSize - 1] = 0x78;
  writeVpd(firstPortOf("Y623"), runaway);
  EXPECT_EQ(RVGetVPDInfoV2(device, &info), RVXGT_NONE);
  char serial[kSerialNumV2Size] = {};
  EXPECT_EQ(RVGetFlashSerialNum_V2(device, sizeof serial, serial), RVXGT_NONE);
}

TEST_F(Identity, VpdCallsRefuseFirstGenerationAndNullBuffers) {
  const RVXGT_HANDLE j315 = open(firstPortOf("J315"));
  const RVXGT_HANDLE y512 = open(firstPortOf("Y512"));
  char text[kSerialNumV2Size] = {};
  VPDINFOV2 info{};
  EXPECT_EQ(RVGetFlashSerialNum_V2(j315, sizeof text, text), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVGetFlashImageVerV2(j315, text), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetVPDInfoV2(j315, &info), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetVPDInfoV2Raw(j315, reinterpret_cast<uint8_t*>(&info)), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetFlashSerialNum_V2(y512, sizeof text, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFlashImageVerV2(y512, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetVPDInfoV2(y512, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetVPDInfoV2Raw(y512, nullptr), RVXGT_INVALID_PARAMETER);

  // The serial number is cut to the caller's length, and to 47 characters.
  const struct {
    uint32_t length;
    size_t characters;
  } kLengths[] = {{4, 3}, {11, 10}, {100, 10}};
  for (const auto& row : kLengths) {
    std::vector<char> buffer(row.length, '#');
    ASSERT_EQ(RVGetFlashSerialNum_V2(y512, row.length, buffer.data()), RVXGT_NONE);
    EXPECT_EQ(strnlen(buffer.data(), row.length), row.characters);
  }
}

TEST_F(Identity, AFailedMailboxCommandIsAFailure) {
  const uint32_t instance = firstPortOf("J327");
  const RVXGT_HANDLE device = open(instance);
  char type[4] = {};
  ASSERT_TRUE(simctl::failMailbox(instance, 1));
  EXPECT_EQ(RVGetChipType(device, type), RVXGT_FW_MAILBOX);
  EXPECT_EQ(RVGetChipType(device, type), RVXGT_NONE);
  EXPECT_EQ(std::string(type, 4), "J327");

  CHIPINFO chip{};
  ASSERT_TRUE(simctl::failMailbox(instance, 1));
  EXPECT_EQ(RVGetHbaDeviceChipPropertyiSCSI(device, &chip), RVXGT_UNKNOWN);
  EXPECT_STREQ(chip.BoardType, "N/A");
  EXPECT_EQ(RVGetChipType(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetHbaDeviceChipPropertyiSCSI(device, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST_F(Identity, LinkStateAndSpeedFollowTheFirmware) {
  const struct {
    const char* model;
    uint16_t speed;  // full duplex and the speed, reduced to the duplex bits on converged ports
  } kCases[] = {{"Y734", 0x2800}, {"J339", 0x2200}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    const uint32_t instance = firstPortOf(row.model);
    const RVXGT_HANDLE device = open(instance);
    HBAISCSIPORTAL portal{};
    ASSERT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal), RVXGT_NONE);
    EXPECT_EQ(portal.linkStatus, kLinkUp);
    EXPECT_EQ(portal.flowControlDuplexLinkSpeed, row.speed);
    EXPECT_EQ(portal.dhcpState, 2);
    EXPECT_EQ(portal.State, 0);
    ASSERT_TRUE(simctl::setLink(instance, false));
    ASSERT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal), RVXGT_NONE);
    EXPECT_EQ(portal.linkStatus, 0);
    EXPECT_EQ(portal.flowControlDuplexLinkSpeed, 0);
  }
}

TEST_F(Identity, ACorraBoardWithAnOlderNameGetsTheCorraPrefix) {
  const uint32_t instance = firstPortOf("Y734");
  const std::string_view name = "OXEY623D";
  ASSERT_TRUE(simctl::writeRegion(instance, simctl::kRegionBoardConfig, kGen3BoardName,
                                  {reinterpret_cast<const uint8_t*>(name.data()), name.size()}));
  const RVXGT_HANDLE device = open(instance);
  CHIPINFO chip{};
  ASSERT_EQ(RVGetHbaDeviceChipPropertyiSCSI(device, &chip), RVXGT_NONE);
  EXPECT_STREQ(chip.BoardType, "OXEY734");
  EXPECT_STREQ(chip.BoardName, "OXEY723D");
  EXPECT_STREQ(globalDevice[device].OEMModelStr, "OXEY723D");
}

TEST_F(Identity, TheAddressControlBlockTakesItsIpOptionsFromFlash) {
  const RVXGT_HANDLE j315 = open(firstPortOf("J315"));
  const RVXGT_HANDLE y512 = open(firstPortOf("Y512"));
  EXPECT_EQ(globalDevice[j315].acbNotSupported, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(globalDevice[y512].acbNotSupported, RVXGT_NONE);
  uint32_t flag = 0;
  EXPECT_EQ(RVGetACBNotSupported(j315, &flag), RVXGT_NONE);
  EXPECT_EQ(flag, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  ACB acb{};
  EXPECT_EQ(RVGetACB(j315, &acb), RVXGT_UNSUPPORTED_VERSION);

  ASSERT_EQ(RVGetACB(y512, &acb), RVXGT_NONE);
  const uint16_t running = acb.IPOptions;
  const uint16_t flash = uint16_t(~running);
  const uint8_t bytes[] = {uint8_t(flash), uint8_t(flash >> 8)};
  ASSERT_TRUE(simctl::writeRegion(firstPortOf("Y512"), kRegionInitFw, kInitFwIpOptions, bytes));
  ASSERT_EQ(RVGetACB(y512, &acb), RVXGT_NONE);
  EXPECT_EQ(acb.IPOptions, running ^ 0x0FC0);
}

TEST_F(Identity, TheFirstTwoTargetEntriesGetTheBootLink) {
  // Three saved entries in flash, which the firmware loads with their flash index as link.
  constexpr uint8_t kRegionTargets = 0x6A;
  constexpr uint32_t kEntrySize = 512;
  constexpr uint32_t kMarkerOffset = 508;
  const uint8_t marker[] = {0x34, 0x90};
  const uint32_t instance = firstPortOf("Y512");
  for (uint32_t index = 0; index < 3; ++index) {
    ASSERT_TRUE(
        simctl::writeRegion(instance, kRegionTargets, index * kEntrySize + kMarkerOffset, marker));
  }
  ASSERT_TRUE(simctl::powerCycle());
  const RVXGT_HANDLE device = open(instance);
  uint32_t count = 99;
  ASSERT_EQ(RVGetDDBEntryNum(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 3u);
  HBAISCSIPORTAL portal{};
  ASSERT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal), RVXGT_NONE);
  EXPECT_EQ(portal.DiscTargetCount, 3);

  const uint16_t kLinks[] = {kDdbLinkFirstEntries, kDdbLinkFirstEntries, 2};
  for (uint32_t index = 0; index < 3; ++index) {
    DEVICEENTRYISCSI entry{};
    ASSERT_EQ(RVGetDDBEntry(device, &entry, index), RVXGT_NONE);
    EXPECT_EQ(entry.DDBLink, kLinks[index]) << index;
  }
}

}  // namespace
