// The mini-dump mask, port-ready, boot-time and reset switches of tarvex on the simulated host: a
// setting reaches a new process, and refused words exit with their result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

TEST(PortStateSwitchesRun, EachSwitchReportsOrRefuses) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {{"-minidump_mask", "set", "2", "on", "5"}, 0, "Successfully saved the Mini Dump"},
      {{"-minidump_mask", "info", "2"}, 0, "Dump Level         : 5 (0x3f)\n"},
      {{"-minidump_mask", "set", "2"}, 100, "Invalid input.\n"},
      {{"-minidump_mask", "info", "2", "-I", "3"}, 0, "\ninst 2 *** Mini Dump Capture Mask"},
      {{"-minidump_mask"}, 100, "Invalid input. Expected values: info|set.\n"},
      {{"-isready", "0"}, 0, "=== inst 0 Port ready\n"},
      {{"-isready", "40"}, 100, "Specified Port index: \"40\" is invalid."},
      {{"-btime", "0"}, 0, "inst 0 BOOTTIME: "},
      {{"-btime"}, 0, "inst 10 "},
      // A reset of port 2 resets its adapter, and so both of its ports.
      {{"-b", "2"},
       0,
       "Resetting HBA.  This may take a few minutes.\ninst 2 Waiting for port to be ready\n"
       "inst 3 Waiting for port to be ready\n"},
      {{"-b"}, 103, "HBA instance specified is invalid."},
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments[0] + " " + std::to_string(c.arguments.size());
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << name << "\n" << run.text;
    EXPECT_NE(run.text.find(c.shown), std::string::npos) << name << "\n" << run.text;
  }
}

}  // namespace
