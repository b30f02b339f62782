// The shared event ring of a port: attaching to it and taking a reader slot, fetching the driver's
// events into it, copying a reader's new entries out, and freeing the slots of idle readers. The
// area is shared by processes of any version of the library, so what it holds is checked before
// it is used as an index.
#include <algorithm>
#include <cstring>
#include <vector>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/device_table.h"
#include "access/event_calls.h"
#include "access/event_ring.h"
#include "access/event_thread.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"
#include "osdep/event_services.h"
#include "osdep/ext_ioctl.h"

uint32_t g_DisableAENSupport = 0;

namespace {

constexpr uint32_t kMacSize = 6;
constexpr uint32_t kIdleIntervals = 3;
constexpr uint32_t kMillisPerSecond = 1000;
constexpr uint8_t kMostNotices = 0xFF;
constexpr uint32_t kNoSlot = 0xFFFFFFFF;

uint32_t ringIndex(uint32_t index) { return index % kAenRingEntries; }

/// Switches event delivery of the port on or off in the driver.
RVXGT_STATUS registerEvents(RVXGT_HANDLE device, uint32_t onOff) {
  uint8_t record[kAenRegisterSize] = {};
  ByteWriter(record).le32(0, onOff);
  uint32_t bytes = 0;
  return OSD_ioctl(device, EXT_CC_REG_AEN, 0, record, sizeof record, nullptr, 0, &bytes, 0, 0,
                   kRequestOnly, nullptr);
}

/// Lays out a new area: cleared, the port's MAC, every slot free, the version.
void initialiseArea(AENSharedArea& area, const uint8_t* mac) {
  area = AENSharedArea{};
  memcpy(area.mac, mac, kMacSize);
  for (AenReaderSlot& slot : area.slots) slot.readerId = kAenReaderFree;
  area.version = kAenLayoutVersion;
}

AenEntry outOfSyncNotice() {
  AenEntry notice{};
  notice.event[0] = kAenOutOfSyncCode;
  notice.event[1] = kAenOutOfSyncWord1;
  notice.event[2] = kAenOutOfSyncWord2;
  notice.arrived = OSD_GetAenTime();
  return notice;
}

/// The slot of reader `id`, or a free one that takes it.
AenReaderSlot* claimSlot(AENSharedArea& area, uint32_t id, uint32_t pollIntervalMs) {
  if (AenReaderSlot* slot = aenFindSlot(area, id)) return slot;
  for (AenReaderSlot& slot : area.slots) {
    if (slot.readerId != kAenReaderFree) continue;
    slot.readerId = id;
    slot.pollIntervalMs = pollIntervalMs;
    ++area.readers;
    return &slot;
  }
  return nullptr;
}

/// What one fetch from the driver did to a reader's view of the ring.
struct FetchResult {
  RVXGT_STATUS status = RVXGT_NONE;
  bool overran = false;    ///< entries this reader had not read were overwritten
  bool wholeRing = false;  ///< the head came round to this reader's index: every entry is new
};

/// One fetch of the driver's queued events into the ring at its head.
FetchResult fetchEvents(RVXGT_HANDLE device, AENSharedArea& area, uint32_t readIndex) {
  FetchResult result;
  ByteBuffer reply(kAenFetchSize);
  uint32_t returned = 0;
  result.status = OSD_ioctl(device, EXT_CC_GET_AEN, 0, nullptr, 0, reply.data(), kAenFetchSize,
                            &returned, 0, 0, kResponseOnly, nullptr);
  if (result.status != RVXGT_NONE) return result;

  std::vector<AenEntry> events;
  for (size_t offset = 0; offset + kAenEventSize <= reply.size(); offset += kAenEventSize) {
    AenEntry entry{};
    memcpy(entry.event, &reply[offset], kAenEventSize);
    if (entry.event[0] != 0) events.push_back(entry);
  }
  const AenTimeStamp now = OSD_GetAenTime();
  uint32_t head = ringIndex(area.head);
  for (size_t i = 0; i < events.size(); ++i) {
    events[i].arrived = now;
    area.ring[head] = events[i];
    head = ringIndex(head + 1);
    if (head == readIndex) {
      result.wholeRing = true;
      if (i + 1 < events.size()) result.overran = true;
    }
  }
  area.head = head;
  ++area.generation;
  return result;
}

}  // namespace

