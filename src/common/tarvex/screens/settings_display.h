// The displays of the port settings table: a group of any parameter table, a port's firmware
// settings and properties, all ports, and the diagnostic listings of the table. Results: 0, 100
// for a missing table or port, 103 for an instance without a port.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// The rows of the group with the port's values ("%-35s :  %s%s\n", or "%s|" in field output).
uint32_t HBA_DisplayGeneralGroupSetting(paramEntry_t* table, void* record, uint64_t group);
/// The same over HBAParam and the port's image.
uint32_t HBA_DisplayFWGroupSetting(void* hba, uint64_t group);
/// The port firmware-settings display, by the classic or the new arrangement.
uint32_t HBA_DisplayFWSettings(uint32_t instance);
/// The former display of every visible row in one list.
uint32_t HBA_DisplayFWSettings_OLD(uint32_t instance);
/// Everything about one port, or about every port (the current port is restored; the walk ends
/// at the first empty slot, or at a port whose display failed, with that failure).
uint32_t HBA_DisplayInstFWSet(uint32_t instance);
uint32_t HBA_DisplayAllFWSet();
/// The firmware properties of one port, or of every port.
uint32_t HBA_DisplayFirmwareProperties(uint32_t instance);
uint32_t HBA_DispAllFirmwareProperties();
/// Diagnostic listings of a table on standard output: show_HBAParam answers -1, the table
/// listing 100 without a table, else 0.
int32_t show_HBAParam();
uint32_t HBA_DisplayTableTest(paramEntry_t* table, uint32_t unused);
uint32_t HBA_DisplayTableTestMain();
