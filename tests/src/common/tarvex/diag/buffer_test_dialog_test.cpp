// The read/write buffer test's choice of target and its dialogue on simulated ports: the -TGT
// target or the prompted one is tested, a missing one is refused before any command, and the
// answers decide the count, the pattern and the stop on error.
#include <gtest/gtest.h>

#include <string>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "diag/buffer_test.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

constexpr uint32_t kSlot = 3;
constexpr uint32_t kDriverFailure = 1;

class BufferTestDialog : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParam(paramTable, kOptTarget);
    paramTable[kOptInteractive].value = nullptr;
    LoadedPortsConsoleTest::TearDown();
  }
  /// The first Y623 port, current, with network target 1 in session in RAM slot 3; its table not
  /// loaded.
  hbaEntry_t& portWithTarget() {
    hbaEntry_t& hba = current(kModelY623);
    EXPECT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, 1));
    hba.TgtTbl.reset();
    return hba;
  }
  static void optionTarget(const char* text) { ASSERT_EQ(storeOptionText(kOptTarget, text), 0u); }
};

TEST_F(BufferTestDialog, TheWorkerTestsTheTargetOfTgtOrRefusesAMissingOne) {
  hbaEntry_t& hba = portWithTarget();
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const auto port = static_cast<uint32_t>(hba.driverInst);

  optionTarget("3");
  EXPECT_EQ(doRWTest(instance, 4, 1, 3), 0);
  EXPECT_TRUE(shows("\nTest results for target: iqn.2026-01.example.store:disk1\n"));
  EXPECT_TRUE(shows("Test Success         : 4\n"));
  ASSERT_NE(hba.TgtTbl, nullptr);  // loaded for the choice and kept

  // Without -TGT, or with a value the option refuses, target 0 is taken: no entry there.
  for (const char* given : {static_cast<const char*>(nullptr), "512"}) {
    FW_clearParam(paramTable, kOptTarget);
    if (given != nullptr) storeOptionText(kOptTarget, given);
    clearPrinted();
    const int64_t requests = simctl::requestCount(port);
    EXPECT_EQ(doRWTest(instance, 1, 1, 1), kRwInvalidTarget);
    EXPECT_TRUE(shows("Invalid Target.\n"));
    EXPECT_EQ(simctl::requestCount(port), requests);
  }

  // An injected failure of the target query ends the run in the failure state.
  optionTarget("3");
  clearPrinted();
  ASSERT_TRUE(simctl::failNextRequest(port, kDriverFailure));
  EXPECT_EQ(doRWTest(instance, 2, 0, 1), CORE_ERR_GET_TGTINFO_FAIL);
  EXPECT_TRUE(shows("Last test state was a R/W failure.\n"));
  EXPECT_TRUE(shows("Test Success         : 0\n"));
  EXPECT_EQ(doRWTest(kMaxPorts - 1, 1, 1, 1), CORE_ERR_NO_HBA);
}

TEST_F(BufferTestDialog, InInteractiveModeTheTargetIsPrompted) {
  hbaEntry_t& hba = portWithTarget();
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  static char on[] = "on";
  paramTable[kOptInteractive].value = on;
  optionTarget("0");  // not read in interactive mode

  typeInput("3\n");
  EXPECT_EQ(doRWTest(instance, 2, 1, 4), 0);
  EXPECT_TRUE(shows("Enter a Target ID:"));
  EXPECT_TRUE(shows("Test Success         : 2\n"));

  // A refused answer is the prompt's result, and nothing is tested.
  for (const char* typed : {"7\n", "x\n", ""}) {
    typeInput(typed);
    clearPrinted();
    EXPECT_EQ(doRWTest(instance, 1, 1, 1), CORE_ERR_INV) << typed;
    EXPECT_FALSE(shows("Test results")) << typed;
  }
}

TEST_F(BufferTestDialog, TheDialogueRunsWhatWasAnswered) {
  struct Case {
    const char* name;
    const char* target;
    const char* typed;
    uint32_t result;
    const char* shown;
  };
  const Case cases[] = {
      {"declined", "3", "n\n", 0, "Do you wish to proceed? "},
      {"stop by default", "3", "y\n5\n2\n\n", 0, "Test Success         : 5\n"},
      {"no stop", "3", "yes\n2\n1\nn\n", 0, "Last test state was a R/W success.\n"},
      {"no target there", "0", "y\n1\n1\ny\n", kRwInvalidTarget,
       "\nThere are no targets to test for this HBA.\n"},
      {"count not digits", "3", "y\n2x\n", 100, "Invalid input.\n"},
      {"pattern 5", "3", "y\n1\n5\n", 100, "Invalid input.\n"},
      {"pattern 0", "3", "y\n1\n0\n", 100, "Invalid input.\n"},
      {"input ends at the stop question", "3", "y\n1\n1\n", 100, "Invalid input.\n"},
  };
  portWithTarget();
  for (const Case& c : cases) {
    optionTarget(c.target);
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(HBADIAG_RWbufferTest(), c.result) << c.name;
    EXPECT_TRUE(shows(c.shown)) << c.name;
    if (c.result == 100) {
      EXPECT_FALSE(shows("Test results")) << c.name;
    }
  }
  EXPECT_TRUE(shows("(4) 16 byte pattern of 0xFF (1111 1111)\n"));
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBADIAG_RWbufferTest(), CORE_ERR_NO_HBA);
}

}  // namespace
