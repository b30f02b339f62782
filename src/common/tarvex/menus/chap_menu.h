// The port's CHAP menu ("Configure Target Authentication Menu"): the CHAP displays, adding,
// editing, deleting and assigning entries, and the save of pending target and CHAP changes.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The menu's record; its running word is lowered by its Exit item.
extern menuTbl_t& hbaChapTbl;

/// Runs the CHAP menu; its result.
uint32_t HBACHAP_Menu();
/// Exit item: asks to save the current port's pending changes, then leaves the menu; 0.
uint32_t HBACHAP_ExitMenu();
