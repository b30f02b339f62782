/*
 * Turns one port's raw statistics record into printed text. The family descriptor drives each
 * step, so one path serves all four record layouts: the device API fills the record, the shown
 * counters are reversed into host order, the baseline may be subtracted, and the counter table is
 * walked to print. The byte reversal has to come before the baseline step, because a baseline file
 * holds the shown counters in host order. Each display works in its own local buffers, and the
 * per-family functions only bind a descriptor to a typed record.
 */
#include "diag/stats_display.h"

#include <cinttypes>
#include <cstring>
#include <vector>

#include "api/stats_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "diag/byte_order.h"
#include "diag/stats_baseline.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

// The enum value is the index, so the rows of kStatsFamilyTable must stay in enum order.
const StatsFamily& familyOf(StatsFamilyId id) { return kStatsFamilyTable[id]; }

// Copies the eight bytes out instead of casting the pointer, so the record needs no particular
// alignment. Word 71, for example, is read from byte 568.
uint64_t wordOf(const void* record, uint32_t word) {
  uint64_t value = 0;
  memcpy(&value, static_cast<const uint8_t*>(record) + word * sizeof value, sizeof value);
  return value;
}

// The casts are unchecked: `record` must really be of the family's type and hold its recordSize
// bytes.
RVXGT_STATUS readRecord(const StatsFamily& family, RVXGT_HANDLE device, void* record) {
  switch (family.id) {
    case kStatsJ315:
      return RVGetStatisticsiSCSI(device, static_cast<HBASTATS_J315*>(record));
    case kStatsJ327:
      return RVGetStatisticsiSCSIExtend(device, static_cast<HBASTATS_J327EXT*>(record));
    case kStatsJ339:
      return RVGetStatisticsiSCSIJ339(device, static_cast<HBASTATS_J339*>(record));
    case kStatsY512:
      return RVGetStatisticsiSCSIY512(device, static_cast<HBASTATS_Y512*>(record));
  }
  // Reached only with an id outside the four enumerators.
  return RVXGT_INVALID_PARAMETER;
}

void printCounter(const StatsCounter& counter, const void* record, uint32_t word) {
  PRINT("%-*s: %" PRIu64 "\n", static_cast<int>(kStatsLabelWidth), counter.label,
        wordOf(record, word));
}

/// Prints the rows whose words of the family lie in first..last and in the group.
void printWords(const StatsFamily& family, const void* record, uint32_t portLevel, uint32_t first,
                uint32_t last) {
  for (const StatsCounter& counter : kStatsCounters) {
    const int8_t word = counter.word[family.id];
    // This test must precede the conversion below: -1 would become 255, which an `except` group
    // such as the Y512 port level accepts, and the read would then run far past the record.
    if (word == kNoStatsWord) continue;
    const auto at = static_cast<uint32_t>(static_cast<uint8_t>(word));
    if (at < first || at > last || !stats_wordInGroup(family, at, portLevel)) continue;
    printCounter(counter, record, at);
  }
}

}  // namespace

int32_t stats_getCurrent(const StatsFamily& family, uint32_t instance, void* record) {
  const auto slot = static_cast<int32_t>(instance);
  const RVXGT_STATUS status = readRecord(family, HBA_GetDevice(slot), record);
  if (family.tracesInstance) {
    LOG_TRACE("inst %d Call %s rvxrc=0x%x (rc=0x%x)\n", slot, family.readerCall, status, 0);
  } else {
    LOG_TRACE("%s rvxrc=0x%x (rc=0x%x)\n", family.readerCall, status, 0);
  }
  if (status != RVXGT_NONE) {
    // J315 and J327 treat any status but RVXGT_NONE as a failure. The other two families let the
    // not-supported status through, and the record then goes on to the byte reversal as the reader
    // left it.
    if (!family.notSupportedIsSuccess) {
      LOG_ERROR("inst %d %s return code = 0x%x\n", slot, family.readerCall, status);
      return CORE_ERR_GET_STATS;
    }
    LOG_TRACE("%s return code = 0x%x\n", family.readerCall, status);
    if (status != RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
      LOG_ERROR("%s return code = 0x%x\n", family.readerCall, status);
      return CORE_ERR_GET_STATS;
    }
    LOG_TRACE("After Reset %s return code = 0x%x\n", family.readerCall, 0);
  }
  // Runs once for each read. Reversing is its own inverse, so a second pass over the same record
  // would undo the first.
  stats_fixEndian(family, record);
  return 0;
}

int32_t stats_J315_get_current(uint32_t instance, HBASTATS_J315* record) {
  return stats_getCurrent(familyOf(kStatsJ315), instance, record);
}
int32_t stats_J327_get_current(uint32_t instance, HBASTATS_J327EXT* record) {
  return stats_getCurrent(familyOf(kStatsJ327), instance, record);
}
int32_t stats_J339_get_current(uint32_t instance, HBASTATS_J339* record) {
  return stats_getCurrent(familyOf(kStatsJ339), instance, record);
}
int32_t stats_Y512_get_current(uint32_t instance, HBASTATS_Y512* record) {
  return stats_getCurrent(familyOf(kStatsY512), instance, record);
}

