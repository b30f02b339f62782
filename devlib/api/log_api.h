// The device calls of a port's connection error log, ARP table and IPv6 neighbour, destination,
// router and prefix tables. Records are in base/log_records.h; they are returned in host order.
//
// Frame: access/device_call.h, the handle tested first. The six IPv6 calls serve the J339 and the
// converged ports (others: `RVXGT_UNSUPPORTED_VERSION`, no request); their data calls copy the
// slots in use, at most the capacity given in `*count` (one more: `RVXGT_BUFFER_TOO_SMALL`), and
// leave `*count` the number copied, 0 after any failure. kQueryLines; RVGetLogs kRetLines.
#pragma once

#include <cstdint>

#include "base/log_records.h"
#include "base/status.h"
#include "osdep/ext_ioctl.h"

/// One IPv6 table: its request subcode and its slots.
struct Ipv6Table {
  uint16_t subcode;
  uint32_t slots;
  uint32_t entrySize;
  constexpr uint32_t slotBytes() const { return slots * entrySize; }
  constexpr uint32_t replySize() const { return kIpv6TableHeader + slotBytes(); }
};

inline constexpr Ipv6Table kNeighborTable{kGetNeighborCache, 128, sizeof(IPV6NEIGHBORENTRY)};
inline constexpr Ipv6Table kDestinationTable{kGetDestinationCache, 128,
                                             sizeof(IPV6DESTINATIONENTRY)};
inline constexpr Ipv6Table kRouterTable{kGetDefaultRouters, 3, sizeof(IPV6ROUTERENTRY)};
inline constexpr Ipv6Table kPrefixTable{kGetLocalPrefixes, 5, sizeof(IPV6PREFIXENTRY)};
static_assert(kNeighborTable.replySize() == 5128);
static_assert(kDestinationTable.replySize() == 7176);
static_assert(kRouterTable.replySize() == 128);
static_assert(kPrefixTable.replySize() == 168);

/// Log kLogConnErrors: the connection errors oldest first, at most ConnErrorLog::kSlots, into
/// `buffer`; `*count` is untouched on failure. Log kLogArpTable: the valid ARP entries as
/// `ARPENTRY` (kArpEntriesConverged or kArpEntriesJxxx of room), read in chunks; a failed chunk
/// ends the read with its status and the count of those copied.
RVXGT_STATUS RVGetLogs(RVXGT_HANDLE device, uint16_t type, uint32_t* count, void* buffer);

/// The number of neighbour entries in use (0 when the request failed).
RVXGT_STATUS RVGetNeighborCacheSize(RVXGT_HANDLE device, uint32_t* count);
RVXGT_STATUS RVGetNeighborCache(RVXGT_HANDLE device, uint32_t unused, IPV6NEIGHBORENTRY* entries,
                                uint32_t* count);
RVXGT_STATUS RVGetDestinationCacheSize(RVXGT_HANDLE device, uint32_t* count);
RVXGT_STATUS RVGetDestinationCache(RVXGT_HANDLE device, uint32_t unused,
                                   IPV6DESTINATIONENTRY* entries, uint32_t* count);
RVXGT_STATUS RVGetDefaultRouterList(RVXGT_HANDLE device, IPV6ROUTERENTRY* entries, uint32_t* count);
RVXGT_STATUS RVGetLocalPrefixList(RVXGT_HANDLE device, IPV6PREFIXENTRY* entries, uint32_t* count);
