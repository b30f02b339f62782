// Fixtures of the device library's tests: its trace in a scratch file, and an access lock of the
// test's own in place of the host's.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

/// Sends the device library's trace to a new scratch file, with `flags` as the flag word, and
/// returns the file's path.
std::string traceDeviceLibrary(uint32_t flags);

/// What the device library's trace file holds so far.
std::string deviceTraceText();

/// Waits in real time, also on the simulated host, whose sleeps take none.
void waitRealMs(uint32_t milliseconds);

/// A lock set under a key of this process, which the library's lock uses until it is removed.
class TestLockSet {
 public:
  TestLockSet();
  TestLockSet(const TestLockSet&) = delete;
  TestLockSet& operator=(const TestLockSet&) = delete;
  ~TestLockSet();

  int id() const { return id_; }
  int value(int semaphore) const;
  void remove();

  const key_t key;

 private:
  int id_;
};
