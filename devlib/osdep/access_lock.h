// The cross-process access lock of the device library.
#pragma once

#include <sys/types.h>

// --- The key of the lock's semaphore set. The application's maintenance of the set uses the
// --- same key, so it lives here for both.
inline constexpr key_t g_AccessMutexKey = 0x11016565;
// --- end of the key
