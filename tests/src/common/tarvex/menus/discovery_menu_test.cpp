// The target discovery menu on the simulated host: its items under the banner, an item reached by
// number, and the question its Exit asks only while target changes are pending.
#include "menus/discovery_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_table.h"

namespace {

// Feeds typed lines to the discovery menu and searches the captured text for its items, for the
// output of two of them and for the question asked on leaving. That question depends on the
// modified flag of a slot in the port's target table, so one case leaves the table alone and the
// other plants a changed entry in it. The global parameter table is emptied after each case,
// before the common teardown runs.
constexpr const char* kItems[] = {" 1. Display Send Targets",
                                  " 2. Display Discovered Targets",
                                  " 3. Add a Send Target",
                                  " 4. Mark Send Target for re-discovery",
                                  " 5. Remove a Send Target",
                                  " 6. Login and persist a discovered target",
                                  " 7. Duplicate a Persistent Target",
                                  " 8. Duplicate a Discovered Target",
                                  " 9. Remove Discovered Target",
                                  "10. Display iSNS Settings",
                                  "11. Configure iSNS",
                                  "12. Save changes and reset HBA (if necessary)",
                                  "13. Select HBA Port",
                                  "14. Refresh",
                                  "15. Exit"};
constexpr std::string_view kQuestion = "You have pending target changes to this port";

class DiscoveryMenu : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParamTbl(paramTable);
    LoadedPortsConsoleTest::TearDown();
  }
};

TEST_F(DiscoveryMenu, ItemsAreNumberedUnderTheBannerAndExitLeavesAtOnceWithoutChanges) {
  current(kModelY623);
  typeInput("1\nE\n");
  EXPECT_EQ(HBATgtDisco_Menu(), 0u);
  const std::string shown = printed();
  size_t at = shown.find("HBA Target Discovery Menu");
  ASSERT_NE(at, std::string::npos);
  // Each search starts where the previous item was found, so an item printed out of order counts
  // as missing.
  for (const char* item : kItems) {
    at = shown.find(item, at);
    ASSERT_NE(at, std::string::npos) << item;
  }
  EXPECT_TRUE(shows("No targets to display.\n")) << "item 1 ran";
  EXPECT_FALSE(shows(kQuestion));
  // Item 10 shows the port's iSNS settings.
  clearPrinted();
  typeInput("10\nE\n");
  EXPECT_EQ(HBATgtDisco_Menu(), 0u);
  // The setting directly follows the prompt, so this text comes from the chosen item.
  EXPECT_TRUE(shows("selection: iSNS                     : Disabled.\n")) << printed();
  EXPECT_EQ(hbaTgtDiscoTbl.running, 0u);
}

TEST_F(DiscoveryMenu, ExitAsksWhileATargetChangeIsPending) {
  hbaEntry_t& hba = current(kModelY623);
  // The table is loaded first and the entry planted afterwards, so that this load cannot replace
  // it.
  ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
  auto entry = std::make_unique<DEVICEENTRYISCSI>();
  std::strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), "iqn.2026-01.example:pending");
  entry->TargetID = kFirstNewTargetSlot;
  entry->DeviceState = kDeviceNoSession;
  entry->DDBLink = kDdbLinkNew;
  // The slot takes ownership and the local pointer is empty from here on. The pending mark belongs
  // to the slot, not to the entry, and is set separately.
  hba.TgtTbl[kFirstNewTargetSlot].dev = std::move(entry);
  hba.TgtTbl[kFirstNewTargetSlot].modified = 1;
  typeInput("E\nNO\n");
  EXPECT_EQ(HBATgtDisco_Menu(), 0u);
  EXPECT_TRUE(shows(kQuestion));
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].modified, 1) << "NO keeps the change pending";
}

}  // namespace
