// The lines of the IPv6 cache entries: address and prefix texts, and the update time of an entry
// as a span since the firmware started and as a wall-clock time.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "api/port_api.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/time_text.h"
#include "core/trace.h"
#include "diag/ipv6_caches.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

// Prints arrays of cache records already read from the adapter, one block per entry. Each of the
// four list printers formats addresses or prefixes into a local buffer, prints the raw update
// stamp, then calls displayBootTime to express that stamp as a span and as a clock time. That call
// looks up the port and reads the firmware boot time afresh for each entry, and its result is
// ignored, so a failure there costs only the time lines. The two address formatters write into the
// caller's buffer and return it, so they can stand directly in a print call.
constexpr uint32_t kIpv6Groups = 8;
constexpr uint32_t kPrefixBytes = sizeof(IPV6PREFIXENTRY::Prefix);
constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kMillisPerSecond = 1000;
/// The room of one asctime text (26 characters with its newline and end).
constexpr size_t kClockTextSize = 32;
/// The result of displayBootTime when the firmware boot time cannot be read.
constexpr int32_t kNoBootTime = 1;

// The address is in network byte order, high byte first: bytes 0x20 and 0x01 give 0x2001.
uint32_t groupAt(const uint8_t* address, uint32_t group) {
  return static_cast<uint32_t>(address[2 * group]) << 8 | address[2 * group + 1];
}

/// Appends the groups `first` to `last` (exclusive) joined by ":" at `out`; returns the new end.
char* appendGroups(char* out, const uint8_t* address, uint32_t first, uint32_t last) {
  for (uint32_t group = first; group < last; ++group) {
    // Six bytes hold a colon, four digits and the terminator. `out` moves on by the characters
    // written, so it rests on the terminator and the next group overwrites it. Leading zeros stay,
    // as in "0db8".
    out += snprintf(out, 6, group == first ? "%02x%02x" : ":%02x%02x", address[2 * group],
                    address[2 * group + 1]);
  }
  return out;
}

// The bound keeps an unexpected state from reading past the table; the caller prints the number as
// well, so the value is not lost.
const char* neighborStateText(uint8_t state) {
  return state < kNeighborStates ? NeighborCacheState[state] : "";
}

/// Local time of `seconds` since the epoch in the asctime form, or "\n" when it has none.
void clockText(time_t seconds, char (&text)[kClockTextSize]) {
  tm local{};
  // asctime_r ends its text with a newline, and the fallback is a lone newline so that both cases
  // take up the same number of lines.
  if (localtime_r(&seconds, &local) == nullptr || asctime_r(&local, text) == nullptr) {
    snprintf(text, sizeof text, "\n");
  }
}

// A span under one minute prints nothing here, since the caller's line with raw seconds already
// says it all.
void printSpan(uint32_t seconds, uint32_t milliseconds) {
  const TimeRecord span{seconds, milliseconds, 0, 0, 0};
  const TimeRecord parts = *secs_to_MHD(&span);
  if (parts.days == 0 && parts.hours == 0 && parts.minutes == 0) return;
  PRINT("\tUpdate time (from FW boot) = (");
  // Every part after the first one printed is printed, zero or not.
  bool started = false;
  if (parts.days != 0) {
    PRINT_RAW(" %ld days", static_cast<long>(parts.days));
    started = true;
  }
  // A zero hour count is shown after days so that no unit is skipped: 86,700 s prints as 1 days 0
  // hours 5 mins 0 secs, while 300 s starts at the minutes.
  if (started || parts.hours != 0) PRINT_RAW(" %ld hours", static_cast<long>(parts.hours));
  PRINT_RAW(" %ld mins", static_cast<long>(parts.minutes));
  PRINT_RAW(" %ld secs", static_cast<long>(parts.seconds));
  PRINT_RAW(" %ld msecs", static_cast<long>(parts.milliseconds));
  PRINT_RAW(" )\n");
}

}  // namespace

