// The cross-process access lock: one System V semaphore set shared by every process of the host,
// recursive for the thread that holds it. A process that ends while holding it gives it back.
#pragma once

#include <pthread.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>

#include "base/status.h"

// --- The key of the lock's semaphore set. The application's maintenance of the set uses the
// --- same key, so it lives here for both.
inline constexpr key_t g_AccessMutexKey = 0x11016565;
// --- end of the key
inline constexpr uint32_t kAccessMutexMode = 0644;
/// The set's two semaphores: 0 is the lock (kLockFree while free), 1 counts the depth down from
/// kLockDepthFree.
inline constexpr int kAccessMutexSemaphores = 2;
inline constexpr int kLockSemaphore = 0;
inline constexpr int kDepthSemaphore = 1;
inline constexpr int kLockFree = 1;
inline constexpr int kLockDepthFree = 99;
/// The budget every caller passes: budget / 10 attempts 100 ms apart.
inline constexpr uint32_t kLockBudget = 180000;
inline constexpr uint32_t kLockAttemptMs = 100;

/// The set's id in this process; -1 until the first device open creates or opens it.
extern int32_t g_AccessMutexHandle;
/// 1 while a thread of this process holds the lock, and that thread.
extern int32_t systemLockFlag;
extern pthread_t systemLock;

// The operations on one semaphore of the set, which the application's maintenance of the set uses
// too.
/// Sets the semaphore to `value`. Returns the control call's result, negative on failure.
int setAccessMutexValue(int32_t id, int semaphore, int value);
/// The semaphore's value, or -1.
int accessMutexValue(int32_t id, int semaphore);
/// Changes the semaphore by `by`, with `flags` (IPC_NOWAIT) besides the undo flag, so that the
/// change is undone when the process ends; with `timeout` the wait ends after it. Returns the
/// operation's result (-1 with errno on failure).
int changeAccessMutex(int32_t id, int semaphore, short by, short flags = 0,
                      const timespec* timeout = nullptr);

/// Creates the set under `key` (initialising it) or opens the existing one. Returns its id or -1.
int32_t CreateiRVXAccessMutex(key_t key);

/// Sets the lock free at depth kLockDepthFree. Returns the id, or the failing call's result.
int32_t InitiRVXAccessMutex(int32_t id);

/// Takes the lock for the calling thread, nesting when it holds it already. Waits at most
/// budget / 10 attempts of kLockAttemptMs; a lasting error (no permission, set removed) fails at
/// once. Returns 0 or `RVXGT_CANNOT_RESERVE_MUTEX`.
RVXGT_STATUS LockiRVXAccessMutex(int32_t id, uint32_t budget);

/// Gives up one level. A thread that does not hold the lock changes nothing and gets 0. Returns 0,
/// or `RVXGT_CANNOT_RESERVE_MUTEX` when the lock could not be given back.
RVXGT_STATUS UnlockiRVXAccessMutex(int32_t id);

/// Holds one level of the lock for its lifetime.
///
///     AccessLock lock;
///     if (!lock.held()) return lock.status();
class AccessLock {
 public:
  explicit AccessLock(uint32_t budget = kLockBudget);
  AccessLock(const AccessLock&) = delete;
  AccessLock& operator=(const AccessLock&) = delete;
  ~AccessLock();

  bool held() const { return status_ == RVXGT_NONE; }
  /// 0, or `RVXGT_CANNOT_RESERVE_MUTEX` when the lock was not obtained.
  RVXGT_STATUS status() const { return status_; }

 private:
  int32_t id_;  ///< the set it was taken from
  RVXGT_STATUS status_;
};
