// The shared event ring on the simulated host: readers of one port in one process and in two, the
// copy-out rules on a ring of the test's own, idle and surplus readers, the poll thread and the
// wait for one event.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/event_ring.h"
#include "access/identity.h"
#include "base/ids.h"
#include "base/status.h"
#include "osdep/driver_nodes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"

namespace {

constexpr uint32_t kPort = 0;
constexpr uint32_t kPollMs = 60000;  // long enough that no reader of a test turns idle
constexpr uint32_t kLinkEvent = 0x8011;

void postEvent(uint32_t code, uint32_t word1 = 0) {
  const uint32_t words[8] = {code, word1, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(simctl::postEvent(kPort, words));
}

class EventRing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    ASSERT_EQ(RVOpenDeviceiSCSI(kPort, &device_), RVXGT_NONE);
  }

  /// Another reader of the same port in this process: a copy of the open record with events off.
  RVXGT_HANDLE reader(RVXGT_HANDLE slot) const {
    globalDevice[slot] = globalDevice[device_];
    globalDevice[slot].aenContext = AenContext{};
    globalDevice[slot].aenContext.readerSlot = kUnknownWord;
    return slot;
  }

  /// The new entries of `device`, at most `capacity`; `status` gets the result.
  static std::vector<AenEntry> take(RVXGT_HANDLE device, uint32_t capacity = kAenRingEntries,
                                    RVXGT_STATUS* status = nullptr) {
    std::vector<AenEntry> entries(capacity);
    uint32_t count = 0;
    uint32_t overrun = 0;
    const RVXGT_STATUS result = RVGetAeniSCSI(device, entries.data(), capacity, &count, &overrun);
    if (status != nullptr) *status = result;
    EXPECT_TRUE(result == RVXGT_NONE || result == RVXGT_BUFFER_TOO_SMALL) << std::hex << result;
    entries.resize(count);
    return entries;
  }

  RVXGT_HANDLE device_ = 0;
};

TEST_F(EventRing, TwoProcessesEachGetAnEventOnceAndOnlyTheCurrentOneAsksTheDriver) {
  ASSERT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  // The child attaches as a reader of its own; its report is three words per read: the number of
  // entries, the first code and the driver requests the read made.
  const pid_t child = fork();
  if (child == 0) {
    globalDevice[device_].aenContext = AenContext{};
    globalDevice[device_].aenContext.readerSlot = kUnknownWord;
    uint32_t report[7] = {RVEnableAeniSCSI(device_, kPollMs)};
    char step = 0;
    [[maybe_unused]] ssize_t io = write(toParent[1], report, sizeof report[0]);
    for (int read = 0; read < 2; ++read) {
      io = ::read(toChild[0], &step, 1);
      const int64_t before = simctl::requestCount(kPort);
      const std::vector<AenEntry> entries = take(device_);
      report[1 + 3 * read] = uint32_t(entries.size());
      report[2 + 3 * read] = entries.empty() ? 0 : entries[0].event[0];
      report[3 + 3 * read] = uint32_t(simctl::requestCount(kPort) - before);
    }
    io = write(toParent[1], report + 1, sizeof report - sizeof report[0]);
    _exit(0);
  }
  uint32_t report[7] = {};
  ASSERT_EQ(read(toParent[0], report, sizeof report[0]), ssize_t(sizeof report[0]));
  ASSERT_EQ(report[0], RVXGT_NONE);

  postEvent(kLinkEvent);
  int64_t before = simctl::requestCount(kPort);
  std::vector<AenEntry> entries = take(device_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].event[0], kLinkEvent);
  EXPECT_EQ(simctl::requestCount(kPort) - before, 1);

  ASSERT_EQ(write(toChild[1], "gg", 2), 2);
  ASSERT_EQ(read(toParent[0], report + 1, sizeof report - sizeof report[0]),
            ssize_t(sizeof report - sizeof report[0]));
  // The child read the parent's fetch without asking the driver, then asked it and found nothing.
  EXPECT_EQ(report[1], 1u);
  EXPECT_EQ(report[2], kLinkEvent);
  EXPECT_EQ(report[3], 0u);
  EXPECT_EQ(report[4], 0u);
  EXPECT_EQ(report[6], 1u);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);

  before = simctl::requestCount(kPort);
  EXPECT_TRUE(take(device_).empty());
  EXPECT_EQ(simctl::requestCount(kPort) - before, 0);
}

