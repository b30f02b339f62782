// The HBA import menu ("tarvex HBA Import Menu"): save the host, import a configuration, select a
// port, refresh, exit. It shows the current-port banner and numbers its items from 1.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The menu's record; its running word is lowered by its Exit item.
extern menuTbl_t& importHbaTbl;

/// The host-level item "Import HBA Menu, Multiple adapters": runs the menu when a port is current,
/// else "No HBAs Detected in system\n\n" at level 100, a pause when pauses are asked for, and 103.
/// The menu's result.
uint32_t hbaImport_Menu();
/// Exit item: leaves the menu; 0.
uint32_t hbaImport_ExitMenu();
