// The dump levels and capture masks of the mini-dump settings and their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/core_errors.h"
#include "diag/minidump_mask.h"

namespace {

// Converts dump levels to capture masks and back through one function whose last argument gives
// the direction, then checks the refusals and the display texts. Both numbers are passed by
// pointer, and the direction decides which one is read and which is written.
TEST(DumpLevels, MapBothWaysByTheTable) {
  for (uint32_t level = 0; level < kDumpLevelMasks.size(); ++level) {
    uint32_t in = level;
    uint32_t mask = 0;
    ASSERT_EQ(HBA_MiniDump_Level_to_MASK(&in, &mask, kLevelToMask), 0);
    EXPECT_EQ(mask, kDumpLevelMasks[level]);
    // 99 is no level, so a match proves that the call wrote the result.
    uint32_t back = 99;
    ASSERT_EQ(HBA_MiniDump_Level_to_MASK(&back, &mask, kMaskToLevel), 0);
    EXPECT_EQ(back, level);
  }
  uint32_t level = 0;
  uint32_t mask = 0;
  ASSERT_EQ(HBA_MiniDump_Level_to_MASK(&level, &mask, kLevelToMask), 0);
  // Level 0 stands for the widest mask, so masks do not simply grow with the level: level 7 is
  // 0xFF.
  EXPECT_EQ(mask, 0xFFFFu);
}

TEST(DumpLevels, RefuseWhatIsNotInTheTableAndWriteNothing) {
  uint32_t level = 8;
  // Recognisable values show that a refused conversion leaves its output as it was.
  uint32_t mask = 0x1234;
  EXPECT_EQ(HBA_MiniDump_Level_to_MASK(&level, &mask, kLevelToMask), CORE_ERR_INV);
  EXPECT_EQ(mask, 0x1234u);
  level = 5;
  // No level has the mask 0x2, and a near match is not taken instead.
  mask = 0x2;
  EXPECT_EQ(HBA_MiniDump_Level_to_MASK(&level, &mask, kMaskToLevel), CORE_ERR_INV);
  EXPECT_EQ(level, 5u);
  EXPECT_EQ(HBA_MiniDump_Level_to_MASK(nullptr, &mask, kMaskToLevel), CORE_ERR_INV);
  EXPECT_EQ(HBA_MiniDump_Level_to_MASK(&level, nullptr, kLevelToMask), CORE_ERR_INV);
}

TEST(DumpLevels, Texts) {
  EXPECT_STREQ(HBA_display_minidump_mask_level(0xFFFF), "0");
  EXPECT_STREQ(HBA_display_minidump_mask_level(0xFF), "7");
  EXPECT_STREQ(HBA_display_minidump_mask_level(0x2), "NA");
  EXPECT_STREQ(HBA_display_minidump_state(0), "Disabled");
  // A state other than 1 also reads as enabled.
  EXPECT_STREQ(HBA_display_minidump_state(3), "Enabled");
}

}  // namespace
