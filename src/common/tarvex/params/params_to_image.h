// The move of a parameter table's pending rows into a port's initialise-firmware image, with the
// mark that tells the commit how the image must be written.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Applies every row (link rows excepted) whose check passes to the port's image and marks it
/// IFW_MOD_ACB or IFW_MOD_INITFW. 0; 103 without record; the first to-record failure (the rows
/// before it stay applied); HBA_getHbaIFW's failure. Pending values are not cleared.
int32_t ParamsToIFW(paramEntry_t* table, uint32_t instance);
