// DCBX settings of simulated converged ports: the copy filled at load, the prompts (answers that
// repeat a prompt, end of input), the save that sends only the CEE fields, the displays by family,
// and the all-ports loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "access/identity.h"
#include "adapter/dcbx_settings.h"
#include "api/dcbx_api.h"
#include "core/core_errors.h"
#include "loaded_ports.h"
#include "ports/port_table.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DcbxSettings : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }
  void TearDown() override { unloadPorts(); }

  static hbaEntry_t& current(const char* model) {
    hbaEntry_t& hba = loadFirstPortOf(model);
    currentHBAInstance = hba.tableInst;
    return hba;
  }
  static RVX_DCBX_CONFIG adapterRecord(const hbaEntry_t& hba) {
    RVX_DCBX_CONFIG config{};
    EXPECT_EQ(RVGetiDCBXConfig(hba.device, &config), RVXGT_NONE);
    return config;
  }
};

TEST_F(DcbxSettings, TheLoadFillsTheCopyOfConvergedPortsOnly) {
  hbaEntry_t& brisa = loadFirstPortOf("Y623");
  hbaEntry_t& j327 = loadFirstPortOf("J327");
  const RVX_DCBX_CONFIG adapter = adapterRecord(brisa);
  EXPECT_EQ(hba_update_port_dcbx_properties(), RVXGT_NONE);
  EXPECT_EQ(brisa.dcbxSettings.DCBxEnabled, adapter.DCBxEnabled);
  EXPECT_EQ(brisa.dcbxSettings.PortPauseType, adapter.PortPauseType);
  EXPECT_EQ(brisa.dcbxSettings.PGBandwidthPercentage[0], adapter.PGBandwidthPercentage[0]);
  EXPECT_EQ(brisa.dcbxSettings.IEEETrafficClass[7], adapter.IEEETrafficClass[7]);
  EXPECT_EQ(j327.dcbxSettings.PGBandwidthPercentage[0], 0);
}

TEST_F(DcbxSettings, PromptedSettingsAreSavedToTheAdapter) {
  hbaEntry_t& hba = current("Y623");
  hba_update_port_dcbx_properties();
  // "yes" and the pause type 2 are asked again; an empty number is 0.
  typeInput("yes\nTRUE\nfalse\n2\n1\n3\n\n0\n1\n0\n40\n10\n10\n10\n10\n10\n10\n0\n");
  {
    ConsoleCapture console;
    EXPECT_EQ(hbaConfigureDCBXPortSettings(), RVXGT_NONE);
    EXPECT_EQ(occurrences(console.text(), "DCBX Enable(true,false)["), 2u);
    EXPECT_EQ(occurrences(console.text(), " Port Pause Type["), 2u);
    EXPECT_TRUE(contains(console.text(), "Priority Group 5 Percentage["));
  }
  EXPECT_EQ(hba.dcbxSettings.DCBxEnabled, 1);
  EXPECT_EQ(hba.dcbxSettings.Willing, 0);
  EXPECT_EQ(hba.dcbxSettings.PortPauseType, 1u);
  EXPECT_EQ(hba.dcbxSettings.FCoEPriorityCoS, 0u);
  EXPECT_EQ(hba.dcbxSettings.PGBandwidthPercentage[0], 40);
  const RVX_DCBX_CONFIG before = adapterRecord(hba);
  EXPECT_EQ(hbaSaveDCBXPortSettings(), RVXGT_NONE);
  const RVX_DCBX_CONFIG after = adapterRecord(hba);
  EXPECT_EQ(after.DCBxEnabled, 1);
  EXPECT_EQ(after.PortPauseType, 1u);
  EXPECT_EQ(after.PGBandwidthPercentage[0], 40);
  EXPECT_EQ(after.PGBandwidthPercentage[7], 0);
  EXPECT_EQ(after.IEEEDCBxEnabled, before.IEEEDCBxEnabled);
}

