// A port's MACs on simulated adapters: the network MAC of either physical port from NVRAM through
// the driver (the simulated closed library serves converged ports only), this port's own one, and
// the iSCSI MAC of the portal through the driver and the closed library.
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

class NetworkMac : public testing::Test {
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

  RVXGT_HANDLE open() const {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(port_, &device), RVXGT_NONE);
    return device;
  }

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

TEST_F(NetworkMac, EitherPhysicalPortThroughDriver) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  EXPECT_EQ(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac0);
  EXPECT_EQ(RVGetNetworkMac(device, 1, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, kMac1);
  EXPECT_EQ(RVGetNetworkMac(device, 0, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST_F(NetworkMac, OwnPortThroughDriverIsTheMacBeforeThePortMac) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  ASSERT_EQ(RVGetNetworkMac(device, -1, mac.data()), RVXGT_NONE);
  Mac want{};
  memcpy(want.data(), globalDevice[device].mac_addr, want.size());
  --want[5];
  EXPECT_EQ(mac, want);
}

TEST_F(NetworkMac, FailedMailboxLeavesMacAndReportsFailure) {
  const RVXGT_HANDLE device = open();
  Mac mac = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(simctl::failMailbox(port_, 1));
  EXPECT_NE(RVGetNetworkMac(device, 0, mac.data()), RVXGT_NONE);
  EXPECT_EQ(mac, (Mac{1, 2, 3, 4, 5, 6}));
}

TEST_F(NetworkMac, BadHandleIsRefusedFirst) {
  EXPECT_EQ(RVGetNetworkMac(RVXGT_HANDLE(0x7777), 0, nullptr), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetiSCSIMac(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
}

TEST_F(NetworkMac, IscsiMacIsThePortalsThroughDriver) {
  const RVXGT_HANDLE device = open();
  Mac mac{};
  ASSERT_EQ(RVGetiSCSIMac(device, mac.data()), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(mac.data(), globalDevice[device].mac_addr, mac.size()));
}

TEST_F(NetworkMac, IscsiMacIsThePortalsThroughLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  Mac mac{};
  ASSERT_EQ(RVGetiSCSIMac(device, mac.data()), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(mac.data(), globalDevice[device].mac_addr, mac.size()));
}

}  // namespace
