// The link, factory-defaults and boot-code vendor switches of tarvex on the simulated host: what a
// new process sees afterwards, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/tarvex_run.h"

namespace {

/// What -lcd shows of port 7 (a J327 copper port), without the start-up lines.
std::string linkShown() {
  const ProgramRun shown = runTarvex({"-lcd", "7"});
  EXPECT_EQ(shown.status, 0) << shown.text;
  std::string lines;
  static const std::regex line("(Portal Flow Control|Auto-negotiate link speed|Link Speed) *: .*");
  for (std::sregex_iterator at(shown.text.begin(), shown.text.end(), line), end; at != end; ++at)
    lines += at->str() + "\n";
  return lines;
}

TEST(LinkBootSwitches, TheLinkSettingsReachANewProcess) {
  // The option check of -LNKSPD asks the port that -I made current.
  ProgramRun set = runTarvex({"-lc", "7", "-I", "7", "-AUTONEG", "off", "-LNKSPD", "10"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : on\n"
            "Auto-negotiate link speed: off\n"
            "Link Speed               : 10 Mbs\n");

  // Flow control alone keeps the fixed speed.
  set = runTarvex({"-lc", "7", "-FLOW", "off"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : off\n"
            "Auto-negotiate link speed: off\n"
            "Link Speed               : 10 Mbs\n");

  // Auto-negotiation off without a speed to fix is refused and writes nothing.
  const ProgramRun refused = runTarvex({"-lc", "7", "-AUTONEG", "off", "-FLOW", "on"});
  EXPECT_EQ(refused.status, 100) << refused.text;
  EXPECT_NE(refused.text.find("-LNKSPD"), std::string::npos) << refused.text;

  set = runTarvex({"-lc", "7", "-AUTONEG", "on"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : off\n"
            "Auto-negotiate link speed: on\n");
}

/// The IP address that -c shows for port 7.
std::string addressOf7() {
  const ProgramRun shown = runTarvex({"-c", "7"});
  std::smatch match;
  static const std::regex line("IP_Address +: +(\\S+)");
  return std::regex_search(shown.text, match, line) ? match[1].str() : "";
}

TEST(LinkBootSwitches, RestoringDefaultsNeedsPrivilegeTwoArgumentsAndANewModel) {
  ASSERT_EQ(runTarvex({"-netconf", "7", "-IP", "10.7.0.7", "-IPNM", "255.255.0.0"}).status, 0);
  ASSERT_EQ(addressOf7(), "10.7.0.7");
  struct Case {
    std::vector<std::string> arguments;
    const char* user;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"-rdh", "7"}, nullptr, 100, "Too few parameters.\n"},
      {{"-rdh", "7", "N", "F"}, nullptr, 100, "Too many parameters.\n"},
      {{"-rdh", "7", "NN"}, nullptr, 100, ""},
      {{"-rdh", "6", "N"},
       nullptr,
       168,
       "This option is NOT supported for J315 HBAs. Use -rdf instead.\n"},
      {{"-rdh", "7", "N"}, "nobody", 169, "User not privileged for this operation.\n"},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments.size());
    const ProgramRun shown = runTarvex(refused.arguments, refused.user);
    EXPECT_EQ(shown.status, refused.status) << shown.text;
    EXPECT_NE(shown.text.find(refused.message), std::string::npos) << shown.text;
  }
  EXPECT_EQ(addressOf7(), "10.7.0.7");

  const ProgramRun restored = runTarvex({"-rdh", "7", "n"});
  ASSERT_EQ(restored.status, 0) << restored.text;
  EXPECT_EQ(addressOf7(), "192.0.2.17");
}

TEST(LinkBootSwitches, TheVendorIdIsSetOnConvergedFamiliesOnly) {
  const ProgramRun set = runTarvex({"-sbootcodevid", "0", "vend1"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_NE(set.text.find("Successfully updated Vendor ID.\n"), std::string::npos) << set.text;

  const ProgramRun other = runTarvex({"-sbootcodevid", "9", "vend2"});
  EXPECT_EQ(other.status, 0) << other.text;
  EXPECT_EQ(other.text.find("Vendor ID."), std::string::npos) << other.text;
  EXPECT_EQ(runTarvex({"-sbootcodevid", "0", "123456789"}).status, 144);
  EXPECT_EQ(runTarvex({"-sbootcodevid", "0"}).status, 100);
}

}  // namespace
