// The firmware version a port runs: what its last reset found in the adapter's firmware area, so
// that a firmware written into flash runs from the next reset on, not before.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace sim {

/// The version of the firmware in the adapter's flash (a converged adapter's firmware region, a
/// first-generation adapter's primary image); the model's own when the area holds none.
void readFlashFirmwareVersion(const Host& host, uint32_t adapter, uint16_t (&version)[4]);

}  // namespace sim
