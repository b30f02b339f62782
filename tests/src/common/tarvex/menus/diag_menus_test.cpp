// The diagnostic menus on the simulated host: their items under the banner, the port they need,
// every item of the port menu reached on a model that has it, the notices of a model or a
// configuration without a feature, and the beaconing menu's question about pending changes.
#include "menus/diag_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "framework/param_entry.h"
#include "menus/level_menus.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// Runs the diagnostic and beaconing menus as a user would: a case makes a port of some model
// current, queues all the typed lines, calls the menu function and then searches the captured
// text. The queue has to be complete before the call, with one E for each menu that is open at the
// end, because the function returns only once its menu is left. The cases share global state,
// namely the current port index, the parameter tables and the configuration values, so what a case
// changes there is put back by the case or by the teardown.
struct Menu {
  uint32_t (*enter)();
  const char* heading;
  std::vector<const char*> items;  ///< each "%2d. label" in order
};

// The cases below type these numbers, so an item put in the middle shifts their scripts: "10" and
// "13" in the J327 case mean the neighbor cache and the local prefix list of the second menu.
const Menu kMenus[] = {
    {HBADIAG_Menu,
     "HBA Diagnostic Menu",
     {" 1. Retrieve FW Crash Record", " 2. Retrieve FW Flash & NVRAM Record",
      " 3. Retrieve FW Coredump Record", " 4. Display HBA Level Statistics", " 5. Select HBA Port",
      " 6. Refresh", " 7. Exit"}},
    {PORTDIAG_Menu,
     "Port Diagnostic Menu",
     {" 1. Ping Target", " 2. Perform LoopBack Test", " 3. Perform Read/Write Buffer Test",
      " 4. iSCSI Beaconing", " 5. Display Port Statistics", " 6. Reset Statistics",
      " 7. Display ARP Table", " 8. Display Connection Error Log",
      " 9. Export Connection Error Log", "10. Display Neighbor Cache (IPv6)",
      "11. Display Destination Cache (IPv6)", "12. Display Default Router List (IPv6)",
      "13. Display Local Prefix List (IPv6)", "14. Select HBA Port", "15. Refresh", "16. Exit"}},
};

class DiagMenus : public LoadedPortsConsoleTest {
 protected:
  // The parameter tables are global and outlive the test; an answer left in them, such as the
  // target of the buffer test, could otherwise reach the next case.
  void TearDown() override {
    HBAParam_clearAll();
    FW_clearParam(paramTable, kOptTarget);
    LoadedPortsConsoleTest::TearDown();
  }
};

TEST_F(DiagMenus, EachMenuNumbersItsItemsUnderTheBannerAndNeedsAPort) {
  for (const Menu& menu : kMenus) {
    current(kModelY623);
    // A single E is enough, since nothing but the menu itself is opened. Clearing the text
    // afterwards keeps the previous menu's output out of the checks.
    typeInput("E\n");
    clearPrinted();
    EXPECT_EQ(menu.enter(), 0u) << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, menu.items)) << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, {"enter selection: "})) << menu.heading;

    // No input is queued for this half: the menu has to refuse before it reads a selection, and
    // before it prints its heading. The next round makes a port current again.
    currentHBAInstance = kNoCurrentPort;
    clearPrinted();
    EXPECT_EQ(menu.enter(), CORE_ERR_NO_HBA) << menu.heading;
    EXPECT_TRUE(shows("No HBAs Detected in system\n\n")) << menu.heading;
    EXPECT_FALSE(shows(menu.heading)) << menu.heading;
  }
}

TEST_F(DiagMenus, TheLevelMenusLeadIntoTheDiagnosticMenus) {
  current(kModelJ339);
  // The first E leaves the diagnostic menu and the second the level menu, whose heading must
  // therefore appear again at the end.
  typeInput("4\nE\nE\n");
  EXPECT_EQ(HBA_HBALevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(showsInOrder("HBA Level Info & Operations Menu",
                           {"selection: HBA Diagnostic Menu\n", "HBA Diagnostic Menu",
                            "HBA Level Info & Operations Menu"}));
  clearPrinted();
  typeInput("5\nE\nE\n");
  EXPECT_EQ(HBA_PORTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(showsInOrder("PORT Level Info & Operations Menu",
                           {"selection: Port Diagnostic Menu\n", "Port Diagnostic Menu",
                            "PORT Level Info & Operations Menu"}));
}

TEST_F(DiagMenus, ThePortMenuReachesEveryItemOnAPortThatHasThem) {
  hbaEntry_t& hba = current(kModelY512);
  // Without IPv6, items 10 to 13 would print a notice in place of their lists, so the rest of the
  // case would prove nothing.
  ASSERT_NE(hba.IPv6Supported, 0u);
  ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), 3, 1));
  // The target was added on the simulated port, not in this record, so the table held here is
  // dropped rather than left without it.
  hba.TgtTbl.reset();
  // In the menus the buffer test asks for its target.
  static char on[] = "on";
  paramTable[kOptInteractive].value = on;
  const std::string exported = scratchPath("errors.txt");
  // Each item consumes exactly the lines on its row; one too few or too many hands the rest to the
  // wrong prompts. For the loopback, "2" is the item, "y" goes ahead, "2" is the count, "1" means
  // internal and the empty line accepts the last default.
  typeInput(
      "1\n192.0.2.100\n1\n\n"  // ping
      "2\ny\n2\n1\n\n"         // loopback, internal, twice
      "3\ny\n3\n2\nn\n3\n"     // buffer test, three times, on target 3
      "4\n1\n2\nE\n"           // beaconing on and off
      "5\n6\n7\n8\n"           // statistics, reset, ARP table, error log
      "9\n" +
      exported +
      "\n"                // error log export
      "10\n11\n12\n13\n"  // IPv6 caches
      "E\n");
  EXPECT_EQ(PORTDIAG_Menu(), 0u);
  // Taken back by hand, because the teardown above names only the target row of this table.
  paramTable[kOptInteractive].value = nullptr;
  // The entry count is expected twice: once from the display of item 8, and once after the
  // filename prompt of item 9.
  EXPECT_TRUE(showsInOrder(
      "Port Diagnostic Menu",
      {"Ping to 192.0.2.100 successful (1 of 1).\n", "LoopBack Success : 2\n",
       "Enter a Target ID:", "Test Success         : 3\n", "Successfully set Beacon to: Enabled\n",
       "Successfully set Beacon to: Disabled\n", "MACTxFramesCount           : ",
       "Reset statistics counters complete.\n", "ARP Table Entry number 0\n",
       "Number of entries = ", "Enter the filename to save the connection error log to:",
       "Number of entries = ", "No Neighbor Cache entries to display\n",
       "No Destination Cache entries to display\n", "No Router entries to display\n",
       "No Prefix List entries to display\n", "Port Diagnostic Menu"}));
  // Guards the script itself: no typed line landed on a prompt that could not use it.
  EXPECT_FALSE(shows("Invalid input"));
  EXPECT_FALSE(shows("only supported for IPv6"));
}

