// The -rdf switch of tarvex on the simulated host: only a J315 port takes its firmware defaults,
// and only from a user who may write them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

struct Shown {
  int status = -1;
  std::string text;  ///< standard output, then standard error
};

/// Runs the built tarvex on the simulated host of this case's folder as `user`.
Shown tarvex(const std::vector<std::string>& arguments, const char* user = "root") {
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string runner = (bin / "tarvsim").string();
  const std::string out = scratchPath("rdf-stdout"), err = scratchPath("rdf-stderr");
  std::vector<std::string> line{runner, "tarvex"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    setenv("TARVSIM_USER", user, 1);
    if (freopen(out.c_str(), "w", stdout) && freopen(err.c_str(), "w", stderr)) {
      execv(runner.c_str(), argv.data());
    }
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out) + fileText(err)};
}

bool has(const Shown& shown, const std::string& text) {
  return shown.text.find(text) != std::string::npos;
}

// Port 6 is the J315; port 0 a Y512, port 7 a J327.
TEST(FirmwareDefaultsSwitch, OnlyAJ315PortTakesItsFirmwareDefaults) {
  for (const char* port : {"0", "7"}) {
    const Shown other = tarvex({"-rdf", port});
    EXPECT_EQ(other.status, 168) << port;
    EXPECT_TRUE(has(other, "This option is supported for J315 HBAs only, Use -rdh instead.\n"))
        << other.text;
  }
  EXPECT_EQ(tarvex({"-rdf"}).status, 103);
}

TEST(FirmwareDefaultsSwitch, AnUnprivilegedUserChangesNothing) {
  const std::string before = tarvex({"-c", "6"}).text;
  const Shown refused = tarvex({"-rdf", "6"}, "guest");
  EXPECT_EQ(refused.status, 169);
  EXPECT_TRUE(has(refused, "User not privileged for this operation.")) << refused.text;
  EXPECT_EQ(tarvex({"-c", "6"}).text, before);
}

}  // namespace
