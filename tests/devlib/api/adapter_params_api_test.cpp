// A port's MACs on simulated adapters: the network MAC of either physical port from NVRAM through
// the driver and through the closed library's NVRAM image, this port's own one, and the iSCSI MAC
// of the portal through the driver and the closed library; the link word of each physical port,
// the first-generation VPD and the adapter-level parameters on both paths.
#include "api/adapter_params_api.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

using Mac = std::array<uint8_t, 6>;

// The offsets lie 1024 bytes apart, one for each physical port, and both are written through the
// same simulated port.
constexpr uint32_t kNetworkMacPort0 = 494;
constexpr uint32_t kNetworkMacPort1 = 1518;
constexpr Mac kMac0 = {0x00, 0x0e, 0x1e, 0x10, 0x20, 0x30};
// Differs from the first in the last byte alone, so the tests notice when the two ports are mixed
// up.
constexpr Mac kMac1 = {0x00, 0x0e, 0x1e, 0x10, 0x20, 0x31};

// Plants both network MACs in a J339's NVRAM before a handle exists. Tests then open the port
// through the driver or switch to the closed library, and compare what the API returns with the
// planted bytes or the device table.
class AdapterParams : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The features are global and openThroughLibrary() changes them, so each test has to start
    // from a known set.
    g_IRVApiFeatures = {0, kM2AcceptY734};
    port_ = firstPortOf("J339");
    ASSERT_LT(port_, simctl::portCount());
    ASSERT_TRUE(simctl::writeNvram(port_, kNetworkMacPort0, kMac0));
    ASSERT_TRUE(simctl::writeNvram(port_, kNetworkMacPort1, kMac1));
  }

  // Opens whatever port_ names at the moment of the call, which is why openThroughLibrary() can
  // change it first.
  RVXGT_HANDLE open() const { return openPort(port_); }

  // Moves the fixture to a Y512 port. The simulated features, the API flag and the library's
  // initialisation all have to be in place before the port is opened, because the choice of path
  // is already fixed in the device entry afterwards.
  RVXGT_HANDLE openThroughLibrary() {
    port_ = firstPortOf("Y512");
    constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
    EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
    g_IRVApiFeatures.bitmask1 = kM1UseClosedLibrary;
    uint8_t init[kOpxInitSize] = {};
    // TARVSIM_DIR must be set, as a std::string cannot be built from a null pointer.
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    // Copied without a NUL; the zeroed block supplies it.
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    const RVXGT_HANDLE device = open();
    // Without this check a test meant for the library could pass by way of the driver.
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, 1u);
    return device;
  }

  // The simulator's instance number, not a handle.
  uint32_t port_ = 0;
};

TEST_F(AdapterParams, EitherPhysicalPortThroughDriver) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  EXPECT_EQ(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac0);
  EXPECT_EQ(RVGetNetworkMac(device, 1, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac1);
  EXPECT_EQ(RVGetNetworkMac(device, 0, nullptr), RVXGT_INVALID_PARAMETER);
}

// Port -1 asks for the handle's own port. The expected value is the device's mac_addr with its
// last byte lowered by one, so a port MAC ending in 31 would give a network MAC ending in 30.
TEST_F(AdapterParams, OwnPortThroughDriverIsTheMacBeforeThePortMac) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  ASSERT_EQ(RVGetNetworkMac(device, -1, mac.data()), RVXGT_NONE);
  Mac want{};
  memcpy(want.data(), globalDevice[device].mac_addr, want.size());
  --want[5];
  EXPECT_EQ(mac, want);
}

TEST_F(AdapterParams, FailedMailboxLeavesMacAndReportsFailure) {
  const RVXGT_HANDLE device = open();
  Mac mac = {1, 2, 3, 4, 5, 6};
  // Armed after the open, so that the open's own mailbox traffic cannot use up the one failure.
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, (Mac{1, 2, 3, 4, 5, 6}));
}

