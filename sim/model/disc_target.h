// A discovered target's portal and node, as the driver's queries answer them for a RAM target
// entry and the closed library hands them out.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint16_t kQueryDiscNode = 3;
inline constexpr uint16_t kQueryDiscPortal = 4;
inline constexpr size_t kDiscPortalSize = 154;
inline constexpr size_t kDiscNodeSize = 344;

/// The entry's address at 0, its type at 16, its TCP port at 20 and its target name at 22 (128
/// bytes). A free slot or one out of range gives zeros.
void buildDiscPortal(const Host& host, uint32_t port, uint32_t index, MutableBytes record);
/// The slot, its state and its portal count at 0, 2 and 4; its SCSI address (bus 0, the slot,
/// LUN 0) at 326, 328 and 330.
void buildDiscNode(const Host& host, uint32_t port, uint32_t index, MutableBytes record);

/// The slot comes in the request's instance word.
void handleQueryDiscPortal(Host& host, const DriverRequest& request, DriverReply& reply);
void handleQueryDiscNode(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
