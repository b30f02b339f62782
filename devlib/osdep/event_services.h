// The few system services of the event ring beside those of the driver-node layer: the time stamp
// of an event, a detach that never removes an area, and the end of a poll thread.
#pragma once

#include <pthread.h>

#include "base/event_records.h"

/// The wall-clock time, with the local zone's offset and daylight-saving flag.
AenTimeStamp OSD_GetAenTime();

/// Detaches the area of this process and leaves the segment for the other readers. Returns 0 or
/// -1.
int OSD_DetachSharedMemory(AENSharedArea* area);

/// Waits for the thread to end and frees what it held. Returns 0 or the error number.
int OSD_JoinThread(pthread_t thread);
