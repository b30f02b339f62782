#include "osdep/access_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/scoped.h"
#include "support/device_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A budget of three attempts.
constexpr uint32_t kShortBudget = 30;

/// A child process that takes the lock, reports, and holds it until told or killed.
class Holder {
 public:
  explicit Holder(int nesting = 1) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) abort();
    pid_ = fork();
    if (pid_ == 0) {
      for (int level = 0; level < nesting; ++level) {
        if (LockiRVXAccessMutex(g_AccessMutexHandle, kLockBudget) != RVXGT_NONE) _exit(1);
      }
      char byte = 'h';
      if (write(ready_[1], &byte, 1) != 1) _exit(1);
      if (read(release_[0], &byte, 1) != 1) _exit(1);
      for (int level = 0; level < nesting; ++level) UnlockiRVXAccessMutex(g_AccessMutexHandle);
      _exit(0);
    }
    char byte;
    if (read(ready_[0], &byte, 1) != 1) abort();
  }
  ~Holder() {
    if (pid_ > 0) killIt();
  }

  /// Lets go of the lock and ends; returns whether the child was content.
  bool release() {
    char byte = 'r';
    if (write(release_[1], &byte, 1) != 1) return false;
    int status = -1;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void killIt() {
    kill(pid_, SIGKILL);
    waitpid(std::exchange(pid_, -1), nullptr, 0);
  }

 private:
  int ready_[2];
  int release_[2];
  pid_t pid_;
};

class AccessLockTest : public testing::Test {
 protected:
  TestLockSet set;
};

TEST_F(AccessLockTest, ANewSetIsFreeAndAnExistingOneIsOpenedAsItIs) {
  ASSERT_GE(set.id(), 0);
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(set.value(kDepthSemaphore), kLockDepthFree);

  ASSERT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  EXPECT_EQ(CreateiRVXAccessMutex(set.key), set.id());
  EXPECT_EQ(set.value(kLockSemaphore), 0);
  EXPECT_EQ(set.value(kDepthSemaphore), kLockDepthFree - 1);
}

TEST_F(AccessLockTest, ANewSetIsNotFreeBeforeItsDepthCounterIsSet) {
  // A process that finds a set that another has just made waits for the lock; were the lock free
  // while the depth counter is still unset, the maker's setting of the counter would wipe out the
  // waiter's first level, and the waiter's first nested unlock would free the lock early.
  const int made = semget(IPC_PRIVATE, kAccessMutexSemaphores, IPC_CREAT | 0600);
  ASSERT_GE(made, 0);
  const ScopeExit removed([&] { semctl(made, 0, IPC_RMID); });
  int taken = 0;
  std::thread waiter([&] {
    // Completes at the moment the lock is free and the counter still 0.
    sembuf early[] = {{kLockSemaphore, -1, 0}, {kDepthSemaphore, 0, 0}};
    const timespec wait{0, 400 * 1000000L};
    taken = semtimedop(made, early, 2, &wait);
  });
  waitRealMs(150);
  EXPECT_EQ(InitiRVXAccessMutex(made), made);
  waiter.join();
  EXPECT_EQ(taken, -1);
  EXPECT_EQ(accessMutexValue(made, kLockSemaphore), kLockFree);
  EXPECT_EQ(accessMutexValue(made, kDepthSemaphore), kLockDepthFree);
}

TEST_F(AccessLockTest, TheHoldingThreadNestsAndTheOutermostUnlockFreesIt) {
  ASSERT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  EXPECT_EQ(set.value(kDepthSemaphore), 98);
  ASSERT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  EXPECT_EQ(set.value(kDepthSemaphore), 97);
  EXPECT_EQ(UnlockiRVXAccessMutex(set.id()), RVXGT_NONE);
  EXPECT_EQ(set.value(kLockSemaphore), 0);
  EXPECT_EQ(set.value(kDepthSemaphore), 98);
  EXPECT_EQ(UnlockiRVXAccessMutex(set.id()), RVXGT_NONE);
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(set.value(kDepthSemaphore), 99);
  EXPECT_EQ(systemLockFlag, 0);

  // A thread that holds nothing changes nothing.
  EXPECT_EQ(UnlockiRVXAccessMutex(set.id()), RVXGT_NONE);
  EXPECT_EQ(set.value(kLockSemaphore), 1);
}