TEST_F(EventRing, ASmallBufferGetsTheFirstEntriesAndTheReadIndexStays) {
  ASSERT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  for (uint32_t i = 1; i <= 10; ++i) postEvent(kLinkEvent, i);
  RVXGT_STATUS status = RVXGT_NONE;
  std::vector<AenEntry> entries = take(device_, 4, &status);
  EXPECT_EQ(status, RVXGT_BUFFER_TOO_SMALL);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[3].event[1], 4u);

  entries = take(device_, 16, &status);
  EXPECT_EQ(status, RVXGT_NONE);
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0].event[1], 1u);
  EXPECT_EQ(entries[9].event[1], 10u);
  EXPECT_TRUE(take(device_).empty());
}

TEST_F(EventRing, EventsQueuedBeforeTheAreaExistedAreNotDelivered) {
  postEvent(kLinkEvent);
  ASSERT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  EXPECT_TRUE(take(device_).empty());
  EXPECT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_AEN_ALL_READY_ENABLED);
}

TEST_F(EventRing, AFailedRegistrationRemovesTheAreaItMade) {
  ASSERT_TRUE(simctl::failNextRequest(kPort, 1));
  EXPECT_NE(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  EXPECT_EQ(globalDevice[device_].aenContext.area, nullptr);
  // Left behind, the uninitialised area would be refused as another layout version.
  EXPECT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  ASSERT_NE(globalDevice[device_].aenContext.area, nullptr);
  EXPECT_EQ(globalDevice[device_].aenContext.area->version, kAenLayoutVersion);
}

TEST_F(EventRing, TheEleventhReaderIsRefusedAndLeftDetached) {
  for (RVXGT_HANDLE slot = 10; slot < 20; ++slot) {
    ASSERT_EQ(RVEnableAeniSCSI(reader(slot), kPollMs), RVXGT_NONE) << slot;
  }
  EXPECT_EQ(globalDevice[10].aenContext.area->readers, kAenReaderSlots);
  EXPECT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_MAX_INSTANCES_EXCEEDED);
  EXPECT_EQ(globalDevice[device_].aenContext.area, nullptr);
  EXPECT_EQ(RVDisableAeniSCSI(device_, 0), RVXGT_AENS_NOT_ENABLED);

  ASSERT_EQ(RVDisableAeniSCSI(12, 0), RVXGT_NONE);
  EXPECT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
}

TEST_F(EventRing, AnIdleReaderLosesItsSlotAndTakesOneAgainWhenItReads) {
  const RVXGT_HANDLE idle = reader(10);
  const RVXGT_HANDLE other = reader(11);
  constexpr uint32_t kIdlePollMs = 1500;  // three intervals are 3 s in whole seconds
  ASSERT_EQ(RVEnableAeniSCSI(idle, kIdlePollMs), RVXGT_NONE);
  ASSERT_EQ(RVEnableAeniSCSI(other, kPollMs), RVXGT_NONE);
  ASSERT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  const AENSharedArea& area = *globalDevice[device_].aenContext.area;

  OSD_SleepMillis(2500);  // moves the simulated host's clock on at once
  ASSERT_EQ(RVDisableAeniSCSI(other, 0), RVXGT_NONE);
  EXPECT_EQ(area.readers, 2u);

  OSD_SleepMillis(1000);
  ASSERT_EQ(RVDisableAeniSCSI(device_, 0), RVXGT_NONE);
  ASSERT_NE(globalDevice[idle].aenContext.area, nullptr);
  const AENSharedArea& idleArea = *globalDevice[idle].aenContext.area;
  EXPECT_EQ(idleArea.readers, 0u);

  postEvent(kLinkEvent);
  EXPECT_EQ(take(idle).size(), 1u);
  EXPECT_EQ(idleArea.readers, 1u);
}

