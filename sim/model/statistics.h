// The firmware counters of a simulated port. They follow the requests the port has served, so
// that every ping, SCSI command and login moves them.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

// Subcodes of the statistics requests: of EXT_CC_GET_DATA, then of EXT_CC_SET_DATA.
inline constexpr uint16_t kDataGeneralStatistics = 1;
inline constexpr uint16_t kDataIscsiStatistics = 2;
inline constexpr uint16_t kDataLaterStatistics = 14;
inline constexpr uint16_t kSetResetGeneralStatistics = 1;
inline constexpr uint16_t kSetResetIscsiStatistics = 2;

/// The size of the port's statistics block: 288 bytes on a J315, 936 on a J327, 1048 on a J339,
/// 1040 on converged ports.
uint32_t statisticsSize(const Host& host, uint32_t port);
/// Writes the port's statistics block (as much of it as `out` holds) and clears the rest of `out`.
void buildStatistics(const Host& host, uint32_t port, MutableBytes out);
/// The 64-byte general counters.
void buildGeneralStatistics(const Host& host, uint32_t port, MutableBytes out);

void handleGeneralStatistics(Host&, const DriverRequest&, DriverReply&);
void handleIscsiStatistics(Host&, const DriverRequest&, DriverReply&);
void handleLaterStatistics(Host&, const DriverRequest&, DriverReply&);
/// Both resets: the counters follow the requests, so a reset only checks its zeroed buffer.
void handleResetStatistics(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