TEST_F(DiagMenus, ThePortMenuCountsFailedLoopbacks) {
  const hbaEntry_t& hba = current(kModelY512);
  // With the link down each external loopback fails. As the run is told not to stop on an error,
  // all three attempts count, giving 3 failures and 0 successes.
  ASSERT_TRUE(simctl::setLink(static_cast<uint32_t>(hba.driverInst), false));
  typeInput("2\ny\n3\n2\nn\nE\n");  // external, three times, no stop on error
  EXPECT_EQ(PORTDIAG_Menu(), 0u);
  EXPECT_TRUE(
      showsInOrder("Port Diagnostic Menu",
                   {"LoopBack Failures: 3\n", "LoopBack Success : 0\n", "Port Diagnostic Menu"}));
}

TEST_F(DiagMenus, AModelOrConfigurationWithoutAFeatureGetsItsNotice) {
  current(kModelJ327);
  typeInput("10\n13\nE\n");
  EXPECT_EQ(PORTDIAG_Menu(), 0u);
  EXPECT_TRUE(
      showsInOrder("Port Diagnostic Menu", {"This operation is only supported for IPv6 HBAs.\n",
                                            "This operation is only supported for IPv6 HBAs.\n"}));

  // Beaconing switched off in the configuration: the item opens no menu.
  cfg_get_trace_cfg_values()->iscsi_cli_trace_config_6_code = {1, "L"};
  clearPrinted();
  // One E suffices only because item 4 returns at once; had the beaconing menu opened, this E
  // would have left that menu instead.
  typeInput("4\nE\n");
  EXPECT_EQ(PORTDIAG_Menu(), 0u);
  EXPECT_FALSE(shows("Set Beaconing on"));
  // Called directly with no input queued, it still has to return 0.
  EXPECT_EQ(HBA_BeaconingTestMenu(), 0u);
}

TEST_F(DiagMenus, LeavingTheBeaconingMenuOffersToSavePendingChanges) {
  hbaEntry_t& hba = current(kModelY623);
  typeInput("E\n");
  EXPECT_EQ(HBA_BeaconingTestMenu(), 0u);
  EXPECT_TRUE(showsInOrder("iSCSI Beaconing",
                           {" 1. Set Beaconing on", " 2. Set Beaconing off", " 3. Exit"}));
  EXPECT_FALSE(shows("pending changes"));

  // Only the flag is raised, with no setting edited; that alone must bring up the question, which
  // "no" then answers.
  hba.hbaParms->modified = 1;
  clearPrinted();
  typeInput("E\nno\n");
  EXPECT_EQ(HBA_BeaconingTestMenu(), 0u);
  EXPECT_TRUE(shows("You have pending changes to this port"));
  hba.hbaParms->modified = 0;
}

TEST_F(DiagMenus, TheHbaMenuReachesTheRecordsAndTheAdapterStatistics) {
  current(kModelJ339);
  // A J339 keeps no crash record: the model's notice.
  typeInput("1\n2\n" + scratchPath("nvram.bin") + "\n3\n" + scratchPath("core.bin") + "\nE\n");
  EXPECT_EQ(HBADIAG_Menu(), 0u);
  EXPECT_TRUE(
      showsInOrder("HBA Diagnostic Menu",
                   {"Operation not supported for HBA Model: OXAJ339.\n", "HBA Diagnostic Menu",
                    "save this Host NVRAM to? ", "HBA Diagnostic Menu",
                    "save this Host CoreDump to? ", "HBA Diagnostic Menu"}))
      << printed();
  EXPECT_FALSE(shows("Invalid input"));

  clearPrinted();
  typeInput("4\nE\n");
  EXPECT_EQ(HBADIAG_Menu(), 0u);
  EXPECT_TRUE(
      showsInOrder("HBA Diagnostic Menu",
                   {"enter selection: ", "MACRxBroadcast             : ", "HBA Diagnostic Menu"}));
  EXPECT_FALSE(shows("failed"));
}

}  // namespace
