// The clock and sleeps of the simulated host: a sleep returns at once and moves the process's
// clock on; deadlines of timed waits are translated back to real time.
#include <errno.h>
#include <pthread.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <dlfcn.h>

#include "model/clock.h"
#include "model/real_libc.h"

namespace {

uint64_t nsOf(const timespec& time) {
  if (time.tv_sec < 0 || time.tv_nsec < 0) return 0;
  return static_cast<uint64_t>(time.tv_sec) * sim::kNsPerSecond +
         static_cast<uint64_t>(time.tv_nsec);
}

int invalid() {
  errno = EINVAL;
  return -1;
}

// A deadline of the process's clock on the real one. The result lives until the next call of the
// thread.
const timespec& realDeadline(const timespec& deadline) {
  static thread_local timespec translated;
  const uint64_t offset = sim::clockOffsetNs();
  const uint64_t shifted = nsOf(deadline);
  const uint64_t real = shifted > offset ? shifted - offset : 0;
  translated = {static_cast<time_t>(real / sim::kNsPerSecond),
                static_cast<long>(real % sim::kNsPerSecond)};
  return translated;
}

// The recorded latest time, once the process is done.
[[gnu::destructor]] void recordAtExit() { sim::recordLatestTime(); }

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, struct timespec* time) noexcept {
  const int result = sim::real::clock_gettime(clock, time);
  if (result == 0) sim::shiftTime(clock, *time);
  return result;
}

int gettimeofday(struct timeval* time, void* zone) noexcept {
  if (zone) static_cast<struct timezone*>(zone)->tz_minuteswest = 0;
  const uint64_t now = sim::nowNs();
  time->tv_sec = static_cast<time_t>(now / sim::kNsPerSecond);
  time->tv_usec = static_cast<suseconds_t>(now % sim::kNsPerSecond / 1000);
  return 0;
}

time_t time(time_t* out) noexcept {
  const time_t now = static_cast<time_t>(sim::nowNs() / sim::kNsPerSecond);
  if (out) *out = now;
  return now;
}

unsigned int sleep(unsigned int seconds) {
  sim::sleepNs(uint64_t{seconds} * sim::kNsPerSecond);
  return 0;
}

int usleep(useconds_t microseconds) {
  sim::sleepNs(uint64_t{microseconds} * 1000);
  return 0;
}

int nanosleep(const struct timespec* duration, struct timespec* remaining) {
  if (!duration || duration->tv_nsec < 0 || duration->tv_nsec >= 1000000000) return invalid();
  sim::sleepNs(nsOf(*duration));
  if (remaining) *remaining = {};
  return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remaining) {
  if (!request) return EINVAL;
  uint64_t wait = nsOf(*request);
  if (flags & TIMER_ABSTIME) {
    timespec now{};
    clock_gettime(clock, &now);
    const uint64_t current = nsOf(now);
    wait = wait > current ? wait - current : 0;
  }
  sim::sleepNs(wait);
  if (remaining) *remaining = {};
  return 0;
}

int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex,
                           const struct timespec* deadline) {
  using Wait = int(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
  static auto* const next =
      reinterpret_cast<Wait*>(dlvsym(RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2"));
  return next(condition, mutex, &realDeadline(*deadline));
}

int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                           const struct timespec* deadline) {
  using Wait = int(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
  static auto* const next = reinterpret_cast<Wait*>(sim::real::next("pthread_cond_clockwait"));
  return next(condition, mutex, clock, &realDeadline(*deadline));
}

}  // extern "C"
