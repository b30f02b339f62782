// The HBA import menu.
#include "menus/import_menu.h"

#include "core/core_errors.h"
#include "core/trace.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_dialog.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

constexpr const char* kUnusedKey = "NOTused";

menuItem_t importHba[] = {
    plainItem(kUnusedKey, nullptr, "Save Host Configuration", hbaImport_SaveHostToFile),
    plainItem(kUnusedKey, nullptr, "Import HBA Configuration", hbaImport_ImportAndUserInput),
    visibleItem(kUnusedKey, "SWA", "Select HBA Port", kOptInstance, selectPort),
    plainItem("R", "refresh", "Refresh", refreshPorts),
    plainItem("E", "quit", "Exit", hbaImport_ExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t importHbaTable[] = {
    {"tarvex HBA Import Menu", "HBA Import Menu", "enter selection", 1, 0, bannerHeader, importHba},
    {nullptr, "End Of Table"}};

}  // namespace

menuTbl_t& importHbaTbl = importHbaTable[0];

uint32_t hbaImport_Menu() {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr || current->tableInst == kNoCurrentPort) {
    LOG_WARNING("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return CORE_ERR_NO_HBA;
  }
  return ui_enterMenu(&importHbaTbl);
}

uint32_t hbaImport_ExitMenu() {
  importHbaTbl.running = 0;
  return CORE_STATUS_GOOD;
}
