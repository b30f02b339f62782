// The plain system services of the event ring: a sleep and the shared event area.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <ctime>

#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr long kNanosPerMilli = 1000000;
constexpr uint32_t kMillisPerSecond = 1000;
/// The area is created with no permission bits; only its owner's privilege reaches it.
constexpr int kEventAreaMode = 0;

}  // namespace

void OSD_SleepMillis(uint32_t milliseconds) {
  struct timespec left {
    static_cast<time_t>(milliseconds / kMillisPerSecond),
        static_cast<long>(milliseconds % kMillisPerSecond) * kNanosPerMilli
  };
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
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
