/*
 * Finds a port's boot settings in its adapter's flash or NVRAM image and marks a boot target
 * there, writing through the view that the finder returns once the target's own entry has passed
 * its checks.
 */
#include "model/boot_target.h"

#include "model/catalogue.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {

MutableBytes bootSettingsOf(const Host& host, uint32_t port) {
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  if (isConverged(model)) {
    const FlashRegion* region = findRegion(model.family, kRegionParameters);
    if (!region) return {};
    return slice(host.flashOf(state.adapter),
                 region->start + kBootSettingsOffset + kBootSettingsStride * state.physicalPort,
                 kBootSettingsSize);
  }
  // Port 1 of a two-port model gives 0x600 + 0x1B0 = 0x7B0; the one-port J315 has a fixed place
  // instead.
  const uint32_t at =
      model.ports == 1 ? kNvramJ315Boot : kNvramPortBlock[state.physicalPort] + kNvramBootInBlock;
  return slice(host.nvramOf(state.adapter), at, kBootSettingsSize);
}

uint32_t setBootTarget(Host& host, uint32_t port, uint32_t targetId, bool secondary) {
  if (targetId > kBootTargetIdMax) return wire::kStatusInvalidParameter;
  const MutableBytes entry = flashTargetEntry(host, port, targetId);
  if (entry.empty()) return wire::kStatusInvalidParameter;
  if (get16(entry, wire::kDdbMarker) != wire::kDdbMarkerValue) return wire::kStatusDeviceNotFound;
  const MutableBytes settings = bootSettingsOf(host, port);
  if (settings.size() < kBootSettingsSize) return wire::kStatusUnknown;
  // Bit 7 marks the byte as set, which leaves seven bits for the id: target 5 is stored as 0x85.
  put8(settings, secondary ? kBootSecondary : kBootPrimary,
       static_cast<uint8_t>(kBootTargetSet | targetId));
  return wire::kStatusOk;
}

}  // namespace sim
