// The constant tables of the flash update, and every header of it compiled together.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "access/boot_code.h"
#include "api/firmware_update.h"
#include "image/image_builder.h"
#include "oxfu/board_config.h"
#include "oxfu/boot_personalise.h"
#include "oxfu/component_validators.h"
#include "oxfu/family_update.h"
#include "oxfu/flash_update.h"
#include "oxfu/image_combination.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_records.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"
#include "oxfu/region_writers.h"
#include "oxfu/update_progress.h"
#include "oxfu/vpd_update.h"

namespace {

// The device status of code n is 0x20000100 plus n + 9 written in binary-coded decimal.
TEST(UpdateTables, StatusRowsAreInCodeOrderWithTheirDeviceStatus) {
  const auto rows = oxfuStatusTable();
  ASSERT_EQ(rows.size(), kOxfuLastStatus + 1);
  EXPECT_EQ(rows[0].deviceStatus, RVXGT_NONE);
  for (uint32_t code = 1; code < rows.size(); ++code) {
    SCOPED_TRACE(rows[code].name);
    EXPECT_EQ(rows[code].code, code);
    const uint32_t decimal = code + 9;
    EXPECT_EQ(rows[code].deviceStatus, 0x20000100u + (decimal / 10 << 4) + decimal % 10);
  }
}

TEST(UpdateTables, ProgressTextsFollowTheirCodes) {
  const auto texts = updateStepTexts();
  for (uint32_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].step, i + 1);
  EXPECT_STREQ(texts[OXFU_STEP_COMPLETE - 1].text, "Adapter Update Complete");
}

// A family table names each region once, and every region written reports a progress code, except
// nothing: the drivers report the row's code before each write.
TEST(UpdateTables, EveryFamilyRowIsUniqueAndReportsProgress) {
  for (const FamilyUpdate* family : {&kK7KUpdate, &kBrisaUpdate, &kCorraUpdate}) {
    SCOPED_TRACE(family->name);
    std::set<uint8_t> codes;
    for (const RegionRow& row : family->rows) {
      EXPECT_TRUE(codes.insert(row.code).second) << int(row.code);
      EXPECT_NE(row.progress, kNoProgress);
      EXPECT_NE(row.failureStatus, 0u);
      EXPECT_FALSE(row.keepsOxcDefaults && !row.tableAppended) << int(row.code);
    }
  }
}

TEST(UpdateTables, ValidatorAndCombineRowsAreUniquePerFamily) {
  for (OxfuFamily family :
       {OxfuFamily::kDorvan, OxfuFamily::kK7K, OxfuFamily::kBrisa, OxfuFamily::kCorra}) {
    std::set<uint8_t> validated;
    for (const ComponentRule& rule : componentRules(family)) {
      EXPECT_TRUE(validated.insert(rule.code).second) << int(rule.code);
      EXPECT_EQ(rule.check == ComponentCheck::kNone, rule.failure == kValidatorPassed);
    }
    std::set<uint8_t> combined;
    for (const CombineRow& row : combineRows(family)) {
      EXPECT_TRUE(combined.insert(row.code).second) << int(row.code);
    }
  }
}

// Chip numbers are compared as text: four decimal digits, never 5 as the second.
TEST(UpdateTables, KnownChipNumbersAreDecimalTextWithoutFiveSecond) {
  std::set<std::string> numbers;
  for (const KnownChip& chip : knownChips()) {
    const std::string number = chip.number;
    ASSERT_EQ(number.size(), kChipNumberChars);
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
    EXPECT_NE(number[1], '5') << number;
    EXPECT_TRUE(numbers.insert(number).second) << number;
  }
  for (uint16_t id : {kK7KIscsiDeviceId, kBrisaIscsiDeviceId, kCorraIscsiDeviceId}) {
    char text[8];
    snprintf(text, sizeof text, "%04X", id);
    EXPECT_EQ(numbers.count(text), 1u) << text;
  }
}

}  // namespace
