// The driver's own properties, as its query answers them and the closed library hands them out.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint16_t kQueryDriver = 6;
inline constexpr size_t kDriverInfoSize = 200;

/// The version text at byte 0, then the driver's attribute words at bytes 128 to 167.
void buildDriverInfo(const Host& host, uint32_t port, MutableBytes record);

void handleQueryDriver(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
