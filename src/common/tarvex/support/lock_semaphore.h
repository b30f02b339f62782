// The semaphore set of the cross-process access lock, as the application creates and repairs it.
// The lock itself belongs to the device library.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "osdep/access_lock.h"

inline constexpr key_t mutexKey = g_AccessMutexKey;

/// Creates the set when it does not exist, with the lock free. Returns 0; failures are traced.
int32_t iutils__initialize_semafor();

/// The console maintenance of the set behind -killsem: shows both values and offers to delete
/// the set, take a semaphore or lower the depth counter; creates the set when it is missing.
/// Talks to standard input and output directly. End of input ends it with nothing changed.
/// Returns 0 (an 'e' answer ends the process with status 0).
int32_t iutils__kill_semafor();

/// The same two for the set under `key`.
int32_t initializeSemaphoreSet(key_t key);
int32_t maintainSemaphoreSet(key_t key);
