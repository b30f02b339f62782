// The adapter-level parameters of a port: editing a group, applying pending values to its
// HBA_PARAMS, and the displays. Results: 0, 103 no port, or an applier's failure.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Edits one group of suphbaTable for the current port, applies and clears it; 0 without a port.
uint32_t HBALevelParam_readGrp(uint64_t group);
/// Applies the visible rows whose check passes; the first failure stops the walk.
int32_t SHBAParamsToHbaParams(paramEntry_t* table, uint32_t instance);
/// The same over every row (the command line's applier).
int32_t ParamsToHbaParms(paramEntry_t* table, uint32_t instance);
/// The former applier over hbaParamsIndexes.
int32_t ParamsToHbaParms_OLD(paramEntry_t* table, uint32_t instance);
/// Menu handler "Configure HBA Level Parameters".
uint32_t SHBA_ConfigureParams();
/// Menu handler "Display HBA Level Parameters".
uint32_t SHBA_DisplayParams();
int32_t SHBA_display_hbaparams(uint32_t instance);
/// One group of a table from the port record; 100 without port, else 0.
int32_t SHBA_DisplayHBAGroupSetting(paramEntry_t* table, void* hba, uint64_t group);
int32_t SHBA_Display_hbaparms_hbaparams(uint32_t instance);
/// Nothing for an empty slot; 0.
int32_t SHBA_DisplayInstHBASet(uint32_t instance);
/// Every port in turn; the current port is restored; 0.
int32_t SHBA_DisplayAllHBASet();
