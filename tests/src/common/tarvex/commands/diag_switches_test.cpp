// The switches that test a port and show its caches, on simulated ports: the values each handler
// hands over, the loopback and buffer counts with injected failures, the beacon word's checks and
// the all-ports form, and the notices of a model or a configuration without the feature.
#include "commands/diag_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ids.h"
#include "commands/command_frame.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "diag/buffer_test.h"
#include "framework/param_entry.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"

namespace {

// The status injected into the simulator. The command does not hand it on: the buffer test answers
// it with CORE_ERR_GET_TGTINFO_FAIL.
constexpr uint32_t kDriverFailure = 1;

// Tests store options straight into the parameter table and pass the port as a word of the
// command, so each run sees the table as earlier steps left it.
class DiagSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    cl_clearCommandPendingValues();
    forgetPort();
    // These rows are set by the tests themselves, not by the line of a command. A count of 4 left
    // behind would make a later default loopback run four times.
    for (uint32_t row : {kOptCount, kOptStopOnError, kOptLoopbackType, kOptRwPattern, kOptTarget}) {
      FW_clearParam(paramTable, row);
    }
    LoadedPortsConsoleTest::TearDown();
  }
  /// The parameter handler with `words`, then, when it accepts them, the handler.
  static uint32_t command(MenuParamHandler check, MenuHandler handler,
                          std::initializer_list<const char*> words) {
    // The handlers take writable char pointers, so the words are copied into strings. The pointers
    // are collected once the vector is complete, because growing it could move the characters of
    // short strings.
    std::vector<std::string> texts(words.begin(), words.end());
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    // A null closes the list as in argv, and the count passed below does not include it.
    arguments.push_back(nullptr);
    const uint32_t checked = check(static_cast<uint32_t>(texts.size()), arguments.data());
    // A refusal by the parameter handler is the result of the whole command, and the handler does
    // not run.
    return checked != 0 ? checked : handler();
  }
  // The assertion leaves this helper but not the calling test, which goes on with the option unset
  // and a failure recorded.
  static void option(uint32_t row, const char* text) {
    ASSERT_EQ(storeOptionText(row, text), 0u) << text;
  }
  static std::string port(const hbaEntry_t& hba) { return std::to_string(hba.tableInst); }
  /// How often `text` was printed.
  size_t count(const std::string& text) const {
    const std::string shown = printed();
    size_t times = 0;
    // The search resumes one character after each match, so overlapping matches count as well:
    // "aa" is found twice in "aaa".
    for (size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1))
      ++times;
    return times;
  }
  /// -I is kept across clears; a refused text removes it.
  static void forgetPort() { storeOptionText(kOptInstance, ""); }
};

TEST_F(DiagSwitches, LoopbackCountsPassesAndFailuresByTheOptions) {
  struct Case {
    const char* name;
    bool external;
    bool stop;
    const char* count;  ///< null: none given
    bool linkUp;
    uint32_t result;
    const char* failures;
    const char* successes;
  };
  // Both options show in the failure count. Four external passes without link give 4 failures,
  // while the same run with the stop option ends at the first and gives 1. The result is the
  // loopback error either way.
  const Case cases[] = {
      {"one internal by default", false, false, nullptr, true, 0, "LoopBack Failures: 0\n",
       "LoopBack Success : 1\n"},
      {"internal three times", false, false, "3", true, 0, "LoopBack Failures: 0\n",
       "LoopBack Success : 3\n"},
      {"external without link", true, false, "4", false, CORE_ERR_RUNNING_LB,
       "LoopBack Failures: 4\n", "LoopBack Success : 0\n"},
      {"external without link, stop", true, true, "4", false, CORE_ERR_RUNNING_LB,
       "LoopBack Failures: 1\n", "LoopBack Success : 0\n"},
      {"external with link", true, true, "2", true, 0, "LoopBack Failures: 0\n",
       "LoopBack Success : 2\n"},
  };
  const hbaEntry_t& hba = current(kModelY623);
  for (const Case& c : cases) {
    // The link state stays in the simulator from one case to the next, so each case sets its own,
    // also when it wants the link up.
    ASSERT_TRUE(simctl::setLink(static_cast<uint32_t>(hba.driverInst), c.linkUp));
    // A missing option means its default, so what the last case stored has to go first. Otherwise
    // a null count would repeat the old number instead of giving one pass.
    for (uint32_t row : {kOptCount, kOptStopOnError, kOptLoopbackType}) {
      FW_clearParam(paramTable, row);
    }
    if (c.count != nullptr) option(kOptCount, c.count);
    if (c.stop) option(kOptStopOnError, "on");
    if (c.external) option(kOptLoopbackType, "on");
    clearPrinted();
    EXPECT_EQ(command(cl_ReqHba, cl_lb, {port(hba).c_str()}), c.result) << c.name;
    EXPECT_TRUE(shows(c.failures)) << c.name;
    EXPECT_TRUE(shows(c.successes)) << c.name;
  }
  // The port of the last case does not stand in for a missing one: the line must name a port
  // itself.
  EXPECT_EQ(command(cl_ReqHba, cl_lb, {}), CORE_ERR_NO_HBA);
}

