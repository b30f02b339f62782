// The parameter handlers of the discovery switches on a port record of their own: the rows -stadd
// fills, the counts the numbered switches take, and a CHAP entry that outlives no line.
#include "commands/discovery_switches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/command_frame.h"
#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/tgt_param_table.h"

namespace {

class DiscoverySwitchParams : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    auto hba = std::make_unique<hbaEntry_t>();
    hba->IFW = std::make_unique<hbaIFW_t>();
    HBA_hbaTable[0] = std::move(hba);
  }
  void TearDown() override {
    cl_clearCommandPendingValues();
    FW_clearParamTbl(paramTable);
    HBA_hbaTable[0].reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
  static uint32_t call(uint32_t (*handler)(uint32_t, char**), std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return handler(static_cast<uint32_t>(words.size()), arguments.data());
  }
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(DiscoverySwitchParams, AddFillsTheAddressAndChapRowsOfTheLine) {
  ASSERT_EQ(call(cl_add_send_target_params, {"0", "2001:db8::100", "2", "on"}), 0u);
  EXPECT_NE(paramTable[kOptIpAddress].value, nullptr);
  EXPECT_NE(TgtParam[TGT_TargetIPAddress].value, nullptr);
  EXPECT_EQ(optionNumber(kOptChapEntry), 2);
  ASSERT_NE(TgtParam[TGTISCSIO_Bidi_CHAP_Authentication].value, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(TgtParam[TGTISCSIO_Bidi_CHAP_Authentication].value), 1);

  // The port has no CHAP entry 2: the add is refused and the entry does not outlive the line.
  EXPECT_EQ(cl_add_send_target(), uint32_t(CORE_ERR_INV_CHAP));
  EXPECT_TRUE(shows("Failed to add a send target.\n"));
  EXPECT_EQ(paramTable[kOptChapEntry].value, nullptr);

  // A refused line leaves no entry behind either.
  EXPECT_NE(call(cl_add_send_target_params, {"0", "192.0.2.100", "3", "maybe"}), 0u);
  EXPECT_EQ(paramTable[kOptChapEntry].value, nullptr);
}

TEST_F(DiscoverySwitchParams, NumberedSwitchesTakeAPortAndANumber) {
  struct Case {
    std::vector<std::string> words;
    uint32_t result;
    const char* message;
  };
  const Case cases[] = {
      {{}, CORE_ERR_NO_HBA, "Error: No HBA was specified.\n"},
      {{"0"}, CORE_ERR_INV, "Error: No Target was specified.\n"},
      {{"0", "1", "2"}, CORE_ERR_INV, "Error: Number of parameters (3) out of range.\n"},
      {{"0", "513"}, 1, ""},
      {{"0", "3"}, 0, ""},
  };
  for (auto handler :
       {cl_rem_send_target_params, cl_redisco_target_params, cl_disco_target_params}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.words.size());
      clearPrinted();
      EXPECT_EQ(call(handler, c.words), c.result);
      EXPECT_TRUE(shows(c.message)) << printed();
    }
  }
  EXPECT_EQ(optionNumber(kOptTarget), 3);
}

}  // namespace
