// The targets a port's iSNS client has discovered: walked from the raw iSNS responses when the
// driver and firmware offer them, else taken from the driver's first-version list, whose counts
// come from the network and are bounded here.
#include <algorithm>
#include <cstring>
#include <memory>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/opx_library.h"
#include "api/isns_api.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kRecordSize = sizeof(ISNS_DISCOVERED_TARGET);
constexpr uint32_t kAttributeLength = 4;
constexpr CallLines kV2Lines{.exit = nullptr};
constexpr CallLines kV1Lines{.exit = nullptr};

/// One second-version response into `buffer` (kIsnsBufferSize bytes).
RVXGT_STATUS requestResponse(const DeviceCall& call, uint8_t* buffer) {
  uint32_t returned = 0;
  if (call.viaLibrary()) {
    return IFOPXGetISNSTargetBuffer(call.port().OPXHandle, kIsnsBufferSize, &returned, buffer);
  }
  return OSD_ioctl(call.device(), EXT_CC_GET_DATA, kGetIsnsTargetsV2, buffer, kIsnsBufferSize,
                   buffer, kIsnsBufferSize, &returned, 0, 0, kRequestAndResponse, nullptr);
}

/// One first-version reply into `list`, which carries the running total to the driver.
RVXGT_STATUS requestList(const DeviceCall& call, ISNS_TARGETS_V1* list, const char* name) {
  uint32_t returned = 0;
  RVXGT_STATUS status;
  if (call.viaLibrary()) {
    status = IFOPXGetISNSDiscoveredTargetsV1(call.port().OPXHandle, kIsnsListSize, &returned,
                                             reinterpret_cast<uint8_t*>(list));
    if (status == OPXMGT_COMMAND_NOT_SUPPORTED) {
      DEV_TRACE("Debug: %s,  not currently supported for open-iscsi driver or this OS.\n", name);
      return status;
    }
  } else {
    status = OSD_ioctl(call.device(), EXT_CC_GET_DATA, kGetIsnsTargets, list, kIsnsListSize, list,
                       kIsnsListSize, &returned, 0, 0, kRequestAndResponse, nullptr);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetAlliSNSDiscoveredTargets: ioctl failed, ret = %x\n", status);
  }
  return status;
}

/// The targets of this reply, never more than the record holds.
uint32_t targetsIn(const ISNS_TARGETS_V1& list) { return std::min(list.Count, kIsnsListTargets); }

/// The first-version loop of the second-version call: one record per portal.
RVXGT_STATUS collectFromList(const DeviceCall& call, uint32_t* count,
                             ISNS_DISCOVERED_TARGET* targets, uint32_t capacity) {
  auto list = std::make_unique<ISNS_TARGETS_V1>();
  memset(list.get(), 0, sizeof *list);
  *count = 0;
  uint32_t made = 0;
  // The running total is ours: a reply that rewrites it cannot keep the loop going.
  uint32_t total = 0;
  RVXGT_STATUS result = RVXGT_NONE;
  for (;;) {
    list->TotalDelivered = total;
    const RVXGT_STATUS status = requestList(call, list.get(), "RVGetAlliSNSDiscoveredTargets_V2");
    if (status != RVXGT_NONE) {
      *count = 0;
      return status;
    }
    const uint32_t delivered = targetsIn(*list);
    total += delivered;
    list->TotalDelivered = total;
    for (uint32_t target = 0; target < delivered; ++target) {
      const DriverIsnsTarget& source = list->Targets[target];
      const uint32_t portals = std::min(source.PortalCount, kIsnsV1PortalsMax);
      for (uint32_t portal = 0; portal < portals; ++portal) {
        if (*count < capacity) {
          oxutil_iSNSTargetOnePortal(&targets[*count], &source, int32_t(portal));
          ++made;
        } else {
          result = RVXGT_BUFFER_TOO_SMALL;
        }
        ++*count;
      }
    }
    OSD_SleepMillis(kIsnsReplyPauseMs);
    if ((made == 0 && total > kIsnsEmptyTargetsMax) || total > kIsnsDeliveredMax) {
      return RVXGT_UNKNOWN;
    }
    if (delivered == 0) return result;
  }
}

