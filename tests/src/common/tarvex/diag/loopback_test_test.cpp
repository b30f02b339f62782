// The loopback test on simulated ports: counters and result of a run, the stop on error, the
// withdrawal by configuration, and which answers of the dialogue run which kind.
#include "diag/loopback_test.h"

#include <gtest/gtest.h>

#include <string>

#include "base/api_records.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "ports/capabilities.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// Runs the loopback test at three depths: the bare worker with its counters, the call that takes
// all settings as arguments, and the dialogue that asks for them. The fixture supplies loaded
// simulated ports, typed input and the captured output that shows() searches. Output piles up
// until clearPrinted(), so a check that a text is absent depends on what ran since the last
// clearing.
class Loopback : public LoadedPortsConsoleTest {
 protected:
  // The bits name the withdrawn kinds: 1 takes away the internal test, and 3 takes away both.
  static void withdrawK7K(uint32_t bits) {
    cfg_get_trace_cfg_values()->iscsi_cli_trace_config_0_code = {static_cast<int32_t>(bits), 1};
  }
};

TEST_F(Loopback, TheWorkerCountsEveryRunAndStopsOnErrorWhenAsked) {
  struct Case {
    const char* name;
    uint32_t mode;
    uint32_t stop;
    uint32_t count;
    bool linkUp;
    uint32_t result;
    const char* failures;
    const char* successes;
  };
  // Failing runs show what the stop flag does: with five runs asked for and no link, stop 0 counts
  // five failures, while stop 1 ends after the first. A count of 0 is no error and reports zero
  // for both counters.
  const Case cases[] = {
      {"internal passes", kLoopbackInternal, 1, 3, true, 0, "LoopBack Failures: 0\n",
       "LoopBack Success : 3\n"},
      {"nothing to run", kLoopbackInternal, 1, 0, true, 0, "LoopBack Failures: 0\n",
       "LoopBack Success : 0\n"},
      {"external without link, no stop", kLoopbackExternal, 0, 5, false, CORE_ERR_RUNNING_LB,
       "LoopBack Failures: 5\n", "LoopBack Success : 0\n"},
      {"external without link, stop", kLoopbackExternal, 1, 5, false, CORE_ERR_RUNNING_LB,
       "LoopBack Failures: 1\n", "LoopBack Success : 0\n"},
  };
  hbaEntry_t& hba = current(kModelY512);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  for (const Case& c : cases) {
    // The link is set for each case, since the cases share one port and would otherwise inherit
    // the state left by the one before.
    ASSERT_TRUE(simctl::setLink(static_cast<uint32_t>(hba.driverInst), c.linkUp));
    clearPrinted();
    EXPECT_EQ(hbaDiag_loopbackTestWithAll(instance, c.mode, c.stop, c.count), c.result) << c.name;
    EXPECT_TRUE(shows("Performing LoopBack Test...\n")) << c.name;
    EXPECT_TRUE(shows(c.failures)) << c.name;
    EXPECT_TRUE(shows(c.successes)) << c.name;
  }
  // An instance without a port is refused with its own code, before mode and count matter.
  EXPECT_EQ(hbaDiag_loopbackTestWithAll(kMaxPorts - 1, kLoopbackInternal, 1, 1), CORE_ERR_NO_HBA);
}

TEST_F(Loopback, CountersDoNotWrapAt65536Passes) {
  const hbaEntry_t& hba = current(kModelY512);
  // 65536 is the first count that 16 bits cannot hold: a counter of that width would end at 0, and
  // a loop limit of that width would run no pass at all.
  loopbackResult_t counters{};
  EXPECT_EQ(do_loopbackTest(hba.device, kLoopbackInternal, 1, 65536, &counters), 0);
  EXPECT_EQ(counters.successes, 65536u);
  EXPECT_EQ(counters.failures, 0u);
}

