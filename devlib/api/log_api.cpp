// The connection error log, the ARP table and the four IPv6 tables of a port. One reader serves
// the IPv6 tables: it fetches a table's reply and walks its slots.
#include "api/log_api.h"

#include <cstddef>
#include <cstring>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"

namespace {

constexpr uint32_t kIpv4Bytes = 4;
constexpr uint32_t kCallerWordAll = 0xFFFFFFFF;
// Only the first four bytes of a request are filled, by fetchIpv6; the other four go out as 0.
constexpr uint32_t kIpv6RequestSize = 8;
/// The largest reply of an IPv6 table: the destination cache.
constexpr uint32_t kIpv6ReplyMax = kDestinationTable.replySize();

// The IFOPX wrappers used here take the library handle as 32 bits, so the port's handle is
// narrowed in this one place.
uint32_t libraryHandle(const DeviceCall& call) {
  return static_cast<uint32_t>(call.port().OPXHandle);
}

/// The connection error log, oldest entry first.
RVXGT_STATUS readConnErrors(const DeviceCall& call, uint32_t& count, uint8_t* buffer) {
  uint8_t log[ConnErrorLog::kSize] = {};
  uint32_t written = 0;
  RVXGT_STATUS status = RVXGT_NONE;
  if (call.viaLibrary()) {
    // The library reports the written count through its own argument, while the driver's reply
    // carries it inside the log, where it is read only after a successful request.
    status = IFOPXGetConnErrorTable(libraryHandle(call), sizeof log, &written, log);
    if (status != RVXGT_NONE) written = 0;
  } else {
    status =
        RVGetDataPassthru(call.device(), passthruType(kPassthruConnErrors), sizeof log, 0, 0, log);
    if (status == RVXGT_NONE)
      written = ByteReader(Bytes(log, sizeof log)).le32(ConnErrorLog::kWrittenCount);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetLogs: get passthru failed, logtype = %d, statusRet = %x.\n", kLogConnErrors,
              status);
    // A failure leaves before `count` or `buffer` is touched, so the caller's count keeps the
    // value it had.
    return status;
  }
  const uint32_t entry = sizeof(CONNERRORENTRY);
  // `written` is a running total, not the number of slots filled. Up to and including kSlots
  // nothing has been overwritten, so the slots are already in order of age. No capacity is passed
  // in: `buffer` must have room for kSlots entries.
  if (written <= ConnErrorLog::kSlots) {
    memcpy(buffer, log, written * entry);
    count = written;
    return RVXGT_NONE;
  }
  // The ring has wrapped: the oldest entry is the one the next write would replace.
  const uint32_t next = written % ConnErrorLog::kSlots;
  // With written = kSlots + 3, `next` is 3: slots 3 to the last are copied first, then slots 0 to
  // 2, which hold the newest entries. When `written` is an exact multiple of kSlots, `next` is 0,
  // this copy takes the whole ring and the second one copies nothing.
  memcpy(buffer, log + next * entry, (ConnErrorLog::kSlots - next) * entry);
  memcpy(buffer + (ConnErrorLog::kSlots - next) * entry, log, next * entry);
  count = ConnErrorLog::kSlots;
  return RVXGT_NONE;
}

// Turns one firmware entry, starting `at` bytes into the chunk, into the API record. The address
// is read as a little-endian word and stored highest byte first: bytes 05 01 00 0A read as
// 0x0A000105 and become 10, 0, 1, 5.
ARPENTRY arpEntry(ByteReader& chunk, uint32_t at) {
  ARPENTRY entry{};
  const uint32_t address = chunk.le32(at + FwArpEntry::kAddress);
  for (uint32_t byte = 0; byte < kIpv4Bytes; ++byte) {
    entry.IPAddress.IPAddress[byte] =
        static_cast<uint8_t>(address >> (8 * (kIpv4Bytes - 1 - byte)));
  }
  copyBytes(MutableBytes(entry.MacAddress, sizeof entry.MacAddress),
            chunk.bytes(at + FwArpEntry::kMac, sizeof entry.MacAddress));
  // Keeps the masked flag bit as it is; it is not reduced to 0 or 1.
  entry.Valid = chunk.u8(at + FwArpEntry::kFlags) & FwArpEntry::kValid;
  entry.Reserved = chunk.u8(at + FwArpEntry::kByte11);
  return entry;
}

