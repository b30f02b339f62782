// The firmware's restore of a port's factory defaults: the groups and fields that the masks of a
// restore request name are put back into flash from the port's factory settings; the running
// copies keep theirs until the next reset.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint32_t kIntRestoreDefaults = 0xC06A7A19;
inline constexpr size_t kRestoreRequestSize = 32;

/// Applies the 32-byte request (block mask, first and second field mask) to the port's flash.
/// Returns a driver status: invalid parameter for a short request.
uint32_t restoreFactoryDefaults(Host& host, uint32_t port, Bytes request);

struct DriverRequest;
struct DriverReply;
void handleRestoreDefaults(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
