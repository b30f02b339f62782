// Beaconing, the mini-dump settings and the link state of simulated ports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/ids.h"
#include "core/core_errors.h"
#include "diag/beaconing.h"
#include "diag/link_state.h"
#include "diag/minidump_mask.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// Drives beaconing, the mini-dump settings and the link state through the current port, and judges
// them by result code and printed text. The converged port accepts the settings, while the
// first-generation port shows how an operation is refused. Settings stay on the simulated port
// between calls, so later steps in a test build on what earlier ones saved.
class PortOperations : public LoadedPortsConsoleTest {
 protected:
  // The parameter table outlives the test, so an option left on would turn the next test's calls
  // into dialogues waiting for input.
  void TearDown() override {
    paramTable[kOptInteractive].value = nullptr;
    LoadedPortsConsoleTest::TearDown();
  }
  static void interactive() {
    // The table stores a pointer to the text, so the array must outlive this function.
    static char on[] = "on";
    paramTable[kOptInteractive].value = on;
  }
};

TEST_F(PortOperations, BeaconingSwitchesAndClearsThePendingWord) {
  current(kModelY512);
  // Leaves the requested word pending in the parameter table; starting the beacon must clear it
  // again.
  ASSERT_EQ(set_beacon("on"), 0u);
  ASSERT_NE(HBA_PARAM_VALUE(PORT_ISCSI_BEACONING), nullptr);
  EXPECT_EQ(HBA_StartBeaconingTest(), 0u);
  EXPECT_TRUE(shows("About to set Beacon to: Enabled\nSuccessfully set Beacon to: Enabled\n"))
      << printed();
  EXPECT_EQ(HBA_PARAM_VALUE(PORT_ISCSI_BEACONING), nullptr);
  EXPECT_EQ(HBA_StopBeaconingTest(), 0u);
  EXPECT_TRUE(shows("Successfully set Beacon to: Disabled\n"));
}

TEST_F(PortOperations, BeaconingFailureIsReportedWithItsStatus) {
  // Beaconing is a converged adapters' feature: a first-generation port refuses it.
  current(kModelJ327);
  EXPECT_NE(HBA_StartBeaconingTest(), 0u);
  EXPECT_TRUE(shows("Failed to set Beacon to: Enabled\n")) << printed();
  EXPECT_NE(HBA_StopBeaconingTest(), 0u);
  EXPECT_TRUE(shows("Failed to set Beacon to: Disabled\n"));
  // Nothing is cleared in between, so this one check covers both the start and the stop.
  EXPECT_FALSE(shows("Successfully"));
}

TEST_F(PortOperations, WithoutAPortNothingIsSwitchedOrShown) {
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBA_StartBeaconingTest(), static_cast<uint32_t>(CORE_ERR_NO_HBA));
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Info(), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(kKeepSetting, kKeepSetting), CORE_ERR_NO_HBA);
  // The 5 shows that the state is really written: without a port the call still returns 0 and
  // reports 0. A null pointer is the case that fails.
  uint32_t state = 5;
  EXPECT_EQ(hbaDiag_getPortLinkStatus(&state, 0), 0);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(hbaDiag_getPortLinkStatus(nullptr, 0), static_cast<int32_t>(CORE_ERR_INV));
}

TEST_F(PortOperations, MiniDumpSetFromValuesWritesAndShowsThem) {
  current(kModelY512);
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(1, 3), 0);
  EXPECT_TRUE(
      shows("About to save the Mini Dump Capture Mask values.\n"
            "Successfully saved the Mini Dump Capture Mask values.\n"
            "\nMini Dump Capture Mask Info\n===========================\n"
            "State              : Enabled\nDump Level         : 3 (0xf)\n"))
      << printed();
  clearPrinted();
  // Outside interactive mode two kept settings ask nothing and write the present values back, so
  // state 1 and level 3 reappear.
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(kKeepSetting, kKeepSetting), 0);
  EXPECT_TRUE(shows("State              : Enabled\nDump Level         : 3 (0xf)\n"));
  clearPrinted();
  // One value may change alone: the state goes to 0 and the level stays at 3.
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(0, kKeepSetting), 0);
  EXPECT_TRUE(shows("State              : Disabled\nDump Level         : 3 (0xf)\n"));
}

