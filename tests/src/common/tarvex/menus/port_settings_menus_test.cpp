// The port settings menus on a simulated J327 port: their numbering around the hidden item, the
// question about unsaved changes on leaving, and the ZIO check that keeps the firmware settings
// menu open.
#include "menus/port_settings_menus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

constexpr uint16_t kZioMode = 0x4000;
constexpr const char kZioMessage[] =
    "If ZIO mode is enabled, the ZIO count must be valid (2 - 16).";
constexpr const char kSaveQuestion[] = "(YES, NO, R)";

class PortSettingsMenus : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    LoadedPortsConsoleTest::SetUp();
    if (HasFatalFailure()) return;
    hba_ = &makeFirstPortOfModelCurrent(kModelJ327);
    clearPrinted();
  }
  void TearDown() override {
    HBAParam_clearAll();
    LoadedPortsConsoleTest::TearDown();
  }
  void setZio(bool on, uint8_t count) {
    FW& image = hba_->IFW->IFW_image;
    image.FWOptions = on ? image.FWOptions | kZioMode : image.FWOptions & ~kZioMode;
    image.ZIO = count;
  }
  hbaEntry_t* hba_ = nullptr;
};

TEST_F(PortSettingsMenus, EachMenuNumbersItsShownItemsAndLeavesByItsExit) {
  struct Case {
    const char* name;
    uint32_t (*menu)();
    const char* heading;
    const char* firstLine;
    const char* exitLine;
  };
  const Case cases[] = {
      {"configured", HBAFW_Menu, "Edit Configured Port Settings Menu",
       " 4. Legacy J315 Restore Default Port Settings\n", " 8. Exit\n"},
      {"firmware", HBAFW_ConfigMenu, "Port Firmware Settings Menu",
       "11. Save changes and reset HBA (if necessary)\n", "14. Exit\n"},
      {"network", HBA_NetMenu, "Port Network Settings Menu", " 3. iSNS Settings\n", " 7. Exit\n"},
  };
  setZio(false, 0);
  for (const Case& c : cases) {
    typeInput("E\n");
    clearPrinted();
    EXPECT_EQ(c.menu(), CORE_STATUS_GOOD) << c.name;
    EXPECT_TRUE(shows(c.heading)) << c.name;
    EXPECT_TRUE(shows(c.firstLine)) << c.name;
    EXPECT_TRUE(shows(c.exitLine)) << c.name;
    EXPECT_FALSE(shows(kSaveQuestion)) << c.name;  // nothing pending
    // The firmware menu's legacy item has no number and is not shown.
    EXPECT_FALSE(shows("Legacy J315 Restore Default HBA Settings")) << c.name;
  }
}

TEST_F(PortSettingsMenus, LeavingWithPendingChangesAsksToSaveThem) {
  setZio(false, 0);
  for (uint32_t (*menu)() : {HBAFW_Menu, HBAFW_ConfigMenu, HBA_NetMenu}) {
    hba_->IFW->modified = IFW_MOD_INITFW;
    typeInput("E\nno\n");
    clearPrinted();
    EXPECT_EQ(menu(), CORE_STATUS_GOOD);
    EXPECT_TRUE(shows(kSaveQuestion));
    EXPECT_EQ(hba_->IFW->modified, IFW_MOD_INITFW);  // "no" keeps them pending
  }
}

TEST_F(PortSettingsMenus, ZioModeWithoutAValidCountKeepsTheFirmwareMenuOpen) {
  setZio(true, 1);
  // The Exit is refused; the menu then ends only with the input.
  typeInput("E\n");
  EXPECT_EQ(HBAFW_ConfigMenu(), CORE_ERR_INV);
  EXPECT_TRUE(shows(kZioMessage));
  clearPrinted();
  EXPECT_EQ(HBA_FWselectHBAInstance(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows(kZioMessage));
  // The other menus close without the check.
  typeInput("E\n");
  clearPrinted();
  EXPECT_EQ(HBA_NetMenu(), CORE_STATUS_GOOD);
  EXPECT_FALSE(shows(kZioMessage));
  // A valid count lets the menu close.
  setZio(true, 2);
  typeInput("E\n");
  clearPrinted();
  EXPECT_EQ(HBAFW_ConfigMenu(), CORE_STATUS_GOOD);
  EXPECT_FALSE(shows(kZioMessage));
}

}  // namespace
