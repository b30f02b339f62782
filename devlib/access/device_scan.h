// The scan that fills the device table from the driver's nodes, the open of a port's node into its
// record, and the questions asked of a port's node beside its identity.
#pragma once

#include <cstdint>

#include "base/status.h"

struct GLOBAL_DEVICE;

/// A scan within this many seconds of the last one changes nothing.
inline constexpr int64_t kRescanSeconds = 5;

/// The descriptor of each slot as last opened.
extern int g_fd[];
/// Wall-clock seconds of the last scan; 0 before the first.
extern int64_t updatedLast;

/// The host check of the first open: on a VMware host switches events off. Returns 0.
RVXGT_STATUS OSD_InitialOSCheck(const char* driverName);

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

inline constexpr uint32_t kVMwareNameSize = 64;
/// The operating system's name of the device on a VMware host (at most kVMwareNameSize bytes).
RVXGT_STATUS OSD_GetVMWareOSDevName(RVXGT_HANDLE device, char* name);

/// The first physical index whose answer is free; -1 past 127.
int32_t OSD_GetPhysicalDeviceIndex(RVXGT_HANDLE device);
/// Not offered on this system: `RVXGT_API_UNSUPORTED_ON_OS`.
RVXGT_STATUS OSD_RVScanForNewTgts();
