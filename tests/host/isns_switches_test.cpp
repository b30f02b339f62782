// The iSNS switches of tarvex on the simulated host: a server set by a switch is what a new
// process reads from the adapter, and a refused line changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

/// The adapter's iSNS record of a port as -isnstable shows it, from the first field on.
std::string isnsRecord(int port) {
  const std::string text = runTarvex({"-isnstable", std::to_string(port)}).text;
  const size_t start = text.find("iSNSNotSupported");
  const size_t end = text.find("Reserved2");
  return start == std::string::npos || end == std::string::npos ? text
                                                                : text.substr(start, end - start);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Port 7 (a J327) has no IPv6; port 0 (a Y512) has.
TEST(IsnsSwitches, AServerSetBySwitchReachesANewProcess) {
  const ProgramRun set = runTarvex({"-isns", "7", "192.0.2.53", "-ISNSPORT", "3260"});
  ASSERT_EQ(set.status, 0) << set.text;
  std::string record = isnsRecord(7);
  EXPECT_TRUE(holds(record, "performiSNSDiscovery    : 0x1\n")) << record;
  EXPECT_TRUE(holds(record, "ipAddr.IPAddress        : \"192.0.2.53\"\n")) << record;
  EXPECT_TRUE(holds(record, "PortNumber              : 0xcbc\n")) << record;

  ASSERT_EQ(runTarvex({"-netconf6", "0", "-IPLLA"}).status, 0);
  const ProgramRun v6 = runTarvex({"-isns6", "0", "2001:db8::53"});
  ASSERT_EQ(v6.status, 0) << v6.text;
  record = isnsRecord(0);
  EXPECT_TRUE(holds(record, "ipAddr.Type             : 0x1\n")) << record;
  EXPECT_TRUE(holds(record, "ipAddr.IPAddress        : \"2001:db8::53\"\n")) << record;
  EXPECT_TRUE(holds(record, "performiSNSDiscovery    : 0x1\n")) << record;

  // Without -ISNSPORT the port gets the default server port.
  ASSERT_EQ(runTarvex({"-isns", "7"}).status, 0);
  record = isnsRecord(7);
  EXPECT_TRUE(holds(record, "performiSNSDiscovery    : 0x0\n")) << record;
  EXPECT_TRUE(holds(record, "PortNumber              : 0xc85\n")) << record;
}

TEST(IsnsSwitches, RefusedLinesChangeNoServer) {
  struct Case {
    std::vector<std::string> arguments;
    const char* user;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"-isns", "7", "192.0.2.300"}, nullptr, 100, "Suspected IP address\n"},
      {{"-isns", "7", "192.0.2.53", "x"}, nullptr, 100, "Suspected umber of parameters (3)\n"},
      {{"-isns", "0", "192.0.2.53"},
       nullptr,
       131,
       "Function to be used for IPv4 legacy cards that do not support IPv6\n"},
      {{"-isns6", "7", "192.0.2.53"}, nullptr, 131, ""},
      {{"-isns6", "0", "server"}, nullptr, 100, "Invalid IP address\n"},
      // The adapter takes no IPv6 server while IPv6 is off on the port.
      {{"-isns6", "0", "2001:db8::53"}, nullptr, 105, "Warning: NOT IPv6 Enabled HBA\n"},
      {{"-isns", "7", "192.0.2.99"}, "nobody", 169, "User not privileged for this operation.\n"},
  };
  const std::string before0 = isnsRecord(0), before7 = isnsRecord(7);
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments[0] + " " + refused.arguments[1]);
    const ProgramRun shown = runTarvex(refused.arguments, refused.user);
    EXPECT_EQ(shown.status, refused.status) << shown.text;
    EXPECT_TRUE(holds(shown.text, refused.message)) << shown.text;
  }
  EXPECT_EQ(isnsRecord(0), before0);
  EXPECT_EQ(isnsRecord(7), before7);
}

}  // namespace
