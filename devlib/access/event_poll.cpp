// The poll thread of a port's events, and the wait for one event. Nothing in the library starts
// the thread; a caller that does owns its callback until it stops it.
#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "access/device_scan.h"
#include "access/device_table.h"
#include "access/event_calls.h"
#include "access/event_ring.h"
#include "access/event_thread.h"
#include "base/trace.h"
#include "osdep/access_lock.h"
#include "osdep/driver_nodes.h"
#include "osdep/event_services.h"

namespace {

constexpr uint32_t kShortestPollMs = 100;
constexpr uint32_t kMostPasses = 0x4FFFF000;
constexpr uint32_t kStopWaitStepMs = 300;
constexpr uint32_t kAnyRegister = 0xFFFFFFFF;
constexpr uint32_t kEventRegisters = kAenEventSize / 4;

// The stop flag is the one field the poll thread and its owner both write.
uint8_t stopFlag(AenContext& context) {
  return std::atomic_ref<uint8_t>(context.stop).load(std::memory_order_acquire);
}
void setStopFlag(AenContext& context, AenStop value) {
  std::atomic_ref<uint8_t>(context.stop).store(value, std::memory_order_release);
}

/// Records the poll interval in the reader's slot of the shared area.
RVXGT_STATUS recordSlotInterval(AenContext& context) {
  const AccessLock lock;
  if (!lock.held()) return lock.status();
  if (context.area != nullptr) {
    if (AenReaderSlot* slot = aenFindSlot(*context.area, context.readerSlot)) {
      slot->pollIntervalMs = context.pollIntervalMs;
    }
  }
  return RVXGT_NONE;
}

/// Everything of a start after the callback is stored; a failure leaves no thread running.
RVXGT_STATUS startPolling(RVXGT_HANDLE device, AenContext& context) {
  RVXGT_STATUS status = RVEnableAeniSCSI(device, context.pollIntervalMs);
  if (status != RVXGT_NONE && status != RVXGT_AEN_ALL_READY_ENABLED) {
    DEV_ERROR("RVStartAENPoll: Enable AENs failed.\n");
    return status;
  }
  if (context.readerSlot >= kAenReaderSlots) {
    DEV_ERROR("RVStartAENPoll: CANNOT Start-> Invalid localInstanceID = 0x%x, MAX=0x%x\n",
              context.readerSlot, kAenReaderSlots);
    return RVXGT_MAX_INSTANCES_EXCEEDED;
  }
  status = recordSlotInterval(context);
  if (status != RVXGT_NONE) return status;
  status = RVSetAENValidTime(device, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVStartAENPoll: Set valid time failed.\n");
    return status;
  }
  // The flag is cleared before the thread exists, so that a stop asked at once is not lost.
  setStopFlag(context, kAenRunning);
  if (OSD_StartThread(oxutil_AenPollFunction, 0, device) != RVXGT_NONE) {
    DEV_ERROR("RVStartAENPoll: Start thread failed.\n");
    return RVXGT_COULD_NOT_CREATE_THREAD;
  }
  context.pollThreadStarted = RVIsVMwareOS() != 0 ? 0 : 1;
  return RVXGT_NONE;
}

bool registersMatch(const AenEntry& entry, const uint32_t* registers) {
  if (registers == nullptr) return true;
  for (uint32_t i = 1; i < kEventRegisters; ++i) {
    if (registers[i - 1] != kAnyRegister && registers[i - 1] != entry.event[i]) return false;
  }
  return true;
}

}  // namespace

RVXGT_STATUS RVStartAENPoll(RVXGT_HANDLE device, uint32_t pollIntervalMs, AenCallback callback) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  if (device >= kDeviceTableSize) {
    DEV_ERROR("***RVStartAENPoll - Exit: Invalid Device Value=%d\n", device);
    return RVXGT_NONE;
  }
  AenContext& context = globalDevice[device].aenContext;
  if (context.callback != nullptr) {
    DEV_ERROR("RVStartAENPoll: thread all ready active\n");
    return RVXGT_POLL_THREAD_ALREADY_ACTIVE;
  }
  if (callback == nullptr) {
    DEV_ERROR("RVStartAENPoll: null callback\n");
    return RVXGT_INVALID_PARAMETER;
  }
  context.callback = callback;
  context.pollIntervalMs = std::max(pollIntervalMs, kShortestPollMs);
  const RVXGT_STATUS status = startPolling(device, context);
  if (status != RVXGT_NONE) context.callback = nullptr;
  return status;
}