// The null buffers show the order of the checks: with a bad handle the pointer is not what gets
// reported.
TEST_F(AdapterParams, BadHandleIsRefusedFirst) {
  EXPECT_EQ(RVGetNetworkMac(RVXGT_HANDLE(0x7777), 0, nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetiSCSIMac(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
}

// This is mac_addr unchanged, whereas the network MAC of the same port is one lower.
TEST_F(AdapterParams, IscsiMacIsThePortalsThroughDriver) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  ASSERT_EQ(RVGetiSCSIMac(device, mac.data()), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(mac.data(), globalDevice[device].mac_addr, mac.size()));
}

TEST_F(AdapterParams, IscsiMacIsThePortalsThroughLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  Mac mac{};
  ASSERT_EQ(RVGetiSCSIMac(device, mac.data()), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(mac.data(), globalDevice[device].mac_addr, mac.size()));
}

TEST_F(AdapterParams, LinkWordOfEachPhysicalPortGoesToItsOwnPlace) {
  constexpr uint32_t kLinkWordPort0 = 48;
  constexpr uint32_t kLinkWordPort1 = 80;
  const uint8_t zero[2] = {};
  // Clearing both words first makes sure the values read back were put there by the setters and
  // not left by an earlier test.
  ASSERT_TRUE(simctl::writeNvram(port_, kLinkWordPort0, zero));
  ASSERT_TRUE(simctl::writeNvram(port_, kLinkWordPort1, zero));
  const struct {
    uint32_t instance;
    uint16_t word;
  } kCases[] = {{port_, 0x8300}, {port_ + 1, 0x4100}};
  // The rows assume that the next instance is the second port of the same adapter; these checks
  // stop the test if the simulator is laid out differently.
  ASSERT_EQ(simctl::physicalPortOf(port_), 0);
  ASSERT_EQ(simctl::physicalPortOf(port_ + 1), 1);
  ASSERT_EQ(simctl::adapterOf(port_ + 1), simctl::adapterOf(port_));
  for (const auto& row : kCases) {
    const RVXGT_HANDLE device = openPort(row.instance);
    ASSERT_EQ(RVSetAutoNegFlowCntlLinkSpd(device, row.word), RVXGT_NONE);
  }
  // Reading starts after both writes. Had both gone to one place, the second would have replaced
  // the first and one of the rows would fail.
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.instance);
    uint16_t link = 0;
    ASSERT_EQ(RVGetAutoNegFlowCntlLinkSpd(openPort(row.instance), &link), RVXGT_NONE);
    EXPECT_EQ(link, row.word);
  }
}

