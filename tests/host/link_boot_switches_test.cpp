// The link, factory-defaults and boot-code vendor switches of tarvex on the simulated host: what a
// new process sees afterwards, and the refusals that change nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

struct Shown {
  int status = -1;
  std::string text;  ///< standard output, then standard error
};

/// Runs the built tarvex on the simulated host of this case's folder.
Shown tarvex(const std::vector<std::string>& arguments) {
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string runner = (bin / "tarvsim").string();
  const std::string out = scratchPath("lb-stdout"), err = scratchPath("lb-stderr");
  std::vector<std::string> line{runner, "tarvex"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (freopen(out.c_str(), "w", stdout) && freopen(err.c_str(), "w", stderr)) {
      execv(runner.c_str(), argv.data());
    }
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out) + fileText(err)};
}

/// What -lcd shows of port 7 (a J327 copper port), without the start-up lines.
std::string linkShown() {
  const Shown shown = tarvex({"-lcd", "7"});
  EXPECT_EQ(shown.status, 0) << shown.text;
  std::string lines;
  static const std::regex line("(Portal Flow Control|Auto-negotiate link speed|Link Speed) *: .*");
  for (std::sregex_iterator at(shown.text.begin(), shown.text.end(), line), end; at != end; ++at)
    lines += at->str() + "\n";
  return lines;
}

TEST(LinkBootSwitches, TheLinkSettingsReachANewProcess) {
  // The option check of -LNKSPD asks the port that -I made current.
  Shown set = tarvex({"-lc", "7", "-I", "7", "-AUTONEG", "off", "-LNKSPD", "10"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : on\n"
            "Auto-negotiate link speed: off\n"
            "Link Speed               : 10 Mbs\n");

  // Flow control alone keeps the fixed speed.
  set = tarvex({"-lc", "7", "-FLOW", "off"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : off\n"
            "Auto-negotiate link speed: off\n"
            "Link Speed               : 10 Mbs\n");

  // Auto-negotiation off without a speed to fix is refused and writes nothing.
  const Shown refused = tarvex({"-lc", "7", "-AUTONEG", "off", "-FLOW", "on"});
  EXPECT_EQ(refused.status, 100) << refused.text;
  EXPECT_NE(refused.text.find("-LNKSPD"), std::string::npos) << refused.text;

  set = tarvex({"-lc", "7", "-AUTONEG", "on"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_EQ(linkShown(),
            "Portal Flow Control      : off\n"
            "Auto-negotiate link speed: on\n");
}

/// The IP address that -c shows for port 7.
std::string addressOf7() {
  const Shown shown = tarvex({"-c", "7"});
  std::smatch match;
  static const std::regex line("IP_Address +: +(\\S+)");
  return std::regex_search(shown.text, match, line) ? match[1].str() : "";
}

TEST(LinkBootSwitches, RestoringDefaultsNeedsPrivilegeTwoArgumentsAndANewModel) {
  ASSERT_EQ(tarvex({"-netconf", "7", "-IP", "10.7.0.7", "-IPNM", "255.255.0.0"}).status, 0);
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
    if (refused.user != nullptr) setenv("TARVSIM_USER", refused.user, 1);
    const Shown shown = tarvex(refused.arguments);
    unsetenv("TARVSIM_USER");
    EXPECT_EQ(shown.status, refused.status) << shown.text;
    EXPECT_NE(shown.text.find(refused.message), std::string::npos) << shown.text;
  }
  EXPECT_EQ(addressOf7(), "10.7.0.7");

  const Shown restored = tarvex({"-rdh", "7", "n"});
  ASSERT_EQ(restored.status, 0) << restored.text;
  EXPECT_EQ(addressOf7(), "192.0.2.17");
}

TEST(LinkBootSwitches, TheVendorIdIsSetOnConvergedFamiliesOnly) {
  const Shown set = tarvex({"-sbootcodevid", "0", "vend1"});
  ASSERT_EQ(set.status, 0) << set.text;
  EXPECT_NE(set.text.find("Successfully updated Vendor ID.\n"), std::string::npos) << set.text;

  const Shown other = tarvex({"-sbootcodevid", "9", "vend2"});
  EXPECT_EQ(other.status, 0) << other.text;
  EXPECT_EQ(other.text.find("Vendor ID."), std::string::npos) << other.text;
  EXPECT_EQ(tarvex({"-sbootcodevid", "0", "123456789"}).status, 144);
  EXPECT_EQ(tarvex({"-sbootcodevid", "0"}).status, 100);
}

}  // namespace
