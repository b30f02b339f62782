// The driver's character nodes, the scan that fills the device table from them, and the few
// services of the operating system the device library needs: threads, sleeps, shared memory, the
// driver module's version, mini-dump files and the boot time.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <string_view>

#include "base/event_records.h"
#include "base/status.h"

struct GLOBAL_DEVICE;

/// The driver names, in scan order.
inline constexpr const char* kDriverNames[] = {"oxaj315", "oxaj327", "oxaj339", "oxajxxx", "oxis"};
/// The name the device open passes to the host check.
inline constexpr const char* kDriverName = "oxajxxx";
inline constexpr const char* kNodeDirectory = "/dev/";
inline constexpr const char* kVMwareNodeDirectory = "/vmfs/devices/char/vmkdriver/";
inline constexpr const char* kOldNodeFormat = "/proc/scsi/%s/HbaApiNode";
inline constexpr const char* kSysfsNodeFormat = "/sys/class/%s/%s/dev";
inline constexpr mode_t kNodeMode = 0600;
/// A scan within this many seconds of the last one changes nothing.
inline constexpr int64_t kRescanSeconds = 5;

/// The descriptor of each slot as last opened.
extern int g_fd[];
/// Wall-clock seconds of the last scan; 0 before the first.
extern int64_t updatedLast;

/// The host check of the first open: on a VMware host switches events off. Returns 0.
RVXGT_STATUS OSD_InitialOSCheck(const char* driverName);

/// 1 when the node exists, or was made from its sysfs entry, and opens read-write; else 0.
int oxapi_charnode_exist(const char* path, const char* driverName);

/// Scans the driver names when none was scanned in the last kRescanSeconds. 0 on success.
RVXGT_STATUS OSD_LoadLib();

/// Scans one driver name into the table: 0, 1 (a node but no instance answered) or
/// `RVXGT_OUT_OF_MEMORY` (no free slot). `scratch` is unused.
RVXGT_STATUS OSD_FindAllInstances(const char* driverName, void* scratch);

/// Opens `path` and asks it for `driverInstance`. 0 and the descriptor (the caller owns it) when it
/// answers, with the adapter count; 0 and descriptor 0 when it does not open; 1 when it opens but
/// does not answer (closed again).
int OSD_OpenPhysDevice(uint32_t driverInstance, int* descriptor, const char* path,
                       uint8_t* adapterCount);

/// Copies the first `length` bytes of the MAC of `driverInstance`. Takes the access lock.
RVXGT_STATUS OSD_RVGetHbaDevicePortalMAC(int descriptor, uint32_t driverInstance, uint8_t* mac,
                                         uint32_t length);

/// 1 and the first slot 0 to 127 with that driver instance, path, or an empty path; else 0.
int FindDrvInst(const GLOBAL_DEVICE* table, uint8_t driverInstance, uint32_t* slot);
int FindPathInst(const GLOBAL_DEVICE* table, const char* path, uint32_t* slot);
int GetFreeInstEntry(const GLOBAL_DEVICE* table, uint32_t* slot);

/// Empties the path of slot 0; returns 0.
int oxapi_unload_lib();

/// Opens the node of `slot` into the record's `handle`, closing a descriptor the record held; the
/// handle is the slot. Reads the model, serial number and model text. Returns 0, `RVXGT_UNKNOWN`,
/// `RVXGT_DEV_NOT_FOUND`, `RVXGT_INVALID_HANDLE` (no model; the node is closed again and `handle`
/// is 0) or the open's error number.
RVXGT_STATUS OSD_OpenDevice(uint32_t slot, RVXGT_HANDLE* device);

/// The adapter count the driver reports, or all bits on failure. Returns the request's status.
RVXGT_STATUS OSD_GetHBACount(RVXGT_HANDLE device, uint32_t* count);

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

inline constexpr uint32_t kVMwareNameSize = 64;
/// The operating system's name of the device on a VMware host (at most kVMwareNameSize bytes).
RVXGT_STATUS OSD_GetVMWareOSDevName(RVXGT_HANDLE device, char* name);

/// The first physical index whose answer is free; -1 past 127.
int32_t OSD_GetPhysicalDeviceIndex(RVXGT_HANDLE device);
/// Not offered on this system: `RVXGT_API_UNSUPORTED_ON_OS`.
RVXGT_STATUS OSD_RVScanForNewTgts();

// Services of the event ring.
inline int OSD_ThreadStillRunning(pthread_t /*thread*/) { return 1; }
void OSD_SleepMillis(uint32_t milliseconds);
/// Creates (created 1) or opens (created 0) the event area of `key` and attaches it.
RVXGT_STATUS OSD_CreateSharedMemory(AENSharedArea** area, uint32_t ignored, uint32_t key,
                                    int32_t* id, uint32_t* created);
/// Detaches the area; removes it when forced or when no reader is attached.
int OSD_FreeSharedMemory(AENSharedArea* area, int32_t id, uint32_t force);
