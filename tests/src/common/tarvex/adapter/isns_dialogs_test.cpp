// The iSNS dialogs on a port record of their own: what each answer puts into the port's iSNS
// record, and that a refused answer, a refused choice or the end of input changes nothing, a
// configured server port is kept and a stored IPv6 server is never wiped by the mere choice.
#include "adapter/isns_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adapter/isns_settings.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "params/isns_param_table.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/bare_port.h"
#include "support/scratch.h"

namespace {

/// The bit of the image's IPv4 and IPv6 option words that enables the family.
constexpr uint16_t kFamilyEnabled = 0x8000;
constexpr uint16_t kTcpDhcp = 0x200;

class IsnsDialogs : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    hbaEntry_t& hba = placeBarePort(kModelJ339);
    strcpy(hba.PortalInfo.DriverVersion, "5.03.08-d4");
    hba.IFW->iSNSInfo.PortNumber = 3205;
    hba.IFW->IFW_image.DeviceInfo.IPOptions = kFamilyEnabled;
  }
  void TearDown() override {
    ISNSParam_clearAll();
    removeBarePort();
    ConsoleTest::TearDown();
  }
  static hbaEntry_t& port() { return *HBA_hbaTable[0]; }
  static RVX_ISNS_CONFIG& isns() { return port().IFW->iSNSInfo; }
  static void withIPv6(bool enabled) {
    port().IPv6Supported = 1;
    port().IFW->IFW_image.DeviceInfo.IPv6Options = enabled ? kFamilyEnabled : 0;
  }
  static void server(const char* text, uint16_t type) {
    ASSERT_EQ(IPaddStrToUint(text, isns().ipAddr.IPAddress, 0), 0u);
    isns().ipAddr.Type = type;
  }
  static std::string serverText() {
    char text[kIPv6TextSize] = {};
    IPaddToStr(isns().ipAddr.IPAddress, text,
               isns().ipAddr.Type == kAddressIPv6 ? kProtocolIPv6 : kProtocolIPv4);
    return text;
  }
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(IsnsDialogs, TheIPv4DialogPostsValidAnswersAndKeepsAConfiguredPort) {
  struct Case {
    const char* typed;
    uint16_t portBefore;
    uint8_t on;
    const char* server;
    uint16_t portAfter;
  };
  const Case cases[] = {
      {"on\n192.0.2.53\n\n", 0, 1, "192.0.2.53", 3205},     // no port yet: the default
      {"on\n192.0.2.53\n\n", 3300, 1, "192.0.2.53", 3300},  // a configured port stays
      {"on\n\n3260\n", 3205, 1, "0.0.0.0", 3260},           // Enter keeps the server
      {"off\n", 3300, 0, "0.0.0.0", 3300},                  // off asks nothing more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    isns() = RVX_ISNS_CONFIG{};
    isns().PortNumber = c.portBefore;
    port().IFW->isnsModified = 0;
    // A value left by another port must not reach this one.
    ASSERT_EQ(setISNS_PORT("9999"), 0u);
    clearPrinted();
    typeInput(c.typed);
    EXPECT_EQ(HBAFW_iSNSSet(), 0u) << printed();
    EXPECT_EQ(isns().performiSNSDiscovery, c.on);
    EXPECT_EQ(serverText(), c.server);
    EXPECT_EQ(isns().PortNumber, c.portAfter);
    EXPECT_EQ(port().IFW->isnsModified, 1u);
    EXPECT_EQ(shows("iSNS IP Address["), c.on == 1);
  }
  EXPECT_TRUE(shows("Use iSNS[off]: "));
}

