// The statistics families: one descriptor per family of adapters (its record, the words its
// reader brings into host order, its two groups of counters, the fields a baseline compares) and
// one counter table whose rows name each counter and the word each family keeps it in. The
// display, the reset and the baseline walk these; no family has code of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/stats_records.h"

/// The families, in the order a port is matched to them (by its hbaModel), and the column of each
/// in a counter row.
enum StatsFamilyId : uint8_t { kStatsJ315 = 0, kStatsJ327 = 1, kStatsJ339 = 2, kStatsY512 = 3 };
inline constexpr uint32_t kStatsFamilies = 4;
/// A family that keeps no such counter.
inline constexpr int8_t kNoStatsWord = -1;
/// A report line: the label left-justified in this many characters, ": ", the value in decimal.
inline constexpr uint32_t kStatsLabelWidth = 27;

/// One counter: its label, one word without blanks (the key/value export splits the report at
/// blanks, tabs, colons and newlines), and its word in each family's record.
struct StatsCounter {
  const char* label;
  std::array<int8_t, kStatsFamilies> word;
};
/// Every counter any family shows, in ascending word order of each family.
extern const std::span<const StatsCounter> kStatsCounters;

/// The words of one group: `first` to `last`, or with `except` every shown word but those.
struct StatsGroup {
  uint8_t first;
  uint8_t last;
  bool except;
};

/// A move in the printing order: words `first` to `last` are printed right after word `after`.
struct StatsReorder {
  uint8_t after;
  uint8_t first;
  uint8_t last;
  constexpr bool none() const { return first > last; }
};
inline constexpr StatsReorder kNoReorder{0, 1, 0};

/// A run of fields a baseline compares and subtracts, each an unsigned number of `width` bytes.
/// `reversed` fields lie in the record with their bytes reversed (as the device API delivered
/// them): their values are compared and subtracted, and the difference is stored reversed again,
/// so the record's bytes keep their form.
struct StatsComparedRun {
  uint16_t offset;
  uint16_t count;
  uint8_t width;
  bool reversed;
  constexpr uint32_t end() const { return offset + count * width; }
};

struct StatsFamily {
  StatsFamilyId id;
  const char* name;
  uint32_t recordSize;
  /// The words the reader reverses back into host order: exactly the shown counters.
  std::span<const StatsWordRun> shownRuns;
  StatsGroup hbaLevel;
  StatsGroup portLevel;
  StatsReorder portReorder;  ///< kNoReorder but for the converged adapters
  std::span<const StatsComparedRun> comparedHba;
  std::span<const StatsComparedRun> comparedPort;
  /// RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL from the reader counts as success (the record is shown as
  /// it came back).
  bool notSupportedIsSuccess;
  /// The reader's traces name the instance ("inst %d Call ...").
  bool tracesInstance;
  const char* readerCall;  ///< the device API call named in the traces
};

namespace stats_runs {
inline constexpr std::array<StatsWordRun, 2> kShownJ315{{{0, 13, 8}, {14 * 8, 21, 8}}};
inline constexpr std::array<StatsWordRun, 1> kShownJ327{{{0, 68, 8}}};
inline constexpr std::array<StatsWordRun, 1> kShownJ339{{{0, 82, 8}}};

inline constexpr std::array<StatsComparedRun, 1> kComparedJ315{{{0, 35, 8, false}}};
inline constexpr std::array<StatsComparedRun, 4> kComparedJ327{
    {{0, 68, 8, false}, {544, 4, 4, false}, {560, 2, 8, false}, {576, 88, 4, false}}};
inline constexpr std::array<StatsComparedRun, 4> kComparedJ339{
    {{0, 82, 8, false}, {656, 4, 4, false}, {672, 2, 8, false}, {688, 88, 4, false}}};
/// The converged record's fields after the counters come byte-reversed from the device API.
inline constexpr std::array<StatsComparedRun, 5> kComparedY512Port{{{0, 71, 8, false},
                                                                    {72 * 8, 10, 8, false},
                                                                    {656, 4, 4, true},
                                                                    {672, 2, 8, true},
                                                                    {688, 88, 4, true}}};
inline constexpr std::array<StatsComparedRun, 1> kComparedY512Hba{{{71 * 8, 1, 8, false}}};
}  // namespace stats_runs

inline constexpr std::array<StatsFamily, kStatsFamilies> kStatsFamilyTable{{
    {kStatsJ315,
     "J315",
     sizeof(HBASTATS_J315),
     stats_runs::kShownJ315,
     {0, 34, false},
     {0, 34, false},
     kNoReorder,
     stats_runs::kComparedJ315,
     stats_runs::kComparedJ315,
     false,
     true,
     "RVGetStatisticsiSCSI"},
    {kStatsJ327,
     "J327",
     sizeof(HBASTATS_J327EXT),
     stats_runs::kShownJ327,
     {0, 30, false},
     {31, 67, false},
     kNoReorder,
     stats_runs::kComparedJ327,
     stats_runs::kComparedJ327,
     false,
     true,
     "RVGetStatisticsiSCSIExtend"},
    {kStatsJ339,
     "J339",
     sizeof(HBASTATS_J339),
     stats_runs::kShownJ339,
     {0, 31, false},
     {32, 81, false},
     kNoReorder,
     stats_runs::kComparedJ339,
     stats_runs::kComparedJ339,
     true,
     false,
     "RVGetStatisticsiSCSIJ339"},
    {kStatsY512,
     "Y512",
     sizeof(HBASTATS_Y512),
     stats_runs::kShownJ339,
     {71, 71, false},
     {71, 71, true},
     {25, 30, 31},
     stats_runs::kComparedY512Hba,
     stats_runs::kComparedY512Port,
     true,
     false,
     "RVGetStatisticsiSCSIY512"},
}};

/// The compared fields of a family lie within its record, and the shown counters first.
consteval bool statsRunsFit(const StatsFamily& family) {
  for (const auto& runs : {family.comparedHba, family.comparedPort})
    for (const StatsComparedRun& run : runs)
      if (run.end() > family.recordSize || (run.width != 4 && run.width != 8)) return false;
  for (const StatsWordRun& run : family.shownRuns)
    if (run.offset + run.count * run.width > family.recordSize) return false;
  return true;
}
static_assert(statsRunsFit(kStatsFamilyTable[kStatsJ315]));
static_assert(statsRunsFit(kStatsFamilyTable[kStatsJ327]));
static_assert(statsRunsFit(kStatsFamilyTable[kStatsJ339]));
static_assert(statsRunsFit(kStatsFamilyTable[kStatsY512]));
static_assert(stats_runs::kComparedJ327[3].end() == 928);
static_assert(stats_runs::kComparedJ339[3].end() == 1040);

/// The family of a port's device code, or null for a port without statistics (its display prints
/// nothing and succeeds, its reset writes nothing).
const StatsFamily* stats_familyOfModel(uint32_t hbaModel);
/// Whether a word is in a group of the family (`portLevel` 1: the port-level group).
bool stats_wordInGroup(const StatsFamily& family, uint32_t word, uint32_t portLevel);