TEST_F(AdapterParams, LinkWordIsRefusedOnTheJ315AndConvergedPorts) {
  // A marker that must survive both refused reads.
  uint16_t link = 0x1234;
  const RVXGT_HANDLE j315 = openPort(firstPortOf("J315"));
  EXPECT_EQ(RVGetAutoNegFlowCntlLinkSpd(j315, &link), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVSetAutoNegFlowCntlLinkSpd(j315, 0), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  const RVXGT_HANDLE y512 = openPort(firstPortOf("Y512"));
  EXPECT_NE(RVGetAutoNegFlowCntlLinkSpd(y512, &link), RVXGT_NONE);
  EXPECT_EQ(RVSetAutoNegFlowCntlLinkSpd(y512, 0), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(link, 0x1234);
}

TEST_F(AdapterParams, LinkWordWriteThatTheFirmwareRefusesFails) {
  const RVXGT_HANDLE device = open();
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVSetAutoNegFlowCntlLinkSpd(device, 0x8000), RVXGT_NONE);
}

TEST_F(AdapterParams, VpdComesFromNvramOnlyOnSuccess) {
  constexpr uint32_t kVpdJ339 = 512;
  std::array<uint8_t, 128> vpd{};
  // The values 1 to 128 are distinct and not zero, so a wrong offset or a short copy shows.
  for (size_t i = 0; i < vpd.size(); ++i) vpd[i] = uint8_t(i + 1);
  ASSERT_TRUE(simctl::writeNvram(port_, kVpdJ339, vpd));
  const RVXGT_HANDLE device = open();
  VPDINFO info{};
  // The caller has to fill in the version before the call; further down a version of 0 is refused.
  info.Version = kVpdInfoVersion;
  ASSERT_EQ(RVGetVPDInfo(device, &info), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(info.Data, vpd.data(), vpd.size()));

  VPDINFO marked{};
  marked.Version = kVpdInfoVersion;
  memset(marked.Data, 0xEE, sizeof marked.Data);
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVGetVPDInfo(device, &marked), RVXGT_NONE);
  // The first and last bytes stand for the whole buffer, which a failed read must leave alone.
  EXPECT_EQ(marked.Data[0], 0xEE);
  EXPECT_EQ(marked.Data[127], 0xEE);

  marked.Version = 0;
  EXPECT_EQ(RVGetVPDInfo(device, &marked), RVXGT_UNKNOWN);
  marked.Version = kVpdInfoVersion;
  EXPECT_EQ(RVGetVPDInfo(openPort(firstPortOf("Y512")), &marked), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetVPDInfo(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(marked.Data[0], 0xEE);
}

// Starting from zero keeps unused bytes equal, so tests can compare whole structures. The copy
// stops one short of the array, which leaves a NUL behind a long alias.
HbaParms parameters(uint16_t window, uint16_t timeout, uint32_t reserved, const char* alias) {
  HbaParms parms{};
  parms.TCPMaxWindowSize = window;
  parms.FragReassTimeout = timeout;
  parms.ReservedTCPConfig = reserved;
  strncpy(parms.Alias, alias, sizeof parms.Alias - 1);
  return parms;
}

// Reads the raw bytes beside the parameter getters, so a mistake shared by setter and getter still
// shows. Offset and size are in the opposite order to the call inside.
std::vector<uint8_t> nvram(RVXGT_HANDLE device, uint32_t offset, uint32_t size) {
  std::vector<uint8_t> bytes(size);
  EXPECT_EQ(oxutil_GetHBA_NVRAM(device, bytes.data(), size, offset), RVXGT_NONE);
  return bytes;
}

TEST_F(AdapterParams, FirstGenerationParametersGoToNvramAndComeBack) {
  const uint8_t marker[4] = {0xA1, 0xA2, 0xA3, 0xA4};
  const struct {
    const char* model;
    bool tcpWords;  // the timeout and the reserved word are the J339's
  } kCases[] = {{"J339", true}, {"J327", false}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    const uint32_t instance = firstPortOf(row.model);
    ASSERT_TRUE(simctl::writeNvram(instance, 148, marker));
    const RVXGT_HANDLE device = openPort(instance);
    const HbaParms wanted = parameters(0x4000, 60, 0x11223344, "host-a");
    // The setter takes a pointer it could write through, so it gets a copy, and the comparison
    // shows that the caller's values come back unchanged.
    HbaParms copy = wanted;
    ASSERT_EQ(RVSetHBALevelParams(device, &copy), RVXGT_NONE);
    EXPECT_EQ(0, memcmp(&copy, &wanted, sizeof copy));
    HbaParms got{};
    ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
    EXPECT_EQ(got.TCPMaxWindowSize, 0x4000);
    EXPECT_STREQ(got.Alias, "host-a");
    if (row.tcpWords) {
      EXPECT_EQ(got.FragReassTimeout, 60);
      EXPECT_EQ(got.ReservedTCPConfig, 0x11223344u);
      // The word is kept as two halves, the high one first, each with its low byte first:
      // 0x11223344 becomes 0x1122 and 0x3344, stored as 22 11 44 33.
      EXPECT_EQ(nvram(device, 154, 4), (std::vector<uint8_t>{0x22, 0x11, 0x44, 0x33}));
    } else {
      // On the J327 the marker must survive, which shows that nothing was written at this offset.
      EXPECT_EQ(nvram(device, 148, 2), (std::vector<uint8_t>{0xA1, 0xA2}));
    }
    ASSERT_EQ(RVSetTCPMaxWindowSize(device, 0x2000), RVXGT_NONE);
    ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
    EXPECT_EQ(got.TCPMaxWindowSize, 0x2000);
    ASSERT_EQ(RVSetHBAAlias(device, "other"), RVXGT_NONE);
    ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
    EXPECT_STREQ(got.Alias, "other");
  }
}

TEST_F(AdapterParams, AFailedParameterWriteStillWritesTheRestAndFails) {
  const RVXGT_HANDLE device = open();
  HbaParms before = parameters(0x1000, 10, 0, "before");
  ASSERT_EQ(RVSetHBALevelParams(device, &before), RVXGT_NONE);
  // Hits the first write of the next call, the window size. A failed call is not undone: the later
  // fields are already new, so a caller cannot take failure to mean that nothing changed.
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  HbaParms after = parameters(0x3000, 20, 0, "after");
  EXPECT_NE(RVSetHBALevelParams(device, &after), RVXGT_NONE);
  HbaParms got{};
  ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
  EXPECT_EQ(got.TCPMaxWindowSize, 0x1000);  // the refused write
  EXPECT_EQ(got.FragReassTimeout, 20);
  EXPECT_STREQ(got.Alias, "after");
}

TEST_F(AdapterParams, TheReservedWordWaitsForTheTimeoutWrittenBeforeIt) {
  const RVXGT_HANDLE device = open();
  HbaParms before = parameters(0x1000, 10, 0x01020304, "before");
  ASSERT_EQ(RVSetHBALevelParams(device, &before), RVXGT_NONE);
  // The third argument lets one write through, so the window is stored and the second write fails.
  // The reserved word then keeps its old value, while the alias, which does not depend on the
  // timeout, is still written.
  ASSERT_TRUE(simctl::failMailbox(port_, 1, 1));  // the timeout's write
  HbaParms after = parameters(0x3000, 20, 0x11223344, "after");
  EXPECT_NE(RVSetHBALevelParams(device, &after), RVXGT_NONE);
  HbaParms got{};
  ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
  EXPECT_EQ(got.TCPMaxWindowSize, 0x3000);
  EXPECT_EQ(got.FragReassTimeout, 10);
  EXPECT_EQ(got.ReservedTCPConfig, 0x01020304u);  // not written after the refused timeout
  EXPECT_STREQ(got.Alias, "after");
}

TEST_F(AdapterParams, ConvergedAliasLivesInTheParameterRegion) {
  const uint32_t instance = firstPortOf("Y512");
  const RVXGT_HANDLE device = openPort(instance);
  Gen2FlashLayoutEntry entry{};
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, kFltPortParameters, &entry, 0), RVXGT_NONE);
  const std::vector<uint8_t> before = simctl::readFlash(instance, entry.start, 2048);
  ASSERT_EQ(RVSetHBAAlias(device, "abc"), RVXGT_NONE);
  const std::vector<uint8_t> after = simctl::readFlash(instance, entry.start, 2048);
  uint16_t sum = 0;
  // One pass checks the region and adds it up as low-byte-first words, modulo 65536. The alias
  // field is bytes 159 to 223: "abc" fills 159 to 161 and the rest is cleared. Bytes 2046 and 2047
  // are left out of the comparison because the checksum there changes with the alias, bringing the
  // sum back to 0.
  for (size_t i = 0; i < after.size(); ++i) {
    sum = uint16_t(sum + (i % 2 ? after[i] << 8 : after[i]));
    if (i >= 159 && i < 159 + 65) {
      EXPECT_EQ(after[i], i < 162 ? uint8_t("abc"[i - 159]) : 0) << i;
    } else if (i < 2046) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
  EXPECT_EQ(sum, 0);
  // Filled with other values first, so the zeros expected below must come from the getter.
  HbaParms got = parameters(1, 2, 3, "x");
  ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
  EXPECT_STREQ(got.Alias, "abc");
  EXPECT_EQ(got.TCPMaxWindowSize, 0);
  EXPECT_EQ(got.ReservedTCPConfig, 0u);
  EXPECT_EQ(RVSetHBALevelParams(device, &got), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVSetTCPMaxWindowSize(device, 1), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVSetHBALevelParams(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVSetTCPMaxWindowSize(RVXGT_HANDLE(0x7777), 1), RVXGT_INVALID_HANDLE);
}

TEST_F(AdapterParams, WithoutAParameterRegionTheAliasIsNeitherReadNorWritten) {
  const uint32_t instance = firstPortOf("Y512");
  const RVXGT_HANDLE device = openPort(instance);
  Gen2FlashLayoutEntry entry{};
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, kFltPortParameters, &entry, 0), RVXGT_NONE);
  const std::vector<uint8_t> before = simctl::readFlash(instance, entry.start, 2048);
  // The start of the flash is watched as well, since a routine that went on with a zero offset
  // after a failed lookup would write there.
  const std::vector<uint8_t> start = simctl::readFlash(instance, 0, 2048);
  // Removes the region from this handle's table in memory, not from the flash. It has to follow
  // the lookup above, which still needs the entry.
  g_Gen2FlashLayoutTable[device][kFltPortParameters].length = 0;
  HbaParms got{};
  EXPECT_NE(RVGetHBALevelParams(device, &got), RVXGT_NONE);
  EXPECT_NE(RVSetHBAAlias(device, "abc"), RVXGT_NONE);
  EXPECT_EQ(simctl::readFlash(instance, entry.start, 2048), before);
  EXPECT_EQ(simctl::readFlash(instance, 0, 2048), start);
}

