// The restore of factory defaults on simulated ports: the groups and fields the masks name come
// back in flash and nothing else changes, through the driver and through the closed library; the
// wrong form for the port sends nothing.
#include "api/defaults_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/chap_api.h"
#include "model/catalogue.h"
#include "model/wire.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Changes known settings in a simulated port's flash, restores defaults with chosen masks and
// reads the flash again to see which settings came back. The block words are written and read
// directly through the simulator, while the CHAP entry goes through the API. One table of cases
// runs over both the driver and the closed library, so the two must agree. The remaining tests
// force the port's acbNotSupported flag after the open to pick which form of the restore is
// accepted, and check the log for requests.
constexpr uint32_t kPort = 0;  // a converged port with an address control block
constexpr uint32_t kRestoreChap = 0x4;
// The two address control block groups each have their own field mask: the MTU bit counts in the
// first mask under this group, the Time2Wait bit in the second under the other group.
constexpr uint32_t kRestoreGeneralAcb = 0x20;
constexpr uint32_t kRestoreOtherAcb = 0x40;
constexpr uint32_t kFieldMtu = 0x2;
constexpr uint32_t kFieldTime2Wait = 0x1;
constexpr uint16_t kFactoryMtu = 1500;
constexpr uint16_t kFactoryTime2Wait = 2;

class RestoreDefaults : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The tests use a fixed port number, so a simulator set up with other models has to fail here
    // rather than in a later check.
    ASSERT_EQ(simctl::modelOf(kPort), "Y512");
    g_IRVApiFeatures = {0, kM2AcceptY734 | kM2NoChunkPause};
  }

  RVXGT_HANDLE openThroughLibrary() {
    constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
    // Set before the library is initialised and the port opened through it.
    EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
    // Changes only the first mask; the second keeps the bits from SetUp.
    g_IRVApiFeatures.bitmask1 = kM1UseClosedLibrary;
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    // Copied without a terminator; the zeroed init buffer supplies it. The folder comes from
    // TARVSIM_DIR, which must be set, and needs the trailing slash.
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(kPort, &device), RVXGT_NONE);
    // Makes sure the port did not open through the driver, which would leave the library cases
    // untested.
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, 1u);
    return device;
  }

  RVXGT_HANDLE openThroughDriver() {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(kPort, &device), RVXGT_NONE);
    return device;
  }

  uint32_t blockAddress() const {
    // The ports' blocks follow one another in the region, one stride apart, so physical port 1
    // starts one stride after port 0.
    return uint32_t(simctl::regionStart(kPort, sim::kRegionInitFw)) +
           uint32_t(simctl::physicalPortOf(kPort)) * sim::kInitFwPortStride;
  }
  uint16_t blockWord(size_t offset) const {
    const std::vector<uint8_t> bytes = simctl::readFlash(kPort, blockAddress() + offset, 2);
    // The low byte comes first: 0x28, 0x23 reads as 0x2328 = 9000. setBlockWord() splits a value
    // the same way.
    return uint16_t(bytes[0] | bytes[1] << 8);
  }
  void setBlockWord(size_t offset, uint16_t value) const {
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    ASSERT_TRUE(simctl::writeFlash(kPort, blockAddress() + offset, bytes));
  }

  /// Changes the MTU, Time2Wait and the address in flash and stores CHAP entry 5.
  void changeSettings(RVXGT_HANDLE device) {
    // 9000 and 7 differ from the factory values 1500 and 2, so a restored field can be told from
    // an untouched one. The address word is the control: no case names it, so it must stay 0x0A0A.
    setBlockWord(wire::kInitFwMtu, 9000);
    setBlockWord(wire::kInitFwTime2Wait, 7);
    setBlockWord(wire::kInitFwIp, 0x0A0A);
    ChapEntry entry{};
    // All 24 characters of the name without its terminator, which the zeroed entry provides.
    memcpy(entry.ChapName, "iqn.2026-01.example:kept", 24);
    ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, 5), RVXGT_NONE);
  }

  bool chapEntryInUse(RVXGT_HANDLE device) {
    std::vector<ChapEntry> table(512);
    uint32_t count = 0;
    EXPECT_EQ(RVGetCHAPTableMod(device, table.data(), &count), RVXGT_NONE);
    // The count is tested first, so entry 5 is looked at only when the call reported that many
    // entries. A cleared entry shows as an empty name.
    return count > 5 && table[5].ChapName[0] != 0;
  }

  /// Restores each case's masks over changed settings and checks what came back.
  void restoreEachCase(RVXGT_HANDLE device) {
    // A field comes back only when both its bit and its group are named. The first case sets the
    // Time2Wait bit but leaves out group 0x40, so Time2Wait stays 7; the second adds the group,
    // making 0x60, and it returns to 2. The last case names nothing and must still succeed.
    const struct {
      uint32_t blocks;
      uint32_t fields1;
      uint32_t fields2;
      bool mtu, time2Wait, chap;  // restored
    } cases[] = {
        {kRestoreGeneralAcb, kFieldMtu, kFieldTime2Wait, true, false, false},
        {kRestoreGeneralAcb | kRestoreOtherAcb, kFieldMtu, kFieldTime2Wait, true, true, false},
        {kRestoreOtherAcb | kRestoreChap, 0, kFieldTime2Wait, false, true, true},
        {0, 0, 0, false, false, false},
    };
    for (const auto& one : cases) {
      // Printed in decimal on a failure: 32, 96, 68 and 0 for the four cases.
      SCOPED_TRACE(one.blocks);
      // Repeated for each case, because the restore before it may have put some of the settings
      // back.
      changeSettings(device);
      ASSERT_EQ(RVRestoreDefaultsV2(device, one.blocks, one.fields1, one.fields2), RVXGT_NONE);
      EXPECT_EQ(blockWord(wire::kInitFwMtu), one.mtu ? kFactoryMtu : 9000);
      EXPECT_EQ(blockWord(wire::kInitFwTime2Wait), one.time2Wait ? kFactoryTime2Wait : 7);
      EXPECT_EQ(blockWord(wire::kInitFwIp), 0x0A0A);
      EXPECT_EQ(chapEntryInUse(device), !one.chap);
    }
  }

  const TestLockSet lock;
};