bool aenCallAnswered(RVXGT_HANDLE device, const char* name, RVXGT_STATUS* answer) {
  if (g_DisableAENSupport != 0) {
    *answer = RVXGT_NONE;
    return true;
  }
  if (isDeviceHandle(device) && globalDevice[device].isOPXAPIMode != 0) {
    DEV_REFUSAL("Debug: %s, Aens not currently supported for open-iscsi driver.\n", name);
    *answer = RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
    return true;
  }
  return false;
}

AenReaderSlot* aenFindSlot(AENSharedArea& area, uint32_t id) {
  for (AenReaderSlot& slot : area.slots) {
    if (slot.readerId == id) return &slot;
  }
  return nullptr;
}

uint32_t aenAreaKey(const uint8_t mac[6]) {
  ByteReader bytes(Bytes(mac, kMacSize));
  return bytes.le32(0) + bytes.u8(4) + bytes.u8(5);
}

RVXGT_STATUS RVDisableAENSupport(uint32_t flag) {
  g_DisableAENSupport = RVIsVMwareOS() != 0 ? 1 : flag;
  return RVXGT_NONE;
}

RVXGT_STATUS RVEnableAeniSCSI(RVXGT_HANDLE device, uint32_t pollIntervalMs) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  const DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  GLOBAL_DEVICE& port = call.port();
  AenContext& context = port.aenContext;
  if (context.area != nullptr) return RVXGT_AEN_ALL_READY_ENABLED;

  AENSharedArea* area = nullptr;
  int32_t id = -1;
  uint32_t created = 0;
  if (OSD_CreateSharedMemory(&area, 0, aenAreaKey(port.mac_addr), &id, &created) != RVXGT_NONE) {
    DEV_ERROR("Error: RVEnableAeniSCSI, can not create shared memory.\n");
    return RVXGT_CREATE_SHARED_MEMORY_FAILED;
  }
  if (created != 0) {
    // Events queued before the area existed belong to nobody.
    RVXGT_STATUS status = registerEvents(device, kAenDeliveryOff);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: RVEnableAeniSCSI, Can not disable Aens, statusRet = %#x\n", status);
      OSD_FreeSharedMemory(area, id, 1);
      return status;
    }
    status = registerEvents(device, kAenDeliveryOn);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: RVEnableAeniSCSI, Can not enable Aens, statusRet = %#x\n", status);
      OSD_FreeSharedMemory(area, id, 1);
      return status;
    }
    initialiseArea(*area, port.mac_addr);
  } else if (area->version != kAenLayoutVersion) {
    if (area->readersToNotify == 0) {
      area->readersToNotify = uint8_t(std::min<uint32_t>(area->readers, kMostNotices));
      area->outOfSync = outOfSyncNotice();
    }
    context.outOfSync = 1;
    context.lastNotice = {};
    const uint32_t shared = area->version;
    OSD_DetachSharedMemory(area);
    DEV_TRACE(
        "Debug: RVEnableAeniSCSI, Version out of sync, shared version = %d, this version = %dn",
        shared, kAenLayoutVersion);
    return RVXGT_INCOMPATIBLE_AEN_VERSION;
  }

  context.area = area;
  context.sharedMemoryId = uint32_t(id);
  oxutil_CleanUpQueue(device, 0);

  AenReaderSlot* slot = aenFindSlot(*area, kAenReaderFree);
  if (slot == nullptr) {
    DEV_TRACE("Debug: RVEnableAeniSCSI, max instances exceeded\n");
    // Nothing stays attached for a reader that has no slot.
    OSD_DetachSharedMemory(area);
    context.area = nullptr;
    return RVXGT_MAX_INSTANCES_EXCEEDED;
  }
  const auto number = uint32_t(slot - area->slots);
  slot->readerId = number;
  slot->pollIntervalMs = pollIntervalMs;
  slot->lastRead = OSD_GetAenTime();
  context.readerSlot = number;
  context.pollIntervalMs = pollIntervalMs;
  context.readIndex = ringIndex(area->head);
  context.generation = area->generation;
  context.outOfSync = 0;
  ++area->readers;

  if (created != 0 || area->readers == 1) {
    DEV_TRACE("Debug: RVEnableAeniSCSI, retrieve and dump for windows.\n");
    std::vector<AenEntry> scratch(kAenRingEntries);
    uint32_t count = 0;
    uint32_t overrun = 0;
    RVGetAeniSCSI(device, scratch.data(), kAenRingEntries, &count, &overrun);
  }
  if (context.sleepReady == 0) OSD_SetupSleep(device);
  return RVXGT_NONE;
}

