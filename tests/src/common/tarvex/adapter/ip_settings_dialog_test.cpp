// The IPv4 and IPv6 dialogs on a port record of their own: which questions each port is asked,
// what reaches its image, and that a refused answer or the end of input posts nothing wrong.
#include "adapter/ip_settings_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "params/hba_param_table.h"
#include "ports/port_table.h"
#include "support/bare_port.h"
#include "support/scratch.h"

namespace {

class IPSettingsDialog : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    placeBarePort(kModelJ327);
  }
  void TearDown() override {
    HBAParam_clearAll();
    removeBarePort();
    ConsoleTest::TearDown();
  }
  static hbaIFW_t& ifw() { return *HBA_hbaTable[0]->IFW; }
  /// Gives the port's image a setting, as a load would have, and leaves it unmodified.
  static void given(uint32_t row, const char* text) {
    ASSERT_EQ(HBAParam[row].set(text), 0u);
    ParamsToIFW(HBAParam, 0);
    HBAParam_clearAll();
    ifw().modified = IFW_MOD_NONE;
  }
  static std::string setting(uint32_t row) {
    char text[kParamGetTextSize] = {};
    const uint32_t value = HBAParam[row].get(&ifw().IFW_image, text);
    if ((HBAParam[row].kind & kParamKindMask) == kParamOnOff) return value != 0 ? "on" : "off";
    return text;
  }
};

TEST_F(IPSettingsDialog, APortWithoutIPv6IsAskedDHCPAndTheStaticAddresses) {
  given(PAR_TCP_DHCP, "on");
  typeInput("off\n10.1.2.3\n255.255.0.0\n\n\n");
  EXPECT_EQ(HBAFW_IPSet(), 0u);
  const std::string shown = printed();
  EXPECT_EQ(shown.find("Enable IPv4"), std::string::npos);
  EXPECT_NE(shown.find("DHCP to obtain TCP Information: [on] :"), std::string::npos);
  EXPECT_EQ(setting(PAR_TCP_DHCP), "off");
  EXPECT_EQ(setting(PAR_IP_Address), "10.1.2.3");
  EXPECT_EQ(setting(PAR_IP_Subnet_Mask), "255.255.0.0");
  EXPECT_NE(ifw().modified, IFW_MOD_NONE);
  EXPECT_EQ(HBAParam[PAR_TCP_DHCP].value, nullptr);  // the table is cleared after posting
}

TEST_F(IPSettingsDialog, EnterOrARefusedAnswerKeepsTheCurrentDHCPSetting) {
  struct Case {
    const char* typed;
    bool refused;
  };
  const Case cases[] = {{"\n", false}, {"maybe\n", true}};
  for (const Case& c : cases) {
    given(PAR_TCP_DHCP, "on");
    clearPrinted();
    typeInput(c.typed);
    EXPECT_EQ(HBAFW_IPv4Set(), 0u) << c.typed;
    EXPECT_EQ(printed().find("HBA parameter value maybe invalid for TCP using DHCP.\n") !=
                  std::string::npos,
              c.refused);
    EXPECT_EQ(setting(PAR_TCP_DHCP), "on") << c.typed;
    // No static address was asked.
    EXPECT_EQ(printed().find("IP_Address"), std::string::npos) << c.typed;
  }
}

TEST_F(IPSettingsDialog, TheEndOfInputPostsNothing) {
  // At the first question, or among the static addresses after DHCP was turned off.
  for (const char* typed : {"", "off\n10.1.2.3\n"}) {
    given(PAR_TCP_DHCP, "on");
    given(PAR_IP_Address, "192.0.2.7");
    typeInput(typed);
    EXPECT_EQ(HBAFW_IPv4Set(), 100u) << typed;
    EXPECT_EQ(ifw().modified, IFW_MOD_NONE) << typed;
    EXPECT_EQ(setting(PAR_TCP_DHCP), "on") << typed;
    EXPECT_EQ(setting(PAR_IP_Address), "192.0.2.7") << typed;
    EXPECT_EQ(HBAParam[PAR_TCP_DHCP].value, nullptr) << typed;
  }
}

