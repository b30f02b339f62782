// tarvex as scripts see it: what reaches standard output and standard error, and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

/// A copy of tarvex in the scratch folder, so that the config file beside it is read.
std::string tarvexBesideConfig(std::string_view config) {
  const std::string copy = scratchPath("tarvex");
  std::filesystem::copy_file(builtProgram("tarvex"), copy);
  writeText(scratchPath("tarvex.cfg"), config);
  return copy;
}

TEST(Tarvex, CommandOutputAloneReachesStandardOutput) {
  const ProgramRun version = runProgram(builtProgram("tarvex"), {"-ver"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "Drifthold iSCSI HBA CLI\n"
            "Program Version : 1.6.00.20\n"
            "iRVXAPI : 00.06.03.32 OXRVX.DLL 06 IOCTL\n");
  // Standard error holds only what the start-up and the adapter load printed.
  EXPECT_EQ(version.err.find("Program Version"), std::string::npos) << version.err;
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
    const ProgramRun outcome = runProgram(builtProgram("tarvex"), refused.arguments);
    EXPECT_EQ(outcome.status, 100);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(refused.explanation), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("tarvex: the command failed with 100 (0x64): A parameter was "
                               "invalid. Please use tarvex -h switch to display proper usage.\n"),
              std::string::npos)
        << outcome.err;
  }
}