RVXGT_STATUS RVDisableAeniSCSI(RVXGT_HANDLE device, uint32_t force) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  const DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  AenContext& context = call.port().aenContext;
  if (context.area == nullptr) {
    DEV_TRACE("RVDisableAeniSCSI: AENs not enabled\n");
    return RVXGT_AENS_NOT_ENABLED;
  }
  RVXGT_STATUS status = RVXGT_NONE;
  if (force != 0 || context.area->readers <= 1) status = registerEvents(device, kAenDeliveryOff);
  oxutil_CleanUpQueue(device, 1);
  OSD_FreeSharedMemory(context.area, int32_t(context.sharedMemoryId), force);
  context.area = nullptr;
  context.readerSlot = kNoSlot;
  return status;
}

RVXGT_STATUS RVGetAeniSCSI(RVXGT_HANDLE device, AenEntry* entries, uint32_t capacity,
                           uint32_t* count, uint32_t* overrun) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  const DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  if (overrun == nullptr || count == nullptr) {
    DEV_ERROR("RVGetAeniSCSI: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *overrun = 0;
  AenContext& context = call.port().aenContext;
  if (context.area == nullptr || context.readerSlot >= kAenReaderSlots) {
    DEV_TRACE("Debug: RVGetAeniSCSI, Aens not enabled for this instance.\n");
    return RVXGT_AEN_RETRIEVAL_NOT_ENABLED;
  }
  AENSharedArea& area = *context.area;
  AenReaderSlot* slot = claimSlot(area, context.readerSlot, context.pollIntervalMs);
  if (slot == nullptr) {
    DEV_TRACE("Debug: RVGetAeniSCSI, max rvx instances exceeded.\n");
    return RVXGT_MAX_INSTANCES_EXCEEDED;
  }
  slot->lastRead = OSD_GetAenTime();

  if (context.outOfSync != 0) {
    *count = 0;
    if (context.lastNotice.seconds != 0 && entries != nullptr && capacity != 0) {
      entries[0] = area.outOfSync;
      *count = 1;
      context.lastNotice = OSD_GetAenTime();
      if (area.readersToNotify != 0) --area.readersToNotify;
    }
    DEV_ERROR("Error: RVGetAeniSCSI, Local out of sync, abort retrieval.\n");
    return RVXGT_INCOMPATIBLE_AEN_VERSION;
  }

  // Only a reader that has seen every fetch asks the driver; the others first read what was
  // fetched for them.
  FetchResult fetch;
  if (context.generation == area.generation) {
    fetch = fetchEvents(device, area, ringIndex(context.readIndex));
    if (fetch.status != RVXGT_NONE) {
      DEV_ERROR("Error: RVGetAeniSCSI, driver retrieval failed, statusRet = %#x\n", fetch.status);
      return fetch.status;
    }
    if (fetch.overran) *overrun = 1;
  }
  const RVXGT_STATUS status = oxutil_GetQueueList(
      device, &area, context.readIndex, entries, count, capacity, context.validTime.seconds,
      context.validTime.milliseconds, fetch.wholeRing ? 1 : 0);
  if (status == RVXGT_NONE) {
    context.readIndex = ringIndex(area.head);
    context.generation = area.generation;
  }
  DEV_TRACE("Exit: RVGetAeniSCSI, statusRet = %x\n", status);
  return status;
}

RVXGT_STATUS RVSetAENValidTime(RVXGT_HANDLE device, const AenTimeStamp* validTime) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  const DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  AenContext& context = call.port().aenContext;
  if (context.area == nullptr) {
    DEV_TRACE("RVSetAENValidTime: AENs not enabled.\n");
    return RVXGT_AEN_RETRIEVAL_NOT_ENABLED;
  }
  context.validTime = validTime != nullptr ? *validTime : OSD_GetAenTime();
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetQueueList(RVXGT_HANDLE device, AENSharedArea* area, uint32_t readIndex,
                                 AenEntry* entries, uint32_t* count, uint32_t capacity,
                                 uint64_t validSeconds, uint16_t validMilliseconds,
                                 uint32_t ringOverrun) {
  if (area == nullptr || entries == nullptr || count == nullptr || capacity == 0 ||
      !isDeviceHandle(device)) {
    DEV_ERROR("oxutil_GetQueueList: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *count = 0;
  AenContext& context = globalDevice[device].aenContext;
  // The notice's own stamp marks it delivered, so that each reader is shown it once.
  if (area->readersToNotify != 0 &&
      memcmp(&area->outOfSync.arrived, &context.lastNotice, sizeof context.lastNotice) != 0) {
    entries[(*count)++] = area->outOfSync;
    context.lastNotice = area->outOfSync.arrived;
    --area->readersToNotify;
  }

  const uint32_t head = ringIndex(area->head);
  uint32_t index = ringOverrun != 0 ? head : ringIndex(readIndex);
  uint32_t steps = ringOverrun != 0 ? kAenRingEntries : ringIndex(head + kAenRingEntries - index);
  for (; steps != 0; --steps, index = ringIndex(index + 1)) {
    const AenEntry& entry = area->ring[index];
    if (!aenNotBefore(entry.arrived, validSeconds, validMilliseconds)) continue;
    if (*count == capacity) {
      DEV_TRACE("oxutil_GetQueueList: Buffer too small\n");
      return RVXGT_BUFFER_TOO_SMALL;
    }
    entries[(*count)++] = entry;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_CleanUpQueue(RVXGT_HANDLE device, uint32_t leaving) {
  if (!isDeviceHandle(device) || globalDevice[device].aenContext.area == nullptr) {
    return RVXGT_INVALID_PARAMETER;
  }
  const AenContext& context = globalDevice[device].aenContext;
  AENSharedArea& area = *context.area;
  const AenTimeStamp now = OSD_GetAenTime();
  uint32_t users = 0;
  for (AenReaderSlot& slot : area.slots) {
    if (slot.readerId == kAenReaderFree) continue;
    const bool mine = slot.readerId == context.readerSlot;
    const uint64_t idle = uint64_t(kIdleIntervals) * (slot.pollIntervalMs / kMillisPerSecond);
    const uint64_t limit = now.seconds > idle ? now.seconds - idle : 0;
    const bool stale = !aenNotBefore(slot.lastRead, limit, now.milliseconds);
    if (mine ? leaving != 0 : stale) {
      slot.readerId = kAenReaderFree;
    } else {
      ++users;
    }
  }
  area.readers = users;
  DEV_TRACE("Exit: oxutil_CleanUpQueue: userCount = %d\n", users);
  return RVXGT_NONE;
}
