// The iSNS server of the tiny network, as the firmware relays its query responses: one buffer per
// target, the message at byte 288, the first byte non-zero while responses remain.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

/// Offset of the iSNS message in the driver's buffer.
inline constexpr size_t kIsnsMessageOffset = 288;

/// Fills the next response of the port's query into `out` (kIsnsReplySize bytes); after the last
/// one a buffer whose first byte is 0 ends the query and the next call starts again. Injected
/// responses (see the control header) replace the built ones. Returns a driver status.
uint32_t nextIsnsResponse(Host& host, uint32_t port, MutableBytes out);

/// Builds the response that describes network target `target` into `out`; returns its length.
size_t buildIsnsResponse(uint32_t target, MutableBytes out);

/// The driver's first-version list for the running total `request` carries: one network target a
/// reply, then a reply without targets. Returns a driver status.
uint32_t nextIsnsList(Host& host, uint32_t port, Bytes request, MutableBytes out);

}  // namespace sim
