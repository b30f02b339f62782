// The SendTargets and discovered-target switches of tarvex on the simulated host: a portal added
// on either generation discovers the three network targets, which a new process finds and logs
// in; the target listings of a port and of every port before and after the login; the refusals
// give their codes and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

constexpr const char* kDisks[] = {"iqn.2026-01.example.store:disk0",
                                  "iqn.2026-01.example.store:disk1",
                                  "iqn.2026-01.example.store:disk2"};

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DiscoverySwitches, AnAddedPortalDiscoversTheNetworkTargetsForANewProcess) {
  // Port 0 is a converged Y512, port 7 a first-generation J327.
  for (const char* port : {"0", "7"}) {
    SCOPED_TRACE(port);
    ProgramRun run = runTarvex({"-stadd", port, "192.0.2.100"});
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_TRUE(holds(run.text, "Successfully added a send target.\n")) << run.text;

    run = runTarvex({"-dtdsp", port});
    ASSERT_EQ(run.status, 0) << run.text;
    for (const char* disk : kDisks) EXPECT_TRUE(holds(run.text, disk)) << run.text;

    run = runTarvex({"-stadd", port, "192.0.2.100"});
    EXPECT_EQ(run.status, 117) << run.text;
    EXPECT_TRUE(holds(run.text, "Failed to add a send target.\n")) << run.text;

    run = runTarvex({"-dtlia", port});
    ASSERT_EQ(run.status, 0) << run.text;
    run = runTarvex({"-ps", port});
    for (const char* disk : kDisks) EXPECT_TRUE(holds(run.text, disk)) << run.text;
    // Logged-in records are no longer offered.
    run = runTarvex({"-dtdsp", port});
    EXPECT_FALSE(holds(run.text, kDisks[0])) << run.text;
  }
}

TEST(DiscoverySwitches, AnIPv6PortalIsTaken) {
  ProgramRun run = runTarvex({"-stadd", "0", "2001:db8::100"});
  ASSERT_EQ(run.status, 0) << run.text;
  run = runTarvex({"-stdsp", "0"});
  EXPECT_TRUE(holds(run.text, "2001:")) << run.text;
}

TEST(DiscoverySwitches, RefusedLinesGiveTheirCodes) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"-stadd"}, 103, "No HBA was specified.\n"},
      {{"-stadd", "0"}, 100, "No IPAddress was specified.\n"},
      {{"-stadd", "0", "192.0.2.100", "0", "on", "x"},
       100,
       "Number of parameters (5) out of range.\n"},
      {{"-stadd", "0", "192.0.2.100", "9"}, 129, "Failed to add a send target.\n"},
      {{"-stadd", "0", "server"}, 136, "Address Format is invalid."},
      {{"-strem", "0"}, 100, "No Target was specified.\n"},
      {{"-strd", "0", "1", "2"}, 100, "Number of parameters (3) out of range.\n"},
      {{"-dtli"}, 103, "No HBA was specified.\n"},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments[0]);
    const ProgramRun run = runTarvex(refused.arguments);
    EXPECT_EQ(run.status, refused.status) << run.text;
    EXPECT_TRUE(holds(run.text, refused.message)) << run.text;
  }
  // No refused line left a send target behind.
  const ProgramRun shown = runTarvex({"-stdsp", "0"});
  EXPECT_FALSE(holds(shown.text, "192.0.2.100")) << shown.text;
}

TEST(DiscoverySwitches, TheTargetListingsOfAPortFollowTheDiscoveryAndTheLogin) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  };
  // The rows run in order on port 0.
  const Case cases[] = {
      {{"-dtdspa", "0"}, 112, "Warning: No targets to display.\n"},
      {{"-pad", "0"}, 0, "No targets to display.\n"},
      {{"-stadd", "0", "192.0.2.100"}, 0, "Successfully added a send target.\n"},
      {{"-dtdspa", "0"},
       0,
       "Send Target Discovered Target List\n-------------------------------------\n"
       "1. hba_no: 0   IP: 192.0.2.100\n    Port: 3260  Target Portal Group ID: 1\n"
       "    ISCSI Name: iqn.2026-01.example.store:disk0\n"},
      {{"-tds1", "0"},
       112,
       "No persistent targets, that can be set as boot target, to display for hba instance 0.\n"},
      {{"-dtlia", "0"}, 0, ""},
      {{"-dtdspa", "0"},
       0,
       "Persistent Target List\n---------------------------------\n"
       "1. Target ID: 2  hba_no: 0   IP: 192.0.2.100    Port: 3260\n"
       "    ISCSI Name: iqn.2026-01.example.store:disk0\n"},
      {{"-pad", "0"},
       0,
       "Target ID: 4  hba_no: 0   IP: 192.0.2.100    Port: 3260 TGT Instance #: 4\n"
       "    ISCSI Name: iqn.2026-01.example.store:disk2\n"},
      {{"-tds1", "0"},
       0,
       "\ninst 0 *** Bootable Target(s) ***\n"
       "Target ID: 2  hba_no: 0   IP: 192.0.2.100    Port: 3260 TGT Instance #: 2\n"},
      {{"-pad"}, 103, "HBA instance specified is invalid."},
      {{"-dtdspa"}, 103, "HBA instance specified is invalid."},
      // Without a port the listings walk every port, the logged-in one first.
      {{"-tp"}, 0, "\ninst 0 *** Target(s) from FLASH ***\nTarget ID: 2  hba_no: 0 "},
      {{"-tp"}, 0, "inst 10 *** Target(s) from FLASH ***\n"},
      {{"-ts"}, 0, "    ISCSI Name: iqn.2026-01.example.store:disk2\n"},
      {{"-ts"}, 0, "inst 10 No targets to display"},
      {{"-la"}, 0, "inst 0 Targets:\nTarget ID: 2  hba_no: 0 "},
      {{"-la"}, 0, "inst 10 Targets:\n"},
      {{"-tf"}, 0, "\ninst 0 *** Target(s) from Flash ***\nTarget ID: 2  hba_no: 0 "},
      {{"-tf"}, 0, "inst 10 *** Target(s) from Flash ***\n"},
      {{"-tr"}, 0, "State: Session Active\nNo targets to display on this hba.\n"},
      {{"-tb"}, 0, "\ninst 0 *** Bootable Target(s) ***\nTarget ID: 2  hba_no: 0 "},
      {{"-tb"},
       0,
       "No persistent targets, that can be set as boot target, to display for hba instance 10.\n"},
      {{"-ps"}, 0, "No persistent targets to display for hba instance 10.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.arguments.size()));
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.text;
    EXPECT_TRUE(holds(run.text, c.shown)) << run.text;
  }
}

TEST(DiscoverySwitches, EveryPortListingsOfAHostWithoutPorts) {
  // A folder of its own: the case's folder already holds the default adapters.
  setenv("TARVSIM_DIR", scratchPath("bare").c_str(), 1);
  setenv("TARVSIM_ADAPTERS", "none", 1);
  struct Case {
    const char* listing;
    int status;
  };
  // The listings of all targets and of persistent targets show the last port's result, 0.
  const Case cases[] = {{"-tp", 172}, {"-la", 172}, {"-tb", 172},    {"-tf", 172},     {"-tr", 172},
                        {"-ts", 0},   {"-ps", 0},   {"-model", 172}, {"-modelip", 172}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing);
    const ProgramRun run = runTarvex({c.listing});
    EXPECT_EQ(run.status, c.status) << run.text;
    EXPECT_EQ(holds(run.out, "No HBAs Detected in system\n"), c.status != 0) << run.text;
  }
  unsetenv("TARVSIM_ADAPTERS");
}

}  // namespace
