// The HBA import menu under the banner, its way in from the host-level menu, and its refusal
// without a current port.
#include "menus/import_menu.h"

#include <gtest/gtest.h>

#include "base/ids.h"
#include "menus/level_menus.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// Opens the import menu from the host-level menu and calls it directly without a port, checking
// the captured text and that both menus have stopped running.
class ImportMenu : public LoadedPortsConsoleTest {};

TEST_F(ImportMenu, TheHostLevelItemOpensItAndItsItemsAreNumberedUnderTheBanner) {
  makeFirstPortOfModelCurrent(kModelJ327);
  // The first 2 opens the import menu and the second its import item, whose empty filename is
  // refused and leads back to the menu; the two E lines then leave the inner and the outer menu.
  typeInput("2\n2\n\nE\nE\n");
  EXPECT_EQ(HBA_HOSTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(
      showsInOrder("Host Level Info & Operations Menu",
                   {"selection: ", "HBA Import Menu", "HBA Model: ", " 1. Save Host Configuration",
                    " 2. Import HBA Configuration", " 3. Select HBA Port", " 4. Refresh",
                    " 5. Exit", "enter selection: ", "That filename is invalid.\n",
                    "HBA Import Menu", "enter selection: ", "Host Level Info & Operations Menu"}));
  EXPECT_EQ(importHbaTbl.running, 0u);
  EXPECT_EQ(hostLevelInfoAndOperationsTbl.running, 0u);
}

TEST_F(ImportMenu, WithoutACurrentPortItRefuses) {
  // Both the table and the current index are emptied, so no record is left to fall back on.
  HBA_cleanHBATable();
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(hbaImport_Menu(), 103u);
  EXPECT_TRUE(shows("No HBAs Detected in system\n\n"));
  EXPECT_FALSE(shows("HBA Import Menu"));
}

}  // namespace
