// The by-name editor and the alias changes on a port record of their own: what each answer leaves
// pending, what reaches the image, and that a refused value leaves nothing behind.
#include "params/by_name_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/bare_port.h"
#include "support/scratch.h"

namespace {

class ByNameEditor : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    placeBarePort(kModelJ339);
  }
  void TearDown() override {
    HBAParam_clearAll();
    removeBarePort();
    ConsoleTest::TearDown();
  }
  static int32_t pending(uint32_t row) {
    return HBAParam[row].value != nullptr ? *static_cast<int32_t*>(HBAParam[row].value) : -1;
  }
  static std::string setting(uint32_t row) {
    char text[kParamGetTextSize] = {};
    HBAParam[row].get(&HBA_hbaTable[0]->IFW->IFW_image, text);
    return text;
  }
};

TEST_F(ByNameEditor, StoresValuesByKeywordOrNameUntilAnEmptyName) {
  typeInput("TCPN\noff\nSLPDA\non\nIP_Address\n10.0.0.1\n\nTCPN\non\n");
  EXPECT_EQ(HBA_getParameter(), 0u);
  EXPECT_EQ(pending(PAR_TCP_Nagle), 2);
  // A hidden row takes a value here, although the command line refuses its name.
  EXPECT_EQ(pending(PAR_TCP_SLP_Use_DA), 1);
  EXPECT_NE(printed().find("Enter the value for TCP_Nagle : "), std::string::npos);
  // The address went through the row's setter: applied, the image holds the address.
  ASSERT_EQ(HBAParam[PAR_IP_Address].check(), 0u);
  ParamsToIFW(HBAParam, 0);
  EXPECT_EQ(setting(PAR_IP_Address), "10.0.0.1");
}

TEST_F(ByNameEditor, ARefusedValueOrUnknownNameLeavesNothingPending) {
  typeInput("TCPN\nmaybe\nFWM\non\nIPAD\n10.0.0\nNOPE\n\n");
  EXPECT_EQ(HBA_getParameter(), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("NOPE is not a settable parameter\n.\n"), std::string::npos);
  size_t refusals = 0;
  for (size_t at = shown.find("Error getting user input\n"); at != std::string::npos;
       at = shown.find("Error getting user input\n", at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 3u);
  for (uint32_t row : {PAR_TCP_Nagle, PAR_FW_Marker, PAR_IP_Address}) {
    EXPECT_EQ(HBAParam[row].value, nullptr) << row;
  }
  // Nothing left behind stops a later application.
  EXPECT_EQ(ParamsToIFW(HBAParam, 0), 0);
}

TEST_F(ByNameEditor, TheAliasChangeReachesTheImage) {
  typeInput("abc\n");
  EXPECT_EQ(HBA_changeAlias(), 0u);
  EXPECT_EQ(setting(PAR_iSCSI_Alias), "abc");
  EXPECT_GE(HBA_hbaTable[0]->IFW->modified, IFW_MOD_ACB);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Alias].value, nullptr);
}

TEST_F(ByNameEditor, AnAliasThatDoesNotReachTheImageIsAFailure) {
  // Only the end of input stores nothing; an empty line is an empty alias, and a long one keeps
  // the 32 characters the field holds.
  struct Case {
    const char* typed;
    uint32_t result;
    const char* alias;
  };
  const Case cases[] = {
      {"", 100, "abc"},
      {"\n", 0, ""},
      {"an-alias-longer-than-32-characters\n", 0, "an-alias-longer-than-32-characte"}};
  for (const Case& c : cases) {
    typeInput("abc\n");
    ASSERT_EQ(HBA_changeAlias(), 0u);
    typeInput(c.typed);
    EXPECT_EQ(HBA_changeAlias(), c.result) << c.typed;
    EXPECT_EQ(setting(PAR_iSCSI_Alias), c.alias) << c.typed;
  }
  currentHBAInstance = kNoCurrentPort;
  typeInput("xyz\n");
  EXPECT_NE(HBA_changeAlias(), 0u);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Alias].value, nullptr);
}

TEST_F(ByNameEditor, TheAliasArgumentIsConsumed) {
  char alias[] = "host-a";
  char* arguments[] = {alias, nullptr};
  uint32_t index = 0;
  EXPECT_EQ(getAliasCmdLine(&index, arguments), 0u);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(getAliasCmdLine(&index, arguments), 100u);
  EXPECT_EQ(index, 1u);
}

}  // namespace
