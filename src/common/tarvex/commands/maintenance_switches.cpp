#include "commands/maintenance_switches.h"

#include "support/lock_semaphore.h"

uint32_t cl_killsem() { return static_cast<uint32_t>(iutils__kill_semafor()); }
