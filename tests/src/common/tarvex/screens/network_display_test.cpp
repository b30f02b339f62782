// The parts of the network display over records made by hand: address states and router states,
// the first-generation record, and the field form.
#include "screens/network_display.h"

#include <gtest/gtest.h>

#include <string>

#include "common/framework/console_fixture.h"
#include "params/option_table.h"

namespace {

constexpr uint16_t kLinkLocalAuto = 0x1;
constexpr uint16_t kRoutableAuto = 0x2;

// Gives each test a record whose addresses are filled in while its states and option bits are
// zero, so a test sets just the bits it is about. IPv6 address 1 stays all zeros.
class NetworkDisplay : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    image = FW{};
    image.IPAddr = {{192, 0, 2, 10}};
    image.Gateway = {{192, 0, 2, 1}};
    image.SubnetMask = {{255, 255, 255, 0}};
    // Only the last identifier byte is nonzero, which is why the link-local address reads fe80::a.
    for (uint8_t i = 0; i < 8; ++i) image.IPv6InterfaceID[i] = i == 7 ? 0x0a : 0;
    image.IPv6Address0 = {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}};
    image.IPv6DefaultRouterIPAddr = {{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    image.DeviceInfo.IPv6PortNumber = 3260;
    image.IPv6RouterAdvLinkMTU = 1500;
    isns = RVX_ISNS_CONFIG{};
    isns.performiSNSDiscovery = 1;
    isns.ipAddr = {{192, 0, 2, 53}};
    isns.PortNumber = 3205;
  }
  void TearDown() override {
    // The option table outlives the test, so a field form left on would change the output of the
    // tests that follow.
    FW_clearParam(paramTable, kOptFieldOutput);
    ConsoleTest::TearDown();
  }

  FW image;
  RVX_ISNS_CONFIG isns;
};

TEST_F(NetworkDisplay, IPv6StatesNamesAndNumbers) {
  image.IPv6AddOptions = kRoutableAuto;  // link-local address set by hand
  image.IPv6LinkLocalAddrState = 3;
  image.IPv6Address0State = 5;
  // With automatic routable addresses, state 2 is not yet valid: address 1 gets the fixed text and
  // no state line, while address 0 in state 5 shows both.
  image.IPv6Address1State = 2;
  image.IPv6DefaultRouterState = 3;
  displayIFW_IPv6(&image, 0);
  EXPECT_EQ(printed(),
            "Link Local Address       : fe80::a\n"
            "IPv6 Local Address State : Tentative (0x3)\n"
            "IPv6 Address 0           : 2001:db8::10\n"
            "IPv6 Address 0 State     : Valid (0x5)\n"
            "IPv6 Address 1           : Source Address Not Valid\n"
            "IPv6 Default Router      : fe80::1\n"
            "IPv6 Default Router State: Router advertised (0x3)\n"
            "IPv6 Port Number         : 3260\n"
            "IPv6 Router Adv Link MTU : 1500 bytes\n\n");
  clearPrinted();
  // States beyond the tables are shown as numbers; a router state 0 or 2 shows no address.
  image.IPv6AddOptions = kLinkLocalAuto;
  image.IPv6LinkLocalAddrState = 5;
  image.IPv6Address0State = 9;
  // The router address is still fe80::1 in the record; the state alone decides that it is not
  // shown.
  image.IPv6DefaultRouterState = 2;
  displayIFW_IPv6(&image, 0);
  const std::string shown = printed();
  EXPECT_NE(shown.find("IPv6 Local Address State : Valid (0x5)\n"), std::string::npos);
  EXPECT_NE(shown.find("IPv6 Address 0 State     : 9 (0x9)\n"), std::string::npos);
  EXPECT_NE(shown.find("IPv6 Default Router      : Router Address Not Valid\n"), std::string::npos);
}

TEST_F(NetworkDisplay, IPv4PartShowsAFirstGenerationRecordAlways) {
  image.Version = 1;
  displayIFW_IPv4(&image, 0);
  EXPECT_EQ(printed(),
            "User Defined IP Address.\n"
            "IPv4 Address             : 192.0.2.10\n"
            "Gateway                  : 192.0.2.1\n"
            "Subnet Mask              : 255.255.255.0\n\n");
  clearPrinted();
  // The stored addresses are unchanged. A version 2 record with the DHCP bit set shows none of
  // them, and the gateway and mask lines disappear as well.
  image.Version = 2;
  image.DeviceInfo.TCPOptions = 0x200;
  displayIFW_IPv4(&image, 0);
  EXPECT_EQ(printed(),
            "Using DHCP to obtain an IP Addresses.\n"
            "IPv4 Address             : Source Address Not Valid\n");
}

TEST_F(NetworkDisplay, FieldFormPrintsValuesAndSeparators) {
  // Without the option the labelled form would be printed, so a failure here ends the test.
  ASSERT_EQ(setFieldOutput("on"), 0u);
  displayIFW(&image, 0);
  // The labels are gone and each value is followed by a bar, the last one included.
  EXPECT_EQ(printed(), "off|192.0.2.10|192.0.2.1|255.255.255.0|");
  clearPrinted();
  displayiSNS(&isns, 0);
  EXPECT_EQ(printed(), "on|192.0.2.53iSNS Port Number         : 3205\n|");
}

TEST_F(NetworkDisplay, IsnsLabelledForm) {
  // The labelled form reports the server connection as open with the valid flag and the open flag
  // both set.
  isns.StatusFlags = kIsnsConnectionValid;
  isns.iSNSConnectionOpen = 1;
  displayiSNS(&isns, 0);
  EXPECT_EQ(printed(),
            "iSNS                     : Enabled.\n"
            "iSNS IP Address          : 192.0.2.53\n"
            "iSNS Port Number         : 3205\n"
            "iSNS Server Conn Status  : open\n");
  clearPrinted();
  // Address, port and connection flags keep their values, yet switching discovery off reduces the
  // display to its first line.
  isns.performiSNSDiscovery = 0;
  displayiSNS(&isns, 1);
  EXPECT_EQ(printed(), "iSNS                     : Disabled.\n");
}

TEST_F(NetworkDisplay, LinkLocalAddressFromTheInterfaceIdentifier) {
  char text[64];
  uint8_t bytes[16];
  // One call yields the text and the 16 raw bytes. The eight identifier bytes form the second half
  // of the address, so identifier byte 7, 0x0a, lands in byte 15 behind the fe80 prefix.
  buildLLAddress(&image, text, bytes);
  EXPECT_STREQ(text, "fe80::a");
  EXPECT_EQ(bytes[0], 0xfe);
  EXPECT_EQ(bytes[15], 0x0a);
}

}  // namespace