TEST_F(Loopback, AWithdrawnKindIsRefusedWithoutARun) {
  hbaEntry_t& hba = current(kModelY512);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(hba_isK7Kdapter(instance), 1);
  withdrawK7K(1);  // internal only
  EXPECT_EQ(hbaDiag_loopbackTestWithAll(instance, kLoopbackInternal, 1, 1), CORE_ERR_INV);
  EXPECT_TRUE(shows("Internal loopback test not available for this adapter "));
  // This has to be checked before the external run below, which is allowed and prints its own
  // heading into the same output.
  EXPECT_FALSE(shows("Performing"));
  EXPECT_EQ(hbaDiag_loopbackTestWithAll(instance, kLoopbackExternal, 1, 1), 0u);

  clearPrinted();
  // Proceed, one run, internal kind. The refusal follows the answer for the kind, so no answer to
  // the stop question is supplied.
  typeInput("y\n1\n1\n");
  EXPECT_EQ(hbaDiag_loopbackTest(), CORE_ERR_INV);
  EXPECT_TRUE(shows("Internal loopback test not available for this adapter "));
  EXPECT_FALSE(shows("Performing"));

  withdrawK7K(3);  // both: refused before the question
  clearPrinted();
  typeInput("y\n1\n1\n");
  EXPECT_EQ(hbaDiag_loopbackTest(), CORE_ERR_INV);
  EXPECT_TRUE(shows("External/Internal Loopback Tests are not available for this adapter "));
  EXPECT_FALSE(shows("Do you wish to proceed?"));
}

TEST_F(Loopback, TheDialogueRunsWhatWasAnswered) {
  struct Case {
    const char* name;
    int32_t model;
    const char* typed;
    uint32_t result;
    const char* shown;
    bool ran;
  };
  // The answers are, in order: proceed, count, kind, the copper type for an external test, and
  // stop on error. In "y, 2, 1, empty" two internal runs are made and the empty stop answer is
  // accepted. The J315 skips the kind, so its third answer already belongs to the stop question.
  const Case cases[] = {
      {"declined", kModelY512, "n\n", 0, "Do you wish to proceed? ", false},
      {"internal", kModelY512, "y\n2\n1\n\n", 0, "LoopBack Success : 2\n", true},
      {"external through a media converter", kModelY512, "y\n1\n2\n2\nn\n", 0,
       "Copper External Loopback Type:", true},
      {"kind 7 is no kind", kModelY512, "y\n1\n7\n", 100, "Invalid input.\n", false},
      {"count not digits", kModelY512, "y\n1x\n", 100, "Invalid input.\n", false},
      {"a long number is a media converter too", kModelY512, "y\n1\n2\n12345678901\nn\n", 0,
       "LoopBack Success : 1\n", true},
      {"wrap plug answer not digits", kModelY512, "y\n1\n2\nplug\n", 100, "Invalid input.\n",
       false},
      {"copper J315 is never asked the kind", kModelJ315, "y\n1\n\n", 0,
       "Only internal loopback is supported for copper media\n", true},
      // Last: once input has ended, nothing more is read.
      {"input ends at the stop question", kModelY512, "y\n1\n1\n", 100, "Invalid input.\n", false},
  };
  for (const Case& c : cases) {
    hbaEntry_t& hba = current(c.model);
    // Copper media brings up the copper type question for external tests, and on the J315 the
    // notice that replaces the question for the kind.
    hba.PortalInfo.Type = kMediaCopper;
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(hbaDiag_loopbackTest(), c.result) << c.name;
    EXPECT_TRUE(shows(c.shown)) << c.name;
    EXPECT_EQ(shows("Performing LoopBack Test...\n"), c.ran) << c.name;
    if (c.model == kModelJ315) {
      EXPECT_FALSE(shows("LoopBack Test Type:")) << c.name;
    }
  }
  // Without a current port the dialogue returns a different code from the one given for an
  // instance without a port.
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(hbaDiag_loopbackTest(), CORE_ERR_HBAINV);
}

}  // namespace
