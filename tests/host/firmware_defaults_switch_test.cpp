// The -rdf switch of tarvex on the simulated host: only a J315 port takes its firmware defaults,
// only from a user who may write them, and they reach the adapter beside its own address.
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

TEST(FirmwareDefaultsSwitch, TheDefaultsReachTheAdapterAndTheAddressAndAliasStay) {
  ASSERT_EQ(runTarvex({"-n", "6", "KeepAliveTO", "55", "iSCSI_Alias", "kept-name"}).status, 0);
  ASSERT_TRUE(has(runTarvex({"-c", "6"}), "KeepAliveTO                         :  55"));
  const ProgramRun restored = runTarvex({"-rdf", "6"});
  EXPECT_EQ(restored.status, 0) << restored.text;
  // A new process reads the adapter's factory setting back; IPv4 stays on with its address.
  const ProgramRun shown = runTarvex({"-c", "6"});
  EXPECT_TRUE(has(shown, "KeepAliveTO                         :  30")) << shown.text;
  EXPECT_TRUE(has(shown, "ENABLE_IPV4                         :  on")) << shown.text;
  EXPECT_TRUE(has(shown, "IPv4 Address             : 192.0.2.16")) << shown.text;
  EXPECT_TRUE(has(shown, "iSCSI_Alias                         :  kept-name")) << shown.text;
}

TEST(FirmwareDefaultsSwitch, AnUnprivilegedUserChangesNothing) {
  const std::string before = runTarvex({"-c", "6"}).text;
  const ProgramRun refused = runTarvex({"-rdf", "6"}, "guest");
  EXPECT_EQ(refused.status, 169);
  EXPECT_TRUE(has(refused, "User not privileged for this operation.")) << refused.text;
  EXPECT_EQ(runTarvex({"-c", "6"}).text, before);
}

}  // namespace
