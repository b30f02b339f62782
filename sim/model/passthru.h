// The areas behind the data pass-through, shared by the driver and the closed library's raw
// flash calls.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

/// Reads `out.size()` bytes of the area and offset that the type-and-offset word names. Returns a
/// driver status: 0, or invalid parameter for an area the model lacks or a range beyond it. A
/// mailbox read after a Text Request reports its completion; a type 0x8D read hands out the
/// response PDU (model/send_targets.h).
uint32_t readPassthru(Host& host, uint32_t port, uint32_t typeAndOffset, MutableBytes out);

/// Writes the bytes; a mailbox type runs the command. Returns a driver status.
uint32_t writePassthru(Host& host, uint32_t port, uint32_t typeAndOffset, Bytes in);

struct DriverRequest;
struct DriverReply;
/// The copy of one first-generation firmware image over the other: the u32 direction word 0
/// copies image 1 over image 2, 1 image 2 over image 1, as far as the smaller area reaches.
void handleCopyFirmware(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