TEST_F(DcbxSettings, EndOfInputEndsTheDialogsWith100AndKeepsTheCopy) {
  hbaEntry_t& hba = current("Y734");
  hba_update_port_dcbx_properties();
  const hbaDcbxSettings_t loaded = hba.dcbxSettings;
  const auto flipped = [](uint8_t value) { return value != 0 ? "false\n" : "true\n"; };
  typeInput(std::string(flipped(loaded.DCBxEnabled)) + "maybe\n");
  EXPECT_EQ(hbaConfigureDCBXPortSettings(), RVXGT_STATUS(CORE_ERR_INV));
  EXPECT_EQ(hba.dcbxSettings.DCBxEnabled, loaded.DCBxEnabled);
  typeInput(flipped(loaded.IEEEDCBxEnabled));
  EXPECT_EQ(hbaConfigureIEEEDCBXPortSettings(), RVXGT_STATUS(CORE_ERR_INV));
  EXPECT_EQ(hba.dcbxSettings.IEEEDCBxEnabled, loaded.IEEEDCBxEnabled);
  // A save after the unfinished dialogs sends what the adapter held.
  const RVX_DCBX_CONFIG before = adapterRecord(hba);
  EXPECT_EQ(hbaSaveDCBXPortSettings(), RVXGT_NONE);
  EXPECT_EQ(hbaSaveIEEEDCBXPortSettings(), RVXGT_NONE);
  EXPECT_EQ(adapterRecord(hba).DCBxEnabled, before.DCBxEnabled);
  EXPECT_EQ(adapterRecord(hba).IEEEDCBxEnabled, before.IEEEDCBxEnabled);
}

TEST_F(DcbxSettings, ACorraSaveOfTheCeeSettingsKeepsTheIeeeSwitches) {
  hbaEntry_t& hba = current("Y734");
  hba_update_port_dcbx_properties();
  const RVX_DCBX_CONFIG before = adapterRecord(hba);
  hba.dcbxSettings.IEEEDCBxEnabled = before.IEEEDCBxEnabled != 0 ? 0 : 1;
  hba.dcbxSettings.Willing = before.Willing != 0 ? 0 : 1;
  EXPECT_EQ(hbaSaveDCBXPortSettings(), RVXGT_NONE);
  RVX_DCBX_CONFIG after = adapterRecord(hba);
  EXPECT_EQ(after.IEEEDCBxEnabled, before.IEEEDCBxEnabled);
  EXPECT_NE(after.Willing, before.Willing);
  EXPECT_EQ(hbaSaveIEEEDCBXPortSettings(), RVXGT_NONE);
  after = adapterRecord(hba);
  EXPECT_NE(after.IEEEDCBxEnabled, before.IEEEDCBxEnabled);
}

TEST_F(DcbxSettings, AnUnprivilegedSaveWritesNothing) {
  hbaEntry_t& hba = current("Y623");
  hba_update_port_dcbx_properties();
  const RVX_DCBX_CONFIG before = adapterRecord(hba);
  hba.dcbxSettings.Willing = before.Willing != 0 ? 0 : 1;
  setenv("TARVSIM_USER", "guest", 1);
  EXPECT_EQ(hbaSaveDCBXPortSettings(), RVXGT_STATUS(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
  EXPECT_EQ(adapterRecord(hba).Willing, before.Willing);
}

TEST_F(DcbxSettings, TheDisplayShowsTheFamilysBandwidthForm) {
  struct Case {
    const char* model;
    bool groups;
  };
  for (const Case& c : {Case{"Y512", false}, Case{"Y623", true}}) {
    SCOPED_TRACE(c.model);
    current(c.model);
    ConsoleCapture console;
    EXPECT_EQ(hbaDisplayDCBXPortSettings(), RVXGT_NONE);
    EXPECT_TRUE(contains(console.text(), "Display DCBX Port Settings"));
    EXPECT_EQ(contains(console.text(), "SAN Bandwidth Percentage: "), !c.groups);
    EXPECT_EQ(contains(console.text(), "Priority Group 7 Bandwidth Percentage: "), c.groups);
  }
  current("J327");
  ConsoleCapture console;
  EXPECT_EQ(hbaDisplayDCBXPortSettings(), RVXGT_NONE);
  EXPECT_EQ(hbaDisplayIEEEDCBXPortSettings(), RVXGT_NONE);
  EXPECT_EQ(console.text(), "");
}

TEST_F(DcbxSettings, TheAllPortsDisplayKeepsTheCurrentPort) {
  EXPECT_EQ(hbaDisplayDCBXSettingsForAllPorts(), RVXGT_STATUS(CORE_ERR_NO_HBAS));
  const hbaEntry_t& y512 = loadFirstPortOf("Y512");
  const hbaEntry_t& y623 = current("Y623");
  currentHBAInstance = y512.tableInst;
  ConsoleCapture console;
  EXPECT_EQ(hbaDisplayDCBXSettingsForAllPorts(), RVXGT_NONE);
  EXPECT_TRUE(contains(console.text(),
                       "inst " + std::to_string(y623.tableInst) + " *** DCBX Parameters ***"));
  EXPECT_EQ(currentHBAInstance, y512.tableInst);
}

}  // namespace
