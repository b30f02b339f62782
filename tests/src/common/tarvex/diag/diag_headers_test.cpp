// The diagnostics and statistics declarations stand on their own, and the statistics families'
// field runs describe each record without gaps or overlaps where a baseline relies on them.
#include <gtest/gtest.h>

#include <vector>

#include "commands/diag_switches.h"
#include "commands/port_state_switches.h"
#include "commands/stats_switches.h"
#include "diag/arp_table.h"
#include "diag/beaconing.h"
#include "diag/buffer_test.h"
#include "diag/byte_order.h"
#include "diag/conn_error_codes.h"
#include "diag/conn_error_format.h"
#include "diag/conn_error_log.h"
#include "diag/ipv6_caches.h"
#include "diag/link_state.h"
#include "diag/loopback_test.h"
#include "diag/minidump_mask.h"
#include "diag/ping_dialog.h"
#include "diag/scsi_codes.h"
#include "diag/stats_baseline.h"
#include "diag/stats_display.h"
#include "diag/stats_family.h"
#include "diag/stats_handlers.h"
#include "menus/diag_menus.h"

namespace {

/// The bytes a list of runs covers, each once; false when two runs overlap.
bool cover(std::span<const StatsComparedRun> runs, std::vector<int>& bytes) {
  // Each byte's count is tested before it is raised, so the second visit to a byte is the one that
  // fails. The vector keeps its counts between calls, and at() throws for a run that reaches past
  // the record.
  for (const StatsComparedRun& run : runs)
    for (uint32_t at = run.offset; at < run.end(); ++at)
      if (bytes.at(at)++ != 0) return false;
  return true;
}

// Families are looked up by position, as in kStatsFamilyTable[kStatsY512], so a moved row would
// pair an id with another family's record size and runs.
TEST(StatsFamilies, EachFamilySitsAtItsOwnIndex) {
  for (uint32_t index = 0; index < kStatsFamilies; ++index)
    EXPECT_EQ(kStatsFamilyTable[index].id, index) << kStatsFamilyTable[index].name;
}

TEST(StatsFamilies, ComparedRunsDoNotOverlap) {
  for (const StatsFamily& family : kStatsFamilyTable)
    for (const auto& runs : {family.comparedHba, family.comparedPort}) {
      // A fresh vector for each list lets the HBA and port runs share bytes; an overlap fails only
      // within one list.
      std::vector<int> bytes(family.recordSize);
      EXPECT_TRUE(cover(runs, bytes)) << family.name;
    }
}

TEST(StatsFamilies, ConvergedLevelsTogetherCompareWhatAJ339Compares) {
  const StatsFamily& y512 = kStatsFamilyTable[kStatsY512];
  std::vector<int> converged(y512.recordSize);
  ASSERT_TRUE(cover(y512.comparedHba, converged));
  // Filling the same vector a second time also demands that the two levels have no byte in common.
  ASSERT_TRUE(cover(y512.comparedPort, converged));
  std::vector<int> j339(y512.recordSize);
  ASSERT_TRUE(cover(stats_runs::kComparedJ339, j339));
  // After a successful cover each count is 0 or 1, so equal vectors mean the same bytes are
  // compared and the same gaps are left.
  EXPECT_EQ(converged, j339);
}

// The flag is checked both ways: a converged run from extra32a onwards must carry it, and a run
// before that offset or in another family must not.
TEST(StatsFamilies, ReversedFieldsAreTheConvergedExtras) {
  for (const StatsFamily& family : kStatsFamilyTable)
    for (const auto& runs : {family.comparedHba, family.comparedPort})
      for (const StatsComparedRun& run : runs)
        EXPECT_EQ(run.reversed,
                  family.id == kStatsY512 && run.offset >= offsetof(HBASTATS_Y512, extra32a))
            << family.name << " offset " << run.offset;
}

}  // namespace