char* formatIPv6IP(const uint8_t* address, char* text) {
  // The whole buffer is cleared, so `text` must have room for kIpv6AddressTextSize bytes.
  memset(text, 0, kIpv6AddressTextSize);
  // The first run of all-zero groups is the one written "::".
  uint32_t runStart = kIpv6Groups;
  uint32_t runEnd = kIpv6Groups;
  // The first run wins even if a later one is longer, and a single zero group is enough. For
  // 2001:0db8:0:0:0:0:0:1 the run is groups 2 to 6, so runStart is 2, runEnd is 7 and the text is
  // "2001:0db8::0001".
  for (uint32_t group = 0; group < kIpv6Groups; ++group) {
    if (groupAt(address, group) != 0) continue;
    runStart = group;
    runEnd = group;
    while (runEnd < kIpv6Groups && groupAt(address, runEnd) == 0) ++runEnd;
    break;
  }
  if (runStart == kIpv6Groups) {
    appendGroups(text, address, 0, kIpv6Groups);
    return text;
  }
  char* out = appendGroups(text, address, 0, runStart);
  out += snprintf(out, 3, "::");
  // Neither part writes a colon at its edge, because appendGroups omits it before its first group.
  // An address of all zeros has two empty parts and becomes "::".
  appendGroups(out, address, runEnd, kIpv6Groups);
  return text;
}

char* formatIPv6Prefix(const uint8_t* prefix, uint32_t lengthBits, char* text) {
  memset(text, 0, kIpv6AddressTextSize);
  // The division drops leftover bits: 48 bits give 6 bytes and three groups, and a length under 8
  // bits gives an empty text.
  uint32_t bytes = lengthBits / kBitsPerByte;
  // The limit also protects the read of prefix[i + 1] below: with at most 8 bytes, `i` ends at 6
  // and the last byte read is 7.
  if (bytes > kPrefixBytes) bytes = kPrefixBytes;
  char* out = text;
  // Two bytes at a time: an odd length in bytes shows the record's next byte with its last one
  // (still within the record's 8 prefix bytes, as `bytes` is at most 8).
  for (uint32_t i = 0; i < bytes; i += 2) {
    if (i != 0) *out++ = ':';
    out += snprintf(out, 5, "%02x%02x", prefix[i], prefix[i + 1]);
  }
  return text;
}

int32_t displayBootTime(RVXGT_HANDLE device, uint32_t seconds, uint32_t milliseconds,
                        uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
    PRINT("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return CORE_ERR_NO_HBA;
  }
  // The span needs only the entry's own stamp, so it is printed before the check that turns away
  // ports without a readable boot time.
  printSpan(seconds, milliseconds);
  if (hba->IFW == nullptr || hba->IFW->acbSupported == 0) return CORE_ERR_NOT_SUPPORTED;

  FWBOOTTIME boot{};
  const RVXGT_STATUS status = RVGetFWBootTime(device, &boot);
  LOG_TRACE("inst %d Call RVGetFWBootTime rvxrc=0x%x (rc=0x%x)\n", instance, status,
            status != RVXGT_NONE ? kNoBootTime : 0);
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetFWBootTime return code = 0x%x\n", instance, status);
    LOG_WARNING("Warning: Unable to determin real boot time rc=(0x%x)\n", kNoBootTime);
    return kNoBootTime;
  }
  // The two millisecond parts can add up to a further second: 700 + 600 = 1300 gives a carry of 1.
  // Without it the update time could be one second early.
  const uint64_t carry = (boot.millitm + static_cast<uint64_t>(milliseconds)) / kMillisPerSecond;
  char updated[kClockTextSize] = {};
  char booted[kClockTextSize] = {};
  clockText(static_cast<time_t>(boot.time + seconds + carry), updated);
  clockText(static_cast<time_t>(boot.time), booted);
  // The clock text brings its own newline, so the one in the format leaves a blank line after each
  // time.
  PRINT("\tUpdate time                = %s\n", updated);
  PRINT("\tFW Boot time               = %s\n", booted);
  return 0;
}

// Every record is printed whatever its state, and a count of 0 prints nothing at all.
void displayNeighborCacheForUsers(RVXGT_HANDLE device, const IPV6NEIGHBORENTRY* entries,
                                  uint32_t count, uint32_t instance) {
  char address[kIpv6AddressTextSize];
  for (uint32_t i = 0; i < count; ++i) {
    const IPV6NEIGHBORENTRY& entry = entries[i];
    PRINT("\n\nNeighbor Cache Entry number %d\n", static_cast<int32_t>(i));
    PRINT("--------------------------------\n");
    PRINT("\tState = %s (0x%x)\n", neighborStateText(entry.State), entry.State);
    PRINT("\tMAC Address = %s\n", getMACStr(entry.MacAddress));
    PRINT("\tIP Address = %s\n", formatIPv6IP(entry.IPAddress, address));
    PRINT("\tUpdate time (from FW boot) = %u secs, %u millisecs\n", entry.updated.seconds,
          entry.updated.milliseconds);
    displayBootTime(device, entry.updated.seconds, entry.updated.milliseconds, instance);
  }
}

