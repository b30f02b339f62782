// The device calls of a port's CHAP table: the chunked read with its early stop, the reads of the
// first-generation table and of one entry, the count of entries in use, and the writes of one
// entry and of a whole table. `ChapEntry` and its firmware form are in base/api_records.h and
// base/firmware_records.h (ChapBlock).
//
// Frame: access/device_call.h, the handle tested first. First-generation ports (and converged
// ones with bitmask2 kM2ChapByPassthru) move entries by pass-through type 0x06; converged ports by
// the CHAP flash region, layout entry 4, whose second half holds the second port's entries for
// reads and writes alike. A failed region access or pass-through read is returned: a failed read
// never looks like an empty table, and nothing is written after one. No trace line holds a
// secret; an entry is named by index, name and flags.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

/// The entries a transfer moves, and the first-generation table the whole-table calls cover.
inline constexpr uint32_t kChapChunkEntries = 32;
inline constexpr uint32_t kChapTableJxxx = 128;
/// The indexes below this are the default BIDI entry and the boot entries.
inline constexpr uint32_t kChapReservedEntries = 5;
/// The pass-through options of a two-part entry write and of a four-part table write.
inline constexpr uint32_t kChapFirstWrite = 1;
inline constexpr uint32_t kChapMiddleWrite = 0;
inline constexpr uint32_t kChapLastWrite = 2;

/// Reads the table in chunks into `entries`: `*count` in is the number wanted (0 or above the
/// capacity: the capacity), out the records produced, record i being entry i (all zero when not in
/// use). Stops early once the wanted number is found or two chunks in a row bring nothing, unless
/// bitmask2 kM2FullChapRead. A J315 table in the old layout: `RVXGT_CHAP_NOT_UPDATED` with the
/// records. kRetLines.
RVXGT_STATUS RVGetCHAPTableMod(RVXGT_HANDLE device, ChapEntry* entries, uint32_t* count);

/// The in-use entries among the first-generation table's, in index order, at most `*count` (above
/// the capacity: `RVXGT_INVALID_PARAMETER`); their number in `*count`. A closed-library port:
/// `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION` before the lock.
RVXGT_STATUS RVGetCHAPTable(RVXGT_HANDLE device, ChapEntry* entries, uint32_t* count);

/// Entry `index`, whatever its marker. An index at or above `maxCHAPEntries`:
/// `RVXGT_INVALID_PARAMETER`; a closed-library port as RVGetCHAPTable.
RVXGT_STATUS RVGetCHAPTableEntry(RVXGT_HANDLE device, ChapEntry* entry, uint32_t index);

/// The number of in-use entries among the first-generation table's.
RVXGT_STATUS RVGetCHAPEntryNum(RVXGT_HANDLE device, uint32_t* count);

/// Writes entry `index`; an entry without a name frees its slot, except entry 0 holding a secret.
/// A secret over kChapSecretSize or an index at or above the capacity: `RVXGT_INVALID_PARAMETER`.
/// A closed-library port then gets IFOPXRefreshCHAP, whose status is not the call's. kWriteLines.
RVXGT_STATUS RVSetCHAPTableEntry(RVXGT_HANDLE device, const ChapEntry* entry, uint32_t index);

/// Writes a whole kChapTableJxxx-entry table of `*count` entries (the rest free); the first entry's
/// name and secret length and the count are checked before anything is written.
RVXGT_STATUS RVSetCHAPTableMod(RVXGT_HANDLE device, const ChapEntry* entries, uint32_t* count);
/// The same, keeping entry 0 in use when it holds a secret.
RVXGT_STATUS RVSetCHAPTable(RVXGT_HANDLE device, const ChapEntry* entries, uint32_t* count);
