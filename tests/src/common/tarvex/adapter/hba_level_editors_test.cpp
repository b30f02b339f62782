// The adapter-level one-value editors on a port record of their own: which answers are taken,
// which are refused with which message, on which models, and what end of input leaves.
#include "adapter/hba_level_editors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "base/port_records.h"
#include "base/text.h"
#include "common/framework/console_fixture.h"
#include "params/hba_param_callbacks.h"
#include "ports/port_table.h"
#include "support/scratch.h"

namespace {

class HbaLevelEditors : public ConsoleTest {
 protected:
  void TearDown() override {
    HBA_hbaTable[0].reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
  /// A current port of the model with a clean adapter-level block.
  static HBA_PARAMS& port(int32_t model) {
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    HBA_hbaTable[0]->hbaModel = static_cast<uint32_t>(model);
    HBA_hbaTable[0]->tableInst = 0;
    HBA_hbaTable[0]->hbaParms = std::make_unique<HBA_PARAMS>();
    currentHBAInstance = 0;
    return *HBA_hbaTable[0]->hbaParms;
  }
  size_t count(std::string_view text) const {
    const std::string shown = printed();
    size_t found = 0;
    for (size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) {
      ++found;
    }
    return found;
  }
};

TEST_F(HbaLevelEditors, NumbersAreTakenOnlyWithinTheirRanges) {
  struct Case {
    uint32_t (*editor)();
    uint16_t HbaParms::*field;
    const char* typed;
    uint32_t result;
    uint16_t stored;
  };
  const Case cases[] = {
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "4095\n", 100, 0},
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "4096\n", 0, 4096},
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "65535\n", 0, 65535},
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "65536\n", 100, 0},
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "99999999999999999999\n", 100, 0},
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "8k\n", 100, 0},
      {HBA_FragReassTimeout, &HbaParms::FragReassTimeout, "3\n", 100, 0},
      {HBA_FragReassTimeout, &HbaParms::FragReassTimeout, "4\n", 0, 4},
      {HBA_FragReassTimeout, &HbaParms::FragReassTimeout, "60\n", 0, 60},
      {HBA_FragReassTimeout, &HbaParms::FragReassTimeout, "61\n", 100, 0},
      // The end of input, last: nothing can be read after it.
      {HBA_TCPMaxWindowSize, &HbaParms::TCPMaxWindowSize, "", 100, 0},
  };
  for (const Case& c : cases) {
    HBA_PARAMS& params = port(kModelJ339);
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(c.editor(), c.result) << c.typed;
    EXPECT_EQ(params.hbaParms.*c.field, c.stored) << c.typed;
    EXPECT_EQ(params.modified, c.result == 0 ? 1 : 0) << c.typed;
    EXPECT_EQ(count("Value out of range.\n"), c.result == 0 ? 0u : 1u) << c.typed;
  }
}

TEST_F(HbaLevelEditors, DelayedAckTakesOnAndOffInAnyCase) {
  struct Case {
    const char* typed;
    uint32_t before;
    uint32_t result;
    uint32_t after;
    int32_t modified;
  };
  const Case cases[] = {
      {"OFF\n", 0x10001, 0, 0x1, 1},      {"On\n", 0x2, 0, 0x10002, 1},
      {"of\n", 0x10000, 100, 0x10000, 0}, {"\n", 0x10000, 0, 0x10000, 0},
      {"", 0x10000, 0, 0x10000, 0},  // the end of input, last
  };
  for (const Case& c : cases) {
    HBA_PARAMS& params = port(kModelY512);
    params.hbaParms.ReservedTCPConfig = c.before;
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(HBA_DelayedACK(), c.result) << c.typed;
    EXPECT_EQ(params.hbaParms.ReservedTCPConfig, c.after) << c.typed;
    EXPECT_EQ(params.modified, c.modified) << c.typed;
    EXPECT_EQ(count("Invalid Delayed ACK Value.\n"), c.result == 0 ? 0u : 1u) << c.typed;
  }
}

