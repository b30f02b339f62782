// The poll thread of a device's events and its sleep, kept in the device's event context.
#include "access/event_thread.h"

#include <pthread.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "access/device_table.h"
#include "base/trace.h"

namespace {

constexpr long kNanosPerMilli = 1000000;
constexpr long kNanosPerMicro = 1000;
constexpr long kNanosPerSecond = 1000000000;
constexpr uint32_t kMillisPerSecond = 1000;

}  // namespace

RVXGT_STATUS OSD_StartThread(void* (*function)(void*), uint32_t /*ignored*/, RVXGT_HANDLE device) {
  if (RVIsVMwareOS()) return RVXGT_NONE;
  if (!isDeviceHandle(device) || !function) return RVXGT_INVALID_PARAMETER;
  const int error = pthread_create(&globalDevice[device].aenContext.pollThread, nullptr, function,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(device)));
  if (error != 0) {
    DEV_ERROR("OSD_StartThread: Could not create thread, error = %d\n", error);
    return RVXGT_COULD_NOT_CREATE_THREAD;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS OSD_SetupSleep(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  AenContext& context = globalDevice[device].aenContext;
  if (pthread_mutex_init(&context.sleepMutex, nullptr) != 0) return RVXGT_CREATE_MUTEX_FAILED;
  if (pthread_cond_init(&context.sleepCondition, nullptr) != 0) {
    pthread_mutex_destroy(&context.sleepMutex);
    return RVXGT_CREATE_MUTEX_FAILED;
  }
  context.sleepReady = 1;
  return RVXGT_NONE;
}

int OSD_SleepWithSignal(RVXGT_HANDLE device, uint32_t milliseconds) {
  if (!isDeviceHandle(device) || !globalDevice[device].aenContext.sleepReady) return -1;
  AenContext& context = globalDevice[device].aenContext;
  struct timeval now {};
  if (gettimeofday(&now, nullptr) != 0) return -1;
  const long nanos = now.tv_usec * kNanosPerMicro +
                     static_cast<long>(milliseconds % kMillisPerSecond) * kNanosPerMilli;
  const struct timespec deadline {
    now.tv_sec + static_cast<time_t>(milliseconds / kMillisPerSecond) + nanos / kNanosPerSecond,
        nanos % kNanosPerSecond
  };
  if (pthread_mutex_lock(&context.sleepMutex) != 0) return -1;
  const int waited =
      pthread_cond_timedwait(&context.sleepCondition, &context.sleepMutex, &deadline);
  const int unlocked = pthread_mutex_unlock(&context.sleepMutex);
  if (waited == ETIMEDOUT) return unlocked == 0 ? 0 : -1;
  return waited == 0 && unlocked == 0 ? 1 : -1;
}

int OSD_BreakSleep(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device) || !globalDevice[device].aenContext.sleepReady) return -1;
  AenContext& context = globalDevice[device].aenContext;
  if (pthread_mutex_lock(&context.sleepMutex) != 0) return -1;
  const int signalled = pthread_cond_signal(&context.sleepCondition);
  const int unlocked = pthread_mutex_unlock(&context.sleepMutex);
  return signalled == 0 && unlocked == 0 ? 0 : -1;
}
