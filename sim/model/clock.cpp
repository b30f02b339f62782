#include "model/clock.h"

#include <algorithm>
#include <atomic>

#include "model/real_libc.h"
#include "model/request_log.h"
#include "model/state.h"

namespace sim {
namespace {

std::atomic<uint64_t> g_offset{0};
std::atomic<int> g_started{0};  // 0 not yet, 1 starting, 2 started

// The first look at the clock starts it at the folder's latest time.
void start() {
  int expected = 0;
  if (!g_started.compare_exchange_strong(expected, 1)) return;
  // A folder that is not made yet has seen no time; looking at the clock does not make it.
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

uint64_t clockOffsetNs() {
  start();
  return g_offset;
}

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
  start();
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
