// Opening and closing a port: on the closed library's path or the driver's, with the acceptance of
// its model, its limits and its serial numbers.
#pragma once

#include <cstdint>

#include "base/status.h"

/// The limits of a port by model.
struct PortLimits {
  int32_t model;  ///< 0 for every model not listed
  uint32_t maxFlashDDBs;
  uint32_t maxRamDDBs;
  uint32_t maxCHAPEntries;
};
/// One row per first-generation model, then the row of every other model.
extern const PortLimits kPortLimits[4];

/// The VPD serial number's field, and the characters of the short one it falls back to.
inline constexpr uint32_t kSerialNumV2Size = 48;
inline constexpr uint32_t kShortSerialChars = 15;

/// Opens port `instance` and stores its device handle, which is 0 after any failure past the
/// pointer check. A refused model gives `RVXGT_UNSUPPORTED_VERSION` with the port closed again.
/// Takes the access lock; creates its set on the first call.
RVXGT_STATUS RVOpenDeviceiSCSI(uint32_t instance, RVXGT_HANDLE* device);

/// Closes the port (through the closed library, or its descriptor when it has one) and keeps the
/// rest of its record. Returns 0, `RVXGT_INVALID_HANDLE` or `RVXGT_CANNOT_RESERVE_MUTEX`.
RVXGT_STATUS RVCloseDeviceiSCSI(RVXGT_HANDLE device);

/// The close of `RVCloseDeviceiSCSI` without the lock and the trace, for a caller that holds it: a
/// descriptor is closed only when the record has one (never 0), and `handle` becomes 0.
void closePort(RVXGT_HANDLE device);

/// Fills an empty `SerialNumV2` of the record from the VPD; when that fails or finds none, with the
/// first kShortSerialChars characters of `SerialNum`. Takes the lock (nesting).
void fillSerialNumV2(RVXGT_HANDLE device);

/// The number of adapters the driver reports, under the lock; `RVXGT_INVALID_PARAMETER` for null.
RVXGT_STATUS RVGetHBACount(RVXGT_HANDLE device, uint32_t* count);
