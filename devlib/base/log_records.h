// The device API records of a port's connection error log, its ARP table and its IPv6 neighbour,
// destination, router and prefix tables, and the adapter replies they come from. The records are
// returned in these layouts, in host byte order (the adapter's own is little-endian).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/api_records.h"

/// A time since the firmware started.
struct FwTimeStamp {
  uint32_t seconds;
  uint32_t milliseconds;
};

/// One connection error.
struct CONNERRORENTRY {
  FwTimeStamp timeStamp;
  uint16_t TargetID;
  uint16_t ConnectionState;  ///< the state the connection had
  uint8_t EntryType;
  uint8_t ErrorCode;
  uint16_t DetailCode;
  uint8_t ConsecutiveErrors;
  uint8_t Reserved[3];
};
static_assert(sizeof(CONNERRORENTRY) == 20);
static_assert(offsetof(CONNERRORENTRY, TargetID) == 8);
static_assert(offsetof(CONNERRORENTRY, EntryType) == 12);
static_assert(offsetof(CONNERRORENTRY, DetailCode) == 14);
static_assert(offsetof(CONNERRORENTRY, ConsecutiveErrors) == 16);

/// The log on the adapter: a ring of kConnErrorSlots entries, then the count of every entry the
/// firmware has written; the next goes to slot count mod kConnErrorSlots.
namespace ConnErrorLog {
inline constexpr uint32_t kSlots = 100;
inline constexpr uint32_t kWrittenCount = 2000;
inline constexpr uint32_t kSize = 2004;
}  // namespace ConnErrorLog

/// `RVGetLogs` log types.
inline constexpr uint16_t kLogConnErrors = 1;
inline constexpr uint16_t kLogArpTable = 2;

/// One ARP entry as returned.
struct ARPENTRY {
  ISCSIIPADDR IPAddress;  ///< the IPv4 address in network order in bytes 0 to 3; type 0
  uint8_t MacAddress[6];
  uint8_t Valid;     ///< bit 0 of the firmware's flags
  uint8_t Reserved;  ///< the firmware entry's byte 11
};
static_assert(sizeof(ARPENTRY) == 28);
static_assert(offsetof(ARPENTRY, MacAddress) == 20);
static_assert(offsetof(ARPENTRY, Valid) == 26);

/// The firmware's ARP entry (12 bytes).
namespace FwArpEntry {
enum Offset : uint32_t { kAddress = 0, kMac = 4, kFlags = 10, kByte11 = 11 };
inline constexpr uint32_t kSize = 12;
inline constexpr uint8_t kValid = 0x01;
inline constexpr uint8_t kMoreFollow = 0x80;
}  // namespace FwArpEntry
/// ARP table sizes and the most entries one request reads.
inline constexpr uint32_t kArpEntriesConverged = 512;
inline constexpr uint32_t kArpEntriesJxxx = 128;
inline constexpr uint32_t kArpChunkEntries = 150;

struct IPV6NEIGHBORENTRY {
  uint8_t IPAddress[16];
  uint8_t MacAddress[6];
  uint8_t State;  ///< NeighborState; 0 for a free slot
  uint8_t Reserved0;
  FwTimeStamp updated;
  uint8_t Reserved[8];
};
static_assert(sizeof(IPV6NEIGHBORENTRY) == 40);
static_assert(offsetof(IPV6NEIGHBORENTRY, State) == 22);
static_assert(offsetof(IPV6NEIGHBORENTRY, updated) == 24);

enum NeighborState : uint8_t {
  kNeighborInvalid = 0,
  kNeighborIncomplete = 1,
  kNeighborStale = 2,
  kNeighborDelay = 3,
  kNeighborProbing = 4,
  kNeighborReachable = 5,
};

struct IPV6DESTINATIONENTRY {
  uint8_t Destination[16];
  uint8_t NextHop[16];
  uint16_t PathMTU;
  uint8_t Flags;  ///< kDestinationValid; 0 for a free slot
  uint8_t Reserved0;
  FwTimeStamp updated;
  uint8_t Reserved[12];
};
static_assert(sizeof(IPV6DESTINATIONENTRY) == 56);
static_assert(offsetof(IPV6DESTINATIONENTRY, PathMTU) == 32);
static_assert(offsetof(IPV6DESTINATIONENTRY, Flags) == 34);
static_assert(offsetof(IPV6DESTINATIONENTRY, updated) == 36);

inline constexpr uint8_t kDestinationValid = 0x1;

struct IPV6ROUTERENTRY {
  uint8_t IPAddress[16];
  uint16_t State;  ///< 0 for a free slot
  uint16_t Lifetime;
  FwTimeStamp updated;
  uint8_t Reserved[12];
};
static_assert(sizeof(IPV6ROUTERENTRY) == 40);
static_assert(offsetof(IPV6ROUTERENTRY, Lifetime) == 18);
static_assert(offsetof(IPV6ROUTERENTRY, updated) == 20);

struct IPV6PREFIXENTRY {
  uint8_t Prefix[8];
  uint16_t State;         ///< 0 for a free slot
  uint16_t PrefixLength;  ///< bits
  uint32_t ValidLifetime;
  uint32_t PreferredLifetime;
  FwTimeStamp updated;
  uint8_t Reserved[4];
};
static_assert(sizeof(IPV6PREFIXENTRY) == 32);
static_assert(offsetof(IPV6PREFIXENTRY, ValidLifetime) == 12);
static_assert(offsetof(IPV6PREFIXENTRY, updated) == 20);

/// The adapter's reply of an IPv6 table: an 8-byte header, then a fixed number of slots.
inline constexpr uint32_t kIpv6TableHeader = 8;
