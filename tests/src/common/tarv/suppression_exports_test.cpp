// The suppression queries answer from the config switches alone: the bit-mask switches by their
// bits or value, the letter switches by this system's letter, and no switch at all as off.
#include <gtest/gtest.h>

#include <cstring>

#include "core/config.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

namespace {

using Query = int32_t (*)(uint8_t*);

class SuppressionQueries : public testing::Test {
 protected:
  void SetUp() override { cfg_init_trace_cfg_values(); }
  void TearDown() override { g_DriverMaskActive = 0; }

  static trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }
  /// The query's answer; 0xEE when it wrote none.
  static uint8_t answerOf(Query query) {
    uint8_t on = 0xEE;
    EXPECT_EQ(query(&on), TARV_STATUS_SUCCESS);
    return on;
  }
};

struct MaskCase {
  Query query;
  CfgNumber trace_config_values::*field;
  int32_t on;   // a value that switches the operation off
  int32_t off;  // a value of the same switch that does not
};

#define MASK(query, n, on, off) \
  MaskCase { query, &trace_config_values::iscsi_cli_trace_config_##n##_code, on, off }

const MaskCase kMaskCases[] = {
    MASK(tarv_GetSuppressionCode_for_RetrieveFWFlashAndNVSRAMRecord, 3, 0x5, 0x2),
    MASK(tarv_GetSuppressionCode_for_LowLevelRefresh, 4, 0x1, 0x6),
    // Only both loopback tests off, the value 3 itself, suppresses the loopback test.
    MASK(tarv_GetSuppressionCode_for_PerformLoopBackTest, 0, 3, 1),
    MASK(tarv_GetSuppressionCode_for_PerformLoopBackTest_for_K7K_v2, 0, 3, 7),
};

struct LetterCase {
  Query query;
  CfgSwitch trace_config_values::*field;
};

#define LETTER(query, n) \
  LetterCase { query, &trace_config_values::iscsi_cli_trace_config_##n##_code }

const LetterCase kLetterCases[] = {
    LETTER(tarv_GetSuppressionCode_for_RetrieveFWCoreDumpRecord, 5),
    LETTER(tarv_GetSuppressionCode_for_iSCSIBeaconingTest, 6),
    LETTER(tarv_GetSuppressionCode_for_DisplayARPTable, 7),
    LETTER(tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Brisa, 9),
    LETTER(tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Brisa, 10),
    LETTER(tarv_GetSuppressionCode_SetAlternativeVendorID_For_K7K, 12),
    LETTER(tarv_GetSuppressionCode_SetAlternativeVendorID_For_Brisa, 13),
    LETTER(tarv_GetSuppressionCode_iSCSIDCBxFunctionality, 15),
    LETTER(tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Corra, 16),
    LETTER(tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Corra, 17),
    LETTER(tarv_GetSuppressionCode_for_FlashUpdate_for_K7K, 18),
    LETTER(tarv_GetSuppressionCode_for_FlashUpdate_for_Brisa, 19),
    LETTER(tarv_GetSuppressionCode_for_FlashUpdate_for_Corra, 20),
    LETTER(tarv_GetSuppressionCode_Internal_Loopback_K7K_Jorl_Fennic, 21),
    LETTER(tarv_GetSuppressionCode_External_Loopback_K7K_Jorl_Fennic, 22),
    LETTER(tarv_GetSuppressionCode_iSCSI_IEEE_DCBxFunctionality, 24),
    LETTER(tarv_GetSuppressionCode_for_iSCSIBeaconingTestForK7K, 25),
    LETTER(tarv_GetSuppressionCode_iSCSISetDCBxFunctionality_K7KOrBrisa, 26),
};

TEST_F(SuppressionQueries, NoSwitchSuppressesNothingAndNullIsRefused) {
  for (const MaskCase& c : kMaskCases) {
    EXPECT_EQ(answerOf(c.query), 0);
    EXPECT_EQ(c.query(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  }
  for (const LetterCase& c : kLetterCases) {
    EXPECT_EQ(answerOf(c.query), 0);
    EXPECT_EQ(c.query(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  }
}

TEST_F(SuppressionQueries, MaskSwitchesAnswerByTheirValue) {
  for (const MaskCase& c : kMaskCases) {
    CfgNumber& value = settings().*c.field;
    value.active = 1;
    value.value = c.on;
    EXPECT_EQ(answerOf(c.query), 1) << c.on;
    value.value = c.off;
    EXPECT_EQ(answerOf(c.query), 0) << c.off;
    // A value left from a key that was not seen counts for nothing.
    value.active = 0;
    value.value = c.on;
    EXPECT_EQ(answerOf(c.query), 0);
    value = {};
  }
}

TEST_F(SuppressionQueries, LetterSwitchesAnswerByThisSystemsLetter) {
  struct Text {
    const char* text;
    uint8_t on;
  };
  const Text texts[] = {{"l", 1}, {"wL", 1}, {"w", 0}, {"", 0}};
  for (const LetterCase& c : kLetterCases) {
    CfgSwitch& value = settings().*c.field;
    value.active = 1;
    for (const Text& t : texts) {
      std::strncpy(value.text, t.text, sizeof value.text - 1);
      EXPECT_EQ(answerOf(c.query), t.on) << t.text;
    }
    // Each query reads its own switch only.
    std::strncpy(value.text, "l", sizeof value.text - 1);
    for (const LetterCase& other : kLetterCases) {
      if (other.field != c.field) {
        EXPECT_EQ(answerOf(other.query), 0);
      }
    }
    value.active = 0;
    EXPECT_EQ(answerOf(c.query), 0);
    value = {};
  }
}

TEST_F(SuppressionQueries, StatisticsSupportFollowsTheDriversMask) {
  EXPECT_EQ(tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel(nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(answerOf(tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel), 1);
  g_DriverMaskActive = 1;
  g_OPXAPIFeatures.DriverSupported1 = ~kDriverFeatureStatistics;
  EXPECT_EQ(answerOf(tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel), 0);
  g_OPXAPIFeatures.DriverSupported1 = kDriverFeatureStatistics;
  EXPECT_EQ(answerOf(tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel), 1);
}

}  // namespace
