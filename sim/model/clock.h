// The process's clock on the simulated host: real time plus an offset that every sleep moves on. A
// process starts at the latest time its folder has seen, so time never runs backwards across the
// processes of one folder.
#pragma once

#include <time.h>

#include <cstdint>

namespace sim {

inline constexpr uint64_t kNsPerMs = 1000000;
inline constexpr uint64_t kNsPerSecond = 1000000000;

/// The real wall-clock time.
uint64_t realNowNs();

/// The offset of this process's clock from the real one.
uint64_t clockOffsetNs();

/// The process's wall-clock time in nanoseconds since the epoch.
uint64_t nowNs();

/// Shifts `time` of `clock` (real, monotonic, boot time and their variants) into the process's
/// time.
void shiftTime(clockid_t clock, timespec& time);

/// A sleep: moves the clock on by `ns` at once and logs it.
void sleepNs(uint64_t ns);

/// Records the process's time as the latest that its folder has seen.
void recordLatestTime();

}  // namespace sim