/// The valid ARP entries, read in chunks while the firmware says more follow.
RVXGT_STATUS readArpTable(const DeviceCall& call, uint32_t& count, uint8_t* buffer) {
  const uint32_t table = call.isConverged() ? kArpEntriesConverged : kArpEntriesJxxx;
  // Taking the smaller of the two keeps every request within the `chunk` array, which holds
  // kArpChunkEntries entries.
  const uint32_t chunkEntries = table < kArpChunkEntries ? table : kArpChunkEntries;
  // The extra request covers a last, partial chunk. A table of 100 entries read 32 at a time gets
  // 100 / 32 + 1 = 4 requests, of 32, 32, 32 and 4 entries. When the division is exact, the `first
  // < table` test stops the loop before the spare request.
  const uint32_t requests = table / chunkEntries + 1;
  uint8_t chunk[kArpChunkEntries * FwArpEntry::kSize];
  count = 0;
  uint32_t first = 0;
  for (uint32_t request = 0; request < requests && first < table; ++request) {
    const uint32_t entries = table - first < chunkEntries ? table - first : chunkEntries;
    const uint32_t length = entries * FwArpEntry::kSize;
    // Cleared for each request, so that entries a short reply does not fill have flags of 0: they
    // are skipped as not valid, and a last entry like that ends the walk instead of repeating the
    // previous chunk's flags.
    memset(chunk, 0, sizeof chunk);
    // The library takes the index of the first entry as an argument of its own; on the driver path
    // it is added to the pass-through type.
    const RVXGT_STATUS status =
        call.viaLibrary()
            ? IFOPXGetARPTable(libraryHandle(call), first, length, chunk)
            : RVGetDataPassthru(call.device(), passthruType(kPassthruArpTable) + first, length, 0,
                                0, chunk);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVGetLogs: get passthru failed, logtype = %d, ret = %x.\n", kLogArpTable, status);
      // When a later chunk fails, `count` still holds the entries stored from the earlier ones.
      return status;
    }
    ByteReader reader(Bytes(chunk, length));
    for (uint32_t each = 0; each < entries; ++each) {
      const uint32_t at = each * FwArpEntry::kSize;
      if ((reader.u8(at + FwArpEntry::kFlags) & FwArpEntry::kValid) == 0) continue;
      const ARPENTRY entry = arpEntry(reader, at);
      // Stored at `count`, not at `each`, so the valid entries are packed without gaps. The
      // caller's buffer must have room for `table` entries.
      memcpy(buffer + count * sizeof entry, &entry, sizeof entry);
      ++count;
    }
    // Only the chunk's last entry decides whether another request follows, even when that entry is
    // itself not valid.
    const uint32_t lastFlags = reader.u8((entries - 1) * FwArpEntry::kSize + FwArpEntry::kFlags);
    if ((lastFlags & FwArpEntry::kMoreFollow) == 0) break;
    first += entries;
  }
  return RVXGT_NONE;
}

/// The frame's model gate of the IPv6 calls: the J339 and the converged ports.
bool servesIpv6(const DeviceCall& call) { return call.port().hbaModel > kModelJ327; }

