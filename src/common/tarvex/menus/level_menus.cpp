// The host, adapter and port level menus and the adapter-level parameters menu.
#include "menus/level_menus.h"

#include "adapter/adapter_params.h"
#include "adapter/firmware_update.h"
#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "menus/boot_menu.h"
#include "menus/diag_menus.h"
#include "menus/import_menu.h"
#include "menus/link_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "menus/option_menu.h"
#include "menus/port_settings_menus.h"
#include "menus/restore_defaults_dialog.h"
#include "menus/target_menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"
#include "screens/vpd_display.h"

namespace {

uint32_t updateEveryAdapter() { return static_cast<uint32_t>(HBA_update_all_fw()); }

constexpr auto levelItem = visibleItem;

menuItem_t item(const char* label, MenuHandler handler) {
  return levelItem(nullptr, nullptr, label, kParamListEnd, handler);
}

menuItem_t hostLevelItems[] = {
    levelItem("-g", "DSI", "Display General System Information", kParamListEnd, MM_DisplaySysInfo),
    levelItem("NOTused", "NOTused", "Import HBA Menu, Multiple adapters", kParamListEnd,
              hbaImport_Menu),
    levelItem(nullptr, nullptr, "Update Firmware, Multiple Adapters", kOptFirmwareFile,
              updateEveryAdapter),
    item("Select HBA Port", selectPort),
    levelItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    levelItem("E", "quit", "Exit", kParamListEnd, HBA_HOSTLevelInfoAndOperationsExitMenu),
    kMenuEndItem,
};

menuItem_t hbaLevelItems[] = {
    item("HBA Information", HBA_dispHBAInfo),
    item("HBA Options Menu", HBA_optionMenu),
    item("HBA Reset", HBA_bootHBA),
    item("HBA Diagnostic Menu", HBADIAG_Menu),
    item("HBA Level Parameters Menu", HBA_HbaLevelParametersMenu),
    item("Display VPD Information", HBAFW_ShowVPD),
    item("Select HBA Port", selectPort),
    levelItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    levelItem("E", "quit", "Exit", kParamListEnd, HBA_HBALevelInfoAndOperationsExitMenu),
    kMenuEndItem,
};

menuItem_t portLevelItems[] = {
    item("Port Link Settings Menu", HBA_PORTLevelLinkMenu),
    item("Port Network Settings Menu", HBA_NetMenu),
    item("Edit Configured Port Settings Menu", HBAFW_Menu),
    item("Port Restore Factory Defaults", HBA_RestoreDefaults),
    item("Port Diagnostic Menu", PORTDIAG_Menu),
    item("FCode Settings Menu", HBABOOTCODE_Menu),
    item("---> Target Level Info & Operations", HBATGT_Menu),
    item("Select HBA Port", selectPort),
    levelItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    levelItem("E", "quit", "Exit", kParamListEnd, HBA_PORTLevelInfoAndOperationsExitMenu),
    kMenuEndItem,
};

menuItem_t hbaLevelParameterItems[] = {
    item("Display HBA Level Parameters", SHBA_DisplayParams),
    item("Configure HBA Level Parameters", SHBA_ConfigureParams),
    levelItem(nullptr, nullptr, "Select HBA Port", kOptInstance, selectPort),
    levelItem("S", nullptr, "Save changes and reset HB, if needed", kParamListEnd,
              HBAFW_SaveHBA_Only),
    levelItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    levelItem("E", "quit", "Exit", kParamListEnd, HBA_HbaLevelParamsExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

constexpr const char kPrompt[] = "enter selection";

menuTbl_t hostLevelTable[] = {{"tarvex HOST Level", "Host Level Info & Operations Menu", kPrompt, 1,
                               0, bannerHeader, hostLevelItems},
                              {nullptr, "End Of Table"}};
menuTbl_t hbaLevelTable[] = {{"tarvex HBA Level", "HBA Level Info & Operations Menu", kPrompt, 1, 0,
                              bannerHeader, hbaLevelItems},
                             {nullptr, "End Of Table"}};
menuTbl_t portLevelTable[] = {{"tarvex HBA PORT Level", "PORT Level Info & Operations Menu",
                               kPrompt, 1, 0, bannerHeader, portLevelItems},
                              {nullptr, "End Of Table"}};
menuTbl_t hbaLevelParametersTable[] = {
    {"tarvex HBA Level Parameters Menu", "HBA Level Parameters Menu", kPrompt, 1, 0, bannerHeader,
     hbaLevelParameterItems},
    {nullptr, "End Of Table"}};

/// A current port with an instance; otherwise the notice, the pause and false.
bool haveCurrentPort() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && hba->tableInst != kNoCurrentPort) return true;
  PRINT("No HBAs Detected in system\n\n");
  if (checkPause() == 0) ui_pause(nullptr);
  return false;
}

/// Asks to save what is pending on the current port, then ends the menu; 0.
uint32_t leave(menuTbl_t& menu) {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && HBA_checkForChanges(static_cast<uint32_t>(instance)) == 1) {
    HBA_askToSaveChanges(static_cast<uint32_t>(instance));
  }
  menu.running = 0;
  return CORE_STATUS_GOOD;
}

}  // namespace

menuTbl_t& hostLevelInfoAndOperationsTbl = hostLevelTable[0];
menuTbl_t& hbaLevelInfoAndOperationsTbl = hbaLevelTable[0];
menuTbl_t& portLevelInfoAndOperationsTbl = portLevelTable[0];
menuTbl_t& hbaLevelParametersTbl = hbaLevelParametersTable[0];

uint32_t HBA_HOSTLevelInfoAndOperationsMenu() {
  return ui_enterMenu(&hostLevelInfoAndOperationsTbl);
}

uint32_t HBA_HbaLevelParametersMenu() { return ui_enterMenu(&hbaLevelParametersTbl); }

uint32_t HBA_HBALevelInfoAndOperationsMenu() {
  if (!haveCurrentPort()) return CORE_ERR_NO_HBA;
  return ui_enterMenu(&hbaLevelInfoAndOperationsTbl);
}

uint32_t HBA_PORTLevelInfoAndOperationsMenu() {
  if (!haveCurrentPort()) return CORE_ERR_NO_HBA;
  return ui_enterMenu(&portLevelInfoAndOperationsTbl);
}

uint32_t HBA_HOSTLevelInfoAndOperationsExitMenu() { return leave(hostLevelInfoAndOperationsTbl); }
uint32_t HBA_HBALevelInfoAndOperationsExitMenu() { return leave(hbaLevelInfoAndOperationsTbl); }
uint32_t HBA_PORTLevelInfoAndOperationsExitMenu() { return leave(portLevelInfoAndOperationsTbl); }
uint32_t HBA_HbaLevelParamsExitMenu() { return leave(hbaLevelParametersTbl); }

uint32_t HBA_driver_install_interactive() { return CORE_STATUS_GOOD; }
