// The device calls of a port's target entries: the firmware's default entry, a RAM entry with its
// flash copy merged in, the address a session uses, the map of target IDs, all RAM or all flash
// entries, writes of an entry to RAM and flash or to flash only, a reserved target ID, the logout
// of a session and the target rescan. Records are in base/api_records.h and base/target_records.h;
// the conversions in access/record_translation.h and access/flash_ddb.h.
//
// Frame: access/device_call.h, kQueryLines for reads and kWriteLines for writes unless a line says
// otherwise. A converged port's flash entries lie in flash layout entry 3, the second port's after
// the first's `maxFlashDDBs`; flash is scanned kDdbChunkEntries at a time with an early stop at a
// chunk without a valid entry and kFlashChunkPauseMs after every chunk that does not end the scan
// (bitmask2 kM2EveryFlashChunk and kM2NoChunkPause). A flash region the adapter lacks fails the
// call: no entry is ever read from or written to address 0.
#pragma once

#include <cstdint>

#include "access/scsi.h"
#include "base/api_records.h"
#include "base/status.h"
#include "base/target_records.h"

/// The logout request of a target's session.
using DDB_LOGOUT = LogoutRequest;
static_assert(offsetof(DDB_LOGOUT, targetId) == 0);
static_assert(offsetof(DDB_LOGOUT, options) == 4);
static_assert(offsetof(DDB_LOGOUT, newTargetId) == 6);
static_assert(offsetof(DDB_LOGOUT, attempts) == 8);

/// The firmware's default entry, IPv4 or IPv6 (`ipv6` non-zero), translated into `entry` also
/// when an exchange failed. An IPv6 request on a J315 or J327 through the driver is refused with
/// `RVXGT_INVALID_PARAMETER` before anything is sent; a failed exchange gives `RVXGT_UNKNOWN`.
RVXGT_STATUS RVGetDefaultDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t ipv6);

/// RAM entry `index` with its persistent copy laid over it (linked entries keep their identity on
/// the relative path). A flash index at or above `maxFlashDDBs`: `RVXGT_INVALID_PARAMETER`.
/// kBareExitLines.
RVXGT_STATUS RVGetInitialDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                                  uint32_t unused);

/// The same merge from lists the caller read before (`ramCount` and `flashCount` records), for the
/// first RAM record with target ID `*targetId` or, past unassigned ones, the next record by
/// position (its ID written back), so that repeated IDs cannot loop. Caller memory only: no device
/// access, no lock. `RVXGT_DEV_NOT_FOUND` when there is none.
RVXGT_STATUS RVGetInitialDDBEntryV2(RVXGT_HANDLE device, DEVICEENTRYISCSI* ramCopy,
                                    DEVICEENTRYISCSI* merged, uint32_t* targetId, uint32_t ramCount,
                                    uint32_t flashCount, const DEVICEENTRYISCSI* ramList,
                                    const DEVICEENTRYISCSI* flashList);

/// The address the session of entry `index` uses now. A port without an address control block:
/// `RVXGT_UNSUPPORTED_VERSION`.
RVXGT_STATUS RVQueryDeviceCurrentIP(RVXGT_HANDLE device, uint32_t index, DDB_CURRENT_IP* address);

/// Marks the target IDs below `list->Size` (at most kTargetListIds) that RAM and flash hold.
/// Converged only. A failed RAM read ends the RAM walk only; the flash scan's failure is the
/// result. The scan reads at most `maxFlashDDBs` entries. Early entry at kDevTrace.
RVXGT_STATUS RVGetTargetIDList(RVXGT_HANDLE device, TARGET_LIST_INFO* list);

/// The assigned RAM entries into `buffer` (`size` bytes, at least one record), their number in
/// `count`; a failed read ends the walk and is the result. Early entry at kDevTrace.
RVXGT_STATUS RVGetRamDDBs(RVXGT_HANDLE device, uint32_t* count, uint32_t size,
                          DEVICEENTRYISCSI* buffer);

/// The valid flash entries (converged only) into `buffer`; `count` is the number found, also
/// beyond the records that fit. Early entry at kDevTrace.
RVXGT_STATUS RVGetFlashDDBs(RVXGT_HANDLE device, uint32_t* count, uint32_t size,
                            DEVICEENTRYISCSI* buffer);

/// Writes entry `index` to RAM (after the logout of a disabled entry) and to flash, every step
/// tried; the status of kDdbWriteResults for the steps that failed. An unassigned entry frees its
/// slot, and through the closed library is also deleted there. Own exit line.
RVXGT_STATUS RVSetDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index);

/// Writes only the flash copy of entry `index`; the same statuses.
RVXGT_STATUS RVSetDDBEntryFlashOnly(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index);

/// On a converged port, writes an assigned, enabled entry without a name as disabled, which
/// reserves its target ID, and clears the disabled bit in `entry` again. Any other entry: 0 and
/// nothing done. No lock of its own; entry and exit lines at kDevTrace.
RVXGT_STATUS RVSetRsvTIDDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index);

/// Ends the session of a target (OSD_SendiSCSILogout, which takes the lock). No lock of its own.
RVXGT_STATUS RVSendiSCSILogout(RVXGT_HANDLE device, const DDB_LOGOUT* logout);

/// `RVXGT_API_UNSUPORTED_ON_OS`: this host has no target rescan.
RVXGT_STATUS RVScanForNewTgts();

/// The flash step of the two writes, under their lock: writes the flash form of `entry` into slot
/// `index` and ORs kDdbFlashFailed into `*status` when that fails. An index outside the flash or a
/// RAM-only entry: `RVXGT_INVALID_PARAMETER`, `*status` untouched. A write through the closed
/// library returns the library's status, which a failure also marks in `*status`.
RVXGT_STATUS SetFlashDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                              uint8_t* status);