/// One IPv6 table's reply into `reply` (cleared first).
RVXGT_STATUS fetchIpv6(const DeviceCall& call, const Ipv6Table& table, uint8_t* reply) {
  // Slots the reply does not fill must read as 0, which slotInUse takes as free; the callers pass
  // an uninitialised stack buffer.
  memset(reply, 0, table.replySize());
  if (call.viaLibrary()) {
    const uint32_t handle = libraryHandle(call);
    switch (table.subcode) {
      case kGetNeighborCache:
        return IFOPXGetNeighborCache(handle, 0, table.replySize(), reply);
      case kGetDestinationCache:
        return IFOPXGetDestinationCache(handle, 0, table.replySize(), reply);
      case kGetDefaultRouters:
        return IFOPXGetDefaultRouter(handle, 0, table.replySize(), reply);
      // The local prefix list is the default here and in slotInUse, so a further table needs its
      // own case in both switches.
      default:
        return IFOPXGetLocalPrefixList(handle, 0, table.replySize(), reply);
    }
  }
  uint8_t request[kIpv6RequestSize] = {};
  ByteWriter(MutableBytes(request, sizeof request)).le32(0, table.slotBytes());
  uint32_t returned = 0;
  return OSD_ioctl(call.device(), EXT_CC_GET_DATA, table.subcode, request, sizeof request, reply,
                   table.replySize(), &returned, 0, kCallerWordAll, kRequestAndResponse, nullptr);
}

/// Whether slot `slot` of the reply is in use: its state, or a destination's flags, not 0.
bool slotInUse(const Ipv6Table& table, const uint8_t* reply, uint32_t slot) {
  // The slots follow the table header. The state is then found by its offset in the API record, so
  // the reply's entries must have the same layout as those records; ipv6Data relies on this too
  // when it copies them whole.
  const uint8_t* entry = reply + kIpv6TableHeader + slot * table.entrySize;
  ByteReader reader(Bytes(entry, table.entrySize));
  switch (table.subcode) {
    case kGetNeighborCache:
      return reader.u8(offsetof(IPV6NEIGHBORENTRY, State)) != 0;
    case kGetDestinationCache:
      return reader.u8(offsetof(IPV6DESTINATIONENTRY, Flags)) != 0;
    case kGetDefaultRouters:
      return reader.le16(offsetof(IPV6ROUTERENTRY, State)) != 0;
    default:
      return reader.le16(offsetof(IPV6PREFIXENTRY, State)) != 0;
  }
}

