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

menuItem_t targetItem(const char* key, const char* keyword, const char* label,
                      MenuHandler handler) {
  return visibleItem(key, keyword, label, kParamListEnd, handler);
}

menuItem_t hbaTgt[] = {
    targetItem(nullptr, nullptr, "List Targets", HBATGT_displayTgts),
    targetItem(nullptr, nullptr, "Display Target Information", HBATGT_displayTgtProp),
    targetItem(nullptr, nullptr, "Bind Target", HBATGT_TgtPersist),
    targetItem(nullptr, nullptr, "Delete Target", HBATGT_TgtDelete),
    targetItem(nullptr, nullptr, "Configure Target Parameters", HBATGT_ParamConfig),
    targetItem(nullptr, nullptr, "Add A Target", HBATGT_addTgt),
    targetItem(nullptr, nullptr, "Disable a Target", HBATGT_logoutTgt),
    targetItem(nullptr, nullptr, "Enable a Target", HBATGT_enableTgt),
    targetItem(nullptr, nullptr, "Configure Target Authentication Menu", HBACHAP_Menu),
    targetItem(nullptr, nullptr, "Target Discovery Menu", HBATgtDisco_Menu),
    targetItem(nullptr, nullptr, "List LUN information", HBATGT_ListLun),
    targetItem("S", nullptr, "Save Target/CHAP changes", hbaTgt_saveToFlash),
    targetItem("SWA", nullptr, "Select HBA Port", selectPort),
    targetItem("R", "refresh", "Refresh", refreshPorts),
    targetItem("E", "quit", "Exit", HBATGT_ExitMenu),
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