TEST_F(EventRing, SwitchedOffOrOnAClosedLibraryPortTheCallsDoNothing) {
  ASSERT_EQ(RVDisableAENSupport(1), RVXGT_NONE);
  uint32_t count = 77;
  uint32_t overrun = 0;
  AenEntry entry{};
  EXPECT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  EXPECT_EQ(RVGetAeniSCSI(device_, &entry, 1, &count, &overrun), RVXGT_NONE);
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(globalDevice[device_].aenContext.area, nullptr);

  ASSERT_EQ(RVDisableAENSupport(0), RVXGT_NONE);
  globalDevice[device_].isOPXAPIMode = 1;
  const auto callback = [](uint32_t, AenEntry*, uint32_t, uint32_t, uint32_t, uint32_t) {};
  for (RVXGT_STATUS status :
       {RVEnableAeniSCSI(device_, kPollMs), RVDisableAeniSCSI(device_, 0),
        RVGetAeniSCSI(device_, &entry, 1, &count, &overrun), RVSetAENValidTime(device_, nullptr),
        RVStartAENPoll(device_, kPollMs, callback), RVStopAENPoll(device_)}) {
    EXPECT_EQ(status, RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
  }
  EXPECT_EQ(globalDevice[device_].aenContext.area, nullptr);
}

std::atomic<uint32_t> g_delivered{0};
std::atomic<uint32_t> g_lastCode{0};

void countEvents(uint32_t, AenEntry* entries, uint32_t count, uint32_t, uint32_t, uint32_t) {
  if (count != 0) g_lastCode = entries[count - 1].event[0];
  g_delivered += count;
}

TEST_F(EventRing, ThePollThreadHandsNewEventsToTheCallbackUntilStopped) {
  EXPECT_EQ(RVStartAENPoll(device_, 0, nullptr), RVXGT_INVALID_PARAMETER);
  ASSERT_EQ(RVStartAENPoll(device_, 0, countEvents), RVXGT_NONE);
  EXPECT_EQ(globalDevice[device_].aenContext.pollIntervalMs, 100u);
  EXPECT_EQ(RVStartAENPoll(device_, 0, countEvents), RVXGT_POLL_THREAD_ALREADY_ACTIVE);

  postEvent(kLinkEvent);
  for (int wait = 0; wait < 100 && g_delivered == 0; ++wait) waitRealMs(50);
  EXPECT_EQ(g_delivered, 1u);
  EXPECT_EQ(g_lastCode, kLinkEvent);

  ASSERT_EQ(RVStopAENPoll(device_), RVXGT_NONE);
  EXPECT_EQ(globalDevice[device_].aenContext.stop, kAenEnded);
  postEvent(kLinkEvent + 1);
  waitRealMs(300);
  EXPECT_EQ(g_delivered, 1u);

  // Stopped, it starts again, and the events stay enabled in between.
  ASSERT_EQ(RVStartAENPoll(device_, 100, countEvents), RVXGT_NONE);
  for (int wait = 0; wait < 100 && g_delivered == 1; ++wait) waitRealMs(50);
  EXPECT_EQ(g_lastCode, kLinkEvent + 1);
  EXPECT_EQ(RVStopAENPoll(device_), RVXGT_NONE);
}

TEST_F(EventRing, WaitingForAnEventMatchesItsCodeAndTheGivenRegisters) {
  ASSERT_EQ(RVEnableAeniSCSI(device_, kPollMs), RVXGT_NONE);
  constexpr uint32_t kAny = 0xFFFFFFFF;
  const uint32_t wantTwo[7] = {2, kAny, kAny, kAny, kAny, kAny, kAny};
  AenEntry entry{};

  postEvent(kLinkEvent, 1);
  EXPECT_EQ(oxutil_WaitForAEN(device_, kLinkEvent, wantTwo, 1, 10, 5, &entry), 0);
  postEvent(kLinkEvent, 1);
  postEvent(kLinkEvent, 2);
  EXPECT_EQ(oxutil_WaitForAEN(device_, kLinkEvent, wantTwo, 0, 10, 5, &entry), 1);
  EXPECT_EQ(entry.event[1], 2u);
  EXPECT_EQ(oxutil_WaitForAEN(device_, kLinkEvent, nullptr, 0, 10, 3, &entry), 0);

  ASSERT_EQ(RVCloseDeviceiSCSI(device_), RVXGT_NONE);
  EXPECT_EQ(oxutil_WaitForAEN(device_, kLinkEvent, nullptr, 0, 10, 3, &entry), -1);
}

// Copy-out rules on a ring of the test's own.
class QueueList : public testing::Test {
 protected:
  void SetUp() override {
    area_.head = 0;
    for (AenReaderSlot& slot : area_.slots) slot.readerId = kAenReaderFree;
  }

  /// Writes an entry at the head, stamped `seconds` and `milliseconds`.
  void add(uint32_t code, uint64_t seconds, uint16_t milliseconds = 0) {
    AenEntry& entry = area_.ring[area_.head];
    entry = AenEntry{};
    entry.event[0] = code;
    entry.arrived.seconds = seconds;
    entry.arrived.milliseconds = milliseconds;
    area_.head = (area_.head + 1) % kAenRingEntries;
  }

  std::vector<uint32_t> codes(uint32_t readIndex, uint64_t seconds, uint16_t milliseconds,
                              uint32_t overrun = 0, RVXGT_STATUS expected = RVXGT_NONE,
                              uint32_t capacity = kAenRingEntries) {
    std::vector<AenEntry> entries(capacity);
    uint32_t count = 0;
    EXPECT_EQ(oxutil_GetQueueList(0, &area_, readIndex, entries.data(), &count, capacity, seconds,
                                  milliseconds, overrun),
              expected);
    std::vector<uint32_t> result;
    for (uint32_t i = 0; i < count; ++i) result.push_back(entries[i].event[0]);
    return result;
  }

  AENSharedArea area_{};
};

TEST_F(QueueList, DeliversFromTheValidTimeOnToTheMillisecond) {
  add(1, 100, 998);
  add(2, 100, 999);
  add(3, 101, 0);
  EXPECT_EQ(codes(0, 100, 999), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(codes(0, 101, 0), (std::vector<uint32_t>{3}));
  EXPECT_EQ(codes(1, 0, 0), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(codes(0, 0, 0, 0, RVXGT_BUFFER_TOO_SMALL, 2), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(codes(0, 0, 0, 0, RVXGT_NONE, 3), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(QueueList, AnOverrunReaderGetsTheWholeRingOldestFirst) {
  for (uint32_t i = 0; i < kAenRingEntries + 3; ++i) add(i + 1, 100);
  const std::vector<uint32_t> all = codes(5, 0, 0, 1);
  ASSERT_EQ(all.size(), kAenRingEntries);
  EXPECT_EQ(all.front(), 4u);
  EXPECT_EQ(all.back(), kAenRingEntries + 3);
  // A head beyond the ring, as another process could leave it, is read within the ring.
  area_.head += 7 * kAenRingEntries;
  EXPECT_EQ(codes(0, 0, 0).size(), 3u);
}

TEST_F(QueueList, EachReaderIsShownTheOutOfSyncNoticeOnce) {
  area_.readersToNotify = 2;
  area_.outOfSync.event[0] = kAenOutOfSyncCode;
  area_.outOfSync.arrived.seconds = 50;
  add(7, 100);
  EXPECT_EQ(codes(0, 0, 0), (std::vector<uint32_t>{kAenOutOfSyncCode, 7}));
  EXPECT_EQ(codes(0, 0, 0), (std::vector<uint32_t>{7}));
  EXPECT_EQ(area_.readersToNotify, 1);
}

TEST(EventAreaKey, AddsTheLastTwoMacBytesToTheFirstFourAsALittleEndianWord) {
  const uint8_t mac[6] = {0x02, 0x7A, 0x52, 0x01, 0x00, 0x01};
  EXPECT_EQ(aenAreaKey(mac), 0x01527A02u + 0x00 + 0x01);
  const uint8_t high[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x03};
  EXPECT_EQ(aenAreaKey(high), 4u);
}

}  // namespace
