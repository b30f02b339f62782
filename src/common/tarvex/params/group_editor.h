// The group editor and value formatter that every parameter table uses, and the loading of a
// group's pending values from the current port.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Formats the row's current setting from `record` into `text` (kParamGetTextSize bytes) by the
/// row's kind. 0; 100 for a missing row or text or another kind.
uint32_t HBA_getCharVal(const paramEntry_t* row, void* record, char* text);
/// Asks every row of the group that applies ("%s [%s] :" with the current value), storing each
/// answer as the row's pending value; Enter keeps the current value whole (the row CHAPSecret
/// shows one asterisk per stored byte, and Enter there leaves nothing pending); a refused answer
/// prints "HBA parameter value %s invalid for %s.\n" (a secret masked) and asks again; at end of
/// input a row keeps nothing and the editor goes on with the next row. 0.
uint32_t HBA_readGrp(uint64_t group, paramEntry_t* table, void* record);
/// Prints one settings line: "%-35s :  %s%s\n" (option name, value, "(*)" for a read-only row),
/// or in field output the value alone as "%s|". A secret row's value is masked.
void HBA_printSettingLine(const paramEntry_t* row, const char* value);
/// Edits one group of HBAParam for the current port, applies it (ParamsToIFW) and clears the
/// table. The applier's result; 0 without a current port.
uint32_t HBAParam_readGrp(uint64_t group);
/// Stores the current port's values of the group's rows as pending values. The last result; -1
/// when the port, its image or the table is missing.
int32_t update_HBAParam_By_Grp(uint64_t group);
