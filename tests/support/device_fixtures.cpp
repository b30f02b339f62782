/*
 * Points the device library's process-wide trace and access lock at the running test's own scratch
 * file and semaphore set.
 */
#include "support/device_fixtures.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include "base/trace.h"
#include "osdep/access_lock.h"
#include "support/scratch.h"

std::string traceDeviceLibrary(uint32_t flags) {
  const std::string path = scratchPath("device.trace");
  RVEnableDebugTraceiSCSI(path.c_str(), nullptr, 0, flags);
  return path;
}

std::string deviceTraceText() { return fileText(g_TraceFileName); }

void waitRealMs(uint32_t milliseconds) { poll(nullptr, 0, int(milliseconds)); }

// The key mixes in the process id, so tests running at once get separate sets.
TestLockSet::TestLockSet()
    : key(key_t(0x7B000000 | (getpid() & 0xFFFFFF))), id_(CreateiRVXAccessMutex(key)) {
  g_AccessMutexHandle = id_;
}

TestLockSet::~TestLockSet() { remove(); }

int TestLockSet::value(int semaphore) const { return semctl(id_, semaphore, GETVAL); }

void TestLockSet::remove() {
  // The id is tested because a negative one names no set.
  if (id_ >= 0) semctl(id_, 0, IPC_RMID);
}
