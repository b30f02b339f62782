// What a port says about itself, on the simulated host through the driver and through the closed
// library: the node and physical port, the firmware images' versions, the firmware's state and
// its start time.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/port_api.h"
#include "base/ids.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr uint8_t kRegionInitFw = 0x69;
constexpr uint32_t kInitFwTcpOptions = 50;
constexpr uint32_t kInitFwIp = 80;
constexpr uint32_t kInitFwIpState = 86;
constexpr uint8_t kTcpOptionDhcpLow = 0x00;
constexpr uint8_t kTcpOptionDhcpHigh = 0x02;  // 0x200, little-endian
constexpr uint16_t kDhcpDone = 0x4;
constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};

class PortApi : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The second word stays set on both paths, because one of the tests below opens a Y734 port.
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }

  static RVXGT_HANDLE open(uint32_t instance) { return openPort(instance); }
};

/// The same calls through the driver (false) and through the closed library (true), which the
/// process sets up at its first open.
class BothPaths : public PortApi, public testing::WithParamInterface<bool> {
 protected:
  // Opens the port on the path the test parameter names. The library has to be set up before the
  // open, because the open settles isOPXAPIMode, which is checked straight afterwards so that a
  // test cannot pass on the wrong path.
  RVXGT_HANDLE openOnPath(uint32_t instance) {
    if (GetParam() && !libraryReady_) {
      // gtest builds a new fixture object for every test, so this flag only prevents a second
      // set-up when one test opens several ports.
      libraryReady_ = true;
      EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
      g_IRVApiFeatures = {kM1UseClosedLibrary, kM2AcceptY734};
      uint8_t init[kOpxInitSize] = {};
      const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
      // The folder is copied without its terminator; the zeroed init record supplies it.
      // TARVSIM_DIR must be set in the environment for this path.
      memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
      EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    }
    const RVXGT_HANDLE device = open(instance);
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, GetParam() ? 1u : 0u);
    return device;
  }

 private:
  bool libraryReady_ = false;
};

