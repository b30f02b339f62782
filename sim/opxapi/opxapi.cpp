// The closed driver-interface library of the simulated host: a thin layer over the same model as
// the driver. A handle is the port's instance. Every call counts as one driver request.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "access/opx_entry_points.h"
#include "model/address_tables.h"
#include "model/clock.h"
#include "model/diagnostics.h"
#include "model/disc_target.h"
#include "model/driver_info.h"
#include "model/field.h"
#include "model/host_files.h"
#include "model/ip_state.h"
#include "model/isns.h"
#include "model/logout.h"
#include "model/passthru.h"
#include "model/port_view.h"
#include "model/request_log.h"
#include "model/restore_defaults.h"
#include "model/scsi.h"
#include "model/send_targets.h"
#include "model/state.h"
#include "model/statistics.h"
#include "model/targets.h"
#include "model/wire.h"
#include "opxapi/port_call.h"

namespace {

using sim::Bytes;
using sim::Host;
using sim::MutableBytes;

// Failures the library reports in the device library's own codes.
constexpr uint32_t kFailedInvalidParameter = 0x20000064;
constexpr uint32_t kFailedDeviceNotFound = 0x2000006D;
constexpr uint32_t kFailedUnknown = 0x20000075;
constexpr uint32_t kFailedCheckCondition = 0x20000040;
constexpr uint32_t kFailedLogout = 0x20000087;
constexpr uint32_t kFailedNotReady = 0x20000079;
constexpr uint32_t kFailedIsnsNotEnabled = 0x20000105;
constexpr uint32_t kDriverVersionNumber = 50308;  // 5.03.08
// Byte offset from the start of the request record; OPXSetInteractiveSendTarget treats a nonzero
// byte there as IPv6.
constexpr size_t kSendTargetsIpv6Flag = 16;       // in the request's 552-byte entry record
constexpr const char* kLibraryVersion = "5.03.08 simulated";

// Any driver status not listed here folds into kFailedUnknown, so a caller that needs a finer
// answer must test for it first, as the two iSNS calls do with kStatusIsnsNotEnabled.
uint32_t fromDriverStatus(uint32_t status) {
  if (status == wire::kStatusOk) return kOpxStatusSuccess;
  if (status == wire::kStatusInvalidParameter) return kFailedInvalidParameter;
  if (status == wire::kStatusDeviceNotFound) return kFailedDeviceNotFound;
  return kFailedUnknown;
}

// One call on one port under the folder's lock: the TARVSIM_FAIL and per-port controls apply,
// and the call is logged.
template <typename Work>
uint32_t onPort(const char* name, uint32_t handle, Work work) {
  // The checks run in a fixed order: no host, a failure set for the next request, a handle out of
  // range, then the port's own one-shot failure. Only a call that passes the first three adds to
  // requestCount. With two ports, handle 2 is refused before ports[] is indexed. Argument checks
  // that an entry point makes before calling here leave no trace in the log or the count.
  uint32_t status = kOpxStatusSuccess;
  {
    // The lock lives for this block only, so work runs with it held, and its Host reference must
    // not be kept after work returns.
    sim::HostLock lock;
    Host* host = lock.host();
    if (!host) {
      status = kFailedUnknown;
    } else if (sim::nextRequestFails()) {
      status = kFailedUnknown;
    } else if (handle >= host->state->portCount) {
      status = kOpxStatusInvalidParameter;
    } else {
      sim::PortState& port = host->state->ports[handle];
      ++port.requestCount;
      // The per-port failure is used up by one call: both fields are cleared, work is skipped, and
      // the caller gets kFailedUnknown rather than the stored number. The request has already been
      // counted by then.
      if (port.failNextStatus != 0) {
        port.failNextStatus = 0;
        port.failNextVendorStatus = 0;
        status = kFailedUnknown;
      } else {
        status = work(*host, handle);
      }
    }
  }
  // Logging sits after the closing brace, so the lock is already released. Each path through the
  // checks above ends here, refused handles and injected failures included.
  sim::logRequest(name, -1, static_cast<int32_t>(handle), status, 0);
  return status;
}

// Shared shape of the getters whose record has a fixed size and whose builder has no failure to
// report: once the builder has run, the call succeeds. The C interface passes no length, so the
// caller must supply at least size bytes at record. Getters that can refuse, take an index or need
// the host to work out the size call onPort themselves.
template <typename Builder>
uint32_t build(const char* name, uint32_t handle, void* record, size_t size, Builder builder) {
  if (!record) return kOpxStatusInvalidParameter;
  return onPort(name, handle, [&](Host& host, uint32_t port) {
    builder(host, port, MutableBytes(static_cast<uint8_t*>(record), size));
    return kOpxStatusSuccess;
  });
}

// Splits the entry points by hardware model: the NVRAM calls and OPXGetFWSysInfo work only where
// this is true, and OPXHBAGetSysInfo only where it is false.
bool firstGeneration(const Host& host, uint32_t port) {
  return !isConverged(host.modelOfPort(port));
}

// An offset with the kNvramOwnBlock bit set is relative to the port's own block: the bit is
// stripped and the block's base added, so the bit plus 0x40 becomes that base plus 0x40. Without
// the bit the offset is already an address in the adapter's NVRAM. The result is not range checked
// here; both callers do that with fitsIn before they copy.
uint32_t nvramAddress(const Host& host, uint32_t port, uint32_t offset) {
  if (offset & sim::kNvramOwnBlock) {
    // The mask keeps the index at 0 or 1: physical ports 0 and 2 share the first table entry, 1
    // and 3 the second.
    return sim::kNvramPortBlock[host.state->ports[port].physicalPort & 1] +
           (offset & ~sim::kNvramOwnBlock);
  }
  return offset;
}

}  // namespace

