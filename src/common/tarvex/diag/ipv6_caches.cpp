// The four IPv6 address caches of a port: their descriptors, the one reader that walks them, the
// workers on an instance and the menu handlers on the current port.
#include "diag/ipv6_caches.h"

#include <memory>
#include <new>

#include "api/log_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The second argument of the neighbour and destination reads, which the device does not use.
constexpr uint32_t kAnyEntry = 0xFFFFFFFF;
// With no size request in its descriptor, this table's capacity is both the buffer's room and the
// count offered to the device, so a fourth router would never be shown. The prefix capacity below
// works the same way.
constexpr uint32_t kRouterCapacity = 3;
constexpr uint32_t kPrefixCapacity = 5;

// The four readers share one signature so that a descriptor can hold any of them. Each casts the
// raw buffer to its own record type, which holds only while the same descriptor's entrySize is the
// size of that type.
RVXGT_STATUS readNeighbors(RVXGT_HANDLE device, void* entries, uint32_t* count) {
  return RVGetNeighborCache(device, kAnyEntry, static_cast<IPV6NEIGHBORENTRY*>(entries), count);
}
RVXGT_STATUS readDestinations(RVXGT_HANDLE device, void* entries, uint32_t* count) {
  return RVGetDestinationCache(device, kAnyEntry, static_cast<IPV6DESTINATIONENTRY*>(entries),
                               count);
}
RVXGT_STATUS readRouters(RVXGT_HANDLE device, void* entries, uint32_t* count) {
  return RVGetDefaultRouterList(device, static_cast<IPV6ROUTERENTRY*>(entries), count);
}
RVXGT_STATUS readPrefixes(RVXGT_HANDLE device, void* entries, uint32_t* count) {
  return RVGetLocalPrefixList(device, static_cast<IPV6PREFIXENTRY*>(entries), count);
}

// The printers take the buffer back as untyped bytes. Nothing checks the type, so a descriptor
// must pair a printer with the reader of the same record.
void printNeighbors(RVXGT_HANDLE device, const void* entries, uint32_t count, uint32_t instance) {
  displayNeighborCacheForUsers(device, static_cast<const IPV6NEIGHBORENTRY*>(entries), count,
                               instance);
}
void printDestinations(RVXGT_HANDLE device, const void* entries, uint32_t count,
                       uint32_t instance) {
  displayDestinationCacheForUsers(device, static_cast<const IPV6DESTINATIONENTRY*>(entries), count,
                                  instance);
}
void printRouters(RVXGT_HANDLE device, const void* entries, uint32_t count, uint32_t instance) {
  displayDefaultRouterListForUsers(device, static_cast<const IPV6ROUTERENTRY*>(entries), count,
                                   instance);
}
void printPrefixes(RVXGT_HANDLE device, const void* entries, uint32_t count, uint32_t instance) {
  displayLocalPrefixListForUsers(device, static_cast<const IPV6PREFIXENTRY*>(entries), count,
                                 instance);
}

// The flag and the format must agree: an "inst %d ... 0x%x" format needs two values, a plain
// "0x%x" format one. A null format, as in the tables without a size request, prints nothing.
void printFailure(const CacheFailureLine& line, uint32_t instance, RVXGT_STATUS status) {
  if (line.format == nullptr) return;
  if (line.withInstance) {
    LOG_ERROR(line.format, instance, status);
  } else {
    LOG_ERROR(line.format, status);
  }
}

/// 131 for an adapter without IPv6, else 165.
uint32_t failedRead(RVXGT_STATUS status) {
  // This is the silent twin of noIpv6, used for the traced result before any message is printed.
  // Both must map a status to the same code.
  return status == kNoIpv6Status ? uint32_t{CORE_ERR_NOT_SUPPORTED}
                                 : uint32_t{CORE_ERR_GET_V6_CACHE};
}

