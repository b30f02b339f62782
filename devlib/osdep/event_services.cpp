#include "osdep/event_services.h"

#include <sys/shm.h>
#include <time.h>

namespace {

constexpr long kNanosPerMilli = 1000000;
constexpr long kSecondsPerMinute = 60;
constexpr int16_t kDaylightMinutes = 60;

}  // namespace

AenTimeStamp OSD_GetAenTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  AenTimeStamp stamp{};
  stamp.seconds = static_cast<uint64_t>(now.tv_sec);
  stamp.milliseconds = static_cast<uint16_t>(now.tv_nsec / kNanosPerMilli);
  stamp.daylight = local.tm_isdst > 0 ? 1 : 0;
  // Minutes west of UTC outside daylight-saving time.
  stamp.minutesWest = static_cast<int16_t>(-local.tm_gmtoff / kSecondsPerMinute +
                                           (stamp.daylight ? kDaylightMinutes : 0));
  return stamp;
}

int OSD_DetachSharedMemory(AENSharedArea* area) {
  if (area == nullptr) return -1;
  return shmdt(area);
}

int OSD_JoinThread(pthread_t thread) { return pthread_join(thread, nullptr); }