void displayDestinationCacheForUsers(RVXGT_HANDLE device, const IPV6DESTINATIONENTRY* entries,
                                     uint32_t count, uint32_t instance) {
  char destination[kIpv6AddressTextSize];
  char nextHop[kIpv6AddressTextSize];
  uint32_t shown = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const IPV6DESTINATIONENTRY& entry = entries[i];
    // Unused slots are skipped, but the number printed is the slot index: with slots 0 and 2
    // valid, the headings say 0 and 2. That is why a separate counter decides on the message for
    // an empty list.
    if ((entry.Flags & kDestinationValid) == 0) continue;
    ++shown;
    PRINT("\n\nDestination Cache Entry number %d\n", static_cast<int32_t>(i));
    PRINT("-----------------------------------\n");
    PRINT("\tPath MTU = %d\n", entry.PathMTU);
    PRINT("\tDest IP Address = %s\n", formatIPv6IP(entry.Destination, destination));
    PRINT("\tNext Hop IP Address = %s\n", formatIPv6IP(entry.NextHop, nextHop));
    PRINT("\tUpdate time (from FW boot) = %d secs, %d millisecs\n",
          static_cast<int32_t>(entry.updated.seconds),
          static_cast<int32_t>(entry.updated.milliseconds));
    displayBootTime(device, entry.updated.seconds, entry.updated.milliseconds, instance);
  }
  if (shown == 0) PRINT("\nNo Destination Cache entries to display\n");
}

// Unlike the destination list, this one tests no flag, so the caller's count alone decides what is
// shown.
void displayDefaultRouterListForUsers(RVXGT_HANDLE device, const IPV6ROUTERENTRY* entries,
                                      uint32_t count, uint32_t instance) {
  char address[kIpv6AddressTextSize];
  for (uint32_t i = 0; i < count; ++i) {
    const IPV6ROUTERENTRY& entry = entries[i];
    PRINT("\n\nDefault Router Entry number %d\n", static_cast<int32_t>(i));
    PRINT("--------------------------------\n");
    PRINT("\tRouter Lifetime (secs) = %d\n", entry.Lifetime);
    PRINT("\tRouter IP Address = %s\n", formatIPv6IP(entry.IPAddress, address));
    PRINT("\tUpdate time (from FW boot) = %d secs, %d millisecs\n",
          static_cast<int32_t>(entry.updated.seconds),
          static_cast<int32_t>(entry.updated.milliseconds));
    displayBootTime(device, entry.updated.seconds, entry.updated.milliseconds, instance);
  }
}

void displayLocalPrefixListForUsers(RVXGT_HANDLE device, const IPV6PREFIXENTRY* entries,
                                    uint32_t count, uint32_t instance) {
  char prefix[kIpv6AddressTextSize];
  for (uint32_t i = 0; i < count; ++i) {
    const IPV6PREFIXENTRY& entry = entries[i];
    PRINT("\n\nLocal Prefix Entry number %d\n", static_cast<int32_t>(i));
    PRINT("------------------------------\n");
    // Both lifetimes are printed as signed numbers, so one with all bits set, which IPv6 uses for
    // infinity, appears as -1.
    PRINT("\tPreferred Lifetime (secs) = %d\n", static_cast<int32_t>(entry.PreferredLifetime));
    PRINT("\tValid Lifetime (secs) = %d\n", static_cast<int32_t>(entry.ValidLifetime));
    // PrefixLength is passed in bits and decides how many groups appear; the length itself is not
    // printed.
    PRINT("\tPrefix = %s\n", formatIPv6Prefix(entry.Prefix, entry.PrefixLength, prefix));
    PRINT("\tUpdate time (from FW boot) = %d secs, %d millisecs\n",
          static_cast<int32_t>(entry.updated.seconds),
          static_cast<int32_t>(entry.updated.milliseconds));
    displayBootTime(device, entry.updated.seconds, entry.updated.milliseconds, instance);
  }
}
