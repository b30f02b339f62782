/*
 * Checks the creation and the maintenance dialogue of a System V semaphore set with two
 * semaphores. dialogue() puts typed lines in place, runs the maintenance and returns what it
 * printed; value() then reads the semaphores from the kernel. The first semaphore is 1 when the
 * lock is free and 0 when it is taken, and the second starts at 99.
 */
#include "support/lock_semaphore.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/scratch.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A set of this test's own, never the host's lock.
class LockSemaphore : public testing::Test {
 protected:
  void TearDown() override {
    // With flags 0 semget only looks the set up. Such a set outlives the process, so it has to be
    // removed here, unless the test has deleted it.
    const int id = semget(key, 0, 0);
    if (id >= 0) semctl(id, 0, IPC_RMID);
  }

  int id() const { return semget(key, 0, 0); }
  int value(int semaphore) const { return semctl(id(), semaphore, GETVAL); }
  void set(int semaphore, int value) const { semctl(id(), semaphore, SETVAL, value); }

  std::string dialogue(const std::string& typed) {
    typeInput(typed);
    CaptureStdout();
    EXPECT_EQ(maintainSemaphoreSet(key), 0);
    return GetCapturedStdout();
  }

  // The low 24 bits of the process number go into the key, so test processes running side by side
  // on one host work on different sets.
  const key_t key = key_t(0x7A000000 | (getpid() & 0xFFFFFF));
};

TEST_F(LockSemaphore, SharesTheKeyOfTheAccessLock) { EXPECT_EQ(mutexKey, 0x11016565); }

TEST_F(LockSemaphore, CreatesTheSetFreeAndLeavesAnExistingOneAlone) {
  EXPECT_EQ(initializeSemaphoreSet(key), 0);
  ASSERT_GE(id(), 0);
  EXPECT_EQ(value(0), 1);
  EXPECT_EQ(value(1), 99);

  set(0, 0);
  EXPECT_EQ(initializeSemaphoreSet(key), 0);
  // A taken lock stays taken: setting it to 1 again would free it under the process that holds it.
  EXPECT_EQ(value(0), 0);
}

TEST_F(LockSemaphore, MaintenanceCreatesAMissingSet) {
  const std::string shown = dialogue("");
  EXPECT_NE(shown.find("Return from semget = "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Initialization complete, primary value = 1, secondary value = 99\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(value(1), 99);
}

TEST_F(LockSemaphore, YesDeletesTheSet) {
  initializeSemaphoreSet(key);
  const std::string shown = dialogue("yes\n");
  EXPECT_NE(shown.find("Primary value = 1, secondary value = 99\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Do you want to delete the sem?  "), std::string::npos);
  EXPECT_NE(shown.find("Return from semctl = 0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Return from semget after delete = -1"), std::string::npos) << shown;
  EXPECT_LT(id(), 0);
}

TEST_F(LockSemaphore, EndOfInputChangesNothing) {
  initializeSemaphoreSet(key);
  set(0, 0);
  // Each script runs out before a change is confirmed. The end of input must not count as a yes,
  // so the taken lock and the depth stay as they were.
  for (const char* typed : {"", "n\n", "n\ny\n", "a\n", "a\nx\n"}) {
    const std::string shown = dialogue(typed);
    EXPECT_GE(id(), 0) << typed;
    EXPECT_EQ(value(0), 0) << typed;
    EXPECT_EQ(value(1), 99) << typed;
  }
}

TEST_F(LockSemaphore, WatchShowsTheValuesUntilE) {
  initializeSemaphoreSet(key);
  // The a starts the watch, the empty line goes round once more and e ends it, hence two waits.
  const std::string shown = dialogue("a\n\ne\n");
  size_t waits = 0;
  for (size_t at = shown.find("Waiting. . . . "); at != std::string::npos;
       at = shown.find("Waiting. . . . ", at + 1)) {
    ++waits;
  }
  EXPECT_EQ(waits, 2u) << shown;
}

TEST_F(LockSemaphore, RepairsTakeTheLockAndLowerTheDepth) {
  initializeSemaphoreSet(key);
  const std::string shown = dialogue("n\ny\n0\ny\n");
  EXPECT_NE(shown.find("Which sempahore? (0 or 1)  "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Return from semop = 0"), std::string::npos) << shown;
  EXPECT_EQ(value(0), 0);
  EXPECT_EQ(value(1), 98);
}

}  // namespace