TEST_F(DiagSwitches, BufferTestRunsOnTheTargetOfTgtWithTheOptions) {
  hbaEntry_t& hba = current(kModelJ339);
  const auto simulated = static_cast<uint32_t>(hba.driverInst);
  ASSERT_TRUE(simctl::addTarget(simulated, 3, 2));
  // The target was added in the simulator after the ports were loaded. Dropping the port's table
  // keeps the run from working with a list that lacks it.
  hba.TgtTbl.reset();

  // The three options are stored once and serve the following runs too, until the target row is
  // cleared for the last one.
  option(kOptTarget, "3");
  option(kOptCount, "6");
  option(kOptRwPattern, "4");
  EXPECT_EQ(command(cl_ReqHba, cl_rwt, {port(hba).c_str()}), 0u);
  EXPECT_TRUE(shows("\nTest results for target: iqn.2026-01.example.store:disk2\n"));
  EXPECT_TRUE(shows("Test Success         : 6\n"));

  // An injected failure of the target query: the run is a R/W failure.
  clearPrinted();
  // Armed directly before the command, so the run's own first request to the port is the one that
  // fails.
  ASSERT_TRUE(simctl::failNextRequest(simulated, kDriverFailure));
  EXPECT_EQ(command(cl_ReqHba, cl_rwt, {port(hba).c_str()}), CORE_ERR_GET_TGTINFO_FAIL);
  EXPECT_TRUE(shows("Last test state was a R/W failure.\n"));

  // Without -TGT the test takes target 0, where there is none.
  FW_clearParam(paramTable, kOptTarget);
  // The count and the pattern are still stored, so the missing target is the one difference from
  // the run that succeeded.
  clearPrinted();
  EXPECT_EQ(command(cl_ReqHba, cl_rwt, {port(hba).c_str()}), kRwInvalidTarget);
  EXPECT_TRUE(shows("Invalid Target.\n"));
}

TEST_F(DiagSwitches, BeaconChecksItsWordsAndSwitchesOneOrEveryPort) {
  struct Case {
    std::initializer_list<const char*> words;
    uint32_t result;
  };
  const Case refused[] = {
      {{}, 100},           {{"0", "on", "x"}, 100}, {{"blink"}, 100}, {{"0", "blink"}, 100},
      {{"0"}, 100},  // a port without a word
      {{"99", "on"}, 100},
  };
  for (const Case& c : refused) {
    clearPrinted();
    // The message shows the first word, and the size is tested before that, because an empty list
    // has no element to read.
    EXPECT_EQ(command(cl_beaconing_params, cl_beaconing, c.words), c.result)
        << c.words.size() << " " << (c.words.size() > 0 ? *c.words.begin() : "");
    // The line announces a change to a port, so its absence shows that the words were refused
    // before any port was addressed.
    EXPECT_FALSE(shows("About to set Beacon"));
    // Both the pending values and -I are dropped, so a port or word from one refused line cannot
    // complete the next.
    cl_clearCommandPendingValues();
    forgetPort();
  }

  EXPECT_EQ(command(cl_beaconing_params, cl_beaconing, {"1", "ON"}), 0u);
  EXPECT_TRUE(shows("Successfully set Beacon to: Enabled\n"));
  // The command makes the port it names current.
  EXPECT_EQ(HBA_getCurrentInstance(), 1);
  EXPECT_EQ(HBAParam[PORT_ISCSI_BEACONING].value, nullptr);  // no setting left for a save
  forgetPort();

  // Every port, each told; the first-generation ports have no beaconing, so the sum fails.
  clearPrinted();
  EXPECT_EQ(command(cl_beaconing_params, cl_beaconing, {"Off"}), CORE_ERR_INV);
  // The announcement is printed for each port before its outcome, so a port that fails does not
  // end the round.
  EXPECT_EQ(count("About to set Beacon to: Disabled\n"), simctl::portCount());
  // This count and the next follow from the models the simulator loads: six ports succeed and five
  // fail. A port added to that set changes one of them.
  EXPECT_EQ(count("Successfully set Beacon to: Disabled\n"), 6u);  // the converged ports
  EXPECT_EQ(count("Failed to set Beacon to: Disabled\n"), 5u);

  // Switched off in the configuration: the notice and 0, nothing sent.
  cfg_get_trace_cfg_values()->iscsi_cli_trace_config_6_code = {1, "L"};
  clearPrinted();
  EXPECT_EQ(command(cl_beaconing_params, cl_beaconing, {"0", "on"}), 0u);
  EXPECT_TRUE(shows("\niSCSI Beaconing Functionality not supported in this release.\n"));
  EXPECT_FALSE(shows("About to set Beacon"));
}

