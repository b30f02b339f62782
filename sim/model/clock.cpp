#include "model/clock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "model/host_files.h"
#include "model/real_libc.h"
#include "model/request_log.h"
#include "model/state.h"

namespace sim {
namespace {

std::atomic<uint64_t> g_offset{0};
std::atomic<int> g_started{0};  // 0 not yet, 1 starting, 2 started

// The latest time the folder has seen, in a file of its own so that a folder whose adapters are
// not made yet keeps it too. `later`, when not 0, is stored when it is later. Returns the time.
uint64_t latestTime(uint64_t later) {
  const std::string path = folderPath() + "/clock";
  const int fd = real::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  flock(fd, LOCK_EX);
  uint64_t latest = 0;
  if (pread(fd, &latest, sizeof latest, 0) != sizeof latest) latest = 0;
  if (later > latest) {
    latest = later;
    [[maybe_unused]] const ssize_t written = pwrite(fd, &latest, sizeof latest, 0);
  }
  flock(fd, LOCK_UN);
  real::close(fd);
  return latest;
}

// The library's load, before the program runs, makes the folder with the files that a program
// may reach only through the dynamic loader, which this library does not see, and starts the
// clock at the latest time of the folder. Until the load the clock reads real time: it is read
// from places (a sanitizer's allocator among them) where starting it, which allocates and opens
// files, would not be safe.
[[gnu::constructor]] void start() {
  int expected = 0;
  if (!g_started.compare_exchange_strong(expected, 1)) return;
  prepareFolder();
  const uint64_t latest = latestTime(0);
  const uint64_t real = realNowNs();
  if (latest > real) g_offset += latest - real;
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
  if (g_started == 2) latestTime(nowNs());
}

}  // namespace sim