TEST_F(HbaLevelEditors, ReservedTcpConfigTakesRestrictedHex) {
  const struct {
    const char* typed;
    uint32_t result;
    uint32_t after;
  } cases[] = {{"0x1234abcd\n", 0, 0x1234abcd},
               {"1234\n", 100, 7},
               {"0x123456789\n", 100, 7},
               {"0x\n", 100, 7}};
  for (const auto& c : cases) {
    HBA_PARAMS& params = port(kModelJ339);
    params.hbaParms.ReservedTCPConfig = 7;
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(HBA_ReservedTCPConfig(), c.result) << c.typed;
    EXPECT_EQ(params.hbaParms.ReservedTCPConfig, c.after) << c.typed;
    EXPECT_EQ(count("Invalid TCP Config Value.\n"), c.result == 0 ? 0u : 1u) << c.typed;
  }
}

TEST_F(HbaLevelEditors, TheTuningEditorsRefuseOtherModelsAndAMissingPort) {
  for (uint32_t (*editor)() : {HBA_FragReassTimeout, HBA_DelayedACK, HBA_ReservedTCPConfig}) {
    for (int32_t model : {kModelJ315, kModelJ327}) {
      HBA_PARAMS& params = port(model);
      typeInput("on\n");
      clearPrinted();
      EXPECT_EQ(editor(), 168u) << model;
      EXPECT_EQ(params.modified, 0);
      EXPECT_EQ(printed().find("Enter the desired"), std::string::npos);
    }
    // Only the prompted editors name the refusal.
    EXPECT_EQ(count("Not supported for this HBA\n"), editor == HBA_FragReassTimeout ? 0u : 1u);
    HBA_hbaTable[0].reset();
    currentHBAInstance = kNoCurrentPort;
    clearPrinted();
    EXPECT_EQ(editor(), 103u);
    EXPECT_EQ(count("No HBAs Detected in system\n\n"), editor == HBA_FragReassTimeout ? 0u : 1u);
  }
  clearPrinted();
  for (uint32_t (*editor)() : {SHBA_HbaLevelAlias, HBA_TCPMaxWindowSize}) {
    EXPECT_EQ(editor(), 103u);
  }
  EXPECT_EQ(printed(), "");
}

TEST_F(HbaLevelEditors, TheAliasKeepsSixtyFourCharactersAndSurvivesTheEndOfInput) {
  HBA_PARAMS& params = port(kModelJ315);
  typeInput(std::string(70, 'a') + "\n");
  EXPECT_EQ(SHBA_HbaLevelAlias(), 0u);
  EXPECT_EQ(std::string(params.hbaParms.Alias), std::string(64, 'a'));
  EXPECT_EQ(params.modified, 1);

  params.modified = 0;
  typeInput("\n");
  EXPECT_EQ(SHBA_HbaLevelAlias(), 0u);
  EXPECT_EQ(params.hbaParms.Alias[0], '\0');
  EXPECT_EQ(params.modified, 1);

  copyText(std::span<char>(params.hbaParms.Alias), "kept");
  params.modified = 0;
  typeInput("");
  EXPECT_EQ(SHBA_HbaLevelAlias(), 100u);
  EXPECT_EQ(std::string(params.hbaParms.Alias), "kept");
  EXPECT_EQ(params.modified, 0);
}

TEST(CaseInsensitiveEquality, NeedsTheSameNonEmptyText) {
  EXPECT_EQ(HBA_equal_case_insensitive("on", "ON"), 1);
  EXPECT_EQ(HBA_equal_case_insensitive("on", "on "), 0);
  EXPECT_EQ(HBA_equal_case_insensitive("", ""), 0);
  EXPECT_EQ(HBA_equal_case_insensitive("on", nullptr), 0);
}

}  // namespace
