// The menus of the host, the current adapter and the current port that the main menu opens, and
// the adapter-level parameters menu. Each shows the current-port banner, numbers its items from 1
// and takes the keys of its Refresh, Exit and Save items. Leaving one with changes pending on the
// current port asks to save them first.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// Each menu's first record; its running word is lowered by its Exit item.
extern menuTbl_t& hostLevelInfoAndOperationsTbl;
extern menuTbl_t& hbaLevelInfoAndOperationsTbl;
extern menuTbl_t& portLevelInfoAndOperationsTbl;
extern menuTbl_t& hbaLevelParametersTbl;

/// Run their menus; the menu's result (100 when input ended inside it).
uint32_t HBA_HOSTLevelInfoAndOperationsMenu();
uint32_t HBA_HbaLevelParametersMenu();
/// The same, but without a current port: "No HBAs Detected in system\n\n" and 103.
uint32_t HBA_HBALevelInfoAndOperationsMenu();
uint32_t HBA_PORTLevelInfoAndOperationsMenu();

/// Exit items: ask to save what is pending on the current port, then leave the menu; 0.
uint32_t HBA_HOSTLevelInfoAndOperationsExitMenu();
uint32_t HBA_HBALevelInfoAndOperationsExitMenu();
uint32_t HBA_PORTLevelInfoAndOperationsExitMenu();
uint32_t HBA_HbaLevelParamsExitMenu();

/// The interactive driver install: the driver comes with the host's packages, so there is nothing
/// to do; 0.
uint32_t HBA_driver_install_interactive();
