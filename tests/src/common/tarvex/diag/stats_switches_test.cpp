// The statistics switches as scripts run them: counters rise with traffic, a reset shows them from
// its baseline, undoing it brings the adapter's own counts back; every port without a port, and
// a host without ports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "control/sim_control.h"

#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

/// Runs tarvex in a new process on this case's simulated host.
ProgramRun runTarvex(const std::vector<std::string>& arguments) {
  const std::string tarvex =
      (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
  return runProgram(tarvex, arguments);
}

/// The value of `label` in a statistics report, or -1 when it is missing.
long long counter(const std::string& report, const std::string& label) {
  std::smatch match;
  if (!std::regex_search(report, match, std::regex("\n?" + label + " *: ([0-9]+)\n"))) return -1;
  return std::stoll(match[1]);
}

/// A counter of the port-level report and one of the HBA-level report that a ping moves.
long long portPackets(const std::string& instance) {
  const ProgramRun run = runTarvex({"-statport", instance});
  EXPECT_EQ(run.status, 0) << run.text;
  return counter(run.out, "IPTxPacketsCount");
}

long long hbaFrames(const std::string& instance) {
  const ProgramRun run = runTarvex({"-stathba", instance});
  EXPECT_EQ(run.status, 0) << run.text;
  return counter(run.out, "MACTxFramesCount");
}

void ping(const std::string& instance, const std::string& count) {
  ASSERT_EQ(runTarvex({"-ping", instance, "192.0.2.100", count}).status, 0);
}

TEST(StatsSwitches, CountersRiseResetAgainstTheBaselineAndComeBack) {
  for (const std::string instance : {"0", "6", "7", "9"}) {  // Y512, J315, J327, J339
    SCOPED_TRACE(instance);
    const long long before = portPackets(instance);
    ASSERT_GE(before, 0);
    ping(instance, "3");
    EXPECT_EQ(portPackets(instance), before + 3);

    ASSERT_EQ(runTarvex({"-sreset", instance}).status, 0);
    EXPECT_EQ(portPackets(instance), 0);
    ping(instance, "2");
    EXPECT_EQ(portPackets(instance), 2);

    ASSERT_EQ(runTarvex({"-sunreset", instance}).status, 0);
    EXPECT_EQ(portPackets(instance), before + 5);
    // Undoing again finds no baseline, which is no failure.
    EXPECT_EQ(runTarvex({"-sunreset", instance}).status, 0);
  }
}

TEST(StatsSwitches, HbaLevelKeepsABaselineOfItsOwn) {
  ping("7", "4");
  const long long packets = portPackets("7");
  ASSERT_GE(hbaFrames("7"), 4);
  ASSERT_EQ(runTarvex({"-sresethba", "7"}).status, 0);
  EXPECT_EQ(hbaFrames("7"), 0);
  EXPECT_EQ(portPackets("7"), packets) << "the port-level display keeps its own baseline";
  ping("7", "1");
  EXPECT_EQ(hbaFrames("7"), 1);
  ASSERT_EQ(runTarvex({"-sunresethba", "7"}).status, 0);
  EXPECT_GE(hbaFrames("7"), 5);
}

TEST(StatsSwitches, WithoutAPortEveryPortIsShownUnderItsHeading) {
  const ProgramRun port = runTarvex({"-statport"});
  EXPECT_EQ(port.status, 0) << port.text;
  EXPECT_NE(port.out.find("\ninst 0 *** Port Statistics ***\n"), std::string::npos);
  EXPECT_NE(port.out.find("\ninst 10 *** Port Statistics ***\n"), std::string::npos);
  const ProgramRun hba = runTarvex({"-stathba"});
  EXPECT_EQ(hba.status, 0);
  EXPECT_NE(hba.out.find("\ninst 9 *** Statistics ***\n"), std::string::npos);
  for (const char* resetSwitch : {"-sreset", "-sresethba", "-sunreset", "-sunresethba"}) {
    EXPECT_EQ(runTarvex({resetSwitch}).status, 0) << resetSwitch;
  }
  EXPECT_EQ(runTarvex({"-statport", "20"}).status, 100);
}

TEST(StatsSwitches, AHostWithoutPortsGives172) {
  // A folder of its own: the case's folder already holds the default adapters.
  setenv("TARVSIM_DIR", scratchPath("bare").c_str(), 1);
  setenv("TARVSIM_ADAPTERS", "none", 1);
  for (const char* statsSwitch : {"-statport", "-stathba", "-sreset", "-sunresethba"}) {
    const ProgramRun run = runProgram(simctl::runnerPath(), {"tarvex", statsSwitch});
    EXPECT_EQ(run.status, 172) << statsSwitch << run.text;
    EXPECT_NE(run.out.find("No HBAs Detected in system\n"), std::string::npos);
  }
  unsetenv("TARVSIM_ADAPTERS");
}

}  // namespace
