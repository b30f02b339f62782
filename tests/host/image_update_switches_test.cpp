// The image update switches of tarvex for every adapter and for a port's option ROM, on the
// simulated host: the update reaches the adapters the image fits, and a new process sees the
// version it wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

/// A valid image of `model` of the kind `what` (firmware, rom) in the scratch folder.
std::string image(const char* model, const char* what, const char* version) {
  const std::string path = scratchPath(std::string(model) + "." + what);
  const ProgramRun made = runProgram(builtProgram("tarvimg"), {model, what, version, path});
  EXPECT_EQ(made.status, 0) << made.text;
  return path;
}

TEST(ImageUpdateSwitches, EachUpdateReachesThePortsItsImageFits) {
  const std::string j315 = image("J315", "firmware", "3.9.9");
  const std::string j327 = image("J327", "firmware", "5.9.9");
  const std::string rom = image("J327", "rom", "5.8.8");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      // A first-generation J315 image fits the one J315 port (6), which is reset.
      {{"-fa", j315, "reset"}, 0, "Final statistics:\nSuccessful updates: 1\n"},
      {{"-i", "6"}, 0, "FW Version: 3.09.09"},
      // A J327 image is tried on the J327, the J339 and the converged adapters; the simulated
      // converged adapters refuse its signature, and the first failure is the result.
      {{"-fa", j327, "noreset"},
       109,
       "Successful updates: 2\nFailed     updates: 3\nFirmware Update FAILURE, See log for "
       "details.\n"},
      // Without the reset the port runs its old firmware until the option ROM update resets it.
      {{"-i", "7"}, 0, "FW Version: 3.00.01"},
      {{"-r", "7", rom}, 0, "Successfully updated image.\n"},
      {{"-i", "7"}, 0, "FW Version: 5.09.09"},
      {{"-fa", j327}, 108, ""},
      {{"-r", "7"}, 108, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.arguments.size()));
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.text;
    EXPECT_TRUE(holds(run.text, c.shown)) << run.text;
  }
}

}  // namespace
