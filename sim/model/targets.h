// The tiny network around the simulated host and the firmware's table of target entries.
//
// The portal 192.0.2.100:3260 (also [2001:db8::100]:3260) offers three targets,
// iqn.2026-01.example.store:disk0 to disk2, with LUNs 0 and 1 each; the iSNS server 192.0.2.53
// lists them. Any other address is unreachable.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/field.h"
#include "model/state.h"

namespace sim::network {

inline constexpr uint8_t kPortalIpv4[4] = {192, 0, 2, 100};
inline constexpr uint8_t kPortalIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0,    0,
                                            0,    0,    0,    0,    0, 0, 0x01, 0x00};
inline constexpr uint8_t kIsnsServer[4] = {192, 0, 2, 53};
inline constexpr uint16_t kPortalPort = 3260;
inline constexpr uint32_t kTargetCount = 3;
inline constexpr uint32_t kLunCount = 2;
inline constexpr uint32_t kBlockSize = 512;

/// The name of target `index` (0 to 2).
std::string_view targetName(uint32_t index);
/// The index of the target of that name, or -1.
int findTarget(std::string_view name);
/// The blocks of a LUN.
uint64_t lunBlocks(uint32_t target, uint32_t lun);

/// Whether a firmware target entry names a target that its portal offers: a session can be made.
bool reachable(Bytes entry);

}  // namespace sim::network

namespace sim {

/// Fills the port's RAM table from the flash entries that carry the validity marker, each in the
/// RAM slot of its flash index and linked to it; reachable targets log in.
void loadPersistentTargets(Host& host, uint32_t port);

/// The number of assigned RAM entries (state not 0).
uint32_t assignedTargets(const PortState& port);
/// The next assigned RAM entry after `index`, or `index` + 1 when there is none.
uint32_t nextAssignedTarget(const PortState& port, uint32_t index);

/// The flash bytes of the port's target entry `index`, empty when out of range.
MutableBytes flashTargetEntry(const Host& host, uint32_t port, uint32_t index);

}  // namespace sim
