// The diagnostic menus: the HBA diagnostic menu of the adapter level (crash record, flash and
// core dumps, HBA-level statistics), the port diagnostic menu of the port level (ping, loopback,
// read/write buffer test, beaconing, statistics, address caches, connection error log) and the
// beaconing menu it opens. Each shows the current-port banner and the prompt "enter selection".
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// Each menu's first record; its running word is lowered by its Exit item.
extern menuTbl_t& hbaDiagTbl;
extern menuTbl_t& portDiagTbl;
extern menuTbl_t& hbaBeaconingTestTbl;

/// Run the HBA or port diagnostic menu; the menu's result. Without a current port in use: "No
/// HBAs Detected in system\n\n" at level 100, a pause unless pauses are off, and 103.
uint32_t HBADIAG_Menu();
uint32_t PORTDIAG_Menu();
/// Exit items: lower the menu's running word; 0.
uint32_t HBADIAG_ExitMenu();
uint32_t PORTDIAG_ExitMenu();

/// Runs the beaconing menu; 0 without a menu when the beaconing test is switched off.
uint32_t HBA_BeaconingTestMenu();
/// Exit item: offers to save the current port's pending changes, then leaves the menu; 0.
uint32_t HBA_BeaconingTestExitMenu();
