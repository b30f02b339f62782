// The data pass-through: reads and writes of the adapter's flash areas, RAM copies, system
// information and the firmware mailbox, each named by a data type and an offset.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ids.h"
#include "model/address_tables.h"
#include "model/driver.h"
#include "model/mailbox.h"
#include "model/passthru.h"
#include "model/port_view.h"
#include "model/send_targets.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint32_t kJ315BootCode = 0x20000;
constexpr uint32_t kBootCodeSize = 0x40000;
constexpr uint32_t kRomSize = 0x10000;
constexpr uint32_t kFirstGenBlockSize = 0x8000;
// A first-generation CHAP table fills a flash sector of its own, beyond its 128 entries.
constexpr uint32_t kFirstGenChapSector = 0x10000;

// The flash bytes behind an area of the port, whole; empty when the model has no such area.
MutableBytes flashArea(const Host& host, uint32_t port, uint8_t type) {
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  const MutableBytes flash = host.flashOf(state.adapter);
  const uint32_t physical = state.physicalPort & 1;
  if (type == wire::kPassRawFlash || type == wire::kPassAllFlash) return flash;
  if (isConverged(model)) {
    auto region = [&](uint8_t code, uint32_t portShare) {
      const FlashRegion* found = findRegion(model.family, code);
      if (!found) return MutableBytes{};
      const uint32_t share = portShare ? portShare : found->length;
      return slice(flash, found->start + physical * (portShare ? share : 0), share);
    };
    switch (type) {
      case wire::kPassInitFwFlash:
        return region(kRegionInitFw, kInitFwPortStride);
      case wire::kPassChap:
        return region(kRegionChap, model.maxChapEntries * wire::kChapEntrySize);
      case wire::kPassFlashDdb:
        return region(kRegionDdbs, model.maxFlashDdbs * wire::kDdbSize);
      // A converged adapter's option ROM is its iSCSI boot code.
      case wire::kPassRom:
      case wire::kPassBootCode:
        return region(0x4F, 0);
      default:
        return {};
    }
  }
  const FirstGenMap& map = firstGenMap(model);
  switch (type) {
    case wire::kPassRom:
      return slice(flash, map.rom, kRomSize);
    case wire::kPassFirmware1:
      return slice(flash, map.firmware1, map.firmware2 - map.firmware1);
    case wire::kPassFirmware2:
      return slice(flash, map.firmware2);
    case wire::kPassInitFwFlash:
      return slice(flash, map.initFw[physical], kFirstGenBlockSize);
    case wire::kPassChap:
      return slice(flash, map.chap[physical], kFirstGenChapSector);
    case wire::kPassFlashDdb:
      return slice(flash, map.ddbs[physical], model.maxFlashDdbs * wire::kDdbSize);
    case wire::kPassBootCode:
      return slice(flash, map.bootCode, model.code == kModelJ315 ? kJ315BootCode : kBootCodeSize);
    default:
      return {};
  }
}

// Areas that the firmware builds on every read.
bool buildArea(const Host& host, uint32_t port, uint8_t type, std::vector<uint8_t>& bytes) {
  switch (type) {
    case wire::kPassSysInfo:
      bytes.assign(wire::kFwSysInfoSize, 0);
      buildFwSysInfo(host, port, bytes);
      return true;
    case wire::kPassSysInfo2:
      bytes.assign(wire::kFwSysInfoSize, 0);
      return true;
    case wire::kPassFwInfo:
      bytes.assign(wire::kFwInfoSize, 0);
      buildFwInfo(host, port, bytes);
      return true;
    case wire::kPassConnErrors:
      buildConnErrorLog(host, port, bytes);
      return true;
    case wire::kPassCrashRecord:
      bytes.assign(wire::kPassDataMax, 0);
      return true;
    default:
      return false;
  }
}

uint32_t ramTargetRead(const Host& host, uint32_t port, uint32_t offset, MutableBytes out) {
  const PortState& state = host.state->ports[port];
  const size_t limit = size_t{host.modelOfPort(port).maxRamDdbs} * wire::kDdbSize;
  if (!fitsIn(limit, offset, out.size())) return wire::kStatusInvalidParameter;
  for (size_t done = 0; done < out.size();) {
    const size_t at = offset + done;
    const RamDdb& ddb = state.ddbs[at / wire::kDdbSize];
    const size_t count = std::min(out.size() - done, wire::kDdbSize - at % wire::kDdbSize);
    memcpy(out.data() + done, ddb.entry + at % wire::kDdbSize, count);
    done += count;
  }
  return wire::kStatusOk;
}

uint32_t ramTargetWrite(Host& host, uint32_t port, uint32_t offset, Bytes in) {
  PortState& state = host.state->ports[port];
  const size_t limit = size_t{host.modelOfPort(port).maxRamDdbs} * wire::kDdbSize;
  if (!fitsIn(limit, offset, in.size())) return wire::kStatusInvalidParameter;
  for (size_t done = 0; done < in.size();) {
    const size_t at = offset + done;
    const uint32_t index = static_cast<uint32_t>(at / wire::kDdbSize);
    RamDdb& ddb = state.ddbs[index];
    const uint32_t before = ddb.state;
    const size_t count = std::min(in.size() - done, wire::kDdbSize - at % wire::kDdbSize);
    memcpy(ddb.entry + at % wire::kDdbSize, in.data() + done, count);
    done += count;
    // A written entry is tried at once: a reachable, enabled target logs in.
    const bool named = ddb.entry[wire::kDdbName] != 0;
    const bool disabled = (get16(ddb.entry, wire::kDdbOptions) & wire::kDdbOptionDisabled) != 0;
    ddb.state = !named                                       ? wire::kTargetUnassigned
                : !disabled && network::reachable(ddb.entry) ? wire::kTargetSessionActive
                                                             : wire::kTargetNoConnection;
    loginTried(host, port, index, before);
  }
  return wire::kStatusOk;
}

}  // namespace

