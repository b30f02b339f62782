// The port's boot-code settings menu: the display, the save, the port choice and the refresh.
#include "menus/boot_menu.h"

#include <cstdint>

#include "adapter/boot_settings.h"
#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "ports/port_table.h"

namespace {

uint32_t displayBootcode() { return static_cast<uint32_t>(hbaBootcode_DisplayBootcodeInfo()); }

menuItem_t hbaBootcodeItems[] = {
    plainItem(nullptr, nullptr, "Display FCode Information", displayBootcode),
    plainItem("S", nullptr, "Save changes", HBAFW_SaveResetHBA_from_BIOS_manu),
    plainItem("SWA", nullptr, "Select HBA Port", selectPort),
    plainItem("R", "refresh", "Refresh", refreshPorts),
    plainItem("E", "quit", "Exit", HBABOOTCODE_ExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t hbaBootcodeTbl[] = {{"tarvex PORT FCode Settings Menu", "PORT FCode Settings Menu",
                               "enter selection", 1, 0, bannerHeader, hbaBootcodeItems},
                              {nullptr, "End Of Table"}};

}  // namespace

uint32_t HBABOOTCODE_Menu() {
  hbaBootcodeTbl[0].running = 1;
  return ui_enterMenu(&hbaBootcodeTbl[0]);
}

uint32_t HBABOOTCODE_ExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && HBA_checkForChanges(static_cast<uint32_t>(instance)) == 1) {
    HBA_askToSaveChanges(static_cast<uint32_t>(instance));
  }
  hbaBootcodeTbl[0].running = 0;
  return CORE_STATUS_GOOD;
}
