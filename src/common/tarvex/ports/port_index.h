// Whether a port index names a loaded port, for the checks of a typed or given port number.
#pragma once

#include <cstdint>

/// 0 when one of the 32 slots holds a port whose instance equals `index` or `index` - 1 (the
/// command line counts ports from 0, a prompt from 1), else 100. Reads the port table only.
uint32_t portIndexLoaded(int32_t index);
