// The port's target menu: the target listings and operations, the CHAP and discovery menus, LUNs,
// and the save of pending target and CHAP changes.
#include "menus/target_menu.h"

#include <cstdint>

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "menus/chap_menu.h"
#include "menus/discovery_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/lun_display.h"
#include "targets/target_commit.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"

namespace {

menuItem_t hbaTgt[] = {
    plainItem(nullptr, nullptr, "List Targets", HBATGT_displayTgts),
    plainItem(nullptr, nullptr, "Display Target Information", HBATGT_displayTgtProp),
    plainItem(nullptr, nullptr, "Bind Target", HBATGT_TgtPersist),
    plainItem(nullptr, nullptr, "Delete Target", HBATGT_TgtDelete),
    plainItem(nullptr, nullptr, "Configure Target Parameters", HBATGT_ParamConfig),
    plainItem(nullptr, nullptr, "Add A Target", HBATGT_addTgt),
    plainItem(nullptr, nullptr, "Disable a Target", HBATGT_logoutTgt),
    plainItem(nullptr, nullptr, "Enable a Target", HBATGT_enableTgt),
    plainItem(nullptr, nullptr, "Configure Target Authentication Menu", HBACHAP_Menu),
    plainItem(nullptr, nullptr, "Target Discovery Menu", HBATgtDisco_Menu),
    plainItem(nullptr, nullptr, "List LUN information", HBATGT_ListLun),
    plainItem("S", nullptr, "Save Target/CHAP changes", hbaTgt_saveToFlash),
    plainItem("SWA", nullptr, "Select HBA Port", selectPort),
    plainItem("R", "refresh", "Refresh", refreshPorts),
    plainItem("E", "quit", "Exit", HBATGT_ExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t hbaTgtTable[] = {
    {"tarvex HBA Target Menu", "HBA Target Menu", "enter selection", 1, 0, bannerHeader, hbaTgt},
    {nullptr, "End Of Table"}};

}  // namespace

menuTbl_t& hbaTgtTbl = hbaTgtTable[0];

uint32_t HBATGT_Menu() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
    PRINT("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return CORE_ERR_NO_HBA;
  }
  hbaTgtTbl.running = 1;
  return ui_enterMenu(&hbaTgtTbl);
}

uint32_t HBATGT_ExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && hbaTgt_checkChanges(static_cast<uint32_t>(instance)) == 1) {
    hbaTgt_askToSaveChanges(HBA_getCurrentHBA());
  }
  hbaTgtTbl.running = 0;
  return CORE_STATUS_GOOD;
}