TEST_F(DiagSwitches, TheCacheSwitchesShowTheirTablesOrTheModelsNotice) {
  struct Case {
    MenuHandler handler;
    const char* shown;
  };
  const Case cases[] = {
      {cl_displayNeigborCache, "Neighbor Cache entries"},
      {cl_displayDestinationCache, "Destination Cache entries"},
      {cl_displayDefaultRouterList, "Router entries"},
      {cl_displayLocalPrefixList, "Prefix List entries"},
  };
  const hbaEntry_t& ipv6 = current(kModelJ339);
  const hbaEntry_t& ipv4 = current(kModelJ327);
  for (const Case& c : cases) {
    clearPrinted();
    EXPECT_EQ(command(cl_ReqHba, c.handler, {port(ipv6).c_str()}), 0u) << c.shown;
    // Two texts pass, because a table with entries starts at entry 0 and the other text names the
    // table itself.
    EXPECT_TRUE(shows(c.shown) || shows("Entry number 0\n")) << c.shown;
    clearPrinted();
    EXPECT_EQ(command(cl_ReqHba, c.handler, {port(ipv4).c_str()}),
              static_cast<uint32_t>(CORE_ERR_NOT_SUPPORTED))
        << c.shown;
    EXPECT_TRUE(shows("This operation is only supported for IPv6 HBAs.\n")) << c.shown;
    // The port used just before does not carry over to a line without words.
    EXPECT_EQ(command(cl_ReqHba, c.handler, {}), CORE_ERR_NO_HBA) << c.shown;
  }
}

TEST_F(DiagSwitches, ArpShowsTheTableOfThePortItMakesCurrent) {
  const hbaEntry_t& hba = current(kModelY512);
  // With no current port at the start, the instance found below must have been set by the command.
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(command(cl_displayArpTable_params, cl_displayArpTable, {port(hba).c_str()}), 0u);
  EXPECT_EQ(HBA_getCurrentInstance(), hba.tableInst);
  EXPECT_TRUE(shows("ARP Table Entry number 0\n") || shows("\nNo ARP Table entries to display\n"));

  // Switched off in the configuration for this port's family: the notice and 0.
  cfg_get_trace_cfg_values()->iscsi_cli_trace_config_7_code = {1, "L"};
  clearPrinted();
  EXPECT_EQ(command(cl_displayArpTable_params, cl_displayArpTable, {port(hba).c_str()}), 0u);
  EXPECT_TRUE(shows("Display ARP Table feature not supported for this release.\n"));
  EXPECT_FALSE(shows("ARP Table Entry"));
  // The feature is still switched off here, yet a bad port gives an error and not 0, because the
  // parameter handler refuses the word before the display is reached.
  EXPECT_EQ(command(cl_displayArpTable_params, cl_displayArpTable, {"x"}), CORE_ERR_INV);
}

}  // namespace
