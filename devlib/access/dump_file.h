// The dump of a port's NVRAM and flash into one file, zone after zone. The file holds CHAP secrets:
// it is made with mode kDumpFileMode.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "base/status.h"

/// One zone of a first-generation dump: a pass-through type, its size and the zeros after it.
struct DumpZone {
  uint32_t type;  ///< kZoneEnd ends a table
  uint32_t size;
  uint32_t zeroFill;
};

inline constexpr uint32_t kZoneEnd = 0xFFFFFFFF;
/// Pseudo-types of the J327 table: the second port's zones, read as the first port's types.
inline constexpr uint32_t kZoneInitFwPort1 = 0x30000000;
inline constexpr uint32_t kZoneDdbPort1 = 0x40000000;

extern const DumpZone imageZonesJ315[];
extern const DumpZone imageZonesJ327[];

inline constexpr uint32_t kDumpNvramJ315 = 512;
inline constexpr uint32_t kDumpNvramOther = 2048;
inline constexpr uint32_t kDumpSizeJ315 = 2097664;
inline constexpr uint32_t kDumpSizeJ327 = 2099200;
inline constexpr uint32_t kDumpChunk = 16384;
inline constexpr uint32_t kDumpChunksJ339 = 128;
/// A converged dump gives the lock up for kDumpPauseMs after every kDumpChunksPerPause chunks.
inline constexpr uint32_t kDumpChunksPerPause = 10;
inline constexpr uint32_t kDumpPauseMs = 500;
inline constexpr mode_t kDumpFileMode = 0600;

/// Writes the dump of `device` to `path` (replacing it); `start` and `end` bound the raw flash of
/// a converged adapter. Returns 0, a device status, or `RVXGT_PERSISTENT_STORAGE_ERROR` when the
/// file cannot be written.
RVXGT_STATUS oxutil_DumpNVRAMFlashDetail(RVXGT_HANDLE device, const char* path, uint32_t start,
                                         uint32_t end);
