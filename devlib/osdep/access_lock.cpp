#include "osdep/access_lock.h"

#include <sys/ipc.h>
#include <sys/sem.h>
#include <time.h>

#include <cerrno>
#include <cstring>

#include "base/trace.h"

int32_t g_AccessMutexHandle = -1;
int32_t systemLockFlag = 0;
pthread_t systemLock{};

namespace {

constexpr int kSetMode = int(kAccessMutexMode);
constexpr uint32_t kBudgetPerAttempt = 10;
constexpr long kNanosecondsPerMillisecond = 1000000;

union SemaphoreArgument {
  int value;
  struct semid_ds* status;
  unsigned short* values;
};

bool holdsLock() { return systemLockFlag == 1 && pthread_equal(systemLock, pthread_self()) != 0; }

// Only a lock held by someone else is worth waiting for; no permission, a removed set or a bad id
// stays so.
bool worthWaiting(int error) { return error == EAGAIN || error == EINTR; }

// Waits for semaphore 0 at most `attempts` times kLockAttemptMs; the wait ends as soon as the
// lock is free.
RVXGT_STATUS take(int32_t id, uint32_t attempts) {
  for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
    const timespec wait{0, long(kLockAttemptMs) * kNanosecondsPerMillisecond};
    if (changeAccessMutex(id, kLockSemaphore, -1, 0, &wait) == 0) return RVXGT_NONE;
    const int error = errno;
    if (!worthWaiting(error)) {
      DEV_ERROR("LockiRVXAccessMutex: semtimedop failed, id = %d, errno = %d (%s)\n", id, error,
                strerror(error));
      return RVXGT_CANNOT_RESERVE_MUTEX;
    }
  }
  DEV_ERROR("LockiRVXAccessMutex: lock still held after %u attempts\n", attempts);
  return RVXGT_CANNOT_RESERVE_MUTEX;
}

}  // namespace

int setAccessMutexValue(int32_t id, int semaphore, int value) {
  SemaphoreArgument argument{};
  argument.value = value;
  return semctl(id, semaphore, SETVAL, argument);
}

int accessMutexValue(int32_t id, int semaphore) { return semctl(id, semaphore, GETVAL); }

// Every change is undone when the process ends, so a killed holder gives the lock back.
int changeAccessMutex(int32_t id, int semaphore, short by, short flags, const timespec* timeout) {
  sembuf operation{};
  operation.sem_num = static_cast<unsigned short>(semaphore);
  operation.sem_op = by;
  operation.sem_flg = static_cast<short>(SEM_UNDO | flags);
  return timeout != nullptr ? semtimedop(id, &operation, 1, timeout) : semop(id, &operation, 1);
}

int32_t CreateiRVXAccessMutex(key_t key) {
  const int created = semget(key, kAccessMutexSemaphores, IPC_CREAT | IPC_EXCL | kSetMode);
  if (created >= 0) {
    const int32_t initialised = InitiRVXAccessMutex(created);
    return initialised >= 0 ? initialised : -1;
  }
  const int error = errno;
  if (error == EEXIST) {
    const int opened = semget(key, 1, IPC_CREAT | kSetMode);
    if (opened < 0) {
      DEV_ERROR("CreateiRVXAccessMutex: semget of the existing set failed, errno = %d (%s)\n",
                errno, strerror(errno));
    }
    return opened < 0 ? -1 : opened;
  }
  DEV_ERROR("CreateiRVXAccessMutex: semget failed, key = %#x, errno = %d (%s)\n", unsigned(key),
            error, strerror(error));
  return -1;
}

// The counter first: a process that found the new set waits for semaphore 0 and takes the lock
// the moment it is free, and a counter set after that would wipe out its first level.
int32_t InitiRVXAccessMutex(int32_t id) {
  if (const int result = setAccessMutexValue(id, kDepthSemaphore, kLockDepthFree); result < 0)
    return result;
  if (const int result = setAccessMutexValue(id, kLockSemaphore, kLockFree); result < 0)
    return result;
  return id;
}

RVXGT_STATUS LockiRVXAccessMutex(int32_t id, uint32_t budget) {
  if (holdsLock()) {
    changeAccessMutex(id, kDepthSemaphore, -1);
    return RVXGT_NONE;
  }
  if (const RVXGT_STATUS status = take(id, budget / kBudgetPerAttempt); status != RVXGT_NONE) {
    return status;
  }
  systemLockFlag = 1;
  systemLock = pthread_self();
  if (setAccessMutexValue(id, kDepthSemaphore, kLockDepthFree) < 0 ||
      changeAccessMutex(id, kDepthSemaphore, -1, IPC_NOWAIT) < 0) {
    DEV_ERROR("LockiRVXAccessMutex: depth counter not set, errno = %d (%s)\n", errno,
              strerror(errno));
    return RVXGT_CANNOT_RESERVE_MUTEX;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS UnlockiRVXAccessMutex(int32_t id) {
  if (!holdsLock()) return RVXGT_NONE;
  const int depth = accessMutexValue(id, kDepthSemaphore);
  if (depth >= 0 && depth != kLockDepthFree) changeAccessMutex(id, kDepthSemaphore, 1, IPC_NOWAIT);
  if (depth >= 0 && depth != kLockDepthFree && depth != kLockDepthFree - 1) return RVXGT_NONE;
  // Given up before semaphore 0 is raised, so that another thread of this process that takes the
  // lock at once does not find itself marked free. A set that cannot be read is given up too.
  systemLockFlag = 0;
  if (depth < 0 || changeAccessMutex(id, kLockSemaphore, 1, IPC_NOWAIT) < 0) {
    DEV_ERROR("UnlockiRVXAccessMutex: lock not given back, id = %d, errno = %d (%s)\n", id, errno,
              strerror(errno));
    return RVXGT_CANNOT_RESERVE_MUTEX;
  }
  return RVXGT_NONE;
}

AccessLock::AccessLock(uint32_t budget)
    : id_(g_AccessMutexHandle), status_(LockiRVXAccessMutex(id_, budget)) {}

// A lock that was not obtained is not held, and the unlock changes nothing; one whose depth
// counter could not be set is held all the same and is given back here.
AccessLock::~AccessLock() { UnlockiRVXAccessMutex(id_); }
