// A port's iSNS discovery settings as its firmware keeps them: written through the driver or the
// closed library into a record beside the running block, so that a reset keeps them, and read back
// with what the firmware reports of its own (its name, the connection and the status flags). The
// port's iSNS client asks the server these settings name; until some are written it asks the one
// of the running block.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

// Subcodes of the settings requests: of EXT_CC_GET_DATA, then of EXT_CC_SET_DATA.
inline constexpr uint16_t kDataIsnsSettings = 7;
inline constexpr uint16_t kSetDataIsnsSettings = 5;

/// Builds the settings record of a read into `out` (kIsnsSettingsSize bytes); `request` carries
/// the request flags and may be the same memory as `out`. Returns a driver status.
uint32_t readIsnsSettings(const Host& host, uint32_t port, Bytes request, MutableBytes out);
/// Keeps the settings of a written record. Returns a driver status.
uint32_t writeIsnsSettings(Host& host, uint32_t port, Bytes record);

/// Whether the port's iSNS client has a server to ask, and whether that is the network's.
bool isnsServerConfigured(const PortState& port);
bool isnsServerReachable(const PortState& port);

void handleGetIsnsSettings(Host&, const DriverRequest&, DriverReply&);
void handleSetIsnsSettings(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