TEST_F(IPSettingsDialog, TheEndOfInputAmongTheIPv6AddressesPostsNothing) {
  HBA_hbaTable[0]->IPv6Supported = 1;
  given(PAR_ENABLE_IPV6, "off");
  typeInput("on\non\noff\n");
  EXPECT_EQ(HBAFW_IPv6NetworkSet(), 100u);
  EXPECT_EQ(setting(PAR_ENABLE_IPV6), "off");
  EXPECT_EQ(ifw().modified, IFW_MOD_NONE);
}

TEST_F(IPSettingsDialog, AnIPv6PortIsAskedBothEnablesAndItsRouter) {
  HBA_hbaTable[0]->hbaModel = static_cast<uint32_t>(kModelJ339);
  HBA_hbaTable[0]->IPv6Supported = 1;
  given(PAR_ENABLE_IPV4, "on");
  typeInput("off\non\non\non\noff\nfe80::1\n");
  EXPECT_EQ(HBAFW_IPSet(), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("Enable IPv4 [on] :"), std::string::npos);
  // IPv4 off ends its dialog before DHCP.
  EXPECT_EQ(shown.find("DHCP"), std::string::npos);
  EXPECT_EQ(setting(PAR_ENABLE_IPV4), "off");
  EXPECT_EQ(setting(PAR_ENABLE_IPV6), "on");
  EXPECT_EQ(setting(PAR_LOC_LINK_AUTO), "on");
  EXPECT_EQ(setting(PAR_LDROUTER_AUTO), "off");
  EXPECT_EQ(setting(PAR_Default_IPv6_Router), "fe80::1");
  EXPECT_EQ(shown.find("Link Local IP Address"), std::string::npos);
}

TEST_F(IPSettingsDialog, AFailedIPv6PromptEndsTheDialogWithItsCode) {
  HBA_hbaTable[0]->IPv6Supported = 1;
  given(PAR_ENABLE_IPV6, "off");
  typeInput("on\nmaybe\n");
  EXPECT_EQ(HBAFW_IPv6NetworkSet(), 100u);
  EXPECT_EQ(printed().find("Obtain Routable Addr Auto"), std::string::npos);
  EXPECT_EQ(setting(PAR_ENABLE_IPV6), "off");  // nothing posted
  EXPECT_EQ(ifw().modified, IFW_MOD_NONE);
}

TEST_F(IPSettingsDialog, NoPendingRowIsCarriedIntoOrOutOfADialog) {
  given(PAR_TCP_DHCP, "on");
  given(PAR_TCP_Nagle, "on");
  // Left pending by another port's dialog or an unfinished command.
  ASSERT_EQ(HBAParam[PAR_TCP_DHCP].set("off"), 0u);
  ASSERT_EQ(HBAParam[PAR_TCP_Nagle].set("off"), 0u);
  typeInput("\n");
  EXPECT_EQ(HBAFW_IPv4Set(), 0u);
  EXPECT_EQ(printed().find("IP_Address"), std::string::npos) << "Enter kept DHCP on";
  EXPECT_EQ(setting(PAR_TCP_DHCP), "on");
  EXPECT_EQ(setting(PAR_TCP_Nagle), "on");

  // A dialog that ends on a refused answer leaves none of its answers for a later posting.
  HBA_hbaTable[0]->IPv6Supported = 1;
  given(PAR_ENABLE_IPV6, "off");
  typeInput("on\noff\nfe80::zz\n");
  EXPECT_EQ(HBAFW_IPv6NetworkSet(), 100u);
  for (uint32_t row : {PAR_ENABLE_IPV6, PAR_LOC_LINK_AUTO, PAR_IPv6_Addr_Local_link}) {
    EXPECT_EQ(HBAParam[row].value, nullptr) << row;
  }
  EXPECT_EQ(ParamsToIFW(HBAParam, 0), 0);
  EXPECT_EQ(setting(PAR_ENABLE_IPV6), "off");
}

TEST_F(IPSettingsDialog, WithoutAPortRecordTheDialogsAnswer100) {
  HBA_hbaTable[0].reset();
  EXPECT_EQ(HBAFW_IPv4Set(), 100u);
  EXPECT_EQ(HBAFW_IPv4SetByInstance(5), 100u);
  EXPECT_EQ(HBAFW_IPv6NetworkSet(), 100u);
  EXPECT_EQ(printed(), "");
}

}  // namespace
