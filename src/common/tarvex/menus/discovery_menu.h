// The port's target discovery menu: send targets, discovered targets and their login,
// duplication and removal, and the iSNS settings.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The menu's record; its running word is lowered by its Exit item.
extern menuTbl_t& hbaTgtDiscoTbl;

/// Runs the discovery menu; its result.
uint32_t HBATgtDisco_Menu();
/// Exit item: asks to save the current port's pending target changes, then leaves the menu; 0.
uint32_t HBATgtDisco_ExitMenu();
