// The network settings record on the simulated host: what a read fills on each kind of port,
// the field-output form, an empty slot, and a write that waits in the pending block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "framework/param_entry.h"
#include "loaded_library.h"
#include "network_settings.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

namespace {

constexpr uint32_t kNoPortInstance = 20;

class NetworkSettings : public ListedAdaptersTest {
 protected:
  void TearDown() override { FW_clearParam(paramTable, kOptFieldOutput); }

  /// The last byte of the port's IPv4 address as the adapter list gives it.
  uint8_t addressEnd(uint32_t instance) const { return records_[instance].ipv4Address.address[3]; }
};

bool isIPv4(const TARV_IPADDR& address, uint8_t last) {
  const uint8_t expected[4] = {192, 0, 2, last};
  return address.type == TARV_IPADDR_TYPE_IPV4 && memcmp(address.address, expected, 4) == 0;
}

bool allZero(const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    if (at[i] != 0) return false;
  }
  return true;
}

TEST_F(NetworkSettings, AFirstGenerationPortGivesItsIPv4SettingsOnly) {
  const uint32_t j315 = instanceOf("J315");
  TARV_NETWORK_SETTINGS settings;
  memset(&settings, 0x5A, sizeof settings);
  ASSERT_EQ(tarv_GetNetworkSettings(j315, &settings), 0);
  EXPECT_EQ(settings.ipv4Enabled, 1);
  EXPECT_EQ(settings.ipv4Dhcp, 0);
  EXPECT_TRUE(isIPv4(settings.ipv4Address, addressEnd(j315)));
  EXPECT_TRUE(allZero(&settings.ipv6Supported,
                      sizeof settings - offsetof(TARV_NETWORK_SETTINGS, ipv6Supported)));
  uint8_t silent = 9;
  ASSERT_EQ(tarv_GetSilent(&silent), 0);
  EXPECT_EQ(silent, 0);
}

TEST_F(NetworkSettings, AnIPv6PortWithIPv6OffFillsNoIPv6Address) {
  TARV_NETWORK_SETTINGS settings{};
  ASSERT_EQ(tarv_GetNetworkSettings(instanceOf("Y512"), &settings), 0);
  EXPECT_EQ(settings.ipv6Supported, 1);
  EXPECT_EQ(settings.ipv6Enabled, 0);
  EXPECT_EQ(settings.ipv6Address0Filled, 0);
  EXPECT_EQ(settings.ipv6LinkLocalFilled, 0);
  EXPECT_EQ(settings.ipv4Enabled, 1);
}

TEST_F(NetworkSettings, FieldOutputFillsAddressesButNoEnableBytes) {
  const uint32_t j327 = instanceOf("J327");
  ASSERT_EQ(setFieldOutput("on"), 0u);
  TARV_NETWORK_SETTINGS settings{};
  ASSERT_EQ(tarv_GetNetworkSettings(j327, &settings), 0);
  EXPECT_EQ(settings.ipv4Enabled, 0);
  EXPECT_EQ(settings.ipv6Enabled, 0);
  EXPECT_TRUE(isIPv4(settings.ipv4Address, addressEnd(j327)));
  EXPECT_EQ(settings.ipv4SubnetMask.address[0], 255);
}

TEST_F(NetworkSettings, NullAndEmptySlotsAreRefused) {
  TARV_NETWORK_SETTINGS settings;
  memset(&settings, 0x5A, sizeof settings);
  EXPECT_EQ(tarv_GetNetworkSettings(0, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_SetNetworkSettings(0, nullptr, 0), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetNetworkSettings(kNoPortInstance, &settings), 103);
  EXPECT_TRUE(allZero(&settings, sizeof settings));
  EXPECT_EQ(tarv_SetNetworkSettings(kNoPortInstance, &settings, 0), 103);
}

TEST_F(NetworkSettings, AWriteWaitsInThePendingBlock) {
  const uint32_t j315 = instanceOf("J315");
  TARV_NETWORK_SETTINGS settings{};
  ASSERT_EQ(tarv_GetNetworkSettings(j315, &settings), 0);
  settings.ipv4Address.address[3] = 99;
  settings.ipv4Dhcp = 1;
  settings.ipv6Enabled = 1;  // not a J315's to take
  ASSERT_EQ(tarv_SetNetworkSettings(j315, &settings, 0), 0);
  TARV_NETWORK_SETTINGS pending{};
  ASSERT_EQ(tarv_GetNetworkSettings(j315, &pending), 0);
  EXPECT_EQ(pending.ipv4Dhcp, 1);
  EXPECT_TRUE(isIPv4(pending.ipv4Address, 99));
  EXPECT_EQ(pending.ipv6Enabled, 0);

  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  TARV_NETWORK_SETTINGS stored{};
  ASSERT_EQ(tarv_GetNetworkSettings(j315, &stored), 0);
  EXPECT_EQ(stored.ipv4Dhcp, 0);
  EXPECT_TRUE(isIPv4(stored.ipv4Address, addressEnd(j315)));
}

TEST_F(NetworkSettings, AWriteKeepsAPendingWholeBlockChangeForTheSave) {
  // The keep-alive time-out travels only in a whole-block write; the record's addresses alone
  // would go through the address control block and leave it behind.
  const uint32_t y512 = instanceOf("Y512");
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(y512));
  ASSERT_NE(hba, nullptr);
  const uint16_t before = hba->IFW->IFW_image.DeviceInfo.keepAliveTimeout;
  const char* changed = before == 41 ? "42" : "41";
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", changed), 0u);
  ASSERT_EQ(ParamsToIFW(HBAParam, y512), 0);
  FW_clearParam(HBAParam, PAR_KeepAliveTO);
  TARV_NETWORK_SETTINGS settings{};
  ASSERT_EQ(tarv_GetNetworkSettings(y512, &settings), 0);
  ASSERT_EQ(tarv_SetNetworkSettings(y512, &settings, 0), 0);
  EXPECT_EQ(hba->IFW->modified, IFW_MOD_INITFW);
  ASSERT_EQ(HBA_SaveHBASettings(y512), 0);

  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  hba = HBA_getHBA(static_cast<int32_t>(y512));
  ASSERT_NE(hba, nullptr);
  EXPECT_EQ(hba->IFW->IFW_image.DeviceInfo.keepAliveTimeout, std::stoi(changed));
  // Without such a change the record asks for the address control block only.
  ASSERT_EQ(tarv_SetNetworkSettings(y512, &settings, 0), 0);
  EXPECT_EQ(hba->IFW->modified, IFW_MOD_ACB);
}

