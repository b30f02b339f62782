// The main menu and the current-port banner shown above every menu; the level menus it leads to
// are in menus/level_menus.h.
#pragma once

#include <cstdint>

#include "framework/menu.h"
#include "ports/port_record.h"

/// The banner of the current port, at level 0.
void MM_DispCurrent();
/// The state text of the link-local, routable 0 or routable 1 address into `text` (at least
/// kAddressStateText bytes); 0 when a text was written, 1 when not.
inline constexpr uint32_t kAddressStateText = 128;
int32_t get_IPv6LinkLocalAddrState(const hbaEntry_t* hba, char* text);
int32_t get_IPv6Address0State(const hbaEntry_t* hba, char* text);
int32_t get_IPv6Address1State(const hbaEntry_t* hba, char* text);
/// Handler of -g and of the "DSI" item; 0.
uint32_t MM_DisplaySysInfo();
/// Runs mainMenu; its result.
uint32_t MM_MainMenu();
/// Exit handler of the main menu; 0.
uint32_t MM_exitMenu();
/// Placeholder handler; 0.
uint32_t dummy();

/// The first record of the main menu's two-record table.
extern menuTbl_t& mainMenu;