TEST_F(AccessLockTest, TwoProcessesExcludeEachOther) {
  Holder holder;
  const auto start = Clock::now();
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), kShortBudget), RVXGT_CANNOT_RESERVE_MUTEX);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
  // The unlock after a failed lock leaves the other process's hold alone.
  EXPECT_EQ(UnlockiRVXAccessMutex(set.id()), RVXGT_NONE);
  EXPECT_EQ(set.value(kLockSemaphore), 0);
  EXPECT_EQ(set.value(kDepthSemaphore), 98);

  ASSERT_TRUE(holder.release());
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), kShortBudget), RVXGT_NONE);
  EXPECT_EQ(set.value(kDepthSemaphore), 98);
}

TEST_F(AccessLockTest, AWaiterTakesTheLockAsSoonAsItIsFree) {
  Holder holder;
  std::thread releaser([&] {
    waitRealMs(150);
    holder.release();
  });
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  releaser.join();
}

TEST_F(AccessLockTest, AKilledHolderFreesTheLock) {
  Holder holder(3);
  EXPECT_EQ(set.value(kDepthSemaphore), 96);
  holder.killIt();
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(set.value(kDepthSemaphore), 99);
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), kShortBudget), RVXGT_NONE);
}

TEST_F(AccessLockTest, AnotherThreadOfTheHolderWaitsLikeAnotherProcess) {
  ASSERT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  RVXGT_STATUS locked = RVXGT_NONE;
  RVXGT_STATUS unlocked = RVXGT_FAILED;
  std::thread([&] {
    locked = LockiRVXAccessMutex(set.id(), kShortBudget);
    unlocked = UnlockiRVXAccessMutex(set.id());
  }).join();
  EXPECT_EQ(locked, RVXGT_CANNOT_RESERVE_MUTEX);
  EXPECT_EQ(unlocked, RVXGT_NONE);
  EXPECT_EQ(set.value(kLockSemaphore), 0);
  EXPECT_EQ(set.value(kDepthSemaphore), 98);
}

TEST_F(AccessLockTest, ABudgetBelowTenTakesNothing) {
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), 9), RVXGT_CANNOT_RESERVE_MUTEX);
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(systemLockFlag, 0);
}

TEST_F(AccessLockTest, ARemovedSetFailsAtOnceAlsoWhileWaiting) {
  // Waiting the whole budget would take half an hour.
  {
    Holder holder;
    std::thread remover([&] {
      waitRealMs(150);
      set.remove();
    });
    EXPECT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_CANNOT_RESERVE_MUTEX);
    remover.join();
  }
  const auto start = Clock::now();
  EXPECT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_CANNOT_RESERVE_MUTEX);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(systemLockFlag, 0);
}

TEST_F(AccessLockTest, AScopedLockHoldsForItsLifetime) {
  {
    AccessLock outer;
    ASSERT_TRUE(outer.held());
    AccessLock inner;
    EXPECT_TRUE(inner.held());
    EXPECT_EQ(set.value(kDepthSemaphore), 97);
  }
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(set.value(kDepthSemaphore), 99);

  Holder holder;
  AccessLock refused(kShortBudget);
  EXPECT_FALSE(refused.held());
  EXPECT_EQ(refused.status(), RVXGT_CANNOT_RESERVE_MUTEX);
}

TEST_F(AccessLockTest, AnUnlockOfAVanishedSetGivesTheLockUp) {
  ASSERT_EQ(LockiRVXAccessMutex(set.id(), kLockBudget), RVXGT_NONE);
  set.remove();
  EXPECT_EQ(UnlockiRVXAccessMutex(set.id()), RVXGT_CANNOT_RESERVE_MUTEX);
  EXPECT_EQ(systemLockFlag, 0);
}

}  // namespace
