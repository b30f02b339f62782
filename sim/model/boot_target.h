// The boot settings a port's boot code reads, as its adapter keeps them (in NVRAM on the first
// generation, in the parameter region of flash on converged adapters), and the firmware's marking
// of a persistent target entry as the port's primary or secondary boot target.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

// The boot settings: a flags word and the two boot target bytes, each 0x80 | a target id.
inline constexpr size_t kBootSettingsSize = 20;
inline constexpr size_t kBootFlags = 0;
inline constexpr size_t kBootPrimary = 2;
inline constexpr size_t kBootSecondary = 11;
inline constexpr uint8_t kBootTargetSet = 0x80;
inline constexpr uint32_t kBootTargetIdMax = 0x7F;

/// The port's boot settings (kBootSettingsSize bytes).
MutableBytes bootSettingsOf(const Host& host, uint32_t port);

/// Makes the valid persistent entry `targetId` the port's primary boot target, or its secondary
/// one. Returns a driver status: invalid parameter for an id that no boot byte can carry or that
/// lies past the port's slots, device not found for a slot without a valid entry.
uint32_t setBootTarget(Host& host, uint32_t port, uint32_t targetId, bool secondary);

}  // namespace sim
