// The dialog that restores a port's factory defaults, all at once or group by group.
#pragma once

#include <cstdint>

/// The current port: 0, 100 (an answer that is neither yes nor no, or the end of input: nothing
/// restored), 103, 131 (the port cannot restore) or the restore's failure.
uint32_t HBA_RestoreDefaults();
