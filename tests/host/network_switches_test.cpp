// The network switches of tarvex on the simulated host: what a new process sees afterwards, and
// the refusals that change nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

/// The value -c shows for a port's setting, or "".
std::string setting(int port, const std::string& name) {
  const ProgramRun shown = runTarvex({"-c", std::to_string(port)});
  std::smatch match;
  const std::regex line(name + " +: +(\\S+)");
  return std::regex_search(shown.text, match, line) ? match[1].str() : "";
}

// Ports 6 (J315) and 7 (J327) have no IPv6; 0 and 2 do.
TEST(NetworkSwitches, AStaticAddressAndThenDhcpReachANewProcess) {
  const ProgramRun set = runTarvex({"-netconf", "7", "-IP", "10.7.0.7", "-IPNM", "255.255.0.0"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(setting(7, "IP_Address"), "10.7.0.7");
  EXPECT_EQ(setting(7, "IP_Subnet_Mask"), "255.255.0.0");
  EXPECT_EQ(setting(7, "TCP_DHCP"), "off");

  ASSERT_EQ(runTarvex({"-ipdhcp", "7"}).status, 0);
  EXPECT_EQ(setting(7, "TCP_DHCP"), "on");

  const ProgramRun v6 = runTarvex({"-netconf6", "2", "-IP", "10.2.0.2", "-IPRRA"});
  ASSERT_EQ(v6.status, 0) << v6.text;
  EXPECT_EQ(setting(2, "IP_Address"), "10.2.0.2");
  EXPECT_EQ(setting(2, "ENABLE_IPV4"), "on");
}

TEST(NetworkSwitches, IPv6AddressesAndAutomaticDiscoveryReachANewProcess) {
  const ProgramRun set = runTarvex({"-netconf6", "2", "-IPLL", "fe80::5", "-IPR0", "2001:db8::5",
                                    "-IPR1", "2001:db8::6", "-IPRR", "fe80::1"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(setting(2, "ENABLE_IPV6"), "on");
  EXPECT_EQ(setting(2, "LOC_LINK_AUTO"), "off");
  EXPECT_EQ(setting(2, "IPv6_Addr_Local_link"), "fe80::5");
  EXPECT_EQ(setting(2, "IPv6_Addr_Routable0"), "2001:db8::5");
  EXPECT_EQ(setting(2, "IPv6_Addr_Routable1"), "2001:db8::6");
  EXPECT_EQ(setting(2, "Default_IPv6_Router"), "fe80::1");

  // Automatic router discovery replaces the router set by hand.
  const ProgramRun automatic = runTarvex({"-netconf6", "2", "-IPLLA", "-IPRRA"});
  ASSERT_EQ(automatic.status, 0) << automatic.text;
  EXPECT_EQ(setting(2, "LOC_LINK_AUTO"), "on");
  EXPECT_EQ(setting(2, "LDROUTER_AUTO"), "on");
  EXPECT_EQ(setting(2, "Default_IPv6_Router"), "::");
  EXPECT_EQ(setting(2, "IPv6_Addr_Routable0"), "2001:db8::5");
}

TEST(NetworkSwitches, RefusedLinesChangeNoAddress) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"-netconf", "0", "-IP", "10.9.9.9"}, 131, ""},
      {{"-netconf6", "6", "-IP", "10.9.9.9"}, 131, ""},
      {{"-netconf", "6", "-IP", "10.9.9"}, 136, ""},
      {{"-netconf6", "0"}, 100, "Ambiguous. At least one switch has to be present\n"},
      {{"-netconf6", "0", "-IPV4DHCP", "-IPNM", "255.0.0.0"},
       100,
       "Ambiguous. Switch IPV4DHCP and (IPADDR,IPNM,IPGW) are exclusive\n"},
      {{"-netconf6", "0", "-IP", "10.9.9.9", "-IPR1", "fe80::1", "-IPR01A"},
       100,
       "Ambiguous. Switch IPR01A and (IPR0,IPR1) are exclusive\n"},
      {{"-netconf6", "0", "-IP", "10.9.9.9", "-IPLL", "fe80::1", "-IPLLA"},
       100,
       "Ambiguous. Switch IPLL and IPLLA are exclusive\n"},
      {{"-netconf6", "0", "-IP", "10.9.9.9", "-IPRR", "fe80::1", "-IPRRA"},
       100,
       "Ambiguous. Switch IPRR and IPRRA are exclusive\n"},
  };
  const std::string before0 = setting(0, "IP_Address"), before6 = setting(6, "IP_Address");
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments[0] + " " + refused.arguments[1]);
    const ProgramRun shown = runTarvex(refused.arguments);
    EXPECT_EQ(shown.status, refused.status) << shown.text;
    EXPECT_NE(shown.text.find(refused.message), std::string::npos) << shown.text;
  }
  EXPECT_EQ(setting(0, "IP_Address"), before0);
  EXPECT_EQ(setting(6, "IP_Address"), before6);
}

TEST(NetworkSwitches, DisablingTakesPrecedenceWithAWarning) {
  const ProgramRun shown = runTarvex({"-netconf6", "2", "-DISN4", "-IP", "10.3.3.3"});
  EXPECT_NE(shown.text.find(
                "Warning: Switch DISN4  will take precedence over (IPADDR,IPNM,IPGW,IPV4DHCP)\n"),
            std::string::npos)
      << shown.text;
  EXPECT_NE(setting(2, "IP_Address"), "10.3.3.3");

  const ProgramRun v6 = runTarvex({"-netconf6", "0", "-DISN6", "-IPLLA"});
  EXPECT_NE(v6.text.find("Warning: Switch DISN6  will take precedence over other IPv6 switches\n"),
            std::string::npos)
      << v6.text;
}

TEST(NetworkSwitches, TheIsnsDisplaysCoverEveryPort) {
  const ProgramRun table = runTarvex({"-isnstable"});
  EXPECT_EQ(table.status, 0) << table.text;
  size_t ports = 0;
  for (size_t at = table.text.find("=== inst "); at != std::string::npos;
       at = table.text.find("=== inst ", at + 1))
    ++ports;
  EXPECT_EQ(ports, 11u) << table.text;

  const ProgramRun one = runTarvex({"-isnsinfo", "4"});
  EXPECT_EQ(one.status, 0);
  EXPECT_NE(one.text.find("\ninst 4 *** iSNS Settings ***\n"), std::string::npos) << one.text;
  EXPECT_EQ(runTarvex({"-isns6info", "4", "5"}).status, 100);

  // The IPv6 form shows the same settings, of one port or of every port.
  const ProgramRun six = runTarvex({"-isns6info", "4"});
  EXPECT_EQ(six.status, 0) << six.text;
  EXPECT_NE(six.text.find("\ninst 4 *** iSNS Settings ***\niSNS                     : Disabled.\n"),
            std::string::npos)
      << six.text;
  const ProgramRun every = runTarvex({"-isns6info"});
  EXPECT_EQ(every.status, 0) << every.text;
  size_t shown = 0;
  for (size_t at = every.text.find("*** iSNS Settings ***"); at != std::string::npos;
       at = every.text.find("*** iSNS Settings ***", at + 1))
    ++shown;
  EXPECT_EQ(shown, 11u) << every.text;
}

}  // namespace