/// The size call of a table: the slots in use, 0 after a failed request.
RVXGT_STATUS ipv6Size(RVXGT_HANDLE device, const char* name, const Ipv6Table& table,
                      uint32_t* count) {
  // The public function passes its own name, since `__func__` here would name this helper in the
  // trace.
  DeviceCall call(device, name);
  if (call.failed()) return call.status();
  if (!servesIpv6(call)) {
    DEV_REFUSAL("Exit: %s, incorrect model = %#x\n", name, call.port().hbaModel);
    // The model is tested before the pointer, so an unsupported port gets this status even with a
    // null `count`.
    return RVXGT_UNSUPPORTED_VERSION;
  }
  if (count == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  // One buffer size serves all the tables. fetchIpv6 clears and requests replySize() bytes without
  // a check, so a table with a larger reply needs kIpv6ReplyMax raised.
  uint8_t reply[kIpv6ReplyMax];
  const RVXGT_STATUS status = fetchIpv6(call, table, reply);
  uint32_t used = 0;
  for (uint32_t slot = 0; status == RVXGT_NONE && slot < table.slots; ++slot) {
    if (slotInUse(table, reply, slot)) ++used;
  }
  *count = used;
  return call.finish(status);
}

/// The data call of a table: the slots in use, at most `*count` of them.
RVXGT_STATUS ipv6Data(RVXGT_HANDLE device, const char* name, const Ipv6Table& table, void* entries,
                      uint32_t* count, bool refusalTraced = true) {
  DeviceCall call(device, name);
  if (call.failed()) return call.status();
  if (!servesIpv6(call)) {
    if (refusalTraced) DEV_REFUSAL("Exit: %s, incorrect model = %#x\n", name, call.port().hbaModel);
    return RVXGT_UNSUPPORTED_VERSION;
  }
  if (count == nullptr || entries == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  // On entry `*count` is the room in entries; it is read before the result overwrites it.
  const uint32_t capacity = *count;
  uint8_t reply[kIpv6ReplyMax];
  RVXGT_STATUS status = fetchIpv6(call, table, reply);
  uint32_t copied = 0;
  for (uint32_t slot = 0; status == RVXGT_NONE && slot < table.slots; ++slot) {
    if (!slotInUse(table, reply, slot)) continue;
    // Tested only once another used slot is found, so a table that fits exactly succeeds. With
    // room for 2 and 3 slots in use, the third ends the loop: `*count` becomes 0, although two
    // entries are already in `entries`.
    if (copied == capacity) {
      status = RVXGT_BUFFER_TOO_SMALL;
      if (!refusalTraced) {
        // The loop stops at the first entry that does not fit, so `copied + 1` is the least room
        // needed, not the number of slots in use.
        DEV_REFUSAL("RVGetLocalPrefixList: buffer too small, validCount = %d, bufferSize = %d\n",
                    copied + 1, capacity);
      }
      break;
    }
    memcpy(static_cast<uint8_t*>(entries) + copied * table.entrySize,
           reply + kIpv6TableHeader + slot * table.entrySize, table.entrySize);
    ++copied;
  }
  *count = status == RVXGT_NONE ? copied : 0;
  return call.finish(status);
}

}  // namespace

RVXGT_STATUS RVGetLogs(RVXGT_HANDLE device, uint16_t type, uint32_t* count, void* buffer) {
  DeviceCall call(device, __func__, kRetLines);
  if (call.failed()) return call.status();
  if (count == nullptr || buffer == nullptr) {
    DEV_REFUSAL("RVGetLogs: Null Parameter");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (type != kLogConnErrors && type != kLogArpTable) {
    DEV_REFUSAL("RVGetLogs: bad log type.\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  uint8_t* records = static_cast<uint8_t*>(buffer);
  // The readers write straight into the caller's count, and its value on entry is not read as a
  // capacity.
  if (type == kLogConnErrors) return call.finish(readConnErrors(call, *count, records));
  return call.finish(readArpTable(call, *count, records));
}

RVXGT_STATUS RVGetNeighborCacheSize(RVXGT_HANDLE device, uint32_t* count) {
  return ipv6Size(device, __func__, kNeighborTable, count);
}

// The unnamed argument is ignored; the room comes from `*count`.
RVXGT_STATUS RVGetNeighborCache(RVXGT_HANDLE device, uint32_t, IPV6NEIGHBORENTRY* entries,
                                uint32_t* count) {
  return ipv6Data(device, __func__, kNeighborTable, entries, count);
}

RVXGT_STATUS RVGetDestinationCacheSize(RVXGT_HANDLE device, uint32_t* count) {
  return ipv6Size(device, __func__, kDestinationTable, count);
}

RVXGT_STATUS RVGetDestinationCache(RVXGT_HANDLE device, uint32_t, IPV6DESTINATIONENTRY* entries,
                                   uint32_t* count) {
  return ipv6Data(device, __func__, kDestinationTable, entries, count);
}

RVXGT_STATUS RVGetDefaultRouterList(RVXGT_HANDLE device, IPV6ROUTERENTRY* entries,
                                    uint32_t* count) {
  return ipv6Data(device, __func__, kRouterTable, entries, count);
}

RVXGT_STATUS RVGetLocalPrefixList(RVXGT_HANDLE device, IPV6PREFIXENTRY* entries, uint32_t* count) {
  // The false drops the trace line of a model refusal and turns on the one for a buffer that is
  // too small, whose text names this call.
  return ipv6Data(device, __func__, kPrefixTable, entries, count, false);
}
