// The firmware's connection error log and the address caches of its TCP/IP stack, as the tiny
// network leaves them: an ARP entry for the portal and the iSNS server, the portal as IPv6
// neighbour and destination, one router and one local prefix on the J339 and converged ports,
// and one logged error for each RAM target entry whose login failed.
#pragma once

#include <cstdint>
#include <vector>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

// Subcodes of EXT_CC_GET_DATA.
inline constexpr uint16_t kDataNeighborCache = 10;
inline constexpr uint16_t kDataDestinationCache = 11;
inline constexpr uint16_t kDataDefaultRouters = 12;
inline constexpr uint16_t kDataLocalPrefixes = 13;

/// The 2004-byte log: the ring of 20-byte entries and the count written.
void buildConnErrorLog(const Host& host, uint32_t port, std::vector<uint8_t>& bytes);
/// The firmware's 12-byte ARP entries, the last without the more-entries bit.
void buildArpTable(const Host& host, uint32_t port, std::vector<uint8_t>& bytes);
/// The reply of one IPv6 table (subcode 10 to 13): its header and slots; false for a port
/// without IPv6 or another subcode.
bool buildIpv6Table(const Host& host, uint32_t port, uint16_t subCode, MutableBytes out);
/// The reply size of an IPv6 table, 0 for another subcode.
uint32_t ipv6TableSize(uint16_t subCode);

void handleIpv6Table(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
