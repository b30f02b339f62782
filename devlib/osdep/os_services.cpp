// The services of the event ring: the poll thread, its interruptible sleep and the shared event
// area.
#include <pthread.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/time.h>

#include <cerrno>
#include <ctime>

#include "access/device_table.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr long kNanosPerMilli = 1000000;
constexpr long kNanosPerMicro = 1000;
constexpr long kNanosPerSecond = 1000000000;
constexpr uint32_t kMillisPerSecond = 1000;
/// The area is created with no permission bits; only its owner's privilege reaches it.
constexpr int kEventAreaMode = 0;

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

void OSD_SleepMillis(uint32_t milliseconds) {
  struct timespec left {
    static_cast<time_t>(milliseconds / kMillisPerSecond),
        static_cast<long>(milliseconds % kMillisPerSecond) * kNanosPerMilli
  };
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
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

RVXGT_STATUS OSD_CreateSharedMemory(AENSharedArea** area, uint32_t /*ignored*/, uint32_t key,
                                    int32_t* id, uint32_t* created) {
  const key_t areaKey = static_cast<key_t>(key);
  int segment = shmget(areaKey, sizeof(AENSharedArea), IPC_CREAT | IPC_EXCL | kEventAreaMode);
  *created = segment >= 0 ? 1 : 0;
  if (segment < 0 && errno == EEXIST) segment = shmget(areaKey, sizeof(AENSharedArea), 0);
  if (segment < 0) {
    DEV_ERROR("OSD_CreateSharedMemory: Could not get id, error = %d\n", errno);
    return RVXGT_CREATE_SHARED_MEMORY_FAILED;
  }
  void* attached = shmat(segment, nullptr, 0);
  if (attached == reinterpret_cast<void*>(-1)) {
    DEV_ERROR("OSD_CreateSharedMemory: Could not attach, error = %d\n", errno);
    return RVXGT_CREATE_SHARED_MEMORY_FAILED;
  }
  *area = static_cast<AENSharedArea*>(attached);
  *id = segment;
  return RVXGT_NONE;
}

int OSD_FreeSharedMemory(AENSharedArea* area, int32_t id, uint32_t force) {
  if (!area) return -1;
  const uint32_t readers = area->readers;
  int result = shmdt(area);
  if (force || readers == 0) result = shmctl(id, IPC_RMID, nullptr);
  return result;
}
