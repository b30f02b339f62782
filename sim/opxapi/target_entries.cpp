// The closed library's target entries over the model the driver serves: RAM writes with the
// state the firmware derives, persistent entries in the port's flash slots, the delete, the map
// of target IDs, the default entry and a session's current address.
#include <algorithm>
#include <cstring>

#include "access/opx_entry_points.h"
#include "model/field.h"
#include "model/target_entries.h"
#include "model/targets.h"
#include "model/wire.h"
#include "opxapi/port_call.h"

namespace {

using sim::Bytes;
using sim::Host;
using sim::MutableBytes;
using namespace sim::opx;

// The 552-byte target record: its ID, state and IPv6 flag, and the firmware entry from byte 40.
constexpr size_t kRecordTarget = 0;
constexpr size_t kRecordState = 12;
constexpr size_t kRecordIpv6 = 16;
constexpr size_t kRecordEntry = 40;
constexpr size_t kRecordEntryBytes = kOpxRamDdbSize - kRecordEntry;
// The target list: its size word, then one map byte per target ID from byte 52.
constexpr size_t kListSize = 0;
constexpr size_t kListMap = 52;
constexpr uint32_t kListIdsMax = 512;
constexpr uint8_t kMapInFlash = 0x1;
constexpr uint8_t kMapInRam = 0x4;
constexpr size_t kDeleteTarget = 0;

MutableBytes recordOf(void* record) {
  return MutableBytes(static_cast<uint8_t*>(record), kOpxRamDdbSize);
}

}  // namespace

extern "C" {

uint32_t OPXSetRamDDB(uint32_t handle, uint32_t index, void* ddb) {
  if (!ddb) return kOpxStatusInvalidParameter;
  return onPortDo("OPXSetRamDDB", handle, [&](Host& host, uint32_t port) {
    const Bytes entry = Bytes(recordOf(ddb)).subspan(kRecordEntry, sim::kRamWriteEntryBytes);
    return sim::setRamTarget(host, port, index, entry) ? kOpxStatusSuccess
                                                       : kFailedInvalidParameter;
  });
}

uint32_t OPXGetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t, void* ddb) {
  if (!ddb) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetPersistDDB", handle, [&](Host& host, uint32_t port) {
    const MutableBytes slot = sim::flashTargetEntry(host, port, targetId);
    if (slot.empty()) return kFailedInvalidParameter;
    if (sim::get16(slot, wire::kDdbMarker) != wire::kDdbMarkerValue) return kFailedDeviceNotFound;
    const MutableBytes record = recordOf(ddb);
    std::fill(record.begin(), record.end(), 0);
    sim::put16(record, kRecordTarget, static_cast<uint16_t>(targetId));
    sim::put8(record, kRecordIpv6,
              (sim::get16(slot, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0 ? 1 : 0);
    sim::putBytes(record, kRecordEntry, Bytes(slot).first(kRecordEntryBytes));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXSetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t, void* ddb) {
  if (!ddb) return kOpxStatusInvalidParameter;
  return onPortDo("OPXSetPersistDDB", handle, [&](Host& host, uint32_t port) {
    const MutableBytes slot = sim::flashTargetEntry(host, port, targetId);
    if (slot.empty()) return kFailedInvalidParameter;
    sim::PortState& state = host.state->ports[port];
    if (state.flashWritesLost != 0) {
      --state.flashWritesLost;
      return kOpxStatusSuccess;
    }
    memcpy(slot.data(), recordOf(ddb).data() + kRecordEntry, kRecordEntryBytes);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXDeleteDDB(uint32_t handle, void* request) {
  if (!request) return kOpxStatusInvalidParameter;
  return onPortDo("OPXDeleteDDB", handle, [&](Host& host, uint32_t port) {
    const uint32_t index =
        sim::get32(Bytes(static_cast<const uint8_t*>(request), kOpxDeleteDdbSize), kDeleteTarget);
    if (index >= host.modelOfPort(port).maxRamDdbs) return kFailedInvalidParameter;
    sim::RamDdb& ddb = host.state->ports[port].ddbs[index];
    memset(&ddb, 0, sizeof ddb);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetTargetList(uint32_t handle, void* targetList) {
  if (!targetList) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetTargetList", handle, [&](Host& host, uint32_t port) {
    const MutableBytes list(static_cast<uint8_t*>(targetList), kListMap + kListIdsMax);
    const uint32_t size = std::min(sim::get32(list, kListSize), kListIdsMax);
    const MutableBytes map = list.subspan(kListMap, size);
    std::fill(map.begin(), map.end(), 0);
    const sim::PortState& state = host.state->ports[port];
    for (uint32_t id = 0; id < size; ++id) {
      if (id < sim::kMaxRamDdbs && state.ddbs[id].state != wire::kTargetUnassigned) {
        map[id] |= kMapInRam;
      }
      const MutableBytes slot = sim::flashTargetEntry(host, port, id);
      if (!slot.empty() && sim::get16(slot, wire::kDdbMarker) == wire::kDdbMarkerValue) {
        map[id] |= kMapInFlash;
      }
    }
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetDefaultDDB(uint32_t handle, void* ddb) {
  if (!ddb) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetDefaultDDB", handle, [&](Host&, uint32_t) {
    const MutableBytes record = recordOf(ddb);
    const bool ipv6 = sim::get8(record, kRecordIpv6) != 0;
    uint8_t entry[wire::kDdbSize];
    sim::buildDefaultTarget(ipv6, MutableBytes(entry));
    sim::putBytes(record, kRecordEntry, Bytes(entry, kRecordEntryBytes));
    sim::put32(record, kRecordState, 0);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetCurrentDDBIP(uint32_t handle, uint32_t targetId, void* address) {
  if (!address) return kOpxStatusInvalidParameter;
  return onPortDo("OPXGetCurrentDDBIP", handle, [&](Host& host, uint32_t port) {
    const MutableBytes out(static_cast<uint8_t*>(address), kOpxCurrentDdbIpSize);
    return sim::buildCurrentAddress(host, port, targetId, out) ? kOpxStatusSuccess
                                                               : kFailedInvalidParameter;
  });
}

}  // extern "C"
