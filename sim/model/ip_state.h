// The state of one of a port's IP addresses, as the driver's query answers it and the closed
// library hands it out.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint16_t kQueryIpState = 9;
inline constexpr size_t kIpStateSize = 32;

/// The address index at byte 0, its state at 4 and its 16 address bytes at 8. Index 0 is the
/// running block's IPv4 address; the others are not configured (state 0).
void buildIpState(const Host& host, uint32_t port, uint32_t index, MutableBytes record);

/// The address index comes in the request's caller word.
void handleQueryIpState(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
