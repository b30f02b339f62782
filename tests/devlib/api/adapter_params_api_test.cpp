// A port's MACs on simulated adapters: the network MAC of either physical port from NVRAM through
// the driver (the simulated closed library serves converged ports only), this port's own one, and
// the iSCSI MAC of the portal through the driver and the closed library; the link word of each
// physical port and the first-generation VPD.
#include "api/adapter_params_api.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "sim_control.h"

namespace {

using Mac = std::array<uint8_t, 6>;

constexpr uint32_t kNetworkMacPort0 = 494;
constexpr uint32_t kNetworkMacPort1 = 1518;
constexpr Mac kMac0 = {0x00, 0x0e, 0x1e, 0x10, 0x20, 0x30};
constexpr Mac kMac1 = {0x00, 0x0e, 0x1e, 0x10, 0x20, 0x31};

class AdapterParams : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    port_ = firstPortOf("J339");
    ASSERT_LT(port_, simctl::portCount());
    ASSERT_TRUE(simctl::writeNvram(port_, kNetworkMacPort0, kMac0));
    ASSERT_TRUE(simctl::writeNvram(port_, kNetworkMacPort1, kMac1));
  }

  static uint32_t firstPortOf(std::string_view model) {
    uint32_t port = 0;
    while (port < simctl::portCount() && simctl::modelOf(port) != model) ++port;
    return port;
  }

  static RVXGT_HANDLE open_(uint32_t instance) {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE);
    return device;
  }
  RVXGT_HANDLE open() const { return open_(port_); }

  RVXGT_HANDLE openThroughLibrary() {
    port_ = firstPortOf("Y512");
    constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
    EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
    g_IRVApiFeatures.bitmask1 = kM1UseClosedLibrary;
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    const RVXGT_HANDLE device = open();
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, 1u);
    return device;
  }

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
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, (Mac{1, 2, 3, 4, 5, 6}));
}

TEST_F(AdapterParams, BadHandleIsRefusedFirst) {
  EXPECT_EQ(RVGetNetworkMac(RVXGT_HANDLE(0x7777), 0, nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetiSCSIMac(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
}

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
  ASSERT_TRUE(simctl::writeNvram(port_, kLinkWordPort0, zero));
  ASSERT_TRUE(simctl::writeNvram(port_, kLinkWordPort1, zero));
  const struct {
    uint32_t instance;
    uint16_t word;
  } kCases[] = {{port_, 0x8300}, {port_ + 1, 0x4100}};
  ASSERT_EQ(simctl::physicalPortOf(port_), 0);
  ASSERT_EQ(simctl::physicalPortOf(port_ + 1), 1);
  ASSERT_EQ(simctl::adapterOf(port_ + 1), simctl::adapterOf(port_));
  for (const auto& row : kCases) {
    const RVXGT_HANDLE device = open_(row.instance);
    ASSERT_EQ(RVSetAutoNegFlowCntlLinkSpd(device, row.word), RVXGT_NONE);
  }
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.instance);
    uint16_t link = 0;
    ASSERT_EQ(RVGetAutoNegFlowCntlLinkSpd(open_(row.instance), &link), RVXGT_NONE);
    EXPECT_EQ(link, row.word);
  }
}

TEST_F(AdapterParams, LinkWordIsRefusedOnTheJ315AndConvergedPorts) {
  uint16_t link = 0x1234;
  const RVXGT_HANDLE j315 = open_(firstPortOf("J315"));
  EXPECT_EQ(RVGetAutoNegFlowCntlLinkSpd(j315, &link), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVSetAutoNegFlowCntlLinkSpd(j315, 0), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  const RVXGT_HANDLE y512 = open_(firstPortOf("Y512"));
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
  for (size_t i = 0; i < vpd.size(); ++i) vpd[i] = uint8_t(i + 1);
  ASSERT_TRUE(simctl::writeNvram(port_, kVpdJ339, vpd));
  const RVXGT_HANDLE device = open();
  VPDINFO info{};
  info.Version = kVpdInfoVersion;
  ASSERT_EQ(RVGetVPDInfo(device, &info), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(info.Data, vpd.data(), vpd.size()));

  VPDINFO marked{};
  marked.Version = kVpdInfoVersion;
  memset(marked.Data, 0xEE, sizeof marked.Data);
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVGetVPDInfo(device, &marked), RVXGT_NONE);
  EXPECT_EQ(marked.Data[0], 0xEE);
  EXPECT_EQ(marked.Data[127], 0xEE);

  marked.Version = 0;
  EXPECT_EQ(RVGetVPDInfo(device, &marked), RVXGT_UNKNOWN);
  marked.Version = kVpdInfoVersion;
  EXPECT_EQ(RVGetVPDInfo(open_(firstPortOf("Y512")), &marked), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetVPDInfo(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(marked.Data[0], 0xEE);
}

}  // namespace
