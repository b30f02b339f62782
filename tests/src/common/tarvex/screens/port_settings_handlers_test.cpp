// The handlers of the port settings menus on the simulated host's loaded ports: which group each
// editor asks under each arrangement, the refusals of the IPv4 and IPv6 editors, the posting of
// settings entered by name, and the J315 restore item's messages.
#include "screens/port_settings_handlers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

/// A driver status that fails a request.
constexpr uint32_t kDriverFailure = 1;

class PortSettingsHandlers : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    LoadedPortsConsoleTest::SetUp();
    if (HasFatalFailure()) return;
    clearPrinted();
  }
  void TearDown() override {
    HBAParam_clearAll();
    LoadedPortsConsoleTest::TearDown();
  }
  static void useNewArrangement(bool on) {
    CfgSwitch& field = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_27_code;
    field.active = on ? 1 : 0;
    strncpy(field.text, on ? "1" : "0", sizeof field.text - 1);
  }
  /// Whether the editor just run asked the row.
  bool asked(uint32_t row) const { return shows(std::string(HBAParam[row].optionName) + " ["); }
};

TEST_F(PortSettingsHandlers, EachEditorAsksItsGroupUnderTheArrangementInForce) {
  // Rows that tell the groups apart: iSCSI_Name is in the new iSCSI and the advanced groups,
  // AFW_Serlz_Task_Mngmt in the new firmware and the extended advanced groups, Large_Frames in
  // those and the device group, Gratuitous_ARP only in the new IPv4 group.
  struct Case {
    const char* name;
    bool newArrangement;
    uint32_t (*editor)();
    uint32_t askedRow;
    uint32_t notAskedRow;
  };
  const Case cases[] = {
      {"classic iSCSI", false, HBAFW_ISCSISet, PAR_iSCSI_Header_Digests, PAR_iSCSI_Name},
      {"new iSCSI", true, HBAFW_ISCSISet, PAR_iSCSI_Name, PAR_Large_Frames},
      {"new firmware", true, HBAFW_FWSet, PAR_AFW_Serlz_Task_Mngmt, PAR_iSCSI_Name},
      {"device", false, HBAFW_DevSet, PAR_Large_Frames, PAR_iSCSI_Name},
      {"advanced and extended", false, HBAFW_AdvSet, PAR_AFW_Serlz_Task_Mngmt, PAR_Gratuitous_ARP},
      {"new IPv4", true, HBAFW_IPv4SetNewByGroup, PAR_Gratuitous_ARP, PAR_iSCSI_Name},
  };
  makeFirstPortOfModelCurrent(kModelJ327);
  for (const Case& c : cases) {
    useNewArrangement(c.newArrangement);
    typeInput("");  // every row keeps its value
    clearPrinted();
    EXPECT_EQ(c.editor(), CORE_STATUS_GOOD) << c.name;
    EXPECT_TRUE(asked(c.askedRow)) << c.name;
    EXPECT_FALSE(asked(c.notAskedRow)) << c.name;
  }
}

TEST_F(PortSettingsHandlers, TheIPv4AndIPv6EditorsRefuseWhatTheyCannotEdit) {
  makeFirstPortOfModelCurrent(kModelJ315);
  HBA_getCurrentHBA()->IPv6Supported = 0;
  useNewArrangement(false);
  EXPECT_EQ(HBAFW_IPv4SetNewByGroup(), CORE_ERR_INV);
  EXPECT_TRUE(shows("Feature not supported for this configuration (tarvex.cfg).\n"));
  for (uint32_t (*editor)() : {HBAFW_IPv6Set, HBAFW_IPv6TCPSet}) {
    clearPrinted();
    EXPECT_EQ(editor(), CORE_ERR_OPERATION_NOT_SUPPORTED);
    EXPECT_TRUE(shows("IPv6 not supported.\n"));
    EXPECT_FALSE(shows(" ["));  // nothing asked
  }
  currentHBAInstance = kNoCurrentPort;
  // No editor answers success for a port it could not edit.
  for (uint32_t (*editor)() :
       {HBAFW_IPv4SetNewByGroup, HBAFW_IPv6Set, HBAFW_IPv6TCPSet, HBAFW_ISCSISet, HBAFW_FWSet,
        HBAFW_DevSet, HBAFW_BasicSet, HBAFW_AdvSet}) {
    EXPECT_EQ(editor(), CORE_ERR_HBAINV);
  }
}

