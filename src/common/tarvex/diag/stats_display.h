// The display of a port's statistics: its family's record read, brought into host order, made
// relative to the software reset when asked, and printed one labelled line per counter of the
// chosen group ("MACTxFramesCount           : 12\n"), or, for a J315 with -FLD, as one line of
// fields. The key/value export splits this report, so its lines are an interface.
#pragma once

#include <cstdint>

#include "base/stats_records.h"
#include "diag/stats_family.h"

/// Prints the statistics of the port in slot `instance`: `useBaseline` 1 relative to the last
/// reset of that level, `portLevel` 1 the port-level group (and baseline), 0 the HBA-level one.
/// 0 (also for a port without statistics, and whatever the baseline holds), 103 for an empty slot,
/// 135 when the reader fails (nothing printed).
int32_t stats_displayStatsByInst(uint32_t instance, uint32_t useBaseline, uint32_t portLevel);
/// stats_displayStatsByInst with the baseline.
int32_t stats_display_statistics_implementation(uint32_t instance, uint32_t portLevel);

/// Reads the family's record of the port into `record` (recordSize bytes) and brings its shown
/// counters into host order. 0, or 135 with the level-50 trace; a J339 or converged reader's
/// RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL counts as 0.
int32_t stats_getCurrent(const StatsFamily& family, uint32_t instance, void* record);
// The same for each family.
int32_t stats_J315_get_current(uint32_t instance, HBASTATS_J315* record);
int32_t stats_J327_get_current(uint32_t instance, HBASTATS_J327EXT* record);
int32_t stats_J339_get_current(uint32_t instance, HBASTATS_J339* record);
int32_t stats_Y512_get_current(uint32_t instance, HBASTATS_Y512* record);

/// Reverses each shown counter of the record in place, one field at a time.
void stats_fixEndian(const StatsFamily& family, void* record);
void fixEndianStats(HBASTATS_J315* record);
void fixEndianStatsJ327(HBASTATS_J327EXT* record);
void fixEndianStatsJ339(HBASTATS_J339* record);
void fixEndianStatsY512(HBASTATS_Y512* record);

/// Prints the counters of the family's group in printing order, one labelled line each at level 0.
void stats_printLabelled(const StatsFamily& family, const void* record, uint32_t portLevel);
/// J315: every shown counter (the level does not matter).
void displayStatsForUsers(const HBASTATS_J315* record);
/// J315 with -FLD: the 34 shown counters as signed decimals separated by "|", on one line.
void displayStatsByField(const HBASTATS_J315* record);
void displayStatsForUsersJ327(const HBASTATS_J327EXT* record, uint32_t portLevel);
void displayStatsForUsersJ339(const HBASTATS_J339* record, uint32_t portLevel);
void displayStatsForUsersY512(const HBASTATS_Y512* record, uint32_t portLevel);