/// The notice of an adapter without IPv6, after any failure line of the request.
uint32_t noIpv6(RVXGT_STATUS status) {
  // Other statuses print nothing here, so a caller that wants a failure line prints it first.
  if (status != kNoIpv6Status) return CORE_ERR_GET_V6_CACHE;
  PRINT("This operation is only supported for IPv6 HBAs.\n");
  return CORE_ERR_NOT_SUPPORTED;
}

/// The result of a failed list request; its lines printed as the table's rule says.
uint32_t failedList(const Ipv6CacheTable& table, uint32_t instance, RVXGT_STATUS status) {
  switch (table.listFailureRule) {
    case ListFailure::kLineAnd165:
      // This rule bypasses noIpv6, so even kNoIpv6Status gives 165 and no notice.
      printFailure(table.listFailure, instance, status);
      return CORE_ERR_GET_V6_CACHE;
    case ListFailure::kLineThenNoIpv6:
      printFailure(table.listFailure, instance, status);
      return noIpv6(status);
    case ListFailure::kNoIpv6OrLineAnd165:
      // Here the notice replaces the failure line; under the rule above it follows the line.
      if (status != kNoIpv6Status) printFailure(table.listFailure, instance, status);
      return noIpv6(status);
  }
  // Reached only with a value outside the three enumerators.
  return CORE_ERR_GET_V6_CACHE;
}

/// The result a failed list request gives, for the trace line before its messages.
uint32_t listResult(const Ipv6CacheTable& table, RVXGT_STATUS status) {
  // Must stay in step with failedList, or the trace would show a result the caller never gets. For
  // kNoIpv6Status the neighbour table traces 165, the router table 131.
  return table.listFailureRule == ListFailure::kLineAnd165 ? uint32_t{CORE_ERR_GET_V6_CACHE}
                                                           : failedRead(status);
}

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

// The worker's result is held until after the pause, so the user can also read the messages of a
// failed request.
uint32_t onCurrentPort(uint32_t (*worker)(uint32_t)) {
  LOG_ENTER();
  const uint32_t rc = worker(static_cast<uint32_t>(HBA_getCurrentInstance()));
  pauseWhenAsked();
  return rc;
}

}  // namespace

// The position is the state number, so the order matters: state 2 reads "Stale". An initializer
// left out would become a null pointer.
const std::array<const char*, kNeighborStates> NeighborCacheState{
    "Invalid", "Incomplete", "Stale", "Delay", "Probing", "Reachable"};

// The descriptors are filled by position and must follow the field order of Ipv6CacheTable. The
// capacity 0 here is only a placeholder, replaced by the answer of the size request.
const Ipv6CacheTable kNeighborCache{
    "RVGetNeighborCacheSize",
    "RVGetNeighborCache",
    0,
    sizeof(IPV6NEIGHBORENTRY),
    RVGetNeighborCacheSize,
    readNeighbors,
    {"inst %d RVGetNeighborCacheSize return code = 0x%x\n", true},
    {"RVGetNeighborCache return code = 0x%x\n", false},
    ListFailure::kLineAnd165,
    "\nNo Neighbor Cache entries to display\n",
    printNeighbors,
};
// Unlike the neighbour table, the list failure line also names the instance, hence the true flag
// on both lines.
const Ipv6CacheTable kDestinationCache{
    "RVGetDestinationCacheSize",
    "RVGetDestinationCache",
    0,
    sizeof(IPV6DESTINATIONENTRY),
    RVGetDestinationCacheSize,
    readDestinations,
    {"inst %d RVGetDestinationCacheSize return code = 0x%x\n", true},
    {"inst %d RVGetDestinationCache return code = 0x%x\n", true},
    ListFailure::kLineAnd165,
    "\nNo Destination Cache entries to display\n",
    printDestinations,
};
// The null size function makes the reader skip the size request, so the null name and null failure
// format beside it are never used.
const Ipv6CacheTable kDefaultRouters{
    nullptr,
    "RVGetDefaultRouterList",
    kRouterCapacity,
    sizeof(IPV6ROUTERENTRY),
    nullptr,
    readRouters,
    {nullptr, false},
    {"RVGetDefaultRouterList return code = 0x%x\n", false},
    ListFailure::kLineThenNoIpv6,
    "\nNo Router entries to display\n",
    printRouters,
};
// Also read in one call, but an adapter without IPv6 gets only the notice, with no failure line
// before it.
const Ipv6CacheTable kLocalPrefixes{
    nullptr,
    "RVGetLocalPrefixList",
    kPrefixCapacity,
    sizeof(IPV6PREFIXENTRY),
    nullptr,
    readPrefixes,
    {nullptr, false},
    {"RVGetLocalPrefixList return code = 0x%x\n", false},
    ListFailure::kNoIpv6OrLineAnd165,
    "\nNo Prefix List entries to display\n",
    printPrefixes,
};

