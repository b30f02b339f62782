// The device calls that get diagnostic data out of a port into files, and the mini-dump capture
// settings: the J315 crash record, the NVRAM and flash dump, the flash write test, the model of a
// first-generation image file, the core dump or mini dump, and the request of a mini dump. Records
// are in base/dump_records.h.
//
// Frame: access/device_call.h, the handle tested first in every call but RVGetImageModel. Files
// are created or truncated through osdep/private_file.h, mode kDumpFileMode (access/dump_file.h),
// never through a link: flash and core dumps can hold CHAP secrets. A file that cannot be opened
// or written gives `RVXGT_PERSISTENT_STORAGE_ERROR`.
#pragma once

#include <cstdint>

#include "base/dump_records.h"
#include "base/status.h"

/// The J315's crash record into the file at `path`. Other models:
/// `RVXGT_NO_CRASH_RECORD_AVAILABLE` without touching the file.
RVXGT_STATUS RVGetCrashRecord(RVXGT_HANDLE device, const char* path);

/// The NVRAM and flash zones (first generation) or the raw flash kDumpFlashFirst to kDumpFlashLast
/// (converged) into the file. No lock of its own.
RVXGT_STATUS RVDumpNVRAMFlash(RVXGT_HANDLE device, const char* path);

/// Rewrites every region of a converged port's flash layout (`region` 0), or those with code
/// `region`, with their own content; the first failure. Empty regions are skipped; 0xFF and above:
/// `RVXGT_COMMAND_NOT_SUPPORTED`.
RVXGT_STATUS RVTestNVRAMFlashWrite(RVXGT_HANDLE device, uint8_t region);

/// The model and version of the first-generation image file at `path`. `device` is not used;
/// traces go to the current trace device. `RVXGT_BAD_FILENAME`, `RVXGT_WRONG_IMAGE_TYPE`.
RVXGT_STATUS RVGetImageModel(RVXGT_HANDLE device, const char* path, ImageModel* model);

/// The newest saved mini dump of this port or of the adapter's other port, else the dump read from
/// the adapter (LocalGetCoreDump), into the file. No lock of its own.
RVXGT_STATUS RVGetCoreDump(RVXGT_HANDLE device, uint64_t validSince, const char* path);

/// Reads the core dump from the adapter in blocks into the file: `RVXGT_NO_VALID_CORE_DUMP` for a
/// dump without a cookie (first generation) or whose first kCoreDumpEmptyBlocksMax + 1 blocks are
/// zero, `RVXGT_CORE_DUMP_OUT_OF_DATE` for one older than `validSince`; a failure before the first
/// block leaves no file.
RVXGT_STATUS LocalGetCoreDump(RVXGT_HANDLE device, uint64_t validSince, const char* path);

/// The capture settings, read in the request buffer and copied whatever the status. Converged only.
RVXGT_STATUS RVIGetMiniDumpConfig(RVXGT_HANDLE device, MINIDUMPCONFIG* config);
/// Writes the capture settings. Converged only.
RVXGT_STATUS RVISetMiniDumpConfig(RVXGT_HANDLE device, const MINIDUMPCONFIG* config);

/// Asks the driver to take a mini dump of the port's SCSI host, named by a node read; the node
/// read's status. No mini dump is asked for after a failed node read. Converged only.
RVXGT_STATUS RVInternalCmdHbaMiniDump(RVXGT_HANDLE device);
