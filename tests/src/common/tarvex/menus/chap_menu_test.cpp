// The CHAP menu on simulated ports of each generation: an entry added, edited and deleted from the
// menu reaches the adapter through the question on leaving it, and a new process finds it.
#include "menus/chap_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ids.h"
#include "control/sim_control.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "targets/target_table.h"

namespace {

/// The RAM slot of the target the menu links.
constexpr uint32_t kSlot = 3;

class ChapMenu : public LoadedPortsConsoleTest {
 protected:
  /// The CHAP table that a new process shows for the instance.
  static std::string shownByNewProcess(int32_t instance) {
    return runProgram(simctl::runnerPath(), {"tarvex", "-dspchap", std::to_string(instance)}).out;
  }
  /// Runs the menu on the first port of `model` with `input` typed, then leaves it saving.
  int32_t runMenu(int32_t model, const std::string& input) {
    const int32_t instance = current(model).tableInst;
    clearPrinted();
    typeInput(input + "12\nYES\n");
    hbaChapTbl.numbered = 0;
    EXPECT_EQ(HBACHAP_Menu(), 0u);
    return instance;
  }
};

TEST_F(ChapMenu, EntriesAddedEditedAndDeletedFromTheMenuReachTheAdapter) {
  for (const int32_t model : {kModelY623, kModelJ327}) {
    SCOPED_TRACE(model);
    // Add: name, secret and BIDI are asked.
    int32_t instance = runMenu(model, "5\nmenu-entry\nmenu-secret-1\noff\n");
    EXPECT_TRUE(shows("HBA CHAP Menu"));
    EXPECT_FALSE(shows("menu-secret-1"));
    std::string shown = shownByNewProcess(instance);
    EXPECT_NE(shown.find("    Name: menu-entry\n    Secret: *************\n"), std::string::npos)
        << shown << printed();

    // Edit entry 1: a new name, Enter keeps the secret and the BIDI choice.
    instance = runMenu(model, "7\n1\nrenamed\n\n\n");
    EXPECT_TRUE(shows("*************"));
    shown = shownByNewProcess(instance);
    EXPECT_NE(shown.find("    Name: renamed\n    Secret: *************\n"), std::string::npos)
        << shown << printed();

    // Delete entry 1.
    instance = runMenu(model, "8\n1\n");
    shown = shownByNewProcess(instance);
    EXPECT_NE(shown.find("CHAP table is empty.\n"), std::string::npos) << shown << printed();
  }
}

TEST_F(ChapMenu, AnEntryAssignedFromTheMenuIsTheTargetsAfterTheSave) {
  for (const int32_t model : {kModelY512, kModelJ339}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, 1));
    ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    runMenu(model, "5\nlinked-entry\nlinked-secret\noff\n");
    // Assign: the target, the local entry, then yes to BIDI authentication.
    const int32_t instance = runMenu(model, "4\n3\n1\ny\n");
    EXPECT_TRUE(shows("Do you want to have bidi authentication? [y/n]: "));
    const std::string shown =
        runProgram(simctl::runnerPath(), {"tarvex", "-chapmap", std::to_string(instance)}).out;
    EXPECT_NE(shown.find("Target ID: 3 "), std::string::npos) << shown << printed();
    EXPECT_NE(shown.find("    Name: linked-entry\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("    This target uses a BIDI Chap Entry\n"), std::string::npos) << shown;
  }
}

}  // namespace

TEST_F(ChapMenu, TheDisplayItemsAndTheDefaultBidiEntry) {
  struct Case {
    const char* input;
    const char* shown;
  };
  // Each row runs the menu again on the port the rows before it left.
  const Case cases[] = {
      // Add a default BIDI entry, then display the table.
      {"5\nfirst-entry\nfirst-secret-1\noff\n6\nbidi-secret-12\n1\n",
       "Entry: 1 (DEFAULT BIDI CHAP entry)\n    Name: \n    Secret: **************\n"
       "    This is a BIDI Chap Entry\n"},
      {"3\n", "Targets configured for CHAP:\nNo Targets mapped to CHAP entries.\n"},
      // A deleted entry is listed only by the display that includes deleted ones.
      {"8\n2\n2\n", "Deleted entry:\nEntry: 2\n    Name: \n    Secret: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    runMenu(kModelY623, c.input);
    EXPECT_TRUE(shows(c.shown)) << printed();
  }
}