// onPort is a template private to this file, so other sources come in through this plain function.
// The context pointer is handed to work unchanged and is used only during the call, so it may
// point at the caller's stack.
uint32_t sim::opx::onPortCall(const char* name, uint32_t handle, PortWork work, void* context) {
  return onPort(name, handle, [&](Host& host, uint32_t port) { return work(host, port, context); });
}

extern "C" {

// Takes the lock directly because no port is involved: the call is not logged, adds to no request
// count and does not use up an injected failure. The contents of init are not read. A missing host
// and a disabled library give the same answer, kOpxStatusNotSupported.
uint32_t OPXInit(void* init) {
  if (!init) return kOpxStatusInvalidParameter;
  sim::HostLock lock;
  Host* host = lock.host();
  if (!host || host->state->opxDisabled) return kOpxStatusNotSupported;
  return kOpxStatusSuccess;
}

// OPXInit sets up nothing that would have to be released, so there is nothing to undo and the
// argument is ignored.
uint32_t OPXCleanUp(void*) { return kOpxStatusSuccess; }

uint32_t OPXGetAPIFeatures(void* features) {
  if (!features) return kOpxStatusInvalidParameter;
  sim::HostLock lock;
  Host* host = lock.host();
  if (!host) return kFailedUnknown;
  // The feature words belong to the host, not to a port, so a change made through
  // OPXSetAPIFeatures shows up for whoever asks next on this host.
  memcpy(features, host->state->opxFeatures, kOpxFeaturesSize);
  return kOpxStatusSuccess;
}

uint32_t OPXSetAPIFeatures(void* features) {
  if (!features) return kOpxStatusInvalidParameter;
  sim::HostLock lock;
  Host* host = lock.host();
  if (!host) return kFailedUnknown;
  const Bytes words(static_cast<const uint8_t*>(features), kOpxFeaturesSize);
  // Only elements 1 and 2 can be set by the caller. The other words of the record are ignored and
  // keep the host's values, so reading back after a set need not return the record that was sent.
  host->state->opxFeatures[1] = sim::get32(words, kOpxFeaturesCommanded1Offset);
  host->state->opxFeatures[2] = sim::get32(words, kOpxFeaturesCommanded2Offset);
  return kOpxStatusSuccess;
}

uint32_t OPXGetVersion(char* text, uint32_t length) {
  if (!text || length == 0) return kOpxStatusInvalidParameter;
  // snprintf cuts the text to fit and still ends it with a null, which is why a length of 0 is
  // refused above. The full text needs 18 bytes; a length of 8 yields "5.03.08". Truncation is
  // still reported as success.
  snprintf(text, length, "%s", kLibraryVersion);
  return kOpxStatusSuccess;
}

uint32_t OPXOpenDeviceiSCSI(uint32_t instance, uint32_t* handle, void* deviceInfo) {
  if (!handle || !deviceInfo) return kOpxStatusInvalidParameter;
  return onPort("OPXOpenDeviceiSCSI", instance, [&](Host& host, uint32_t port) {
    const MutableBytes info(static_cast<uint8_t*>(deviceInfo), kOpxDeviceInfoSize);
    // Clearing the record first means fields that are not filled below read as zero instead of
    // whatever the caller's memory held.
    std::fill(info.begin(), info.end(), 0);
    const sim::PortState& state = host.state->ports[port];
    sim::putBytes(info, kOpxDeviceInfoMacOffset, state.mac);
    sim::putText(info, kOpxDeviceInfoSerialOffset, kOpxDeviceInfoSerialSize,
                 sim::serialText(host, port));
    sim::putText(info, kOpxDeviceInfoModelOffset, kOpxDeviceInfoModelSize,
                 host.modelOfPort(port).boardText);
    sim::putText(info, kOpxDeviceInfoPhysPathOffset, kOpxDeviceInfoPhysPathSize, sim::kNodePath);
    sim::putText(info, kOpxDeviceInfoOsNameOffset, kOpxDeviceInfoOsNameSize,
                 sim::osDeviceNameOf(port));
    sim::put8(info, kOpxDeviceInfoInstanceOffset, static_cast<uint8_t>(port));
    sim::put8(info, kOpxDeviceInfoStaleOffset, 0);
    sim::put32(info, kOpxDeviceInfoDriverVersionOffset, kDriverVersionNumber);
    *handle = port;
    return kOpxStatusSuccess;
  });
}

// Opening stores nothing in the model, so closing releases nothing and the handle goes on working
// afterwards. The call still passes through onPort, so it is logged and can be made to fail.
uint32_t OPXCloseDeviceiSCSI(uint32_t handle) {
  return onPort("OPXCloseDeviceiSCSI", handle, [](Host&, uint32_t) { return kOpxStatusSuccess; });
}

uint32_t OPXGetRawFlashData(uint32_t handle, uint32_t, uint32_t typeAndOffset, uint32_t length,
                            uint32_t* bytesReturned, uint8_t* buffer) {
  // The length limit is checked before onPort, so an oversized transfer is refused without being
  // logged or counted. The unnamed third word of the interface is ignored.
  if (!buffer || length > wire::kPassDataMax) return kOpxStatusInvalidParameter;
  return onPort("OPXGetRawFlashData", handle, [&](Host& host, uint32_t port) {
    const uint32_t status =
        sim::readPassthru(host, port, typeAndOffset, MutableBytes(buffer, length));
    // The count is all or nothing: the full length on success, 0 on failure. It is left untouched
    // if onPort refuses the call before this work runs.
    if (bytesReturned) *bytesReturned = status == wire::kStatusOk ? length : 0;
    return fromDriverStatus(status);
  });
}

uint32_t OPXSetRawFlashData(uint32_t handle, uint32_t, uint32_t typeAndOffset, uint32_t length,
                            uint8_t* buffer) {
  if (!buffer || length > wire::kPassDataMax) return kOpxStatusInvalidParameter;
  return onPort("OPXSetRawFlashData", handle, [&](Host& host, uint32_t port) {
    return fromDriverStatus(sim::writePassthru(host, port, typeAndOffset, Bytes(buffer, length)));
  });
}

uint32_t OPXGetJxxxNVRamData(uint32_t handle, uint32_t, uint32_t offset, uint32_t length,
                             uint32_t* bytesReturned, uint8_t* buffer) {
  if (!buffer) return kOpxStatusInvalidParameter;
  return onPort("OPXGetJxxxNVRamData", handle, [&](Host& host, uint32_t port) {
    if (!firstGeneration(host, port)) return kOpxStatusNotSupported;
    const uint32_t address = nvramAddress(host, port, offset);
    // NVRAM is looked up by adapter, not by port, so ports with the same adapter see one image.
    // That is why nvramAddress has to pick a port's own block inside it.
    const MutableBytes nvram = host.nvramOf(host.state->ports[port].adapter);
    // The address has to be translated before this check, since adding the block base moves it.
    // Without the check the copy below could run past the image. On a refusal both buffer and
    // bytesReturned stay as they were.
    if (!sim::fitsIn(nvram.size(), address, length)) return kFailedInvalidParameter;
    memcpy(buffer, nvram.data() + address, length);
    if (bytesReturned) *bytesReturned = length;
    return kOpxStatusSuccess;
  });
}

uint32_t OPXSetJxxxNVRamData(uint32_t handle, uint32_t, uint32_t offset, uint32_t length,
                             uint8_t* buffer) {
  if (!buffer) return kOpxStatusInvalidParameter;
  return onPort("OPXSetJxxxNVRamData", handle, [&](Host& host, uint32_t port) {
    if (!firstGeneration(host, port)) return kOpxStatusNotSupported;
    const uint32_t address = nvramAddress(host, port, offset);
    const MutableBytes nvram = host.nvramOf(host.state->ports[port].adapter);
    if (!sim::fitsIn(nvram.size(), address, length)) return kFailedInvalidParameter;
    // Copies straight into the host's NVRAM bytes, so a later OPXGetJxxxNVRamData at the same
    // address returns them. Nothing else in the port's state is updated here.
    memcpy(nvram.data() + address, buffer, length);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXHBAReset(uint32_t handle, void* reset) {
  if (!reset) return kOpxStatusInvalidParameter;
  return onPort("OPXHBAReset", handle, [&](Host& host, uint32_t port) {
    sim::resetByRecord(host, port, Bytes(static_cast<const uint8_t*>(reset), kOpxResetSize));
    return kOpxStatusSuccess;
  });
}

// The caller's buffer must hold kOpxHbaNodeSize bytes; build checks only for null.
uint32_t OPXGetISCSIHBANode(uint32_t handle, void* node) {
  return build("OPXGetISCSIHBANode", handle, node, kOpxHbaNodeSize, sim::buildNode);
}

uint32_t OPXHBAGetSysInfo(uint32_t handle, void* sysInfo) {
  if (!sysInfo) return kOpxStatusInvalidParameter;
  return onPort("OPXHBAGetSysInfo", handle, [&](Host& host, uint32_t port) {
    // Exactly one of this call and OPXGetFWSysInfo is supported on a given port, so a caller can
    // try one and fall back to the other on kOpxStatusNotSupported.
    if (firstGeneration(host, port)) return kOpxStatusNotSupported;
    sim::buildSysInfo(host, port, MutableBytes(static_cast<uint8_t*>(sysInfo), kOpxSysInfoSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetFWSysInfo(uint32_t handle, void* sysInfo) {
  if (!sysInfo) return kOpxStatusInvalidParameter;
  return onPort("OPXGetFWSysInfo", handle, [&](Host& host, uint32_t port) {
    if (!firstGeneration(host, port)) return kOpxStatusNotSupported;
    sim::buildFwSysInfo(host, port,
                        MutableBytes(static_cast<uint8_t*>(sysInfo), wire::kFwSysInfoSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetDriverInfo(uint32_t handle, void* driverInfo) {
  return build("OPXGetDriverInfo", handle, driverInfo, kOpxDriverInfoSize, sim::buildDriverInfo);
}

uint32_t OPXGetIPState(uint32_t handle, uint32_t addressIndex, void* ipState) {
  if (!ipState) return kOpxStatusInvalidParameter;
  return onPort("OPXGetIPState", handle, [&](Host& host, uint32_t port) {
    sim::buildIpState(host, port, addressIndex,
                      MutableBytes(static_cast<uint8_t*>(ipState), kOpxIpStateSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetISCSIHBADiscPortal(uint32_t handle, uint32_t index, void* portal) {
  if (!portal) return kOpxStatusInvalidParameter;
  return onPort("OPXGetISCSIHBADiscPortal", handle, [&](Host& host, uint32_t port) {
    sim::buildDiscPortal(host, port, index,
                         MutableBytes(static_cast<uint8_t*>(portal), kOpxDiscPortalSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetISCSIDiscNode(uint32_t handle, uint32_t index, void* node) {
  if (!node) return kOpxStatusInvalidParameter;
  return onPort("OPXGetISCSIDiscNode", handle, [&](Host& host, uint32_t port) {
    sim::buildDiscNode(host, port, index,
                       MutableBytes(static_cast<uint8_t*>(node), kOpxDiscNodeSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetFWState(uint32_t handle, void* state) {
  return build("OPXGetFWState", handle, state, kOpxFwStateSize, sim::buildFwStateRecord);
}

uint32_t OPXGetFWDetailInfo(uint32_t handle, void* detail) {
  return build("OPXGetFWDetailInfo", handle, detail, kOpxFwDetailSize, sim::buildFwDetail);
}

uint32_t OPXGetStatistics(uint32_t handle, void* statistics) {
  if (!statistics) return kOpxStatusInvalidParameter;
  return onPort("OPXGetStatistics", handle, [&](Host& host, uint32_t port) {
    // The record's size depends on the port, so it can be known only once the host is locked, and
    // build with its fixed size does not fit. The caller has no way to pass its buffer's size and
    // must provide enough for this port's model.
    const uint32_t size = sim::statisticsSize(host, port);
    sim::buildStatistics(host, port, MutableBytes(static_cast<uint8_t*>(statistics), size));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXDiagPing(uint32_t handle, void* ping) {
  if (!ping) return kOpxStatusInvalidParameter;
  return onPort("OPXDiagPing", handle, [&](Host& host, uint32_t port) {
    // The record is only read, so the ping's outcome reaches the caller through the status alone.
    return sim::runPing(host, port, Bytes(static_cast<const uint8_t*>(ping), kOpxPingSize))
               ? kOpxStatusSuccess
               : kFailedUnknown;
  });
}

uint32_t OPXDiagTest(uint32_t handle, void* test) {
  if (!test) return kOpxStatusInvalidParameter;
  return onPort("OPXDiagTest", handle, [&](Host& host, uint32_t port) {
    // The record is passed as writable. The returned status does not depend on the outcome of the
    // test, so success must not be read as a passed test.
    sim::runDiagTest(host, port, MutableBytes(static_cast<uint8_t*>(test), kOpxDiagTestSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetConnErrorTable(uint32_t handle, uint32_t bufferSize, uint32_t* entriesWritten,
                              uint8_t* buffer) {
  if (!buffer || !entriesWritten) return kOpxStatusInvalidParameter;
  return onPort("OPXGetConnErrorTable", handle, [&](Host& host, uint32_t port) {
    std::vector<uint8_t> log;
    sim::buildConnErrorLog(host, port, log);
    // The log is built before its size is known, so a short buffer is refused only here, inside
    // the logged call. Nothing is copied in part: the buffer and the entry count both stay
    // unchanged.
    if (bufferSize < log.size()) return kOpxStatusInvalidParameter;
    memcpy(buffer, log.data(), log.size());
    *entriesWritten = sim::get32(Bytes(log), log.size() - sizeof(uint32_t));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetARPTable(uint32_t handle, uint32_t firstIndex, uint32_t bufferSize,
                        uint8_t* buffer) {
  if (!buffer) return kOpxStatusInvalidParameter;
  return onPort("OPXGetARPTable", handle, [&](Host& host, uint32_t port) {
    std::vector<uint8_t> table;
    sim::buildArpTable(host, port, firstIndex, table);
    // The whole buffer is zeroed first, so the space after a short table reads as empty entries. A
    // table longer than the buffer is cut to bufferSize and still reported as success, unlike the
    // connection error log, which refuses a short buffer.
    memset(buffer, 0, bufferSize);
    if (!table.empty()) memcpy(buffer, table.data(), std::min<size_t>(bufferSize, table.size()));
    return kOpxStatusSuccess;
  });
}

// Common body of the four IPv6 table calls, which differ only in name and subCode. The size needed
// depends on subCode and not on the port, so it is checked before the lock is taken. A false
// result from the builder becomes kOpxStatusNotSupported.
static uint32_t ipv6Table(const char* name, uint32_t handle, uint16_t subCode, uint32_t bufferSize,
                          uint8_t* buffer) {
  if (!buffer || bufferSize < sim::ipv6TableSize(subCode)) return kOpxStatusInvalidParameter;
  return onPort(name, handle, [&](Host& host, uint32_t port) {
    return sim::buildIpv6Table(host, port, subCode, MutableBytes(buffer, bufferSize))
               ? kOpxStatusSuccess
               : kOpxStatusNotSupported;
  });
}

uint32_t OPXGetNeighborCache(uint32_t handle, uint32_t, uint32_t bufferSize, uint8_t* buffer) {
  return ipv6Table("OPXGetNeighborCache", handle, sim::kDataNeighborCache, bufferSize, buffer);
}

uint32_t OPXGetDestinationCache(uint32_t handle, uint32_t, uint32_t bufferSize, uint8_t* buffer) {
  return ipv6Table("OPXGetDestinationCache", handle, sim::kDataDestinationCache, bufferSize,
                   buffer);
}

uint32_t OPXGetDefaultRouter(uint32_t handle, uint32_t, uint32_t bufferSize, uint8_t* buffer) {
  return ipv6Table("OPXGetDefaultRouter", handle, sim::kDataDefaultRouters, bufferSize, buffer);
}

uint32_t OPXGetLocalPrefixList(uint32_t handle, uint32_t, uint32_t bufferSize, uint8_t* buffer) {
  return ipv6Table("OPXGetLocalPrefixList", handle, sim::kDataLocalPrefixes, bufferSize, buffer);
}

uint32_t OPXGetISCSIHBAPortal(uint32_t handle, void* portal) {
  return build("OPXGetISCSIHBAPortal", handle, portal, kOpxHbaPortalSize, sim::buildPortal);
}

uint32_t OPXGetChipInfo(uint32_t handle, void* chipInfo) {
  return build("OPXGetChipInfo", handle, chipInfo, wire::kChipSize, sim::buildChip);
}

uint32_t OPXGetRamInitFW(uint32_t handle, void* initFw) {
  if (!initFw) return kOpxStatusInvalidParameter;
  return onPort("OPXGetRamInitFW", handle, [&](Host& host, uint32_t port) {
    memcpy(initFw, host.state->ports[port].initFw, kOpxInitFwSize);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetACB(uint32_t handle, uint32_t, void* acb) {
  if (!acb) return kOpxStatusInvalidParameter;
  return onPort("OPXGetACB", handle, [&](Host& host, uint32_t port) {
    // Copies the leading kOpxAcbSize bytes of the same initFw image that OPXGetRamInitFW returns.
    // The unnamed second argument is ignored here, in OPXSetACB and in OPXDisableACB.
    memcpy(acb, host.state->ports[port].initFw, kOpxAcbSize);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXSetACB(uint32_t handle, uint32_t, void* acb) {
  if (!acb) return kOpxStatusInvalidParameter;
  return onPort("OPXSetACB", handle, [&](Host& host, uint32_t port) {
    // Unlike the read, which is a plain copy, a write goes through the model's own function
    // instead of being copied over initFw here.
    sim::applyAddressControlBlock(host, port, Bytes(static_cast<const uint8_t*>(acb), kOpxAcbSize));
    return kOpxStatusSuccess;
  });
}

uint32_t OPXDisableACB(uint32_t handle, uint32_t) {
  return onPort("OPXDisableACB", handle, [&](Host& host, uint32_t port) {
    sim::disableAddressControlBlock(host, port);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXGetISNSTargetBuffer(uint32_t handle, uint32_t bufferSize, uint32_t* bytesReturned,
                                uint8_t* buffer) {
  // A reply has a fixed size, so a buffer below kIsnsReplySize is turned away before the model is
  // asked for the next response.
  if (!buffer || bufferSize < sim::kIsnsReplySize) return kOpxStatusInvalidParameter;
  return onPort("OPXGetISNSTargetBuffer", handle, [&](Host& host, uint32_t port) {
    const uint32_t status = sim::nextIsnsResponse(host, port, MutableBytes(buffer, bufferSize));
    if (bytesReturned) *bytesReturned = status == wire::kStatusOk ? sim::kIsnsReplySize : 0;
    // This status has to be caught before fromDriverStatus, which would report it as
    // kFailedUnknown.
    return status == wire::kStatusIsnsNotEnabled ? kFailedIsnsNotEnabled : fromDriverStatus(status);
  });
}

uint32_t OPXGetISNSDiscoveredTargetsV1(uint32_t handle, uint32_t bufferSize,
                                       uint32_t* bytesReturned, uint8_t* buffer) {
  if (!buffer) return kOpxStatusInvalidParameter;
  return onPort("OPXGetISNSDiscoveredTargetsV1", handle, [&](Host& host, uint32_t port) {
    // One span serves as both request and reply: what the caller put in the buffer is the input
    // and is overwritten by the answer. On success the byte count is the whole bufferSize, not the
    // length of the entries found.
    const MutableBytes list(buffer, bufferSize);
    const uint32_t status = sim::nextIsnsList(host, port, list, list);
    if (bytesReturned) *bytesReturned = status == wire::kStatusOk ? bufferSize : 0;
    return status == wire::kStatusIsnsNotEnabled ? kFailedIsnsNotEnabled : fromDriverStatus(status);
  });
}

uint32_t OPXGetRamDDB(uint32_t handle, uint32_t index, void* ddb) {
  if (!ddb) return kOpxStatusInvalidParameter;
  return onPort("OPXGetRamDDB", handle, [&](Host& host, uint32_t port) {
    // The limit is the model's maximum, not the number of targets in use, so an unassigned index
    // below it still succeeds and returns its stored state and entry. It also guards the
    // ddbs[index] reads below.
    if (index >= host.modelOfPort(port).maxRamDdbs) return kFailedInvalidParameter;
    const sim::PortState& state = host.state->ports[port];
    const MutableBytes record(static_cast<uint8_t*>(ddb), kOpxRamDdbSize);
    std::fill(record.begin(), record.end(), 0);
    sim::put32(record, wire::kRamDdbTarget, index);
    sim::put32(record, wire::kRamDdbValidCount, sim::assignedTargets(state));
    // Together with the valid count this lets a caller walk the assigned targets without trying
    // each index.
    sim::put32(record, wire::kRamDdbNext, sim::nextAssignedTarget(state, index));
    sim::put32(record, wire::kRamDdbState, state.ddbs[index].state);
    sim::putBytes(record, wire::kRamDdbEntry, state.ddbs[index].entry);
    return kOpxStatusSuccess;
  });
}

uint32_t OPXLogOutDDB(uint32_t handle, void* logout) {
  if (!logout) return kOpxStatusInvalidParameter;
  return onPort("OPXLogOutDDB", handle, [&](Host& host, uint32_t port) {
    const Bytes record(static_cast<const uint8_t*>(logout), kOpxLogoutSize);
    const uint16_t target = sim::get16(record, kOpxLogoutTargetOffset);
    const uint16_t option = sim::get16(record, kOpxLogoutOptionOffset);
    // The model gives only a yes or no, so each refusal reaches the caller as kFailedLogout,
    // whatever its cause.
    return sim::logOut(host, port, target, option, false) ? kOpxStatusSuccess : kFailedLogout;
  });
}

uint32_t OPXSendSCSIPassThru(uint32_t handle, void* record, uint32_t recordLength, uint8_t* data,
                             uint32_t dataLength, uint32_t* bytesReturned) {
  if (!record || recordLength < kOpxScsiHeaderSize) return kOpxStatusInvalidParameter;
  return onPort("OPXSendSCSIPassThru", handle, [&](Host& host, uint32_t port) {
    const MutableBytes header(static_cast<uint8_t*>(record), recordLength);
    const uint32_t target = sim::get16(header, kOpxScsiTargetOffset);
    const uint32_t lun = sim::get16(header, kOpxScsiLunOffset);
    const uint8_t cdbLength = sim::get8(header, kOpxScsiCdbLengthOffset);
    // 16 is the size of the local cdb array, so this check must come before the memcpy. A 10-byte
    // command leaves bytes 10 to 15 zero, and runScsi is given all 16 bytes without the original
    // length.
    if (cdbLength == 0 || cdbLength > 16) return kFailedInvalidParameter;
    if (!sim::sessionActive(host, port, target)) return kFailedDeviceNotFound;
    uint8_t cdb[16] = {};
    memcpy(cdb, header.data() + kOpxScsiCdbOffset, cdbLength);
    Bytes dataOut;
    if (sim::get8(header, kOpxScsiDirectionOffset) == wire::kScsiDataOut) {
      // Outgoing data travels in the record itself, right behind the header, and not in the data
      // argument, which only receives. With recordLength equal to kOpxScsiHeaderSize the span is
      // empty; the check at the top keeps the subspan in range.
      dataOut = header.subspan(kOpxScsiHeaderSize);
    }
    std::string dataIn;
    uint8_t sense[sim::kSenseBytes];
    const uint32_t detail =
        sim::runScsi(host, port, Bytes(cdb, sizeof cdb), target, lun, dataOut, dataIn, sense);
    sim::putBytes(header, kOpxScsiSenseOffset, Bytes(sense, kOpxScsiSenseSize));
    // The reply is cut to the caller's buffer: 96 bytes of input with a dataLength of 36 copies
    // and reports 36. A null data pointer gives a count of 0 whatever dataLength says.
    const size_t count = data ? std::min<size_t>(dataLength, dataIn.size()) : 0;
    if (count != 0) memcpy(data, dataIn.data(), count);
    if (bytesReturned) *bytesReturned = static_cast<uint32_t>(count);
    // By now the sense bytes, data and count have been stored, so a caller that gets
    // kFailedCheckCondition can still read them.
    return detail ? kFailedCheckCondition : kOpxStatusSuccess;
  });
}

// SendTargets against the portal of the request's target entry: the network's targets as records,
// or the Text Response that a test put in their place, unparsed.
uint32_t OPXSetInteractiveSendTarget(uint32_t handle, void* request, uint32_t bufferSize,
                                     uint32_t* bytesReturned, uint32_t* state, uint8_t* buffer) {
  // The output buffer may be null, which the call treats as having no room, but the other three
  // pointers are needed. state is used both ways: its incoming value is tested before a new one is
  // stored.
  if (!request || !bytesReturned || !state) return kOpxStatusInvalidParameter;
  return onPort("OPXSetInteractiveSendTarget", handle, [&](Host& host, uint32_t port) {
    *bytesReturned = 0;
    if (*state == kOpxSendtargetsStateNone) return kOpxStatusSuccess;  // the capability probe
    sim::PortState& portState = host.state->ports[port];
    // A null buffer becomes an empty span whatever bufferSize says, so the fill and the later
    // writes through out have nowhere to go.
    const MutableBytes out(buffer, buffer ? bufferSize : 0);
    std::fill(out.begin(), out.end(), 0);
    if (portState.textEmptyAnswers != 0) {
      // Counts down one per call: with a value of 2, two calls finish with no bytes, and the third
      // goes on to the reply or the network below.
      --portState.textEmptyAnswers;
      *state = kOpxSendtargetsStateDone;
      return kOpxStatusSuccess;
    }
    if (portState.textReplyLength != 0) {
      const size_t placed =
          sim::putBytes(out, 0, Bytes(portState.textReply, portState.textReplyLength));
      // Records are counted as found, text as handed out.
      const bool records = portState.textLibraryRecords != 0;
      *state = records ? kOpxSendtargetsStateDone : 0;
      *bytesReturned = static_cast<uint32_t>(records ? portState.textReplyLength : placed);
      return kOpxStatusSuccess;
    }
    // The entry is the tail of the request, starting at the offset where OPXGetRamDDB places it,
    // so a record read by that call has the layout expected here. The IPv6 flag below is taken
    // from the start of the request, ahead of any such shift.
    const Bytes entry(static_cast<const uint8_t*>(request) + wire::kRamDdbEntry,
                      kOpxRamDdbSize - wire::kRamDdbEntry);
    const bool ipv6 = sim::get8(Bytes(static_cast<const uint8_t*>(request), kOpxRamDdbSize),
                                kSendTargetsIpv6Flag) != 0;
    // On this path bytesReturned is already 0 and the buffer cleared, while state keeps the value
    // the caller passed in.
    if (!sim::discoveryPortalReachable(entry)) return kFailedNotReady;
    *bytesReturned = static_cast<uint32_t>(sim::sendTargetsRecords(ipv6, out));
    *state = kOpxSendtargetsStateDone;
    return kOpxStatusSuccess;
  });
}

// Does no work on the model; going through onPort still checks the handle, logs the call and lets
// an injected failure show.
uint32_t OPXRefreshCHAP(uint32_t handle) {
  return onPort("OPXRefreshCHAP", handle, [](Host&, uint32_t) { return kOpxStatusSuccess; });
}

uint32_t OPXRestoreFactorDefaults(uint32_t handle, void* mask) {
  if (!mask) return kOpxStatusInvalidParameter;
  return onPort("OPXRestoreFactorDefaults", handle, [&](Host& host, uint32_t port) {
    // The mask is passed on as raw bytes, so the caller must supply kRestoreRequestSize of them.
    // Judging its contents is left to the model, whose status is then translated.
    return fromDriverStatus(sim::restoreFactoryDefaults(
        host, port, Bytes(static_cast<const uint8_t*>(mask), sim::kRestoreRequestSize)));
  });
}

}  // extern "C"
