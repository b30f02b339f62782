// The adjustment of the port settings table to the port selected, loaded or refreshed: rows a port
// cannot use are hidden by their group mask. Gates return 0 for "supported", 1 for "not".
#pragma once

#include <cstdint>

#include "framework/param_entry.h"
#include "ports/port_record.h"

/// Shows the row and returns 0 when the model matches and the version is not earlier; else hides
/// it and returns 1.
int32_t hbaVersionCheck_FWSupportsSetGroup(const char* version, const char* required,
                                           uint32_t model, uint32_t requiredModel, uint32_t row);
/// Shows (IPv6 support) or hides the IPv6 rows of the table; 0.
int32_t IPv6_FWSupportsSetNOGroup(paramEntry_t* table, const hbaEntry_t* hba);
/// Adjusts HBAParam to the port (a pristine copy is taken on the first call).
void hbaVersionCheck_SetHBAParams(const hbaEntry_t* hba);