TEST_F(PortSettingsHandlers, SettingsEnteredByNameArePostedAndCleared) {
  hbaEntry_t& hba = makeFirstPortOfModelCurrent(kModelJ327);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", "37"), 0u);
  EXPECT_EQ(HBAFW_ConfigFW(), CORE_STATUS_GOOD);
  EXPECT_EQ(hba.IFW->IFW_image.DeviceInfo.keepAliveTimeout, 37);
  EXPECT_NE(hba.IFW->modified, IFW_MOD_NONE);
  EXPECT_EQ(HBAParam[PAR_KeepAliveTO].value, nullptr);
  EXPECT_FALSE(shows("Error posting"));

  currentHBAInstance = kNoCurrentPort;
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", "38"), 0u);
  EXPECT_EQ(HBAFW_ConfigFW(), CORE_ERR_NO_HBA);
  EXPECT_TRUE(shows("Error posting to the ifw structure"));
  EXPECT_EQ(HBAParam[PAR_KeepAliveTO].value, nullptr);
}

TEST_F(PortSettingsHandlers, TheDisplaysShowTheCurrentPort) {
  makeFirstPortOfModelCurrent(kModelJ339);
  EXPECT_EQ(HBAFW_DisplayFWSet(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows(HBAParam[PAR_KeepAliveTO].optionName));
  clearPrinted();
  EXPECT_EQ(HBA_NetDisplaySet(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows("192.0.2."));
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBA_NetDisplaySet(), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBAFW_DisplayFWSet(), CORE_ERR_NO_HBA);
}

TEST_F(PortSettingsHandlers, TheRestoreItemNamesItsFailureAndAnswersIt) {
  makeFirstPortOfModelCurrent(kModelJ327);
  EXPECT_EQ(HBAFW_SetDefIFW(), CORE_ERR_NOT_SUPPORTED_FOR_HBA);
  EXPECT_TRUE(shows("This option is supported for J315 HBAs only.\n"));

  hbaEntry_t& hba = makeFirstPortOfModelCurrent(kModelJ315);
  const FW before = hba.IFW->IFW_image;
  clearPrinted();
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), kDriverFailure));
  EXPECT_EQ(HBAFW_SetDefIFW(), CORE_ERR_READ_DEF_IFW);
  EXPECT_TRUE(shows("become permanent until the HBA settings are saved.\n"));
  EXPECT_TRUE(shows("Error Reading Default Firmware Values.\n"));
  EXPECT_EQ(memcmp(&before, &hba.IFW->IFW_image, sizeof before), 0);
  EXPECT_EQ(hba.IFW->modified, IFW_MOD_NONE);

  // A user who could never save the defaults is refused before anything is read.
  setenv("TARVSIM_USER", "guest", 1);
  clearPrinted();
  const int64_t requests = simctl::requestCount(static_cast<uint32_t>(hba.driverInst));
  EXPECT_EQ(HBAFW_SetDefIFW(), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  EXPECT_TRUE(shows("User not privileged for this operation.\n"));
  EXPECT_FALSE(shows("resetting the firmware"));
  EXPECT_EQ(simctl::requestCount(static_cast<uint32_t>(hba.driverInst)), requests);
  EXPECT_EQ(hba.IFW->modified, IFW_MOD_NONE);
  setenv("TARVSIM_USER", "root", 1);

  clearPrinted();
  EXPECT_EQ(HBAFW_SetDefIFW(), CORE_STATUS_GOOD);
  EXPECT_FALSE(shows("Error"));
  EXPECT_EQ(hba.IFW->modified, IFW_MOD_ACB);
}

}  // namespace
