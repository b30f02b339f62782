// The IPv6 address caches of a port: the neighbour cache, the destination cache, the default
// routers and the local prefixes. One reader serves the four tables through their descriptors;
// each table has a worker on an instance (the switches, the detailed port report) and a menu
// handler on the current port. A port whose adapter has no IPv6 answers 131.
#pragma once

#include <array>
#include <cstdint>

#include "base/log_records.h"
#include "base/status.h"

/// The status of an IPv6 table request on an adapter without IPv6.
inline constexpr RVXGT_STATUS kNoIpv6Status = RVXGT_UNSUPPORTED_VERSION;
/// The room for one address text: the callers' buffers (at most 39 characters are written).
inline constexpr uint32_t kIpv6AddressTextSize = 80;
/// The neighbour states with a text (`NeighborState`); an unknown state has the empty text.
inline constexpr uint32_t kNeighborStates = 6;
extern const std::array<const char*, kNeighborStates> NeighborCacheState;

/// A failure line at level 50: its format takes the instance first when `withInstance`, then the
/// device status.
struct CacheFailureLine {
  const char* format;
  bool withInstance;
};

/// What a failed list request of a table prints and gives.
enum class ListFailure : uint8_t {
  kLineAnd165,         ///< its failure line and 165, whatever the status (neighbours, destinations)
  kLineThenNoIpv6,     ///< its failure line, then for kNoIpv6Status the notice and 131 (routers)
  kNoIpv6OrLineAnd165  ///< the notice and 131 for kNoIpv6Status, else its line and 165 (prefixes)
};

/// One IPv6 table, as the reader walks it.
struct Ipv6CacheTable {
  const char* sizeCall;  ///< the size request's name in the level-400 trace; null: none asked
  const char* listCall;  ///< the list request's name in the level-400 trace
  uint32_t capacity;     ///< the room of a table read without a size request (3 routers, 5
                         ///< prefixes); 0 when the size request gives it
  uint32_t entrySize;
  /// The number of entries in use; null for the tables read in one call.
  RVXGT_STATUS (*size)(RVXGT_HANDLE device, uint32_t* count);
  /// Copies at most `*count` entries into `entries` and leaves the number copied.
  RVXGT_STATUS (*list)(RVXGT_HANDLE device, void* entries, uint32_t* count);
  CacheFailureLine sizeFailure;  ///< unused without a size request
  CacheFailureLine listFailure;  ///< printed as `listFailureRule` says
  ListFailure listFailureRule;
  const char* emptyText;  ///< "\nNo Neighbor Cache entries to display\n", ...
  /// Prints the entries; the destination printer prints its own empty text when none is shown.
  void (*print)(RVXGT_HANDLE device, const void* entries, uint32_t count, uint32_t instance);
};
extern const Ipv6CacheTable kNeighborCache;
extern const Ipv6CacheTable kDestinationCache;
extern const Ipv6CacheTable kDefaultRouters;
extern const Ipv6CacheTable kLocalPrefixes;

/// The reader: asks the size (when the table has one), takes a zeroed buffer, reads and prints the
/// entries, tracing each call at level 400 as "inst %d Call NAME rvxrc=0x%x (rc=0x%x)\n". 103
/// without a port (no device call); a failed size request prints its line and gives 131 with
/// "This operation is only supported for IPv6 HBAs.\n" after it for kNoIpv6Status, else 165; a
/// failed list request as the table's `listFailureRule` says; 101 without memory, else 0 (the
/// empty text when there are no entries).
uint32_t hbaDiag_displayIpv6Cache(uint32_t instance, const Ipv6CacheTable& table);

// Workers.
uint32_t hbaDiag_displayNeighCacheByInst(uint32_t instance);
uint32_t hbaDiag_displayDestCacheByInst(uint32_t instance);
uint32_t hbaDiag_displayDefaultRouterListByInst(uint32_t instance);
uint32_t hbaDiag_displayLocalPrefixListByInst(uint32_t instance);
// Menu handlers: the worker on the current port, then a pause unless pauses are off.
uint32_t hbaDiag_displayNeighCache();
uint32_t hbaDiag_displayDestCache();
uint32_t hbaDiag_displayDefaultRouterList();
uint32_t hbaDiag_displayLocalPrefixList();

// Printers of each table's entries: the lines of each entry, then the update time. Destination
// entries are shown only with kDestinationValid, numbered by their position among all entries.
void displayNeighborCacheForUsers(RVXGT_HANDLE device, const IPV6NEIGHBORENTRY* entries,
                                  uint32_t count, uint32_t instance);
void displayDestinationCacheForUsers(RVXGT_HANDLE device, const IPV6DESTINATIONENTRY* entries,
                                     uint32_t count, uint32_t instance);
void displayDefaultRouterListForUsers(RVXGT_HANDLE device, const IPV6ROUTERENTRY* entries,
                                      uint32_t count, uint32_t instance);
void displayLocalPrefixListForUsers(RVXGT_HANDLE device, const IPV6PREFIXENTRY* entries,
                                    uint32_t count, uint32_t instance);

/// The address as eight groups of four lower-case hexadecimal digits joined by ":", the first run
/// of all-zero groups written "::", into `text` (cleared first, kIpv6AddressTextSize bytes);
/// returns `text`.
char* formatIPv6IP(const uint8_t* address, char* text);
/// A prefix of `lengthBits` ÷ 8 bytes as "%02x%02x" groups joined by ":" (an odd count of bytes
/// shows the byte after them in its last group); empty below 8 bits. At most the record's 8
/// prefix bytes are read, so a longer length shows 64 bits.
char* formatIPv6Prefix(const uint8_t* prefix, uint32_t lengthBits, char* text);
/// The update time of an entry: the breakdown line from the first non-zero of days, hours and
/// minutes (none under a minute), then, on address-control-block ports, the update and boot times
/// from RVGetFWBootTime. 103 with "No HBAs Detected in system\n\n" without a port, 131 without the
/// address control block, 1 when the boot time cannot be read, else 0.
int32_t displayBootTime(RVXGT_HANDLE device, uint32_t seconds, uint32_t milliseconds,
                        uint32_t instance);
