// The -rdf switch of tarvex on the simulated host: only a J315 port takes its firmware defaults,
// and only from a user who may write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

bool has(const ProgramRun& shown, const std::string& text) {
  return shown.text.find(text) != std::string::npos;
}

// Port 6 is the J315; port 0 a Y512, port 7 a J327.
TEST(FirmwareDefaultsSwitch, OnlyAJ315PortTakesItsFirmwareDefaults) {
  for (const char* port : {"0", "7"}) {
    const ProgramRun other = runTarvex({"-rdf", port});
    EXPECT_EQ(other.status, 168) << port;
    EXPECT_TRUE(has(other, "This option is supported for J315 HBAs only, Use -rdh instead.\n"))
        << other.text;
  }
  EXPECT_EQ(runTarvex({"-rdf"}).status, 103);
}

TEST(FirmwareDefaultsSwitch, AnUnprivilegedUserChangesNothing) {
  const std::string before = runTarvex({"-c", "6"}).text;
  const ProgramRun refused = runTarvex({"-rdf", "6"}, "guest");
  EXPECT_EQ(refused.status, 169);
  EXPECT_TRUE(has(refused, "User not privileged for this operation.")) << refused.text;
  EXPECT_EQ(runTarvex({"-c", "6"}).text, before);
}

}  // namespace