/// The second-version walk: the responses until one starts with 0, each parsed into records.
RVXGT_STATUS collectFromResponses(DeviceCall& call, uint8_t* buffer, uint32_t* count,
                                  ISNS_DISCOVERED_TARGET* targets, uint32_t capacity) {
  auto copy = std::make_unique<uint8_t[]>(kIsnsBufferSize);
  ISNS_DISCOVERED_TARGET* position = targets;
  RVXGT_STATUS result = RVXGT_NONE;
  // A server that never ends its answer still ends the walk: one response per target at most.
  for (uint32_t responses = 0; buffer[0] != 0; ++responses) {
    if (responses > kIsnsDeliveredMax) {
      *count = 0;
      return RVXGT_UNKNOWN;
    }
    memcpy(copy.get(), buffer, kIsnsBufferSize);
    const RVXGT_STATUS parsed = oxutil_parseiSNSBuffer(call.device(), &position, copy.get(), count,
                                                       capacity, kIsnsBufferSize);
    if (parsed == RVXGT_BUFFER_TOO_SMALL) {
      result = parsed;
    } else if (parsed != RVXGT_NONE) {
      *count = 0;
      DEV_ERROR("RVGetAlliSNSDiscoveredTargets_V2: bad buffer returned, ret = %x\n", parsed);
      return parsed;
    }
    const RVXGT_STATUS status = requestResponse(call, buffer);
    if (status != RVXGT_NONE) {
      *count = 0;
      DEV_ERROR("RVGetAlliSNSDiscoveredTargets_V2: ioctl failed, ret = %x\n", status);
      return status;
    }
  }
  return result;
}

}  // namespace

const uint8_t* NEXT_ATTR(const uint8_t* attribute) {
  const uint32_t length = ByteReader(Bytes(attribute + kAttributeLength, 4)).be32(0);
  return attribute + kIsnsAttributeHeader + length;
}

int VALIDATE_ATTR(const uint8_t* attribute, const uint8_t* end) {
  if (attribute > end || end - attribute < ptrdiff_t(kIsnsAttributeHeader)) return 0;
  const uint32_t length = ByteReader(Bytes(attribute + kAttributeLength, 4)).be32(0);
  return uint64_t(end - attribute) - kIsnsAttributeHeader >= length ? 1 : 0;
}

RVXGT_STATUS RVGetAlliSNSDiscoveredTargets_V2(RVXGT_HANDLE device, uint32_t* count,
                                              ISNS_DISCOVERED_TARGET* targets, uint32_t size) {
  DeviceCall call(device, __func__, kV2Lines);
  if (call.failed()) return call.status();
  if (count == nullptr || targets == nullptr) {
    DEV_REFUSAL("RVGetAlliSNSDiscoveredTargets_V2: Null parameters");
    return RVXGT_INVALID_PARAMETER;
  }
  *count = 0;
  const uint32_t capacity = size / kRecordSize;
  auto buffer = std::make_unique<uint8_t[]>(kIsnsBufferSize);
  memset(buffer.get(), 0, kIsnsBufferSize);
  RVXGT_STATUS status = RVXGT_NONE;
  GLOBAL_DEVICE& port = call.port();
  if (port.iSNS_V2_Supported != 0) {
    status = requestResponse(call, buffer.get());
    if (status == RVXGT_ISNS_NOT_ENABLED) {
      buffer[0] = 0;  // no server: no targets
    } else if (status != RVXGT_NONE) {
      port.iSNS_V2_Supported = 0;  // from now on the first-version list
    }
  }
  if (port.iSNS_V2_Supported != 0) {
    status = collectFromResponses(call, buffer.get(), count, targets, capacity);
  } else {
    status = collectFromList(call, count, targets, capacity);
  }
  DEV_TRACE("Exit: RVGetAlliSNSDiscoveredTargets, ret = %x\n", status);
  return status;
}

RVXGT_STATUS RVGetAlliSNSDiscoveredTargets(RVXGT_HANDLE device, uint32_t* count,
                                           ISNS_DISCOVERED_TARGET* targets, uint32_t size) {
  DeviceCall call(device, __func__, kV1Lines);
  if (call.failed()) return call.status();
  if (count == nullptr || targets == nullptr) {
    DEV_REFUSAL("RVGetAlliSNSDiscoveredTargets: Null parameters");
    return RVXGT_INVALID_PARAMETER;
  }
  *count = 0;
  const uint32_t capacity = size / kRecordSize;
  auto list = std::make_unique<ISNS_TARGETS_V1>();
  memset(list.get(), 0, sizeof *list);
  // The running total is ours, so that the records stored never pass the room.
  uint32_t total = 0;
  for (;;) {
    list->TotalDelivered = total;
    const RVXGT_STATUS status = requestList(call, list.get(), "RVGetAlliSNSDiscoveredTargets");
    if (status != RVXGT_NONE) {
      *count = 0;
      return status;
    }
    const uint32_t delivered = targetsIn(*list);
    if (delivered == 0) return RVXGT_NONE;
    total += delivered;
    list->TotalDelivered = total;
    if (total > capacity) return RVXGT_BUFFER_TOO_SMALL;
    // A driver that never ends its list still ends the call.
    if (total > kIsnsDeliveredMax) return RVXGT_UNKNOWN;
    for (uint32_t target = 0; target < delivered; ++target) {
      oxutil_copyiSNSTarget(&targets[*count], &list->Targets[target]);
      ++*count;
    }
  }
}
