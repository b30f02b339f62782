// The -ping switch of tarvex on the simulated host: a ping reaches the portal or is reported
// lost, and refused arguments or addresses fail the command with 100 and send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

TEST(PingSwitch, PingsOrRefusesByItsArguments) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {{"-ping", "0", "192.0.2.100", "2"}, 0, "Ping to 192.0.2.100 successful (2 of 2).\n"},
      {{"-ping", "0", "192.0.2.99", "1", "64000"}, 0, "Ping to 192.0.2.99 failed (1 of 1).\n"},
      {{"-ping", "1", "2001:db8::100", "1", "32", "0"},
       0,
       "Ping to 2001:db8::100 successful (1 of 1).\n"},
      {{"-ping", "0", "192.0.2.100"}, 100, "Number of parameters (2) out of range.\n"},
      {{"-ping", "0", "192.0.2.100", "1", "32", "0", "9"}, 100, "out of range.\n"},
      {{"-ping", "0", "192.0.2.100", "0"}, 100, "Ping Count allowed range: 1 ... 1000000\n"},
      {{"-ping", "0", "192.0.2.100", "00000001"}, 100, "Ping Count allowed range"},
      {{"-ping", "0", "192.0.2.100", "1", "64001"},
       100,
       "Packet Size allowed range: 1 ... 64000\n"},
      {{"-ping", "0", "2001:db8::100", "1", "32", "4"}, 100, "Invalid IPv6 source address\n"},
      {{"-ping", "0", "300.1.1.1", "1"}, 100, "Invalid IP address\n"},  // no longer a success
      {{"-ping", "0", "storage", "1"}, 100, "Invalid IP address\n"},
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments[2] + " " + std::to_string(c.arguments.size());
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << name << "\n" << run.text;
    EXPECT_NE(run.text.find(c.shown), std::string::npos) << name << "\n" << run.text;
    if (c.status != 0) {
      EXPECT_EQ(run.text.find("Ping to "), std::string::npos) << name;
    }
  }
}

}  // namespace