TEST(NetworkSettingsDisplay, OnlyValidOrFixedIPv6AddressesAreCopied) {
  struct Case {
    uint8_t address1State;
    uint8_t routerState;
    uint8_t address1Filled;
    uint8_t routerFilled;
  };
  for (const Case& c : {Case{2, 2, 0, 0}, Case{5, 3, 1, 1}}) {
    SCOPED_TRACE(c.routerState);
    FW image{};
    image.IPv6AddOptions = 0x2 | 0x10;  // routable addresses and router obtained automatically
    image.IPv6Address0State = 5;
    image.IPv6Address0.IPAddress[0] = 0x20;
    image.IPv6Address1State = c.address1State;
    image.IPv6Address1.IPAddress[0] = 0x30;
    image.IPv6DefaultRouterState = c.routerState;
    image.IPv6DefaultRouterIPAddr.IPAddress[0] = 0xfe;
    image.DeviceInfo.IPv6PortNumber = 3260;
    TARV_NETWORK_SETTINGS settings{};
    EXPECT_EQ(tarv_displayIFW_IPv6(&image, 0, &settings), 0u);
    EXPECT_EQ(settings.ipv6Address0Filled, 1);
    EXPECT_EQ(settings.ipv6Address0State, 5);
    EXPECT_EQ(settings.ipv6Address0.address[0], 0x20);
    EXPECT_EQ(settings.ipv6Address0.type, TARV_IPADDR_TYPE_IPV6);
    EXPECT_EQ(settings.ipv6Address1Filled, c.address1Filled);
    EXPECT_EQ(settings.ipv6Address1.address[0], c.address1Filled ? 0x30 : 0);
    EXPECT_EQ(settings.ipv6DefaultRouterFilled, c.routerFilled);
    EXPECT_EQ(settings.ipv6DefaultRouterState, c.routerFilled ? c.routerState : 0);
    EXPECT_EQ(settings.ipv6RoutableAuto, 1);
    EXPECT_EQ(settings.ipv6RouterAuto, 1);
    EXPECT_EQ(settings.ipv6LinkLocalAuto, 0);
    EXPECT_EQ(settings.ipv6LinkLocalFilled, 1);
    EXPECT_EQ(settings.ipv6LinkLocalAddress.address[0], 0xfe);
    EXPECT_EQ(settings.ipv6PortNumber, 3260);
  }
}

TEST(NetworkSettingsDisplay, AnAutomaticLinkLocalAddressIsCopiedOnlyOnceValid) {
  for (const uint8_t state : {uint8_t{3}, uint8_t{5}}) {
    SCOPED_TRACE(state);
    FW image{};
    image.IPv6AddOptions = 0x1;  // link-local address obtained automatically
    image.IPv6LinkLocalAddrState = state;
    image.IPv6InterfaceID[7] = 0x42;
    TARV_NETWORK_SETTINGS settings{};
    EXPECT_EQ(tarv_displayIFW_IPv6(&image, 0, &settings), 0u);
    EXPECT_EQ(settings.ipv6LinkLocalAuto, 1);
    EXPECT_EQ(settings.ipv6LinkLocalFilled, state == 5 ? 1 : 0);
    EXPECT_EQ(settings.ipv6LinkLocalState, state == 5 ? 5 : 0);
    EXPECT_EQ(settings.ipv6LinkLocalAddress.address[15], state == 5 ? 0x42 : 0);
  }
}

}  // namespace