TEST_F(IsnsDialogs, EnterWhileOffARefusedAnswerOrTheEndOfInputChangesNothing) {
  struct Case {
    const char* typed;
    uint32_t result;
    const char* message;
  };
  // A refused answer is followed by the pause's line.
  const Case cases[] = {
      {"\n", 0, ""},
      {"maybe\n\n", 100, "HBA parameter value maybe invalid for ISNS_SWITCH.\n"},
      {"on\n192.0.2.300\n\n", 100,
       "HBA parameter value 192.0.2.300 invalid for ISNS_Address_IPv4.\n"},
      // An IPv6 server on a port without IPv6 would be stored as a wrong IPv4 one.
      {"on\n2001:db8::53\n\n", 100,
       "HBA parameter value 2001:db8::53 invalid for ISNS_Address_IPv4.\n"},
      {"on\n192.0.2.53\n70000\n\n", 100, "invalid for ISNS_PORT.\n"},
      // The end of input is no answer. Input stays ended for the rest of the process.
      {"on\n192.0.2.53\n", 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    isns() = RVX_ISNS_CONFIG{};  // no port yet: even the default stays out
    port().IFW->isnsModified = 0;
    clearPrinted();
    typeInput(c.typed);
    EXPECT_EQ(HBAFW_IPv4iSNSSetByInst(0), c.result);
    EXPECT_TRUE(shows(c.message)) << printed();
    EXPECT_EQ(shows("Invalid input.\n"), c.result != 0) << printed();
    EXPECT_EQ(isns().performiSNSDiscovery, 0);
    EXPECT_EQ(isns().PortNumber, 0);
    EXPECT_EQ(serverText(), "0.0.0.0");
    EXPECT_EQ(port().IFW->isnsModified, 0u);
  }
}

TEST_F(IsnsDialogs, APortWithoutIsnsIsToldSoAndNothingIsAsked) {
  isns().iSNSNotSupported = 1;
  typeInput("on\n");
  EXPECT_EQ(HBAFW_IPv4iSNSSetByInst(0), 174u);
  EXPECT_TRUE(shows("ISNS not supported by driver version 5.03.08-d4\n")) << printed();
  EXPECT_FALSE(shows("Use iSNS"));
  withIPv6(true);
  EXPECT_EQ(HBAFW_IPv6iSNSSetByInst(0), 174u);
  EXPECT_TRUE(shows("ISNS not supported \n")) << printed();
  EXPECT_EQ(HBAFW_IPv4iSNSSetByInst(7), 113u);
}

TEST_F(IsnsDialogs, TheIPv6DialogSetsTheChosenFamilyAndKeepsAStoredServerUntilAnAnswer) {
  withIPv6(true);
  ASSERT_EQ(IPaddStrToUint("2001:db8::99", port().IFW->IFW_image.IPv6iSNSServerIPAddr.IPAddress,
                           kProtocolIPv6),
            0u);
  struct Case {
    const char* typed;
    const char* server;
    uint16_t type;
  };
  const Case cases[] = {
      {"on\n1\n\n\n", "2001:db8::53", kAddressIPv6},  // the choice alone wipes nothing
      {"on\n1\n192.0.2.54\n\n", "192.0.2.54", kAddressIPv4},
      {"on\n2\n2001:db8::54\n\n", "2001:db8::54", kAddressIPv6},
      {"on\n02\n2001:db8::55\n\n", "2001:db8::55", kAddressIPv6},  // the number 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    isns() = RVX_ISNS_CONFIG{};
    isns().PortNumber = 3205;
    server("2001:db8::53", kAddressIPv6);
    clearPrinted();
    typeInput(c.typed);
    EXPECT_EQ(HBAFW_iSNSSet(), 0u) << printed();
    EXPECT_EQ(serverText(), c.server);
    EXPECT_EQ(isns().ipAddr.Type, c.type);
    EXPECT_EQ(isns().performiSNSDiscovery, 1);
    EXPECT_TRUE(shows("1. IPv4 Address: 0.0.0.0\n2. IPv6 Address: 2001:db8::99\n")) << printed();
  }
  EXPECT_TRUE(shows("iSNS IPv6 Address [2001:db8::53]: ")) << printed();
  clearPrinted();
  isns().ipAddr.Type = kAddressIPv6;
  typeInput("on\n1\n");
  HBAFW_iSNSSet();
  EXPECT_TRUE(shows("iSNS IPv4 Address [0.0.0.0]: ")) << printed();
}

TEST_F(IsnsDialogs, ARefusedChoiceOrADisabledFamilyEndsTheIPv6DialogWithNothingChanged) {
  struct Case {
    const char* typed;
    bool ipv6Enabled;
    const char* warning;
  };
  const Case cases[] = {
      {"on\n3\nx\n", true, ""},
      {"on\n1x\nx\n", true, ""},
      {"on\n2\nx\n", false, "Warning: NOT IPv6 Enabled HBA\n"},
      {"on\n", true, ""},  // the end of input is no choice; input then stays ended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    withIPv6(c.ipv6Enabled);
    isns() = RVX_ISNS_CONFIG{};
    server("2001:db8::53", kAddressIPv6);
    port().IFW->isnsModified = 0;
    clearPrinted();
    typeInput(c.typed);
    EXPECT_EQ(HBAFW_IPv6iSNSSetByInst(0), kIsnsChoiceRefused);
    EXPECT_TRUE(shows(c.warning)) << printed();
    EXPECT_TRUE(shows("Invalid input.\n")) << printed();
    EXPECT_TRUE(shows("Press a key to continue.\n")) << printed();
    EXPECT_EQ(serverText(), "2001:db8::53");
    EXPECT_EQ(isns().PortNumber, 0);
    EXPECT_EQ(isns().performiSNSDiscovery, 0);
    EXPECT_EQ(port().IFW->isnsModified, 0u);
  }
}

TEST_F(IsnsDialogs, APortWithBothFamiliesDisabledIsWarnedAndRefused) {
  withIPv6(false);
  port().IFW->IFW_image.DeviceInfo.IPOptions = 0;
  typeInput("x\n");
  EXPECT_EQ(HBAFW_iSNSSet(), 100u);
  EXPECT_TRUE(shows("Warning: NOT IPv6 Enabled HBA\n"));
  EXPECT_TRUE(shows("Warning: NOT IPv4 Enabled HBA\n"));
  EXPECT_FALSE(shows("Use iSNS"));
}

TEST_F(IsnsDialogs, TheCommandLineFormsRefuseBeforeTouchingTheRecord) {
  ASSERT_EQ(setISNSON("on"), 0u);
  ASSERT_EQ(setISNSA("192.0.2.53"), 0u);
  port().IFW->IFW_image.DeviceInfo.TCPOptions = 0;  // DHCP off and no IPv4 address
  EXPECT_EQ(HBAFW_iSNSSeti_CL(0), 100u);
  EXPECT_TRUE(shows("DHCP must be on or IP address must be set\n")) << printed();
  isns().iSNSNotSupported = 1;
  port().IFW->IFW_image.DeviceInfo.TCPOptions = kTcpDhcp;
  EXPECT_EQ(HBAFW_iSNSSeti_CL(0), 174u);
  EXPECT_EQ(HBAFW_iSNSSeti_CL_IPv6(0), 174u);
  isns().iSNSNotSupported = 0;
  strcpy(port().PortalInfo.DriverVersion, "3.09.00");
  EXPECT_EQ(HBAFW_iSNSSeti_CL(0), 174u);
  EXPECT_EQ(HBAFW_iSNSSeti_CL(9), 100u);
  EXPECT_EQ(isns().performiSNSDiscovery, 0);
  EXPECT_EQ(serverText(), "0.0.0.0");
  EXPECT_EQ(port().IFW->isnsModified, 0u);
}

TEST_F(IsnsDialogs, TheDefaultServerPortFillsOnlyAnUnsetRowOrPort) {
  EXPECT_EQ(setiSNSPortDefault(nullptr), 103u);
  EXPECT_EQ(setiSNSPortDefault(&port()), 1u);  // the row holds nothing
  EXPECT_EQ(isns().PortNumber, 3205);
  EXPECT_EQ(checkISNS_PORT(), 0u);
  EXPECT_EQ(setiSNSPortDefault(&port()), 0u);
  isns().PortNumber = 0;
  EXPECT_EQ(setiSNSPortDefault(&port()), 1u);
  EXPECT_EQ(isns().PortNumber, 3205);
}

}  // namespace
