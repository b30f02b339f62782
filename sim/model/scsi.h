// SCSI commands to the LUNs of the network's targets.
#pragma once

#include <cstdint>
#include <string>

#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr size_t kSenseBytes = 256;

/// Whether RAM target `target` of the port has a session.
bool sessionActive(const Host& host, uint32_t port, uint32_t target);

/// Runs one CDB on LUN `lun` of RAM target `target` (which has a session). Returns 0, or the
/// check-condition detail word with fixed-format sense data in `sense`.
uint32_t runScsi(Host& host, uint32_t port, Bytes cdb, uint32_t target, uint32_t lun, Bytes dataOut,
                 std::string& dataIn, uint8_t sense[kSenseBytes]);

}  // namespace sim
