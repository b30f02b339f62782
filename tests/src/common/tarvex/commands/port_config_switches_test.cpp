// The parts of the port configuration switches that work on the tables alone.
#include "commands/port_config_switches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/framework/console_fixture.h"
#include "core/config.h"
#include "params/hba_param_table.h"
#include "ports/port_table.h"

namespace {

class PortConfigSwitches : public ConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParamTbl(HBAParam);
    HBA_hbaTable[0].reset();
    ConsoleTest::TearDown();
  }
};

TEST_F(PortConfigSwitches, ThePendingSettingsAreTracedByKind) {
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = TraceLevel::Low;
  trace_set_display_str_only(1);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", "30"), 0u);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "LRGFRM", "off"), 0u);
  clearPrinted();
  dump_HBAParam();
  trace_set_display_str_only(0);
  const std::string traced = printed();
  EXPECT_NE(traced.find("DBG:30\n"), std::string::npos) << traced;
  EXPECT_NE(traced.find("DBG:off\n"), std::string::npos) << traced;
}

TEST_F(PortConfigSwitches, OnlyTheLinkRowsReachThePortRecord) {
  EXPECT_EQ(ParamsToParams(HBAParam, 0), 103);
  HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
  HBA_hbaTable[0]->portConfigParams.linkConfig = kLinkConfigDefault;
  EXPECT_EQ(ParamsToParams(HBAParam, 0), 0);  // nothing pending, nothing written
  EXPECT_EQ(HBA_hbaTable[0]->portConfigParams.linkConfigModified, 0u);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "DUPLEXFULL", "off"), 0u);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", "30"), 0u);
  EXPECT_EQ(ParamsToParams(HBAParam, 0), 0);
  EXPECT_NE(HBA_hbaTable[0]->portConfigParams.linkConfig, kLinkConfigDefault);
}

}  // namespace