INSTANTIATE_TEST_SUITE_P(Path, BothPaths, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Library" : "Driver"; });

TEST_P(BothPaths, TheNodeNamesThePortAndItsPhysicalPlace) {
  const struct {
    const char* model;
    uint16_t pciFunction;  // 0: as the system information gives it
    bool library;          // the simulated closed library serves the model
  } kCases[] = {{"Y512", 0, true}, {"J327", 3, false}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    // A model the simulated library does not serve is tested through the driver only.
    if (GetParam() && !row.library) continue;
    // This takes the port after the model's first one, so the physical port number is checked on a
    // second port.
    const uint32_t instance = firstPortOf(row.model) + 1;
    const RVXGT_HANDLE device = openOnPath(instance);
    HBAISCSINODE node;
    // The fill makes the zero checks on the reserved fields meaningful: they hold only if the call
    // wrote those bytes.
    memset(&node, 0xA5, sizeof node);
    ASSERT_EQ(RVGetHbaDeviceNodePropertyiSCSI(device, &node), RVXGT_NONE);
    EXPECT_EQ(node.PhysicalPortNumber, simctl::physicalPortOf(instance));
    EXPECT_EQ(node.PhysicalPortCount, 2);
    EXPECT_NE(node.NodeInfoISCSI.iSCSIName[0], 0);
    EXPECT_EQ(node.Reserved0[0], 0);
    EXPECT_EQ(node.Reserved[7], 0);
    const std::string_view path(globalDevice[device].phys_path);
    // The PCI id is the last component of the physical path, the text after its final slash. It
    // must agree with the copy in the device table as well.
    EXPECT_EQ(std::string_view(node.PCI_ID), path.substr(path.rfind('/') + 1));
    EXPECT_STREQ(node.PCI_ID, globalDevice[device].PCI_ID);
    if (row.pciFunction != 0) {
      EXPECT_EQ(node.PciFunctionNumber, row.pciFunction);
    }
  }
}

TEST_P(BothPaths, FirmwareStateShowsTheLinkAndDhcpDone) {
  const uint32_t instance = firstPortOf("Y512");
  const int64_t initFw = simctl::regionStart(instance, kRegionInitFw);
  ASSERT_GT(initFw, 0);
  const uint8_t dhcp[] = {kTcpOptionDhcpLow, kTcpOptionDhcpHigh};
  // The option goes into flash before the power cycle and the port is opened after it, so the
  // state read below comes from firmware that started with DHCP on.
  ASSERT_TRUE(simctl::writeFlash(instance, uint32_t(initFw + kInitFwTcpOptions), dhcp));
  ASSERT_TRUE(simctl::powerCycle());

  const RVXGT_HANDLE device = openOnPath(instance);
  FWSTATEPROPS state{};
  ASSERT_EQ(RVGetHbaFWStateProps(device, &state), RVXGT_NONE);
  EXPECT_EQ(state.linkStatus, kFwLinkUpBit);
  EXPECT_EQ(state.dhcpState & kDhcpDone, kDhcpDone);
  EXPECT_EQ(state.flowControlDuplexLinkSpeed & kFullDuplex, kFullDuplex);
  EXPECT_EQ(state.State, 0);

  // Losing the link clears the link status and the speed word, including the full duplex bit, but
  // DHCP stays marked as done.
  ASSERT_TRUE(simctl::setLink(instance, false));
  ASSERT_EQ(RVGetHbaFWStateProps(device, &state), RVXGT_NONE);
  EXPECT_EQ(state.linkStatus, 0);
  EXPECT_EQ(state.flowControlDuplexLinkSpeed, 0);
  EXPECT_EQ(state.dhcpState & kDhcpDone, kDhcpDone);
}

TEST_P(BothPaths, TheFirmwareStartedBeforeNowAndStaysPut) {
  const RVXGT_HANDLE device = openOnPath(firstPortOf("Y623"));
  FWBOOTTIME first{};
  ASSERT_EQ(RVGetFWBootTime(device, &first), RVXGT_NONE);
  timeval now{};
  gettimeofday(&now, nullptr);
  // The simulated firmware must have started within the last hour and not in the future, which
  // also rules out an uptime returned in place of a wall clock time.
  EXPECT_LE(first.time, now.tv_sec);
  EXPECT_GT(first.time, now.tv_sec - 3600);
  EXPECT_LT(first.millitm, 1000);
  FWBOOTTIME second{};
  ASSERT_EQ(RVGetFWBootTime(device, &second), RVXGT_NONE);
  // Seconds and milliseconds are joined before comparing, so a pair of readings on either side of
  // a full second is handled: 100 s 990 ms and 101 s 10 ms give 1000 + 10 - 990 = 20 ms. Up to 50
  // ms of difference is accepted, in either direction.
  EXPECT_LE(std::llabs((second.time - first.time) * 1000 + second.millitm - first.millitm), 50);
}

TEST_P(BothPaths, TheDriversPropertiesAreCopiedAtTheirWidths) {
  const uint32_t instance = firstPortOf("Y734") + 1;
  const RVXGT_HANDLE device = openOnPath(instance);
  DRIVERPROPS props;
  memset(&props, 0xA5, sizeof props);
  ASSERT_EQ(RVGetHbaDeviceDriverPropertyiSCSI(device, &props), RVXGT_NONE);
  EXPECT_STREQ(props.DriverVersion, "5.03.08-d4");
  EXPECT_EQ(props.Attr16a[0], 5);
  EXPECT_EQ(props.Attr16a[3], instance);
  EXPECT_EQ(props.Attr32a[1], 512u);
  EXPECT_EQ(props.Attr16b[1], simctl::physicalPortOf(instance));
  EXPECT_EQ(props.Attr32b, 0x8000000Fu);
  EXPECT_EQ(props.Attr32c[3], 4u);
  // This is the one property here whose expected value depends on the path; the others must be the
  // same through the driver and the library.
  EXPECT_EQ(props.DriverType, GetParam() ? kDriverTypeLibrary : kDriverTypeIoctl);
  EXPECT_EQ(props.Reserved[27], 0);
  EXPECT_EQ(RVGetHbaDeviceDriverPropertyiSCSI(device, nullptr), RVXGT_INVALID_PARAMETER);
  // Valid handles are indexes into the device table, so its size is the first handle out of range.
  EXPECT_EQ(RVGetHbaDeviceDriverPropertyiSCSI(kDeviceTableSize, &props), RVXGT_INVALID_HANDLE);
}

TEST_P(BothPaths, AnAddressStateNamesItsIndexAndTheRunningAddress) {
  const uint32_t instance = firstPortOf("Y512");
  const int64_t initFw = simctl::regionStart(instance, kRegionInitFw);
  ASSERT_GT(initFw, 0);
  // The expected state and address come from the port's own flash block and not from constants, so
  // the test follows whatever the simulated adapter holds.
  const std::vector<uint8_t> block = simctl::readFlash(instance, uint32_t(initFw), 768);
  const RVXGT_HANDLE device = openOnPath(instance);
  IpStateRecord state;
  memset(&state, 0xA5, sizeof state);
  ASSERT_EQ(RVGetIPState(device, 0, &state), RVXGT_NONE);
  EXPECT_EQ(state.bytes[0], 0);
  // Byte 0 of the record is the index asked for, byte 4 the address state and bytes 8 to 11 the
  // IPv4 address in the order the flash block has it.
  EXPECT_EQ(state.bytes[4], block[kInitFwIpState]);
  EXPECT_EQ(memcmp(state.bytes + 8, block.data() + kInitFwIp, 4), 0);
  EXPECT_EQ(state.bytes[31], 0);
  // A different index is echoed in byte 0, and its state is 0 here.
  ASSERT_EQ(RVGetIPState(device, 2, &state), RVXGT_NONE);
  EXPECT_EQ(state.bytes[0], 2);
  EXPECT_EQ(state.bytes[4], 0);
}

TEST_P(BothPaths, ADiscoveredTargetHasASCSIAddressOnlyWithASession) {
  const uint32_t instance = firstPortOf("Y512");
  constexpr uint32_t kActive = 2;
  constexpr uint32_t kNoSession = 3;
  ASSERT_TRUE(simctl::addTarget(instance, kActive, 1));
  ASSERT_TRUE(simctl::addTarget(instance, kNoSession, 0, 6));
  const RVXGT_HANDLE device = openOnPath(instance);

  DiscNodeProps node;
  memset(&node, 0xA5, sizeof node);
  ASSERT_EQ(RVGetDiscNodePropertyiSCSI(device, 0, kActive, 0, &node), RVXGT_NONE);
  EXPECT_EQ(node.Leading[0], kActive);
  EXPECT_EQ(node.ScsiAddr[0], 0);
  // The target's index is the middle word of the SCSI address, and the other two are zero.
  EXPECT_EQ(node.ScsiAddr[1], kActive);
  EXPECT_EQ(node.ScsiAddr[2], 0);
  EXPECT_NE(node.EntryInfo.iSCSIName[0], 0);

  DiscPortalProps portal;
  memset(&portal, 0xA5, sizeof portal);
  ASSERT_EQ(RVGetDiscPortalPropertyiSCSI(device, 0, kActive, 0, &portal), RVXGT_NONE);
  // The portal call must describe the same entry as the node call, so its address and the start of
  // its text are compared with the node just read.
  EXPECT_EQ(memcmp(portal.IPAddr.IPAddress, node.EntryInfo.IPAddr.IPAddress, 16), 0);
  EXPECT_EQ(memcmp(portal.Text, node.EntryInfo.iSCSIName, 16), 0);
  EXPECT_EQ(portal.IPAddr.Type, 0);

  // The node still holds the active target's address from the call above, so the check also shows
  // that all its words are overwritten with the marker.
  ASSERT_EQ(RVGetDiscNodePropertyiSCSI(device, 0, kNoSession, 0, &node), RVXGT_NONE);
  for (uint16_t word : node.ScsiAddr) EXPECT_EQ(word, kNoScsiAddress);
  EXPECT_EQ(RVGetDiscNodePropertyiSCSI(device, 0, kActive, 0, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST_F(PortApi, TheJ315HasNoAddressStates) {
  const uint32_t instance = firstPortOf("J315");
  const RVXGT_HANDLE device = open(instance);
  // The count is taken after the open, so an equal count afterwards means the refusal came without
  // asking the port.
  const int64_t before = simctl::requestCount(instance);
  IpStateRecord state{};
  EXPECT_EQ(RVGetIPState(device, 0, &state), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(simctl::requestCount(instance), before);
}

TEST_F(PortApi, ASinglePortBoardCountsOnePort) {
  const RVXGT_HANDLE device = open(firstPortOf("J327"));
  // The model text in the device table is replaced after the open, and the port count follows it:
  // the same J327 reports two ports in the test above. Eight bytes are the seven characters and
  // their terminator.
  memcpy(globalDevice[device].OEMModelStr, "OXAJ340", 8);
  HBAISCSINODE node{};
  ASSERT_EQ(RVGetHbaDeviceNodePropertyiSCSI(device, &node), RVXGT_NONE);
  EXPECT_EQ(node.PhysicalPortCount, 1);
  EXPECT_EQ(node.NumIscsiPciFuncs, 1);
  EXPECT_EQ(node.PhysicalPortNumber, 0);
  EXPECT_EQ(RVGetHbaDeviceNodePropertyiSCSI(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetHbaDeviceNodePropertyiSCSI(RVXGT_HANDLE(9999), &node), RVXGT_INVALID_HANDLE);
}

TEST_F(PortApi, FirmwareImagesWithoutAValidHeaderReportUnknown) {
  // The factory flash of a first-generation adapter holds erased images.
  const RVXGT_HANDLE device = open(firstPortOf("J339"));
  FirmwareProps props;
  memset(&props, 0xA5, sizeof props);
  ASSERT_EQ(RVGetHbaDeviceFirmwarePropertyiSCSI(device, &props), RVXGT_NONE);
  EXPECT_STREQ(props.FWVersion, kUnknownVersionText);
  EXPECT_STREQ(props.FWVersion2, kUnknownVersionText);
  EXPECT_EQ(props.FWAttr, 0u);
  EXPECT_EQ(props.FWAttr2, 0u);
  // The last byte of the text field is zero in spite of the 0xA5 fill, so the field is cleared to
  // its end and not just up to the text's terminator.
  EXPECT_EQ(props.FWVersion2[sizeof props.FWVersion2 - 1], 0);
}

TEST_F(PortApi, AFailedFirmwareStateReplyIsAFailure) {
  const uint32_t instance = firstPortOf("J339");
  const RVXGT_HANDLE device = open(instance);
  // The failure is armed after the open, so that it meets the state call and not the open's own
  // requests. It is armed again before the boot time call.
  ASSERT_TRUE(simctl::failMailbox(instance, 1));
  FWSTATEPROPS state{};
  EXPECT_EQ(RVGetHbaFWStateProps(device, &state), RVXGT_UNKNOWN);
  FWBOOTTIME boot{};
  ASSERT_TRUE(simctl::failMailbox(instance, 1));
  EXPECT_EQ(RVGetFWBootTime(device, &boot), RVXGT_UNKNOWN);
}

}  // namespace