TEST(TarvexOnSimulatedHost, TheOldHelpAndTheParitySwitches) {
  struct Case {
    std::vector<std::string> arguments;
    const char* out;  ///< the start of standard output
  };
  const Case cases[] = {
      {{"-ho"}, "Syntax:\n    tarvex\n    tarvex <switch> [<options>] [<parameters>]\n\n"},
      // The parity switches are accepted and do nothing.
      {{"-parity"}, ""},
      {{"-parityinfo", "0"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const ProgramRun run = runTarvex(c.arguments);
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_EQ(run.out.substr(0, strlen(c.out)), c.out) << run.out;
    if (c.out[0] == '\0') {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(Tarvex, StartUpMessagesGoToStandardError) {
  const std::string tarvex = tarvexBesideConfig("iscsi.cli.trace.level = 400\n");
  const ProgramRun outcome = runProgram(tarvex, {"-ver"});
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
  const ProgramRun outcome = runProgram(tarvex, {"-ver"});
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("tarvex: the start-up failed with 516 (0x204): Unable to initialize "
                             "library.\n"),
            std::string::npos)
      << outcome.err;
}

std::string simFile(const std::string& name) {
  return std::string(getenv("TARVSIM_DIR")) + "/" + name;
}

/// The keep-alive time-out that -c shows for a port, or -1.
int keepAliveShown(int port) {
  const ProgramRun shown = runTarvex({"-c", std::to_string(port)});
  std::smatch match;
  static const std::regex line("KeepAliveTO +: +([0-9]+)");
  if (shown.status != 0 || !std::regex_search(shown.out, match, line)) return -1;
  return std::stoi(match[1]);
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(TarvexOnSimulatedHost, WithoutArgumentsItRunsTheMenusUntilExit) {
  const ProgramRun left = runTarvex({}, nullptr, "1\n\nE\n");
  EXPECT_EQ(left.status, 0) << left.err;
  EXPECT_NE(left.out.find("main Interactive Menu"), std::string::npos) << left.out;
  EXPECT_NE(left.out.find("HBA Port Index: 1 HBA Model:"), std::string::npos) << left.out;
  EXPECT_NE(left.out.find("Program Version : "), std::string::npos) << left.out;
  EXPECT_NE(left.out.find("Press the Enter key to continue."), std::string::npos) << left.out;
  EXPECT_EQ(left.err.find("tarvex:"), std::string::npos) << left.err;

  // A console that closes before Exit is not a clean end: changes not saved are dropped.
  const ProgramRun ended = runTarvex({}, nullptr, "1\n");
  EXPECT_EQ(ended.status, 100);
  EXPECT_NE(ended.err.find("tarvex: input ended before Exit"), std::string::npos) << ended.err;
}

TEST(TarvexOnSimulatedHost, ListsEveryPort) {
  const ProgramRun listed = runTarvex({"-i"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(occurrences(listed.out, "HBA Model:"), 11u) << listed.out;
  EXPECT_NE(listed.out.find("10. HBA: 5 Port: 1 HBA Port Instance: 10"), std::string::npos)
      << listed.out;

  const ProgramRun one = runTarvex({"-i", "6"});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(occurrences(one.out, "HBA Model:"), 1u) << one.out;
  EXPECT_NE(one.out.find("OXAJ315"), std::string::npos) << one.out;
}

TEST(TarvexOnSimulatedHost, RecordsTheDriverAndBootTimeInTheConfigFile) {
  // A config file that is there keeps its settings and gets the two keys.
  ASSERT_EQ(runTarvex({"-ver"}).status, 0);
  const std::string kept = fileText(simFile("tarvex.cfg"));
  EXPECT_NE(kept.find("iscsi.cli.irvxapi.bit.mask.2"), std::string::npos) << kept;
  EXPECT_NE(kept.find("tarvex.cli.last.inbox.driver.revision = "), std::string::npos) << kept;
  EXPECT_NE(kept.find("tarvex.cli.last.system.boot.time = "), std::string::npos) << kept;

  // The lock repair touches no adapter, so nothing is recorded.
  std::filesystem::remove(simFile("tarvex.cfg"));
  runTarvex({"-killsem"});
  EXPECT_EQ(fileText(simFile("tarvex.cfg")).find("tarvex.cli.last"), std::string::npos);
}

/// Sets the keep-alive time-out of `port` and reads it back, resetting where the save left the
/// reset to the user.
int changeKeepAlive(int port, int value) {
  const ProgramRun changed = runTarvex({"-n", std::to_string(port), "KATO", std::to_string(value)});
  EXPECT_EQ(changed.status, 0) << changed.out << changed.err;
  if ((changed.out + changed.err).find("Reset the HBA") != std::string::npos) {
    EXPECT_EQ(runTarvex({"-b", std::to_string(port)}).status, 0);
  }
  return keepAliveShown(port);
}

TEST(TarvexOnSimulatedHost, ASettingChangesOnEveryModel) {
  // One port of each model, through the driver and then through the closed library.
  const int ports[] = {0, 2, 4, 6, 7, 9};
  for (int port : ports) {
    SCOPED_TRACE("driver, port " + std::to_string(port));
    EXPECT_EQ(changeKeepAlive(port, 40 + port), 40 + port);
  }
  std::string config = fileText(simFile("tarvex.cfg"));
  const std::string driverOnly = "iscsi.cli.irvxapi.bit.mask.1 = 0x00000000";
  ASSERT_NE(config.find(driverOnly), std::string::npos) << config;
  config.replace(config.find(driverOnly), driverOnly.size(),
                 "iscsi.cli.irvxapi.bit.mask.1 = 0x00000034");
  writeText(simFile("tarvex.cfg"), config);
  for (int port : ports) {
    SCOPED_TRACE("closed library, port " + std::to_string(port));
    EXPECT_EQ(changeKeepAlive(port, 50 + port), 50 + port);
  }
}

TEST(TarvexOnSimulatedHost, ConvergedPortsTakeTheTimeToLiveWithoutAReset) {
  const ProgramRun changed = runTarvex({"-n", "4", "IPV4TTL", "99"});
  EXPECT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ((changed.out + changed.err).find("Reset the HBA"), std::string::npos) << changed.out;
  std::smatch match;
  const std::string shown = runTarvex({"-c", "4"}).out;
  ASSERT_TRUE(std::regex_search(shown, match, std::regex("IPv4TTL +: +([0-9]+)")));
  EXPECT_EQ(match[1], "99");
}

TEST(TarvexOnSimulatedHost, RefusedSettingsChangeNothing) {
  const int before = keepAliveShown(0);
  ASSERT_GT(before, 0);
  struct Case {
    std::vector<std::string> arguments;
    const char* user;
    int status;
  };
  const Case cases[] = {
      {{"-n", "0", "NOSUCHSETTING", "45"}, nullptr, 100},
      {{"-n", "0", "KATO", "abc"}, nullptr, 100},
      {{"-n", "0", "KATO"}, nullptr, 116},
      {{"-n", "40", "KATO", "45"}, nullptr, 100},
      {{"-n", "x1", "KATO", "45"}, nullptr, 100},
      {{"-n", "0", "HBAALIAS", "x"}, nullptr, 100},
      {{"-n", "0", "tgt_x", "1"}, nullptr, 100},
      {{"-n", "6", "LRGFRM", "on"}, nullptr, 100},
      {{"-n", "0", "KATO", "45"}, "operator", 169},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.arguments[1] + " " + refused.arguments[2]);
    const ProgramRun outcome = runTarvex(refused.arguments, refused.user);
    EXPECT_EQ(outcome.status, refused.status) << outcome.out << outcome.err;
    EXPECT_EQ(keepAliveShown(0), before);
  }
  const ProgramRun j315 = runTarvex({"-n", "6", "KATO", "47", "LRGFRM", "on"});
  EXPECT_NE(j315.err.find("Unable to set LRGFRM for J315 HBAs"), std::string::npos) << j315.err;
  EXPECT_NE(keepAliveShown(6), 47);
}

TEST(TarvexOnSimulatedHost, AnAdapterLevelSettingHoldsForBothPortsOfTheAdapter) {
  const ProgramRun changed = runTarvex({"-nh", "7", "HBA_Alias", "rack7"});
  EXPECT_EQ(changed.status, 0) << changed.out << changed.err;
  for (const char* port : {"7", "8"}) {
    const ProgramRun shown = runTarvex({"-ch", port});
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(std::regex_search(shown.out, std::regex("HBA_Alias +: +rack7\n"))) << shown.out;
  }
  EXPECT_EQ(runTarvex({"-ch", "9"}).out.find("rack7"), std::string::npos);
}

TEST(TarvexOnSimulatedHost, AnAdapterLineWithOneRefusedPairWritesNothing) {
  const ProgramRun refused = runTarvex({"-nh", "0", "HBA_Alias", "kept-out", "HBATCPMWS", "1"});
  EXPECT_EQ(refused.status, 100) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("Parameter HBATCPMWS is invalid.\n"), std::string::npos)
      << refused.out;
  EXPECT_EQ(runTarvex({"-ch", "0"}).out.find("kept-out"), std::string::npos);

  const ProgramRun shortName = runTarvex({"-nh", "0", "ab", "1"});
  EXPECT_EQ(shortName.status, 100);
  EXPECT_NE(shortName.err.find("Suspected parameter name (too short): ab"), std::string::npos)
      << shortName.err;
}

TEST(TarvexOnSimulatedHost, ShowsAddressControlBlockSupportOfAPort) {
  const ProgramRun converged = runTarvex({"-acb", "0"});
  EXPECT_EQ(converged.status, 0);
  EXPECT_NE(converged.out.find("for port instance 0\n"), std::string::npos) << converged.out;
  EXPECT_EQ(runTarvex({"-acb"}).status, 103);
  EXPECT_EQ(runTarvex({"-b", "40"}).status, 100);
}

}  // namespace
