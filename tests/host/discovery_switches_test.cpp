// The SendTargets and discovered-target switches of tarvex on the simulated host: a portal added
// on either generation discovers the three network targets, which a new process finds and logs
// in; the refusals give their codes and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
