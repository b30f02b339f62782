// tarvex as scripts see it: what reaches standard output and standard error, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

/// The built tarvex lies beside the test programs.
std::string builtTarvex() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarvex").string();
}

/// Runs `program` with `arguments`, its standard streams in scratch files.
Outcome run(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string out = scratchPath("stdout"), err = scratchPath("stderr");
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (freopen(out.c_str(), "w", stdout) && freopen(err.c_str(), "w", stderr)) {
      execv(program.c_str(), argv.data());
    }
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out), fileText(err)};
}

/// A copy of tarvex in the scratch folder, so that the config file beside it is read.
std::string tarvexBesideConfig(std::string_view config) {
  const std::string copy = scratchPath("tarvex");
  std::filesystem::copy_file(builtTarvex(), copy);
  writeText(scratchPath("tarvex.cfg"), config);
  return copy;
}

TEST(Tarvex, CommandOutputAloneReachesStandardOutput) {
  const Outcome version = run(builtTarvex(), {"-ver"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "Drifthold iSCSI HBA CLI\n"
            "Program Version : 1.6.00.20\n"
            "iRVXAPI : 00.06.03.32 OXRVX.DLL 06 IOCTL\n");
  EXPECT_EQ(version.err, "");
}

TEST(Tarvex, ARefusedLineExplainsItselfAndExitsWithItsCode) {
  struct Case {
    std::vector<std::string> arguments;
    const char* explanation;
  };
  const Case cases[] = {
      {{"-nosuch"}, "error searching for cmd -nosuch"},
      {{"-ver", "-h"}, "error searching for cmd -h"},
      {{"-I"}, "error searching for param"},
      {{"0"}, "Error on cmdline"},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments[0]);
    const Outcome outcome = run(builtTarvex(), refused.arguments);
    EXPECT_EQ(outcome.status, 100);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(refused.explanation), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("tarvex: the command failed with 100 (0x64): A parameter was "
                               "invalid. Please use tarvex -h switch to display proper usage.\n"),
              std::string::npos)
        << outcome.err;
  }
}

TEST(Tarvex, WithoutArgumentsItSaysThereAreNoMenusAndFails) {
  const Outcome outcome = run(builtTarvex(), {});
  EXPECT_EQ(outcome.status, 100);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("no interactive menus"), std::string::npos) << outcome.err;
}

TEST(Tarvex, StartUpMessagesGoToStandardError) {
  const std::string tarvex = tarvexBesideConfig("iscsi.cli.trace.level = 400\n");
  const Outcome outcome = run(tarvex, {"-ver"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind("Drifthold iSCSI HBA CLI\n", 0), 0u) << outcome.out;
  EXPECT_EQ(outcome.out.find("config file"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("TARV RUN"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("Using config file: " + scratchPath("tarvex.cfg")), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("*** TARV RUN END ***"), std::string::npos) << outcome.err;
}

TEST(Tarvex, AResultAbove255ExitsAs255) {
  const std::string tarvex = tarvexBesideConfig(
      "iscsi.cli.trace.output.file = true\n"
      "iscsi.cli.trace.output.file.filename = " +
      scratchPath("missing-folder/tarvex.trace") + "\n");
  const Outcome outcome = run(tarvex, {"-ver"});
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("tarvex: the start-up failed with 516 (0x204): Unable to initialize "
                             "library.\n"),
            std::string::npos)
      << outcome.err;
}

}  // namespace
