// The test, cache and connection error log switches of tarvex on the simulated host: each row
// reaches its handler, and the exit status is the test's or the display's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

TEST(DiagSwitchesRun, EachSwitchRunsItsTestOrDisplay) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {{"-lb", "0", "-CNT", "2"}, 0, "LoopBack Success : 2\n"},
      {{"-lb", "9", "-EXTLB", "-STOP"}, 0, "LoopBack Failures: 0\n"},
      {{"-lb"}, 103, ""},
      {{"-rwt", "0"}, 15, "Invalid Target.\n"},  // target 0 holds no target
      {{"-beacon", "2", "on"}, 0, "Successfully set Beacon to: Enabled\n"},
      // The device status of a port without beaconing, which the program exits with as 255.
      {{"-beacon", "7", "off"}, 255, "Failed to set Beacon to: Disabled\n"},
      {{"-beacon", "0", "blink"}, 100, ""},
      {{"-nc", "9"}, 0, "No Neighbor Cache entries to display\n"},
      {{"-dc", "7"}, 131, "This operation is only supported for IPv6 HBAs.\n"},
      {{"-dr", "0"}, 0, "Router entries"},
      {{"-lp", "0"}, 0, "Prefix List entries"},
      {{"-arp", "0"}, 0, "ARP Table"},
      // A target that cannot be reached leaves an entry in the connection error log.
      {{"-dce", "0"}, 0, "inst 0 Number of entries = 0x0 (0)\n"},
      {{"-pa", "0", "192.0.2.200", "-INAME", "iqn.2026-01.example.store:nowhere"}, 0, ""},
      {{"-dce", "0"},
       0,
       "inst 0 Number of entries = 0x1 (1)\n=======================\ninst 0 Entry Index: 0\n"},
      {{"-dce", "0"},
       0,
       "Target ID                : 2\nOriginal State           :  (0x0)\n"
       "Entry Type               : Close cause (0x1)\n"
       "Error Type               : Unable to connect to target. (0x4)\n"
       "Detail Code              : Unable to establish TCP connection. (0x6)\n"
       "Number Consecutive Errors: 1\n"
       "inst 0 Number of displayed entries (for all target IDs) = 0x1 (1)\n"},
      // A session over IPv6 fills the IPv6 neighbour and destination caches.
      {{"-netconf6", "2", "-IPLL", "fe80::5", "-IPR0", "2001:db8::5", "-IPRR", "fe80::1"}, 0, ""},
      {{"-stadd", "2", "2001:db8::100"}, 0, "Successfully added a send target.\n"},
      {{"-dtlia", "2"}, 0, ""},
      {{"-nc", "2"},
       0,
       "Neighbor Cache Entry number 0\n--------------------------------\n"
       "\tState = Reachable (0x5)\n\tMAC Address = 02-00-5E-00-02-64\n"
       "\tIP Address = 2001:0db8::0100\n"},
      {{"-dc", "2"},
       0,
       "Destination Cache Entry number 0\n-----------------------------------\n"
       "\tPath MTU = 1500\n\tDest IP Address = 2001:0db8::0100\n"
       "\tNext Hop IP Address = 2001:0db8::0100\n"},
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments[0] + " " + std::to_string(c.arguments.size());
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << name << "\n" << run.text;
    EXPECT_NE(run.text.find(c.shown), std::string::npos) << name << "\n" << run.text;
  }
}

}  // namespace
