// The poll thread of a device's events and its sleep, which a stop of the poll breaks; both live in
// the device's event context.
#pragma once

#include <cstdint>

#include "base/status.h"

/// Starts `function` with the device handle as its argument and records the thread in the
/// device's event context; does nothing on a VMware host.
RVXGT_STATUS OSD_StartThread(void* (*function)(void*), uint32_t ignored, RVXGT_HANDLE device);
/// Sets up the device's sleep mutex and condition.
RVXGT_STATUS OSD_SetupSleep(RVXGT_HANDLE device);
/// Waits until woken (1) or `milliseconds` have passed (0); -1 on error.
int OSD_SleepWithSignal(RVXGT_HANDLE device, uint32_t milliseconds);
/// Wakes the device's sleep; 0 or -1.
int OSD_BreakSleep(RVXGT_HANDLE device);
