// The firmware counters of a simulated port. They live in the port's running state, move with the
// frames that pings, logins and SCSI commands send and receive, and are zeroed by the two
// statistics resets and by a firmware start. The driver's requests, the mailbox's statistics
// command and the closed library all read them through `buildStatistics`.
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

/// Zeroes every counter of the port.
void clearStatistics(PortState& port);

/// A ping of `payload` bytes sent, and its echo received when `answered`.
void countPing(Host& host, uint32_t port, bool ipv6, uint32_t payload, bool answered);
/// A login tried: the connection and the login exchange when `connected`, else a connection
/// request that timed out.
void countLogin(Host& host, uint32_t port, bool ipv6, bool connected);
/// One SCSI command of a session: its command PDU with `dataOut` bytes and its answer with
/// `dataIn` bytes.
void countScsiCommand(Host& host, uint32_t port, bool ipv6, uint32_t dataOut, uint32_t dataIn);

void handleGeneralStatistics(Host&, const DriverRequest&, DriverReply&);
void handleIscsiStatistics(Host&, const DriverRequest&, DriverReply&);
void handleLaterStatistics(Host&, const DriverRequest&, DriverReply&);
/// Both resets: subcode 1 zeroes the general counters, subcode 2 the statistics block.
void handleResetStatistics(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