RVXGT_STATUS RVStopAENPoll(RVXGT_HANDLE device) {
  RVXGT_STATUS answer = RVXGT_NONE;
  if (aenCallAnswered(device, __func__, &answer)) return answer;
  if (device >= kDeviceTableSize) return RVXGT_INVALID_HANDLE;
  AenContext& context = globalDevice[device].aenContext;
  if (context.pollThreadStarted != 0) {
    setStopFlag(context, kAenStopAsked);
    OSD_BreakSleep(device);
    while (stopFlag(context) == kAenStopAsked) OSD_SleepMillis(kStopWaitStepMs);
    OSD_JoinThread(context.pollThread);
    context.pollThreadStarted = 0;
  }
  context.callback = nullptr;
  return RVXGT_NONE;
}

void* oxutil_AenPollFunction(void* argument) {
  const auto device = RVXGT_HANDLE(reinterpret_cast<uintptr_t>(argument));
  if (device >= kDeviceTableSize) return nullptr;
  AenContext& context = globalDevice[device].aenContext;
  std::vector<AenEntry> entries(kAenRingEntries);
  std::optional<uint32_t> previousAdapters;

  for (uint32_t pass = 0; pass < kMostPasses && stopFlag(context) == kAenRunning; ++pass) {
    if (OSD_SleepWithSignal(device, context.pollIntervalMs) < 0) {
      OSD_SleepMillis(context.pollIntervalMs);
    }
    if (stopFlag(context) != kAenRunning) break;

    uint32_t count = 0;
    uint32_t overrun = 0;
    uint32_t adapters = previousAdapters.value_or(kUnknownWord);
    if (isOpenPort(device)) {
      const RVXGT_STATUS status =
          RVGetAeniSCSI(device, entries.data(), kAenRingEntries, &count, &overrun);
      if (status != RVXGT_NONE) {
        DEV_ERROR("oxutil_AenPollFunction: Count not retrieve AENs, rc = %x\n", status);
      }
      OSD_GetHBACount(device, &adapters);
    }
    count = std::min(count, kAenRingEntries);
    if (count != 0) {
      if (stopFlag(context) != kAenRunning) break;
      if (context.callback != nullptr) {
        context.callback(device, entries.data(), count, overrun, adapters, 0);
      }
    } else if (previousAdapters && adapters != *previousAdapters && context.callback != nullptr) {
      context.callback(device, entries.data(), 0, overrun, adapters, 0);
    }
    previousAdapters = adapters;
  }
  setStopFlag(context, kAenEnded);
  return nullptr;
}

int oxutil_WaitForAEN(RVXGT_HANDLE device, uint32_t code, const uint32_t registers[7],
                      uint32_t stopOnMismatch, uint32_t pauseMs, uint32_t tries, AenEntry* entry) {
  std::vector<AenEntry> entries(kAenRingEntries);
  for (uint32_t attempt = 0; attempt < tries; ++attempt) {
    if (attempt != 0) OSD_SleepMillis(pauseMs);
    uint32_t count = 0;
    uint32_t overrun = 0;
    const RVXGT_STATUS status =
        RVGetAeniSCSI(device, entries.data(), kAenRingEntries, &count, &overrun);
    // A full buffer still holds entries worth looking at.
    if (status != RVXGT_NONE && status != RVXGT_BUFFER_TOO_SMALL) {
      DEV_ERROR("RVSetSendTarget: AEN retrieval failed.\n");
      return -1;
    }
    for (uint32_t i = 0; i < std::min(count, kAenRingEntries); ++i) {
      if (entries[i].event[0] != code) continue;
      if (registersMatch(entries[i], registers)) {
        if (entry != nullptr) *entry = entries[i];
        return 1;
      }
      if (stopOnMismatch != 0) return 0;
    }
  }
  return 0;
}
