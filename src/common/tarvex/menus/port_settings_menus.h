// The menus through which a user edits the current port's settings: the configured port settings,
// the port firmware settings by group, and the port network settings. Each shows the current-port
// banner and asks about unsaved changes on leaving.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The port firmware settings menu and the port network settings menu, for the command registry.
extern menuTbl_t& hbaFWSettingsTbl;
extern menuTbl_t& hbaNetSettingsTbl;

/// "Edit Configured Port Settings Menu"; the menu's result.
uint32_t HBAFW_Menu();
/// "Port Firmware Settings Menu"; the menu's result.
uint32_t HBAFW_ConfigMenu();
/// "Port Network Settings Menu"; the menu's result.
uint32_t HBA_NetMenu();

// Exit items: ask to save what the current port has pending, then leave the menu; 0. The firmware
// settings menu stays open, after the ZIO message, while ZIO mode has no valid count.
uint32_t HBAFW_ExitMenu();
uint32_t HBAFW_ExitConfigMenu();
uint32_t HBA_NetExitMenu();

/// Port selection of the firmware settings menu: refused (0 after the ZIO message) while ZIO mode
/// has no valid count, else the selection's result.
uint32_t HBA_FWselectHBAInstance();