uint32_t readPassthru(Host& host, uint32_t port, uint32_t typeAndOffset, MutableBytes out) {
  const uint8_t type = static_cast<uint8_t>(typeAndOffset >> 24);
  const uint32_t offset = typeAndOffset & wire::kPassOffsetMask;
  if (type == wire::kPassMailbox2) return readTextResponse(host, port, out);
  if (type == wire::kPassMailbox) {
    if (!readTextCompletion(host, port, out)) readMailboxReply(host, port, out);
    return wire::kStatusOk;
  }
  if (type == wire::kPassInitFwRam) {
    if (!fitsIn(wire::kInitFwSize, offset, out.size())) return wire::kStatusInvalidParameter;
    putBytes(out, 0, Bytes(host.state->ports[port].initFw + offset, out.size()));
    return wire::kStatusOk;
  }
  if (type == wire::kPassRamDdb) return ramTargetRead(host, port, offset, out);
  if (type == wire::kPassArp) {
    // The offset names the first entry to read, not a byte.
    std::vector<uint8_t> table;
    buildArpTable(host, port, offset, table);
    std::fill(out.begin(), out.end(), 0);
    putBytes(out, 0, Bytes(table));
    return wire::kStatusOk;
  }
  std::vector<uint8_t> built;
  if (buildArea(host, port, type, built)) {
    std::fill(out.begin(), out.end(), 0);
    putBytes(out, 0, slice(MutableBytes(built), offset));
    return wire::kStatusOk;
  }
  const MutableBytes area = flashArea(host, port, type);
  if (area.empty() || !fitsIn(area.size(), offset, out.size())) {
    return wire::kStatusInvalidParameter;
  }
  putBytes(out, 0, area.subspan(offset, out.size()));
  return wire::kStatusOk;
}

uint32_t writePassthru(Host& host, uint32_t port, uint32_t typeAndOffset, Bytes in) {
  const uint8_t type = static_cast<uint8_t>(typeAndOffset >> 24);
  const uint32_t offset = typeAndOffset & wire::kPassOffsetMask;
  switch (type) {
    case wire::kPassMailbox:
      dropTextCompletion(host, port);
      runMailbox(host, port, in);
      return wire::kStatusOk;
    case wire::kPassMailbox2:
      return writeIocbPassthru(host, port, in);
    case wire::kPassInitFwRam:
      if (!fitsIn(wire::kInitFwSize, offset, in.size())) return wire::kStatusInvalidParameter;
      memcpy(host.state->ports[port].initFw + offset, in.data(), in.size());
      return wire::kStatusOk;
    case wire::kPassRamDdb:
      return ramTargetWrite(host, port, offset, in);
    case wire::kPassSysInfo:
    case wire::kPassSysInfo2:
      return wire::kStatusOk;  // the firmware takes the block and keeps nothing of it
    case wire::kPassCrashRecord:
    case wire::kPassFwInfo:
    case wire::kPassConnErrors:
    case wire::kPassArp:
    case wire::kPassAllFlash:
      return wire::kStatusInvalidParameter;
    default:
      break;
  }
  const MutableBytes area = flashArea(host, port, type);
  if (area.empty() || !fitsIn(area.size(), offset, in.size())) {
    return wire::kStatusInvalidParameter;
  }
  PortState& state = host.state->ports[port];
  if (state.flashWritesLost != 0) {
    --state.flashWritesLost;
    return wire::kStatusOk;
  }
  // Flash keeps every byte not written, so a small write leaves its neighbours as they were.
  putBytes(area, offset, in);
  return wire::kStatusOk;
}

void handlePassthruGet(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kPassData || request.out.size() < wire::kPassSize) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  const uint32_t length = get32(request.in, wire::kPassLength);
  const uint32_t typeAndOffset = get32(request.in, wire::kPassTypeAndOffset);
  if (length > wire::kPassDataMax) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  std::vector<uint8_t> data(length);
  reply.status = readPassthru(host, request.port, typeAndOffset, data);
  if (reply.status != wire::kStatusOk) return;
  putBytes(request.out, wire::kPassData, data);
  reply.returned = static_cast<uint32_t>(wire::kPassSize);
}

void handlePassthruSet(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kPassData) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  const uint32_t length = get32(request.in, wire::kPassLength);
  const uint32_t typeAndOffset = get32(request.in, wire::kPassTypeAndOffset);
  if (length > wire::kPassDataMax || !fitsIn(request.in.size(), wire::kPassData, length)) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  reply.status =
      writePassthru(host, request.port, typeAndOffset, request.in.subspan(wire::kPassData, length));
}

void handleCopyFirmware(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < sizeof(uint32_t)) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  const uint32_t direction = get32(request.in, 0);
  if (isConverged(host.modelOfPort(request.port)) || direction > 1) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  const MutableBytes first = flashArea(host, request.port, wire::kPassFirmware1);
  const MutableBytes second = flashArea(host, request.port, wire::kPassFirmware2);
  const size_t length = std::min(first.size(), second.size());
  const MutableBytes from = (direction == 0 ? first : second).first(length);
  const MutableBytes to = (direction == 0 ? second : first).first(length);
  memmove(to.data(), from.data(), length);
}

}  // namespace sim
