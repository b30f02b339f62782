// The driver's character nodes, and the few services of the operating system the device library
// needs: sleeps, shared memory, the driver module's version, mini-dump files and the boot time.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <string_view>

#include "base/event_records.h"
#include "base/status.h"

/// The driver names, in scan order.
inline constexpr const char* kDriverNames[] = {"oxaj315", "oxaj327", "oxaj339", "oxajxxx", "oxis"};
/// The name the device open passes to the host check.
inline constexpr const char* kDriverName = "oxajxxx";
inline constexpr const char* kNodeDirectory = "/dev/";
inline constexpr const char* kVMwareNodeDirectory = "/vmfs/devices/char/vmkdriver/";
inline constexpr const char* kOldNodeFormat = "/proc/scsi/%s/HbaApiNode";
inline constexpr const char* kSysfsNodeFormat = "/sys/class/%s/%s/dev";
inline constexpr mode_t kNodeMode = 0600;
/// Opens a node read-write. The descriptor is never 0: the device table reads 0 as "closed", so a
/// node that lands on a free standard input is moved up. -1 on failure, errno set.
int openDriverNode(const char* path);

/// 1 when the node exists, or was made from its sysfs entry, and opens read-write; else 0.
int oxapi_charnode_exist(const char* path, const char* driverName);

inline constexpr uint32_t kDriverVersionTextSize = 80;
/// The driver version text from the module file, read in-process. `text` holds at least
/// kDriverVersionTextSize bytes.
RVXGT_STATUS OSD_GetDriverVersionNoIoctl(char* text);
/// The version text among the printable strings of a module file's bytes: the first string holding
/// "5.xx.xx-d", else the first holding "5.xx.x" and later "-k", cut to kDriverVersionTextSize - 1
/// characters; empty when none does.
std::string_view driverVersionInModule(std::string_view content);

/// Asks the driver for a mini dump of the SCSI host `hostName` (one path component). Returns 0,
/// `RVXGT_INVALID_PARAMETER` for another name, or the error number of the trigger's open or
/// write.
RVXGT_STATUS OSD_CmdMiniDumpNoIoctl(const char* hostName);

/// Decompresses the newest saved mini dump of `hostName` into `destination` (created or
/// truncated). 0, `RVXGT_INVALID_PARAMETER`, `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION` or
/// `RVXGT_NO_VALID_CORE_DUMP`.
RVXGT_STATUS OSD_GetMiniDumpNoIoctl(const char* hostName, const char* destination);

struct SystemBootTime {
  int64_t seconds;
  uint32_t milliseconds;
};
/// The time the host started, from its uptime read in-process.
RVXGT_STATUS OSD_GetSystemBootTime(SystemBootTime* bootTime);

// Services of the event ring.
inline int OSD_ThreadStillRunning(pthread_t /*thread*/) { return 1; }
void OSD_SleepMillis(uint32_t milliseconds);
/// Creates (created 1) or opens (created 0) the event area of `key` and attaches it.
RVXGT_STATUS OSD_CreateSharedMemory(AENSharedArea** area, uint32_t ignored, uint32_t key,
                                    int32_t* id, uint32_t* created);
/// Detaches the area; removes it when forced or when no reader is attached.
int OSD_FreeSharedMemory(AENSharedArea* area, int32_t id, uint32_t force);
