// The software reset of a port's statistics. The adapters' counters cannot be cleared, so a reset
// saves the current record as a baseline file that later displays subtract, counter by counter;
// an un-reset deletes it. Each instance has one baseline per level (port and HBA) and per user.
//
// The file: a 24-byte header, then the family's record exactly as its reader left it (the shown
// counters in host order, every other field as the device API delivered it), all in host byte
// order. It lives in a shared directory under a predictable name, so it is opened without
// following a link and without blocking, and used only when it is a regular file with one link
// owned by this user; a writer truncates it only after those tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/stats_records.h"
#include "diag/stats_family.h"
#include "osdep/file.h"

/// The header of a baseline file (host byte order).
struct statsBaselineHeader_t {
  uint32_t magic;     ///< kBaselineMagic
  uint32_t model;     ///< the port's hbaModel
  uint32_t instance;  ///< the port's tableInst
  uint32_t constant;  ///< kBaselineConstant
  uint8_t zero[8];    ///< not compared
};
static_assert(sizeof(statsBaselineHeader_t) == 24);
static_assert(offsetof(statsBaselineHeader_t, model) == 4);
static_assert(offsetof(statsBaselineHeader_t, instance) == 8);
static_assert(offsetof(statsBaselineHeader_t, constant) == 12);
static_assert(offsetof(statsBaselineHeader_t, zero) == 16);

inline constexpr uint32_t kBaselineMagic = 0x1ABCDEF9;
inline constexpr uint32_t kBaselineConstant = 32;

// The file sizes of each family.
static_assert(sizeof(statsBaselineHeader_t) + sizeof(HBASTATS_J315) == 384);
static_assert(sizeof(statsBaselineHeader_t) + sizeof(HBASTATS_J327EXT) == 960);
static_assert(sizeof(statsBaselineHeader_t) + sizeof(HBASTATS_J339) == 1072);
static_assert(sizeof(statsBaselineHeader_t) + sizeof(HBASTATS_Y512) == 1064);

/// The name: directory, stem, level part, "." instance, "." login name when known, suffix, as
/// /tmp/coxtarvex-port-stats.0.root.bin or /tmp/coxtarvex-hba-stats.3.bin.
inline constexpr const char* kBaselineDirectory = "/tmp";
inline constexpr const char* kBaselineStem = "coxtarvex";
inline constexpr const char* kBaselineHbaLevel = "-hba-stats";
inline constexpr const char* kBaselinePortLevel = "-port-stats";
inline constexpr const char* kBaselineSuffix = ".bin";
/// The name buffer holds this many characters and the terminator; the login name at most
/// kBaselineLoginMax of them. A name that does not fit is no name: the baseline is not used.
inline constexpr size_t kBaselineNameMax = 256;
inline constexpr uint32_t kBaselineLoginMax = 254;
/// The mode a baseline is created with: its owner's only.
inline constexpr unsigned kBaselineFileMode = 0600;

/// Saves the baseline of the instance and level. 0 (also for a port without statistics), 113 for
/// an empty slot, 135 when the record cannot be read (the old baseline stays), 1 when the file
/// cannot be written.
int32_t stats_reset_statistics_implementation(uint32_t instance, uint32_t portLevel);
/// Deletes the baseline of the instance and level. 113 for an empty slot, 0 when it is gone or
/// there was none (with the two level-400 "Issue with unlink" traces), 1 for any other failure.
int32_t stats_UNreset_statistics_implementation(uint32_t instance, uint32_t portLevel);

/// The baseline name of (tableInst, level) in the process-wide buffer that the next call
/// overwrites; traced before and after at level 400.
const char* stats_get_reset_file_name(uint32_t instance, uint32_t portLevel);
/// Fills a header for the device code and instance; a null header is left alone.
void mksign(statsBaselineHeader_t* header, uint32_t model, uint32_t instance);

/// Opens a baseline for reading or for writing (created with kBaselineFileMode when missing),
/// never following a link and never blocking, and keeps it only when it is a regular file with
/// one link owned by this user; a writer's file is then truncated. An empty descriptor otherwise,
/// with errno ENOENT only when the file is missing.
UniqueFd stats_openBaseline(const char* name, bool forWrite);
/// Writes the header and then the record. 0, or 1 when the file cannot be opened as above or a
/// write is short.
int32_t stats_set_stats(const char* name, const statsBaselineHeader_t* header, const void* record,
                        uint32_t recordSize);
/// Reads a baseline into `record`: 0 when the file opens as above, its header matches `expected`
/// (magic, constant, instance, device code), `recordSize` fits the device code's family and a
/// whole record was read; else 1 (traced at level 900).
int32_t stats_get_stats(const char* name, const statsBaselineHeader_t* expected, void* record,
                        uint32_t recordSize);

/// The number of compared fields of the family's level whose current value is below the
/// baseline's, compared by value (reversed fields as their values); -1 for a null record.
int32_t stats_negativeCount(const StatsFamily& family, const void* current, const void* baseline,
                            uint32_t portLevel);
/// Writes every compared field of the level into `difference` as current minus baseline, floored
/// at 0 (reversed fields stored reversed again). 0, or 100 for a null record.
int32_t stats_difference(const StatsFamily& family, void* difference, const void* current,
                         const void* baseline, uint32_t portLevel);
// The same for each family.
int32_t stats_J315_neg_cnt(const HBASTATS_J315* current, const HBASTATS_J315* baseline);
int32_t stats_J327_neg_cnt(const HBASTATS_J327EXT* current, const HBASTATS_J327EXT* baseline);
int32_t stats_J339_neg_cnt(const HBASTATS_J339* current, const HBASTATS_J339* baseline);
int32_t stats_Y512_neg_cnt(const HBASTATS_Y512* current, const HBASTATS_Y512* baseline,
                           uint32_t portLevel);
int32_t stats_J315_diff(HBASTATS_J315* difference, const HBASTATS_J315* current,
                        const HBASTATS_J315* baseline);
int32_t stats_J327_diff(HBASTATS_J327EXT* difference, const HBASTATS_J327EXT* current,
                        const HBASTATS_J327EXT* baseline);
int32_t stats_J339_diff(HBASTATS_J339* difference, const HBASTATS_J339* current,
                        const HBASTATS_J339* baseline);
int32_t stats_Y512_diff(HBASTATS_Y512* difference, const HBASTATS_Y512* current,
                        const HBASTATS_Y512* baseline, uint32_t portLevel);
/// a − b when a > b, else 0.
uint64_t stats_A_minus_B(uint64_t a, uint64_t b);
uint32_t stats_A_minus_B_v2(uint32_t a, uint32_t b);

/// Applies the baseline of (tableInst, level) to `current`: no usable baseline leaves it; a
/// baseline with any compared field above the current one is stale and deleted, leaving it; else
/// `current` becomes the difference. `baseline` and `difference` are zeroed buffers of the family's
/// record size. Never fails the display.
void stats_applyBaseline(const StatsFamily& family, uint32_t hbaModel, uint32_t tableInst,
                         uint32_t portLevel, void* current, void* baseline, void* difference);

/// Kept routines that no operation calls: `stats_reset` returns 100 and does nothing;
/// `stats_J339_set_reset_values` round-trips a zeroed J339 record through "temp1.bin" in the
/// current directory (opened as a baseline is) and prints "SIZE=%u (%u)\n" and
/// "A.RxAsyncTargetResets= %lu\n" on standard output.
int32_t stats_reset(uint32_t instance);
int32_t stats_J339_set_reset_values();
