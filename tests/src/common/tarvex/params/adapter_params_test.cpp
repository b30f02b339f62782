// The adapter-level parameters: the limits of their checks, the editor's rows by model, the
// appliers into the port's block and the displays, on ports made by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "adapter/adapter_params.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/port_table.h"
#include "support/scratch.h"

namespace {

class AdapterParams : public ConsoleTest {
 protected:
  void TearDown() override {
    SHBA_clearPendingValues();
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }

  /// A port of `model` in slot `instance`, made current.
  static hbaEntry_t* port(int32_t instance, int32_t model, const char* alias = "") {
    auto record = std::make_unique<hbaEntry_t>();
    record->tableInst = instance;
    record->hbaModel = static_cast<uint32_t>(model);
    record->hbaParms = std::make_unique<HBA_PARAMS>();
    strcpy(record->hbaParms->hbaParms.Alias, alias);
    record->hbaParms->hbaParms.TCPMaxWindowSize = 8192;
    record->hbaParms->hbaParms.FragReassTimeout = 60;
    HBA_hbaTable[instance] = std::move(record);
    currentHBAInstance = instance;
    return HBA_hbaTable[instance].get();
  }

  static uint32_t setAndCheck(uint32_t row, const char* text) {
    const uint32_t stored = suphbaTable[row].set(text);
    return stored != 0 ? stored : suphbaTable[row].check();
  }
};

TEST_F(AdapterParams, ChecksHoldTheirLimits) {
  port(0, kModelJ339);
  const std::string longAlias(kHbaAliasChars + 1, 'a');
  struct Case {
    uint32_t row;
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {kSupHbaTcpMaxWindow, "4095", 100},
      {kSupHbaTcpMaxWindow, "4096", 0},
      {kSupHbaTcpMaxWindow, "65535", 0},
      {kSupHbaTcpMaxWindow, "65536", 100},
      {kSupHbaFragReassTimeout, "39", 100},
      {kSupHbaFragReassTimeout, "40", 0},
      {kSupHbaFragReassTimeout, "600", 0},
      {kSupHbaFragReassTimeout, "601", 100},
      // 65536 + 40 would be 40 in the 16-bit field: refused whole.
      {kSupHbaFragReassTimeout, "65576", 100},
      {kSupHbaReservedTcpConfig, "0x10000", 0},
      {kSupHbaReservedTcpConfig, "abc", 100},
      {kSupHbaReservedTcpConfig, "0x123456789", 100},
      {kSupHbaDelayedAck, "on", 0},
      {kSupHbaDelayedAck, "maybe", 100},
      {kSupHbaAlias, "rack-7", 0},
      {kSupHbaAlias, longAlias.c_str(), 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setAndCheck(c.row, c.text), c.expected)
        << suphbaTable[c.row].optionName << " " << c.text;
    SHBA_clearPendingValues();
  }
  // The J339's settings do not apply to the other first-generation models.
  port(0, kModelJ327);
  EXPECT_EQ(setAndCheck(kSupHbaFragReassTimeout, "60"), 100u);
  EXPECT_EQ(suphbaTable[kSupHbaReservedTcpConfig].set("0x1"), 168u);
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(suphbaTable[kSupHbaReservedTcpConfig].set("0x1"), 103u);
}

TEST_F(AdapterParams, TheEditorAsksTheJ339RowsInOrderAndAppliesThem) {
  hbaEntry_t* hba = port(0, kModelJ339, "old");
  typeInput("new-alias\n100\n0x10000\n\n16384\n");
  EXPECT_EQ(SHBA_ConfigureParams(), 0u);
  const std::string shown = printed();
  const char* order[] = {"HBA_Alias [old] :", "HBA_Default_Fragment_Reass_Timeout [60] :",
                         "HBA_Reserved_TCP_Config [0x00000000] :", "HBA_Delayed_ACK [off] :",
                         "HBA_TCP_Max_Window_Size [8192] :"};
  size_t at = 0;
  for (const char* prompt : order) {
    const size_t found = shown.find(prompt, at);
    ASSERT_NE(found, std::string::npos) << prompt << " in\n" << shown;
    at = found;
  }
  const HBA_PARAMS& params = *hba->hbaParms;
  EXPECT_EQ(params.modified, 1);
  EXPECT_STREQ(params.hbaParms.Alias, "new-alias");
  EXPECT_EQ(params.hbaParms.FragReassTimeout, 100);
  // Enter kept the delayed ACK off, which clears the bit the reserved word had set.
  EXPECT_EQ(params.hbaParms.ReservedTCPConfig, 0u);
  EXPECT_EQ(params.hbaParms.TCPMaxWindowSize, 16384);
  // The pending values are gone; the alias stays marked for this port only.
  EXPECT_EQ(paramTable[kOptHbaAlias].value, nullptr);
  EXPECT_EQ(HBA_aliasModifiedFor(0), 1u);
  EXPECT_EQ(HBA_aliasModifiedFor(1), 0u);
}

TEST_F(AdapterParams, TheEditorRefusesAndAsksAgain) {
  hbaEntry_t* hba = port(0, kModelJ339);
  typeInput("\n601\n65576\n300\n");
  EXPECT_EQ(SHBA_ConfigureParams(), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("HBA parameter value 601 invalid for HBA_Default_Fragment_Reass_Timeout.\n"),
            std::string::npos);
  EXPECT_NE(shown.find("HBA parameter value 65576 invalid for "), std::string::npos);
  EXPECT_EQ(hba->hbaParms->hbaParms.FragReassTimeout, 300);
}

TEST_F(AdapterParams, ASecondGenerationPortShowsAndEditsOnlyTheAlias) {
  hbaEntry_t* hba = port(0, kModelY512, "conv");
  typeInput("\n\n\n");
  EXPECT_EQ(SHBA_ConfigureParams(), 0u);
  EXPECT_EQ(printed(), "HBA_Alias [conv] :");
  EXPECT_EQ(hba->hbaParms->modified, 1);  // Enter stored the alias again
  clearPrinted();
  EXPECT_EQ(SHBA_DisplayParams(), 0u);
  EXPECT_EQ(printed(), "HBA_Alias                           :  conv\n");
}

TEST_F(AdapterParams, TheDisplayShowsTheDelayedAckBitOfTheReservedWord) {
  hbaEntry_t* hba = port(0, kModelJ339);
  hba->hbaParms->hbaParms.ReservedTCPConfig = kDelayedAckOn | 0x3;
  EXPECT_EQ(SHBA_display_hbaparams(0), 0);
  const std::string shown = printed();
  EXPECT_NE(shown.find("HBA_Reserved_TCP_Config             :  0x00010003\n"), std::string::npos);
  EXPECT_NE(shown.find("HBA_Delayed_ACK                     :  on\n"), std::string::npos);
  EXPECT_NE(shown.find("HBA_TCP_Max_Window_Size             :  8192\n"), std::string::npos);
}

TEST_F(AdapterParams, AppliersStopAtTheFirstRefusal) {
  hbaEntry_t* hba = port(0, kModelJ327);
  // Set by name on the command line: the delayed ACK check does not test the model.
  ASSERT_EQ(suphbaTable[kSupHbaAlias].set("a"), 0u);
  ASSERT_EQ(suphbaTable[kSupHbaDelayedAck].set("on"), 0u);
  EXPECT_EQ(SHBAParamsToHbaParams(suphbaTable, 0), 168);
  EXPECT_STREQ(hba->hbaParms->hbaParms.Alias, "a");
  EXPECT_EQ(hba->hbaParms->hbaParms.ReservedTCPConfig, 0u);
  EXPECT_EQ(SHBAParamsToHbaParams(suphbaTable, 5), 103);
}

TEST_F(AdapterParams, AllPortsDisplayRestoresTheCurrentPortAndSkipsEmptySlots) {
  port(0, kModelJ327, "first");
  port(1, kModelJ339, "second");
  currentHBAInstance = 0;
  EXPECT_EQ(SHBA_DisplayInstHBASet(7), 0);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(SHBA_DisplayAllHBASet(), 0);
  const std::string shown = printed();
  EXPECT_NE(shown.find("*** hba instance: 0\n"), std::string::npos);
  EXPECT_NE(shown.find("*** hba instance: 1\n"), std::string::npos);
  EXPECT_EQ(shown.find("*** hba instance: 2\n"), std::string::npos);
  EXPECT_EQ(HBA_getCurrentInstance(), 0);
}

TEST_F(AdapterParams, EachEditedPortKeepsItsOwnAliasMark) {
  port(0, kModelJ327);
  ASSERT_EQ(SHBA_setHbaAlias("first"), 0u);
  port(2, kModelJ339);
  ASSERT_EQ(SHBA_setHbaAlias("second"), 0u);
  EXPECT_EQ(HBA_aliasModifiedFor(0), 1u);
  EXPECT_EQ(HBA_aliasModifiedFor(2), 1u);
  EXPECT_EQ(HBA_aliasModifiedFor(1), 0u);
  HBA_clearAliasModifiedFor(0);
  EXPECT_EQ(HBA_aliasModifiedFor(0), 0u);
  EXPECT_EQ(getHBAAliasModified(), 1u);
  setHBAAliasModified(0);
  EXPECT_EQ(HBA_aliasModifiedFor(2), 0u);
  EXPECT_EQ(getHBAAliasModified(), 0u);
}

}  // namespace
