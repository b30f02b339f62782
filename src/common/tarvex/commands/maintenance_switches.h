// Handlers of the maintenance switches.
#pragma once

#include <cstdint>

/// -killsem: the console maintenance of the access lock's semaphore set. It needs no port, so it
/// works while the lock is stuck. Returns the dialogue's result.
uint32_t cl_killsem();
