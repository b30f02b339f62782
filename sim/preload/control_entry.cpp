// The controls that tests reach through the control library, served under the folder's lock.
#include <zlib.h>

#include <cstring>
#include <string>

#include "control/control_ops.h"
#include "model/boot_target.h"
#include "model/clock.h"
#include "model/factory.h"
#include "model/field.h"
#include "model/host_files.h"
#include "model/state.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

using simctl::ControlCall;
using simctl::Operation;

constexpr int64_t kFailed = -1;

Bytes input(const ControlCall& call) {
  return call.data ? Bytes(static_cast<const uint8_t*>(call.data), call.size) : Bytes{};
}

MutableBytes output(const ControlCall& call) {
  return call.out ? MutableBytes(static_cast<uint8_t*>(call.out), call.outSize) : MutableBytes{};
}

bool writeAt(MutableBytes to, uint64_t offset, Bytes bytes) {
  if (!fitsIn(to.size(), offset, bytes.size())) return false;
  putBytes(to, offset, bytes);
  return true;
}

int64_t portOperation(Host& host, const ControlCall& call) {
  PortState& port = host.state->ports[call.port];
  const Model& model = host.modelOfPort(call.port);
  switch (call.operation) {
    case Operation::kAdapterOf:
      return port.adapter;
    case Operation::kPhysicalPortOf:
      return port.physicalPort;
    case Operation::kModelOf:
      putText(output(call), 0, call.outSize, model.name);
      return 0;
    case Operation::kBusyReplies:
      port.busyReplies = static_cast<uint32_t>(call.value);
      port.busyStatus = static_cast<uint32_t>(call.extra);
      return 0;
    case Operation::kFailNext:
      port.failNextStatus = static_cast<uint32_t>(call.value);
      port.failNextVendorStatus = static_cast<uint32_t>(call.extra);
      return 0;
    case Operation::kFailMailbox:
      port.mailboxFailures = static_cast<uint32_t>(call.value);
      port.mailboxPasses = static_cast<uint32_t>(call.extra);
      return 0;
    case Operation::kIgnoreLogouts:
      port.logoutIgnored = static_cast<uint32_t>(call.value);
      return 0;
    case Operation::kLoseFlashWrites:
      port.flashWritesLost = static_cast<uint32_t>(call.value);
      return 0;
    case Operation::kStatistics:
      return writeAt(MutableBytes(port.statistics), 0, input(call)) ? 0 : kFailed;
    case Operation::kSetLink:
      port.linkUp = call.value != 0;
      return 0;
    case Operation::kRequestCount:
      return port.requestCount;
    case Operation::kResetCount:
      return port.resetCount;
    case Operation::kBootSettings: {
      MutableBytes area = bootSettingsOf(host, call.port);
      put16(area, kBootFlags, static_cast<uint16_t>(call.value));
      put8(area, kBootPrimary, static_cast<uint8_t>(call.extra));
      put8(area, kBootSecondary, static_cast<uint8_t>(call.extra >> 8));
      return 0;
    }
    case Operation::kWriteFlash:
      return writeAt(host.flashOf(port.adapter), call.value, input(call)) ? 0 : kFailed;
    case Operation::kReadFlash: {
      const MutableBytes flash = host.flashOf(port.adapter);
      if (!fitsIn(flash.size(), call.value, call.outSize)) return kFailed;
      putBytes(output(call), 0, flash.subspan(call.value, call.outSize));
      return 0;
    }
    case Operation::kWriteNvram:
      return writeAt(host.nvramOf(port.adapter), call.value, input(call)) ? 0 : kFailed;
    case Operation::kWriteRegion:
    case Operation::kRegionStart: {
      const FlashRegion* region = findRegion(model.family, static_cast<uint8_t>(call.value));
      if (!isConverged(model) || !region) return kFailed;
      if (call.operation == Operation::kRegionStart) return region->start;
      return writeAt(slice(host.flashOf(port.adapter), region->start, region->length), call.extra,
                     input(call))
                 ? 0
                 : kFailed;
    }
    case Operation::kClearIsns:
      port.isnsReplies = 0;
      port.isnsNext = 0;
      return 0;
    case Operation::kAddIsns: {
      if (port.isnsReplies == kMaxIsnsReplies) return kFailed;
      InjectedReply& reply = port.isns[port.isnsReplies++];
      memset(&reply, 0, sizeof reply);
      reply.length = static_cast<uint32_t>(putBytes(MutableBytes(reply.bytes), 0, input(call)));
      return 0;
    }
    case Operation::kTextResponse:
      port.textReplyLength =
          static_cast<uint32_t>(putBytes(MutableBytes(port.textReply), 0, input(call)));
      port.textPduBytes = static_cast<uint32_t>(call.value);
      port.textReportedLength = static_cast<uint32_t>(call.extra);
      port.textLibraryRecords = 0;
      return 0;
    case Operation::kLibraryRecords:
      port.textReplyLength =
          static_cast<uint32_t>(putBytes(MutableBytes(port.textReply), 0, input(call)));
      port.textLibraryRecords = port.textReplyLength != 0 ? 1 : 0;
      return 0;
    case Operation::kIsnsListTotalLost:
      port.isnsListTotalLost = call.value != 0 ? 1 : 0;
      return 0;
    case Operation::kEmptySendTargets:
      port.textEmptyAnswers = static_cast<uint32_t>(call.value);
      return 0;
    case Operation::kDcbxTlv:
      if (call.value >= 3) return kFailed;
      port.tlvLength[call.value] =
          static_cast<uint32_t>(putBytes(MutableBytes(port.tlv[call.value]), 0, input(call)));
      return 0;
    case Operation::kAddTarget: {
      const uint32_t target = static_cast<uint32_t>(call.extra);
      if (call.value >= model.maxRamDdbs || target >= network::kTargetCount) return kFailed;
      RamDdb& ddb = port.ddbs[call.value];
      memset(&ddb, 0, sizeof ddb);
      putBytes(MutableBytes(ddb.entry), wire::kDdbIp, network::kPortalIpv4);
      put16(MutableBytes(ddb.entry), wire::kDdbPort, network::kPortalPort);
      putText(MutableBytes(ddb.entry), wire::kDdbName, 224, network::targetName(target));
      put16(MutableBytes(ddb.entry), wire::kDdbLink, 0xFFFF);
      ddb.state = static_cast<uint32_t>(call.extra >> 32);
      return 0;
    }
    case Operation::kTargetState:
      return call.value < kMaxRamDdbs ? port.ddbs[call.value].state : kFailed;
    case Operation::kPostEvent: {
      if (port.eventCount == kEventQueueSize || call.size != wire::kAenEventSize) return kFailed;
      putBytes(MutableBytes(port.events[port.eventCount++]), 0, input(call));
      return 0;
    }
    case Operation::kMiniDump: {
      const std::string stamp(static_cast<const char*>(call.out), call.outSize);
      const std::string path = mirrorPath("/opt/Oxbrel_Corporation/FW_Dumps/oxajxxx_fw_dump_") +
                               std::to_string(scsiHostOf(call.port)) + "_" + stamp + ".bin.gz";
      gzFile dump = gzopen(path.c_str(), "wb");
      if (!dump) return kFailed;
      const Bytes content = input(call);
      const bool written =
          content.empty() || gzwrite(dump, content.data(), static_cast<unsigned>(content.size())) ==
                                 static_cast<int>(content.size());
      return gzclose(dump) == Z_OK && written ? 0 : kFailed;
    }
    case Operation::kCoreDump: {
      const Bytes pattern = input(call);
      if (pattern.size() > kDumpPatternMax || call.outSize != 2 * sizeof(uint32_t)) return kFailed;
      const Bytes header(static_cast<const uint8_t*>(call.out), call.outSize);
      port.dumpTime = call.value;
      port.dumpZeroBlocks = static_cast<uint32_t>(call.extra);
      port.dumpLength = static_cast<uint32_t>(call.extra >> 32);
      port.dumpPatternLength =
          static_cast<uint32_t>(putBytes(MutableBytes(port.dumpPattern), 0, pattern));
      port.dumpReported = get32(header, 0);
      port.dumpNoCookie = get32(header, 4);
      return 0;
    }
    default:
      return kFailed;
  }
}

int64_t serve(Host& host, const ControlCall& call) {
  HostState& state = *host.state;
  switch (call.operation) {
    case Operation::kPortCount:
      return state.portCount;
    case Operation::kClosedFeatures:
      if (call.size != sizeof state.opxFeatures) return kFailed;
      memcpy(state.opxFeatures, call.data, sizeof state.opxFeatures);
      return 0;
    case Operation::kClosedDisabled:
      state.opxDisabled = call.value != 0;
      return 0;
    case Operation::kPowerCycle:
      powerCycle(host, nowNs());
      return 0;
    case Operation::kRemoveNode:
      if (state.portCount == 0) return kFailed;
      state.nodeMissing = 1;
      return 0;
    case Operation::kNodeMode:
      return state.portCount == 0 || state.nodeMissing ? kFailed : state.nodeMode;
    default:
      break;
  }
  if (call.port >= state.portCount) return kFailed;
  return portOperation(host, call);
}

}  // namespace
}  // namespace sim

extern "C" [[gnu::visibility("default")]] int64_t tarvsim_control(const simctl::ControlCall* call) {
  if (!call) return -1;
  sim::HostLock lock;
  sim::Host* host = lock.host();
  return host ? sim::serve(*host, *call) : -1;
}
