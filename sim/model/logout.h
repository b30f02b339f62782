// Logging a target out of its session.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace sim {

/// Logs RAM target `target` of the port out. Option 2 (the session only) and a disabled entry
/// leave the entry without a connection (state 1); any other option frees it (state 0). Unless
/// `forced`, the control that makes logouts stick applies. Option 4 succeeds on an unassigned
/// entry, which it leaves free. Returns false for an index out of range, any other option on an
/// unassigned entry or a logout that sticks.
bool logOut(Host& host, uint32_t port, uint32_t target, uint16_t option, bool forced);

}  // namespace sim