uint32_t hbaDiag_displayIpv6Cache(uint32_t instance, const Ipv6CacheTable& table) {
  LOG_ENTER();
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;

  uint32_t capacity = table.capacity;
  if (table.size != nullptr) {
    const RVXGT_STATUS status = table.size(hba->device, &capacity);
    // This value serves the trace alone; the returned one comes from noIpv6, after the failure
    // line.
    const uint32_t rc = status != RVXGT_NONE ? failedRead(status) : 0;
    LOG_TRACE("inst %d Call %s rvxrc=0x%x (rc=0x%x)\n", instance, table.sizeCall, status, rc);
    if (status != RVXGT_NONE) {
      printFailure(table.sizeFailure, instance, status);
      return noIpv6(status);
    }
  }
  // An empty table ends here, before a buffer is taken or the list is requested.
  if (capacity == 0) {
    PRINT("%s", table.emptyText);
    return 0;
  }

  // The nothrow form returns null on failure, which the next line turns into a result code instead
  // of an exception.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[capacity * table.entrySize]());
  if (!buffer) return CORE_ERR_MEM_FAIL;
  // The count goes in as the room in entries, not bytes, and comes back as the number copied.
  uint32_t count = capacity;
  const RVXGT_STATUS status = table.list(hba->device, buffer.get(), &count);
  const uint32_t rc = status != RVXGT_NONE ? listResult(table, status) : 0;
  LOG_TRACE("inst %d Call %s rvxrc=0x%x (rc=0x%x)\n", instance, table.listCall, status, rc);
  if (status != RVXGT_NONE) return failedList(table, instance, status);
  // The device copies at most the room it was given; a larger count is not believed.
  if (count > capacity) count = capacity;
  // Checked again because the list request can return fewer entries than the room offered. For
  // routers and prefixes, whose capacity is 3 or 5, this is the only check that finds an empty
  // table.
  if (count == 0) {
    PRINT("%s", table.emptyText);
    return 0;
  }
  // The buffer is freed on return, so a printer must not keep a pointer into it.
  table.print(hba->device, buffer.get(), count, instance);
  return 0;
}

// The workers never pause; only the menu handlers below add that.
uint32_t hbaDiag_displayNeighCacheByInst(uint32_t instance) {
  return hbaDiag_displayIpv6Cache(instance, kNeighborCache);
}
uint32_t hbaDiag_displayDestCacheByInst(uint32_t instance) {
  return hbaDiag_displayIpv6Cache(instance, kDestinationCache);
}
uint32_t hbaDiag_displayDefaultRouterListByInst(uint32_t instance) {
  return hbaDiag_displayIpv6Cache(instance, kDefaultRouters);
}
uint32_t hbaDiag_displayLocalPrefixListByInst(uint32_t instance) {
  return hbaDiag_displayIpv6Cache(instance, kLocalPrefixes);
}

uint32_t hbaDiag_displayNeighCache() { return onCurrentPort(hbaDiag_displayNeighCacheByInst); }
uint32_t hbaDiag_displayDestCache() { return onCurrentPort(hbaDiag_displayDestCacheByInst); }
uint32_t hbaDiag_displayDefaultRouterList() {
  return onCurrentPort(hbaDiag_displayDefaultRouterListByInst);
}
uint32_t hbaDiag_displayLocalPrefixList() {
  return onCurrentPort(hbaDiag_displayLocalPrefixListByInst);
}
