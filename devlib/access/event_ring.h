// Events of a port: a ring in System V shared memory that up to ten processes read, filled by
// whichever reader fetches from the driver, and the poll thread that can feed a callback.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "base/event_records.h"
#include "base/status.h"

/// The key of a port's area: the little-endian u32 of MAC bytes 0 to 3 plus bytes 4 and 5.
uint32_t aenAreaKey(const uint8_t mac[6]);

/// The callback of the poll thread: device, entries, count, overrun flag, the driver's adapter
/// count, 0. The entries are valid during the call only.
using AenCallback = void (*)(uint32_t device, AenEntry* entries, uint32_t count, uint32_t overrun,
                             uint32_t adapters, uint32_t reserved);

enum AenStop : uint8_t { kAenRunning = 0, kAenStopAsked = 1, kAenEnded = 2 };

/// The event fields of a device record.
struct AenContext {
  pthread_t pollThread;
  AENSharedArea* area;  ///< attached area; null while events are off for the device
  uint32_t sharedMemoryId;
  uint32_t readIndex;      ///< the ring entry this reader reads next
  uint32_t generation;     ///< the generation this reader last saw
  AenTimeStamp validTime;  ///< entries stamped earlier are not delivered
  AenCallback callback;
  uint32_t readerSlot;  ///< -1 none
  uint32_t outOfSync;
  AenTimeStamp lastNotice;
  pthread_mutex_t sleepMutex;
  pthread_cond_t sleepCondition;
  uint8_t sleepReady;  ///< 1 once the mutex and condition are set up
  uint32_t pollIntervalMs;
  uint8_t stop;               ///< AenStop; written by the poll thread and by RVStopAENPoll
  uint8_t pollThreadStarted;  ///< 1 while a started poll thread has not been joined
};

/// The switch that turns every event function off; set on a VMware host whatever the flag.
extern uint32_t g_DisableAENSupport;

/// Sets the switch; returns 0.
RVXGT_STATUS RVDisableAENSupport(uint32_t flag);

// The four calls below take the access lock (`RVXGT_CANNOT_RESERVE_MUTEX` when it cannot be had).

/// Attaches the device to its port's area (creating it) and takes a reader slot.
RVXGT_STATUS RVEnableAeniSCSI(RVXGT_HANDLE device, uint32_t pollIntervalMs);
/// Gives the reader slot up and detaches; `force` also when readers remain.
RVXGT_STATUS RVDisableAeniSCSI(RVXGT_HANDLE device, uint32_t force);
/// Copies at most `capacity` new entries into `entries`; `overrun` is set when the ring passed
/// this reader.
RVXGT_STATUS RVGetAeniSCSI(RVXGT_HANDLE device, AenEntry* entries, uint32_t capacity,
                           uint32_t* count, uint32_t* overrun);
/// Entries stamped before `validTime` (null: now) are not delivered.
RVXGT_STATUS RVSetAENValidTime(RVXGT_HANDLE device, const AenTimeStamp* validTime);

/// Starts and stops the poll thread that hands new entries to `callback`.
RVXGT_STATUS RVStartAENPoll(RVXGT_HANDLE device, uint32_t pollIntervalMs, AenCallback callback);
RVXGT_STATUS RVStopAENPoll(RVXGT_HANDLE device);

/// Copies entries from `readIndex` on that are not older than the valid time.
RVXGT_STATUS oxutil_GetQueueList(RVXGT_HANDLE device, AENSharedArea* area, uint32_t readIndex,
                                 AenEntry* entries, uint32_t* count, uint32_t capacity,
                                 uint64_t validSeconds, uint16_t validMilliseconds,
                                 uint32_t ringOverrun);
/// Frees the slots of readers that stopped reading; `leaving` when this reader goes.
RVXGT_STATUS oxutil_CleanUpQueue(RVXGT_HANDLE device, uint32_t leaving);
/// The poll thread's body; `device` is the device handle.
void* oxutil_AenPollFunction(void* device);
/// Waits for an event `code` whose registers match `registers` (0xFFFFFFFF: any). Returns 1 when
/// it arrived, 0 when not, -1 when fetching failed; copies the entry into `entry` when given.
int oxutil_WaitForAEN(RVXGT_HANDLE device, uint32_t code, const uint32_t registers[7],
                      uint32_t stopOnMismatch, uint32_t pauseMs, uint32_t tries, AenEntry* entry);
