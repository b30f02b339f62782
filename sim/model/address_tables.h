// The firmware's connection error log and the address caches of its TCP/IP stack, as the port's
// traffic leaves them: an entry in the log for each login that got no connection, an ARP entry
// for each network host reached by ping or login, and on the J339 and converged ports the portal
// as IPv6 neighbour and destination once reached, and the router with the link's prefix once it
// has answered a router solicitation or an IPv6 ping. A firmware start empties them all.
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

/// Whether the port's firmware has an IPv6 stack: the J339 and the converged models.
bool hasIpv6(const Host& host, uint32_t port);

/// A login tried for RAM target `index`, whose state before was `previousState`, after its new
/// state was set: its traffic counted, the portal learned when it connected, a log entry when it
/// did not. An unnamed, disabled or discovery entry tries nothing.
void loginTried(Host& host, uint32_t port, uint32_t index, uint32_t previousState);
/// A network host reached at the IPv4 address of the first 4 bytes of `address`.
void learnIpv4Address(Host& host, uint32_t port, Bytes address);
/// The portal reached over IPv6; the router heard from. Nothing on a port without IPv6.
void learnIpv6Portal(Host& host, uint32_t port);
void learnIpv6Router(Host& host, uint32_t port);
/// Empties the log and the caches and zeroes the counters, as a firmware start does.
void clearFirmwareActivity(PortState& port);

/// The 2004-byte log: the ring of 20-byte entries and the count written.
void buildConnErrorLog(const Host& host, uint32_t port, std::vector<uint8_t>& bytes);
/// The firmware's 12-byte ARP entries from entry `first` on, the table's last without the
/// more-entries bit; empty when the table holds no entry `first`. The driver's pass-through and
/// the closed library both name the first entry by its index.
void buildArpTable(const Host& host, uint32_t port, uint32_t first, std::vector<uint8_t>& bytes);
/// The reply of one IPv6 table (subcode 10 to 13): its header and slots; false for a port
/// without IPv6 or another subcode.
bool buildIpv6Table(const Host& host, uint32_t port, uint16_t subCode, MutableBytes out);
/// The reply size of an IPv6 table, 0 for another subcode.
uint32_t ipv6TableSize(uint16_t subCode);

void handleIpv6Table(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
