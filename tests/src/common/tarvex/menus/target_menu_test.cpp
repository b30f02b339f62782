// The target menu on the simulated host: its items under the banner, the port it needs, and a
// bind, an unbind and a disable run through it and seen on the adapter.
#include "menus/target_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "menus/level_menus.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

constexpr uint32_t kDynamicSlot = 70;

class TargetMenu : public LoadedPortsConsoleTest {
 protected:
  static uint32_t portOf(const hbaEntry_t& hba) { return static_cast<uint32_t>(hba.driverInst); }
  /// The first port of `model` current, with a target of the network put in `slot` and the
  /// port's table read again.
  static hbaEntry_t& withTarget(int32_t model, uint32_t slot, uint32_t networkTarget) {
    hbaEntry_t& hba = current(model);
    EXPECT_TRUE(simctl::addTarget(portOf(hba), slot, networkTarget));
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), 'r'), 0u);
    return hba;
  }
};

TEST_F(TargetMenu, ItsItemsShowUnderTheBannerAndThePortMenuLeadsToIt) {
  current(kModelJ339);
  typeInput("7\nE\nE\n");
  EXPECT_EQ(HBA_PORTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(showsInOrder(
      "HBA Target Menu",
      {"Program Version: ", " 1. List Targets", " 2. Display Target Information", " 3. Bind Target",
       " 4. Delete Target", " 5. Configure Target Parameters", " 6. Add A Target",
       " 7. Disable a Target", " 8. Enable a Target", " 9. Configure Target Authentication Menu",
       "10. Target Discovery Menu", "11. List LUN information", "Save Target/CHAP changes",
       "Select HBA Port", "Refresh", "Exit", "enter selection: "}));
  EXPECT_TRUE(showsInOrder("HBA Target Menu", {"PORT Level Info & Operations Menu"}));
  EXPECT_EQ(hbaTgtTbl.running, 0u);

  HBA_cleanHBATable();
  currentHBAInstance = kNoCurrentPort;
  clearPrinted();
  EXPECT_EQ(HBATGT_Menu(), uint32_t(CORE_ERR_NO_HBA));
  EXPECT_TRUE(shows("No HBAs Detected in system\n\n"));
  EXPECT_FALSE(shows("HBA Target Menu"));
}

TEST_F(TargetMenu, ItLeadsIntoTheChapAndDiscoveryMenus) {
  current(kModelY512);
  typeInput("9\nE\n10\nE\nE\n");
  EXPECT_EQ(HBATGT_Menu(), 0u);
  EXPECT_TRUE(showsInOrder("selection: HBA CHAP Menu\n", {"selection: HBA Target Menu\n",
                                                          "selection: HBA Target Discovery Menu\n",
                                                          "selection: HBA Target Menu\n"}));
}

TEST_F(TargetMenu, ABindSavedThroughTheMenuReachesTheAdapter) {
  hbaEntry_t& hba = withTarget(kModelJ327, kDynamicSlot, 1);
  typeInput("3\n70\nS\nE\n");
  EXPECT_EQ(HBATGT_Menu(), 0u);
  EXPECT_EQ(simctl::targetState(portOf(hba), kFirstNewTargetSlot), int64_t(kDeviceSessionActive));
  EXPECT_FALSE(shows("You have pending target changes"));
}

TEST_F(TargetMenu, AnUnbindIsWrittenWhenTheExitQuestionIsAnsweredYes) {
  hbaEntry_t& hba = withTarget(kModelY623, 4, 0);
  typeInput("4\n4\nE\nyes\n");
  EXPECT_EQ(HBATGT_Menu(), 0u);
  EXPECT_TRUE(shows("You have pending target changes"));
  EXPECT_EQ(simctl::targetState(portOf(hba), 4), int64_t(kDeviceUnassigned));
}

TEST_F(TargetMenu, AnUnbindStaysPendingWhenTheExitQuestionIsAnsweredNo) {
  hbaEntry_t& hba = withTarget(kModelY623, 4, 0);
  typeInput("4\n4\nE\nno\n");
  EXPECT_EQ(HBATGT_Menu(), 0u);
  EXPECT_EQ(simctl::targetState(portOf(hba), 4), int64_t(kDeviceSessionActive));
  EXPECT_EQ(hba.TgtTbl[4].logout, 1);
}

TEST_F(TargetMenu, DisableAndEnableWriteAtOnce) {
  const uint32_t port = portOf(withTarget(kModelJ339, 4, 0));
  // The refresh between them rebuilds the port records.
  typeInput("7\n4\nR\n8\n4\nE\n");
  EXPECT_EQ(HBATGT_Menu(), 0u);
  EXPECT_TRUE(showsInOrder("Target disable complete.\n", {"Target enable complete.\n"}));
  EXPECT_EQ(simctl::targetState(port, 4), int64_t(kDeviceSessionActive));
  EXPECT_FALSE(shows("You have pending target changes"));
}

}  // namespace