TEST_F(RestoreDefaults, OnlyTheNamedGroupsAndFieldsComeBackThroughTheDriver) {
  restoreEachCase(openThroughDriver());
}

TEST_F(RestoreDefaults, OnlyTheNamedGroupsAndFieldsComeBackThroughTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  startSimLog();
  restoreEachCase(device);
  // One request for each of the four cases, so even the empty masks are sent to the library.
  EXPECT_EQ(simLogLines("request OPXRestoreFactorDefaults").size(), 4u);
}

TEST_F(RestoreDefaults, APortWithoutAnAddressControlBlockIsRefusedWithNothingSent) {
  const RVXGT_HANDLE device = openThroughDriver();
  // Set by hand after the open, so the refusal depends on this flag alone and not on a special
  // simulated port.
  globalDevice[device].acbNotSupported = 1;
  startSimLog();
  EXPECT_EQ(RVRestoreDefaultsV2(device, kRestoreChap, 0, 0), RVXGT_NOT_SUPPORTED_FOR_FW_VERSION);
  EXPECT_TRUE(simLogLines("request").empty());
  EXPECT_EQ(RVRestoreDefaultsV2(kDeviceSlots, kRestoreChap, 0, 0), RVXGT_INVALID_HANDLE);
}

TEST_F(RestoreDefaults, TheFirstFormServesOnlyDriverPortsWithoutAnAddressControlBlock) {
  uint32_t instance = 0;
  while (instance < simctl::portCount() && simctl::modelOf(instance) != "J327") ++instance;
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE);
  globalDevice[device].acbNotSupported = 1;
  ChapEntry entry{};
  memcpy(entry.ChapName, "iqn.2026-01.example:gone", 24);
  ASSERT_EQ(RVSetCHAPTableEntry(device, &entry, 5), RVXGT_NONE);
  ASSERT_EQ(RVRestoreDefaults(device, kRestoreChap, 0), RVXGT_NONE);
  // Starts at 1 so that the 0 expected below has to come from the call.
  uint32_t used = 1;
  ASSERT_EQ(RVGetCHAPEntryNum(device, &used), RVXGT_NONE);
  EXPECT_EQ(used, 0u);

  // The same port and call with only the flag turned round, which isolates it as the reason for
  // the refusal.
  globalDevice[device].acbNotSupported = 0;
  startSimLog();
  EXPECT_EQ(RVRestoreDefaults(device, kRestoreChap, 0), RVXGT_NOT_SUPPORTED_FOR_FW_VERSION);
  // Other requests may appear in the log here; just a restore must not.
  for (const std::string& line : simLogLines("request")) {
    EXPECT_EQ(line.find("RESTORE"), std::string::npos) << line;
  }
}

TEST_F(RestoreDefaults, TheFirstFormSendsNothingOnAClosedLibraryPort) {
  const RVXGT_HANDLE device = openThroughLibrary();
  // With the flag set, the port would qualify for the first form, so the refusal comes from the
  // library's path. The different status code shows this too.
  globalDevice[device].acbNotSupported = 1;
  startSimLog();
  EXPECT_EQ(RVRestoreDefaults(device, kRestoreChap, 0), RVXGT_COMMAND_NOT_SUPPORTED);
  EXPECT_TRUE(simLogLines("request").empty());
}

}  // namespace
