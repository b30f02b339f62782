#include "model/clock.h"

#include <algorithm>
#include <atomic>

#include "model/host_files.h"
#include "model/real_libc.h"
#include "model/request_log.h"
#include "model/state.h"

namespace sim {
namespace {

std::atomic<uint64_t> g_offset{0};
std::atomic<int> g_started{0};  // 0 not yet, 1 starting, 2 started

// The library's load, before the program runs, makes the folder with the files that a program
// may reach only through the dynamic loader, which this library does not see, and starts the
// clock at the latest time of a folder in use. The adapters are made on first use, so that a
// program may still choose them. Until the load the clock reads real time: it is read from
// places (a sanitizer's allocator among them) where starting it, which allocates and opens files,
// would not be safe.
[[gnu::constructor]] void start() {
  int expected = 0;
  if (!g_started.compare_exchange_strong(expected, 1)) return;
  prepareFolder();
  if (folderExists()) {
    HostLock lock;
    if (Host* host = lock.host()) {
      const uint64_t real = realNowNs();
      if (host->state->latestNs > real) g_offset += host->state->latestNs - real;
    }
  }
  g_started = 2;
}

}  // namespace

uint64_t realNowNs() {
  timespec time{};
  real::clock_gettime(CLOCK_REALTIME, &time);
  return static_cast<uint64_t>(time.tv_sec) * kNsPerSecond + static_cast<uint64_t>(time.tv_nsec);
}

uint64_t clockOffsetNs() { return g_offset; }

uint64_t nowNs() { return realNowNs() + clockOffsetNs(); }

void shiftTime(clockid_t clock, timespec& time) {
  switch (clock) {
    case CLOCK_REALTIME:
    case CLOCK_REALTIME_COARSE:
    case CLOCK_MONOTONIC:
    case CLOCK_MONOTONIC_COARSE:
    case CLOCK_MONOTONIC_RAW:
    case CLOCK_BOOTTIME:
      break;
    default:
      return;
  }
  const uint64_t offset = clockOffsetNs();
  uint64_t ns = static_cast<uint64_t>(time.tv_nsec) + offset % kNsPerSecond;
  time.tv_sec += static_cast<time_t>(offset / kNsPerSecond + ns / kNsPerSecond);
  time.tv_nsec = static_cast<long>(ns % kNsPerSecond);
}

void sleepNs(uint64_t ns) {
  g_offset += ns;
  logSleep(ns / kNsPerMs);
  recordLatestTime();
}

void recordLatestTime() {
  if (g_started != 2 || !folderExists()) return;
  HostLock lock;
  if (Host* host = lock.host()) {
    host->state->latestNs = std::max(host->state->latestNs, nowNs());
  }
}

}  // namespace sim
