// The iSNS table and the address switches' refusals that need no adapter.
#include "commands/network_switches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/framework/console_fixture.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

class NetworkSwitches : public ConsoleTest {
 protected:
  /// A port whose device is closed, so that every device read fails.
  void addClosedPort(int32_t slot) {
    auto hba = std::make_unique<hbaEntry_t>();
    hba->tableInst = slot;
    hba->device = kClosedDevice;
    HBA_hbaTable[slot] = std::move(hba);
  }
  void TearDown() override {
    FW_clearParam(paramTable, kOptInstance);
    FW_clearParamTbl(HBAParam);
    for (auto& slot : HBA_hbaTable) slot.reset();
    ConsoleTest::TearDown();
  }
};

TEST_F(NetworkSwitches, AFailedIsnsReadShowsTheZeroedRecordGives102AndTheNextPortStillShows) {
  addClosedPort(0);
  addClosedPort(1);
  EXPECT_EQ(cl_isnstable(), 102u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("inst 0 RVGet_iSNSDiscoveryConfig return code = 0x"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("=== inst 1 iSNS Not Supported\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PortNumber              : 0x0\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ipAddr.IPAddress        : \"0.0.0.0\"\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("-> iSND Not Supoorted\n"), std::string::npos) << shown;

  EXPECT_EQ(cl_isnstable_implementation(5), 113);
}

TEST_F(NetworkSwitches, TheIsnsDisplaysTakeAtMostThePort) {
  char first[] = "0", second[] = "1";
  char* arguments[] = {first, second};
  EXPECT_EQ(cl_isns_info_params(2, arguments), 100u);
  EXPECT_NE(printed().find("Suspected umber of parameters (2)\n"), std::string::npos) << printed();
  EXPECT_EQ(cl_isns6_info_params(2, arguments), 100u);
}

TEST_F(NetworkSwitches, EmptySlotsAndObsoleteSwitches) {
  ASSERT_EQ(setInstParam("3"), 0u);
  EXPECT_EQ(cl_netconf(), 113u);
  EXPECT_EQ(cl_netconf6(), 113u);
  EXPECT_EQ(cl_isnstable(), 113u);
  EXPECT_EQ(cl_dnsdhcp_obsolete(), 0u);
  EXPECT_EQ(cl_slp_obsolete(), 0u);
}

}  // namespace