/// The closed library's NVRAM image of a first-generation port.
std::vector<uint8_t> libraryImage(RVXGT_HANDLE device) {
  std::vector<uint8_t> image(JxxxNvram::kImageSize);
  uint32_t returned = 0;
  EXPECT_EQ(IFOPXGetJxxxNVRamData(uint32_t(globalDevice[device].OPXHandle), 0, 0,
                                  uint32_t(image.size()), &returned, image.data()),
            RVXGT_NONE);
  return image;
}

// Adds low-byte-first words modulo 65536, so an image with a valid checksum gives 0. An odd last
// byte would be ignored.
uint16_t sumOfWords(const std::vector<uint8_t>& bytes) {
  uint16_t sum = 0;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2)
    sum = uint16_t(sum + bytes[at] + (bytes[at + 1] << 8));
  return sum;
}

TEST_F(AdapterParams, FirstGenerationNvramGoesThroughTheClosedLibrarysImage) {
  constexpr uint32_t kVpdJ339 = 512;
  std::array<uint8_t, 128> vpd{};
  for (size_t i = 0; i < vpd.size(); ++i) vpd[i] = uint8_t(0x80 + i);
  ASSERT_TRUE(simctl::writeNvram(port_, kVpdJ339, vpd));
  // The flag for the closed library is joined by a second one here, which sends the
  // first-generation port that way too.
  const RVXGT_HANDLE device =
      openThroughClosedLibrary(port_, {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
  // Starts after the open, so the counts below cover the API calls alone.
  startSimLog();
  Mac mac{};
  ASSERT_EQ(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac0);
  ASSERT_EQ(RVGetNetworkMac(device, 1, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac1);
  VPDINFO info{};
  info.Version = kVpdInfoVersion;
  ASSERT_EQ(RVGetVPDInfo(device, &info), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(info.Data, vpd.data(), vpd.size()));

  const HbaParms wanted = parameters(0x4000, 60, 0x11223344, "host-b");
  HbaParms copy = wanted;
  ASSERT_EQ(RVSetHBALevelParams(device, &copy), RVXGT_NONE);
  // The four parameters travel in a single image, unlike the driver path, where they are separate
  // writes that can fail one by one.
  EXPECT_EQ(simLogLines("request OPXSetJxxxNVRamData").size(), 1u);  // one image write
  HbaParms got{};
  ASSERT_EQ(RVGetHBALevelParams(device, &got), RVXGT_NONE);
  EXPECT_EQ(got.TCPMaxWindowSize, 0x4000);
  EXPECT_EQ(got.FragReassTimeout, 60);
  EXPECT_EQ(got.ReservedTCPConfig, 0x11223344u);
  EXPECT_STREQ(got.Alias, "host-b");

  ASSERT_EQ(RVSetAutoNegFlowCntlLinkSpd(device, 0x1234), RVXGT_NONE);
  uint16_t link = 0;
  ASSERT_EQ(RVGetAutoNegFlowCntlLinkSpd(device, &link), RVXGT_NONE);
  EXPECT_EQ(link, 0x1234);
  // Fetched after both setters, so the checksum test covers the result of the parameter write and
  // the link word write together.
  const std::vector<uint8_t> image = libraryImage(device);
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 154, image.begin() + 158),
            (std::vector<uint8_t>{0x22, 0x11, 0x44, 0x33}));
  EXPECT_EQ(sumOfWords(image), 0);                     // each write with a fresh checksum
  EXPECT_TRUE(simLogLines("request INT_CC").empty());  // nothing through the driver
}

}  // namespace