// Fields outside the shown runs keep the bytes the reader delivered. For J315 the runs cover words
// 0 to 12 and 14 to 34, so word 13 (bytes 104 to 111) is skipped; field 2 of the second run lies
// at 112 + 2 * 8 = 128, which is word 16.
void stats_fixEndian(const StatsFamily& family, void* record) {
  auto* bytes = static_cast<uint8_t*>(record);
  for (const StatsWordRun& run : family.shownRuns)
    for (uint32_t field = 0; field < run.count; ++field)
      hbaDiag_chg_endian(bytes + run.offset + field * run.width, run.width);
}

void fixEndianStats(HBASTATS_J315* record) { stats_fixEndian(familyOf(kStatsJ315), record); }
void fixEndianStatsJ327(HBASTATS_J327EXT* record) { stats_fixEndian(familyOf(kStatsJ327), record); }
void fixEndianStatsJ339(HBASTATS_J339* record) { stats_fixEndian(familyOf(kStatsJ339), record); }
void fixEndianStatsY512(HBASTATS_Y512* record) { stats_fixEndian(familyOf(kStatsY512), record); }

void stats_printLabelled(const StatsFamily& family, const void* record, uint32_t portLevel) {
  // Only the port level can have a changed order. For Y512, with {25, 30, 31}, the passes print
  // words 0 to 25, 30 to 31, 26 to 29, then 32 onwards; word 71 drops out through the group test.
  const StatsReorder reorder = portLevel != 0 ? family.portReorder : kNoReorder;
  if (reorder.none()) {
    printWords(family, record, portLevel, 0, UINT32_MAX);
    return;
  }
  // The moved words are left out of their own place and follow `after`.
  printWords(family, record, portLevel, 0, reorder.after);
  printWords(family, record, portLevel, reorder.first, reorder.last);
  // Nothing lies in between when the moved words already follow `after` directly.
  if (reorder.after + 1u < reorder.first)
    printWords(family, record, portLevel, reorder.after + 1u, reorder.first - 1u);
  printWords(family, record, portLevel, reorder.last + 1u, UINT32_MAX);
}

void displayStatsForUsers(const HBASTATS_J315* record) {
  // Level 0 serves here because both J315 groups span words 0 to 34 and neither is reordered.
  stats_printLabelled(familyOf(kStatsJ315), record, 0);
}

// The values carry no labels, so a reader can tell them apart only by position: adding, removing
// or moving a J315 entry in the counter table shifts the fields after it.
void displayStatsByField(const HBASTATS_J315* record) {
  const StatsFamily& family = familyOf(kStatsJ315);
  PRINT("%s", "");
  bool first = true;
  for (const StatsCounter& counter : kStatsCounters) {
    const int8_t word = counter.word[family.id];
    if (word == kNoStatsWord) continue;
    if (!first) PRINT_RAW("%s", "|");
    first = false;
    // Signed here but unsigned in the labelled report: a counter with all bits set prints as -1 on
    // this line.
    PRINT_RAW("%" PRId64, static_cast<int64_t>(record->words[word]));
  }
  PRINT_RAW("%s", "\n");
}

void displayStatsForUsersJ327(const HBASTATS_J327EXT* record, uint32_t portLevel) {
  stats_printLabelled(familyOf(kStatsJ327), record, portLevel);
}
void displayStatsForUsersJ339(const HBASTATS_J339* record, uint32_t portLevel) {
  stats_printLabelled(familyOf(kStatsJ339), record, portLevel);
}
void displayStatsForUsersY512(const HBASTATS_Y512* record, uint32_t portLevel) {
  stats_printLabelled(familyOf(kStatsY512), record, portLevel);
}

int32_t stats_displayStatsByInst(uint32_t instance, uint32_t useBaseline, uint32_t portLevel) {
  trace_entering(__LINE__, __FILE__, __func__, __func__, nullptr);
  trace_entering(__LINE__, __FILE__, __func__, __func__, "Entered STATS DISPLAY STATS BY INSTANCE");
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const StatsFamily* family = stats_familyOfModel(hba->hbaModel);
  if (family == nullptr) return 0;
  // The record sizes are multiples of eight (J315: 360 bytes, 45 words), so the division loses
  // nothing. Vectors of uint64_t give the records their alignment and start out zeroed, as
  // stats_applyBaseline requires.
  const size_t words = family->recordSize / sizeof(uint64_t);
  std::vector<uint64_t> current(words), baseline(words), difference(words);
  if (const int32_t result = stats_getCurrent(*family, instance, current.data())) return result;
  // Only the value 1 asks for the baseline; any other shows the adapter's own totals. The result
  // replaces `current` in place: a counter at 112 with a baseline of 100 prints as 12.
  if (useBaseline == 1)
    stats_applyBaseline(*family, hba->hbaModel, hba->tableInst, portLevel, current.data(),
                        baseline.data(), difference.data());
  // A zero from checkFieldOutput means the option was given. The other families ignore it and
  // print labelled lines.
  if (family->id == kStatsJ315 && checkFieldOutput() == 0) {
    displayStatsByField(reinterpret_cast<const HBASTATS_J315*>(current.data()));
  } else {
    stats_printLabelled(*family, current.data(), portLevel);
  }
  return 0;
}

int32_t stats_display_statistics_implementation(uint32_t instance, uint32_t portLevel) {
  return stats_displayStatsByInst(instance, 1, portLevel);
}
