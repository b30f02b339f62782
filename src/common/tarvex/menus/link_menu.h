// The link settings of a J327 or J339 port (auto-negotiation, speed, flow control): the port link
// menu, the display of the configured link word and its editor.
#pragma once

#include <cstdint>

#include "ports/port_record.h"

/// Runs the port link menu; 0 (also on a second-generation adapter, after the notice) or 103.
uint32_t HBA_PORTLevelLinkMenu();
/// Exit item: asks to save pending changes, then leaves the menu; 0.
uint32_t HBA_linkConfigExitMenu();
/// The configured link word of the current port; 0, or 103 without a current port.
uint32_t HBA_dispConfigPortInfo();
/// 0, or 100 without record.
uint32_t HBA_dispConfigPortInfoByHba(hbaEntry_t* hba);
/// The link editor on the current port; 0, 44, 100, or 103 without a current port.
uint32_t HBA_configPortInfo();
/// Asks auto-negotiation, the speed (copper ports with it off) and flow control into the port's
/// link word. An invalid answer keeps that setting; the first failure is the result, else the
/// flow-control answer's 0 or 44 (nothing typed). 100 without record.
uint32_t HBA_configPortInfoByHba(hbaEntry_t* hba);
