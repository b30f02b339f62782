/*
 * Decides which entries can log in to the fixed targets and brings persistent entries from flash
 * into the RAM table. Loading walks the port's flash entries, tests each marked one against the
 * known names, port and addresses, and sets the RAM state from the result. Counting and stepping
 * then go by that state alone: zero means a free slot, whatever bytes the entry holds.
 */
#include "model/targets.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/address_tables.h"
#include "model/wire.h"

namespace sim::network {
namespace {

constexpr std::string_view kTargetNames[kTargetCount] = {
    "iqn.2026-01.example.store:disk0",
    "iqn.2026-01.example.store:disk1",
    "iqn.2026-01.example.store:disk2",
};
constexpr uint64_t kBlocksPerGiB = (uint64_t{1} << 30) / kBlockSize;

}  // namespace

std::string_view targetName(uint32_t index) {
  return index < kTargetCount ? kTargetNames[index] : std::string_view{};
}

int findTarget(std::string_view name) {
  for (uint32_t index = 0; index < kTargetCount; ++index) {
    if (kTargetNames[index] == name) return static_cast<int>(index);
  }
  return -1;
}

uint64_t lunBlocks(uint32_t target, uint32_t lun) {
  // Target 2, LUN 1 has 3 * 2 = 6 GiB, which is 12582912 blocks of 512 bytes.
  return (target + 1) * (lun + 1) * kBlocksPerGiB;
}

bool reachable(Bytes entry) {
  // An empty name matches no target, so a blank entry already fails here.
  if (findTarget(getText(entry, wire::kDdbName, 224)) < 0) return false;
  if (get16(entry, wire::kDdbPort) != kPortalPort) return false;
  const bool ipv6 = (get16(entry, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0;
  // Sixteen bytes are required for IPv4 too, so either comparison stays inside the entry.
  if (!fitsIn(entry.size(), wire::kDdbIp, 16)) return false;
  return ipv6 ? memcmp(entry.data() + wire::kDdbIp, kPortalIpv6, 16) == 0
              : memcmp(entry.data() + wire::kDdbIp, kPortalIpv4, 4) == 0;
}

}  // namespace sim::network

namespace sim {

MutableBytes flashTargetEntry(const Host& host, uint32_t port, uint32_t index) {
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  if (index >= model.maxFlashDdbs) return {};
  size_t at = 0;
  if (isConverged(model)) {
    // The physical ports share one region, each with a run of `maxFlashDdbs` entries. With 256 per
    // port, entry 3 of port 1 is number 259, at byte 132608 of the region.
    at = findRegion(model.family, kRegionDdbs)->start +
         (state.physicalPort * model.maxFlashDdbs + index) * wire::kDdbSize;
  } else {
    at = firstGenMap(model).ddbs[state.physicalPort] + index * wire::kDdbSize;
  }
  return slice(host.flashOf(state.adapter), at, wire::kDdbSize);
}

void loadPersistentTargets(Host& host, uint32_t port) {
  PortState& state = host.state->ports[port];
  // Slots whose flash entry lacks the marker keep this zero state and so count as unassigned.
  memset(state.ddbs, 0, sizeof state.ddbs);
  const Model& model = host.modelOfPort(port);
  // A persistent entry's target id is its flash index: it comes back in the RAM slot of that
  // index, so that the next write of the slot lands on its own flash copy.
  const uint32_t count = std::min<uint32_t>(model.maxFlashDdbs, model.maxRamDdbs);
  for (uint32_t index = 0; index < count; ++index) {
    const MutableBytes entry = flashTargetEntry(host, port, index);
    if (get16(entry, wire::kDdbMarker) != wire::kDdbMarkerValue) continue;
    RamDdb& ram = state.ddbs[index];
    memcpy(ram.entry, entry.data(), sizeof ram.entry);
    // Only the RAM copy gets the link; the flash bytes stay as they were.
    put16(ram.entry, wire::kDdbLink, static_cast<uint16_t>(index));
    const bool disabled = (get16(entry, wire::kDdbOptions) & wire::kDdbOptionDisabled) != 0;
    // An unreachable target gets 1 here, where a RAM write would give it 6.
    ram.state = !disabled && network::reachable(entry) ? wire::kTargetSessionActive
                                                       : wire::kTargetNoConnection;
    loginTried(host, port, index, wire::kTargetUnassigned);
  }
}

uint32_t assignedTargets(const PortState& port) {
  uint32_t count = 0;
  for (const RamDdb& ddb : port.ddbs) count += ddb.state != wire::kTargetUnassigned;
  return count;
}

uint32_t nextAssignedTarget(const PortState& port, uint32_t index) {
  for (uint32_t next = index + 1; next < kMaxRamDdbs; ++next) {
    if (port.ddbs[next].state != wire::kTargetUnassigned) return next;
  }
  // This slot need not be assigned: with nothing after index 5 the result is 6, so a caller has to
  // check the state, and the range after the last slot.
  return index + 1;
}

}  // namespace sim