TEST_F(PortOperations, MiniDumpDialogKeepsEmptyAnswersAndRefusesOthers) {
  current(kModelY512);
  // Saved before interactive mode is switched on, to give the first case known values to keep.
  ASSERT_EQ(HBA_MiniDumpWithCaptureMask_Set(1, 3), 0);
  interactive();
  struct Case {
    const char* answers;
    int64_t result;
    const char* after;
  };
  // The cases form a chain, so their order matters. The second saves state 0 and level 7, and the
  // three refusals after it must still show those values. In "1, 8" the state is valid but the
  // level is not, and neither is saved. The sixth case then saves 1 and 0, which the ended input
  // of the last one leaves in place.
  for (const Case& c :
       {Case{"\n\n", 0, "State              : Enabled\nDump Level         : 3 (0xf)"},
        Case{"0\n7\n", 0, "State              : Disabled\nDump Level         : 7 (0xff)"},
        Case{"2\n", CORE_ERR_INV, "State              : Disabled\nDump Level         : 7 (0xff)"},
        Case{"1\n8\n", CORE_ERR_INV,
             "State              : Disabled\nDump Level         : 7 (0xff)"},
        Case{"yes\n3\n", CORE_ERR_INV,
             "State              : Disabled\nDump Level         : 7 (0xff)"},
        Case{"1\n0\n", 0, "State              : Enabled\nDump Level         : 0 (0xffff)"},
        // The end of input is no answer; once reached, no prompt reads again.
        Case{"0\n", CORE_ERR_INV,
             "State              : Enabled\nDump Level         : 0 (0xffff)"}}) {
    SCOPED_TRACE(c.answers);
    typeInput(c.answers);
    clearPrinted();
    EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(kKeepSetting, kKeepSetting), c.result);
    // The announcement belongs to the saving step, so a refused answer must not get that far.
    EXPECT_EQ(shows("About to save"), c.result == 0);
    clearPrinted();
    // Reads the settings back separately, since a refused dialogue does not show them.
    ASSERT_EQ(HBA_MiniDumpWithCaptureMask_Info(), 0);
    EXPECT_TRUE(shows(c.after)) << printed();
  }
}

TEST_F(PortOperations, MiniDumpOnAFirstGenerationPortIsNotAvailable) {
  current(kModelJ327);
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Info(), CORE_ERR_RVX_FAIL);
  EXPECT_TRUE(shows("State              : NA\nDump Level         : NA\n")) << printed();
  clearPrinted();
  // Both values are valid, so the refusal comes from the port, and it comes before the save is
  // announced.
  EXPECT_EQ(HBA_MiniDumpWithCaptureMask_Set(1, 1), CORE_ERR_RVX_FAIL);
  EXPECT_FALSE(shows("About to save"));
}

TEST_F(PortOperations, LinkStateStoredOrReadNow) {
  // The second argument chooses the source: 0 asks the port now, 1 takes the link status from the
  // stored record. Taking the link down therefore changes the first answer and not the second.
  hbaEntry_t& hba = current(kModelY512);
  uint32_t state = 0;
  EXPECT_EQ(hbaDiag_getPortLinkStatus(&state, 0), 0);
  EXPECT_EQ(state, kPortLinkUp);
  ASSERT_TRUE(simctl::setLink(static_cast<uint32_t>(hba.driverInst), false));
  EXPECT_EQ(hbaDiag_getPortLinkStatus(&state, 0), 0);
  EXPECT_EQ(state, 0u);
  // The stored record still has the link up from the load.
  EXPECT_EQ(hbaDiag_getPortLinkStatus(&state, 1), 0);
  EXPECT_EQ(state, kPortLinkUp);
  // Changing the record changes the stored answer. A status of 1 is not the up state and is
  // reported as 0.
  hba.PortalInfo.linkStatus = 1;
  EXPECT_EQ(hbaDiag_getPortLinkStatus(&state, 1), 0);
  EXPECT_EQ(state, 0u);
}

}  // namespace
