// The port's target menu: listings, binding, deleting, parameters, adding, disabling and enabling
// targets, the CHAP and discovery menus, LUNs, and the save of pending target and CHAP changes.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The menu's record; its running word is lowered by its Exit item.
extern menuTbl_t& hbaTgtTbl;

/// Runs the target menu; its result, or 103 with "No HBAs Detected in system\n\n" and a pause
/// when no port is current.
uint32_t HBATGT_Menu();
/// Exit item: asks to save the current port's pending target changes, then leaves the menu; 0.
uint32_t HBATGT_ExitMenu();
