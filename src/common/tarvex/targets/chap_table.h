// A port's cached CHAP table (HBACHAPTBL, ports/port_record.h): its capacity, load and reload,
// clear, pending-change question, save, and the listings of the table, the local entries and the
// targets that use CHAP. The menu displays, which offer the conversion first, are
// adapter/chap_dialogs.h. Indexes 0 to 4 are reserved (kChapDefaultBidi .. kChapBootBidi2);
// ordinary entries live from kChapFirstOrdinary on.
//
// A secret is never printed, traced or dumped: listings show one asterisk per secret byte.
#pragma once

#include <cstdint>
#include <memory>

#include "base/api_records.h"
#include "base/status.h"
#include "ports/port_record.h"

/// The instance argument of hbaChap_getMAX_CHAP_ENTRIES that names the current port.
inline constexpr uint32_t kChapCurrentPort = 0xFFFFFFFF;
/// The label of a reserved index in every listing; null for an ordinary index.
const char* hbaChap_reservedLabel(uint32_t index);

/// The port's CHAP capacity from the adapter, at most kChapTableRoom; kChapDefaultCapacity without
/// a port or when the maximum cannot be read (the failure is printed).
uint32_t hbaChap_getMAX_CHAP_ENTRIES(uint32_t instance);
/// 100 for a port that is not loaded, else hbaChap_GetTbl.
RVXGT_STATUS hbaChap_LoadTbl(uint32_t instance);
/// Reads the adapter's table into the cache. 0; RVXGT_CHAP_NOT_UPDATED for the old layout (the
/// table is then marked for conversion); another device status; 101; 161 while the closed
/// library's send-target switch is on.
RVXGT_STATUS hbaChap_GetTbl(RVXGT_HANDLE device, hbaEntry_t* hba, uint32_t instance);
/// The same reload without touching `need_conv`; 103 without record, 100 for an instance not
/// loaded. Used by the conversion.
RVXGT_STATUS hbaChap_LoadTbl_NoMod(uint32_t instance);
RVXGT_STATUS hbaChap_GetTbl_NoMod(RVXGT_HANDLE device, hbaEntry_t* hba, uint32_t instance);
/// Frees every cached entry and zeroes `modified`, `entries` and `need_conv`.
void hbaChap_clearTbl(HBACHAPTBL* table);
/// 0 unless the last read of the port's table from the adapter failed. Then the cache is not the
/// adapter's table and a free index cannot be told from it: the table is read again when no entry
/// waits to be written (0 when that read succeeds); otherwise, or when the read fails again, 102.
int32_t hbaChap_requireAdapterTable(uint32_t instance);
/// 1 when the port's table is marked, else 0 (also for a port not loaded).
int32_t hbaChap_checkChanges(uint32_t instance);
/// Writes the marked entries (a deleted one is freed after its write), then saves the targets.
/// 0, 103, 121 (a CHAP write failed), 122 (the target save failed).
int32_t hbaChap_saveToFlashByInst(uint32_t instance);
/// The same for the current port; nothing calls it.
int32_t hbaChap_saveToFlash();

// Displays. Each lists the non-deleted cached entries with their display numbers unless said.

/// "CHAP TABLE" and the non-deleted entries, or with `withDeleted` every cached one after its
/// kind; "CHAP table is empty." when none was listed. The number listed.
int32_t listChapEntries(const hbaEntry_t& hba, uint32_t instance, bool withDeleted);
/// "Targets configured for CHAP:" and each target that uses CHAP with the entry it uses; "No
/// Targets mapped to CHAP entries." when none. The number listed.
int32_t listTargetsUsingChap(const hbaEntry_t& hba);
/// The command line's table display; `unused` has no effect.
uint32_t hbaChap_displayTbl_CL(uint32_t instance, uint32_t unused);
/// The local entries, the kind targets may use.
int32_t hbaChap_displayLocalChapsByInst(uint32_t instance, uint32_t pause);
/// The secret's length limited to `room` - 1, for a line buffer of `room` bytes.
uint32_t hbaChap_determine_max_chap_len(uint32_t length, uint32_t room);
/// One entry's lines; `*counter` is the display counter, advanced by one.
void hbaChap_printChap(uint32_t index, const std::unique_ptr<ChapTblEntry>* entries,
                       uint32_t* counter);
/// The line of a target that uses CHAP.
void hbaChap_dispTgtForChap(const DEVICEENTRYISCSI* entry);
/// The line of the CHAP entry a target uses; its secret masked.
void hbaChap_dispChapForTgt(const ChapEntry* entry);

/// Cached entries with the BIDI flag; 0 without a port, -1 while the table needs conversion.
int32_t hbaChap_countBIDIChaps(uint32_t instance);
/// Traces the label and each cached entry's index and name (never the secret); 1 without a
/// current port, else 0.
int32_t hbaChap_viewChapDbg(const char* label);
