// The link editor and display on a simulated J327 port, and the factory-defaults dialog: which
// answers change the link word, which failure is returned, and which answers restore what; the
// link menu reached from the port menu, whose save reaches the adapter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "menus/level_menus.h"
#include "menus/link_menu.h"
#include "menus/restore_defaults_dialog.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"
#include "support/tarvex_run.h"

namespace {

constexpr uint16_t kAutoNegOn = 0x8000;
constexpr uint16_t kFlowOn = 0x4000;
constexpr uint16_t kSpeedBits = 0xF00;

class LinkAndDefaults : public LoadedPortsConsoleTest {};

TEST_F(LinkAndDefaults, TheEditorChangesOnlyWhatWasValidlyAnswered) {
  struct Case {
    const char* name;
    uint16_t before;
    const char* typed;
    uint32_t result;
    uint16_t after;
    bool restartNotice;
  };
  const Case cases[] = {
      {"auto-negotiation on", kSpeedBits & 0x100, "on\n\n", 44, 0xB000 | kSpeedBits, true},
      {"off, 10 Mbs, flow on", kAutoNegOn | 0x3000 | kSpeedBits, "off\n2\non\n", 0,
       kFlowOn | 0x2000 | 0x100, true},
      {"speed 3 is refused", kFlowOn | 0x2000 | 0x200, "\n3\noff\n", 100, 0x2000 | 0x200, false},
      {"invalid on/off keeps the bit", kAutoNegOn | 0x3000 | kSpeedBits, "maybe\n\n", 100,
       kAutoNegOn | 0x3000 | kSpeedBits, false},
  };
  hbaEntry_t& hba = current(kModelJ327);
  for (const Case& c : cases) {
    hba.portConfigParams.linkConfig = c.before;
    hba.portConfigParams.linkConfigModified = 0;
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(HBA_configPortInfoByHba(&hba), c.result) << c.name;
    EXPECT_EQ(hba.portConfigParams.linkConfig, c.after) << c.name;
    EXPECT_TRUE(shows("Flow Control [")) << c.name;  // always asked
    EXPECT_EQ(shows("require a system restart"), c.restartNotice) << c.name;
    for (uint32_t row : {PAR_Auto_neg_Link_Speed, PAR_Link_Speed, PAR_Duplex_Full}) {
      EXPECT_EQ(HBAParam[row].value, nullptr) << c.name;
    }
  }
  EXPECT_EQ(HBA_configPortInfoByHba(nullptr), CORE_ERR_INV);
}

TEST_F(LinkAndDefaults, TheConfiguredDisplayShowsTheSpeedOnlyWithoutAutoNegotiation) {
  hbaEntry_t& hba = current(kModelJ327);
  hba.portConfigParams.linkConfig = 0x2000 | 0x100;
  EXPECT_EQ(HBA_dispConfigPortInfo(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows("Portal Flow Control      : off\n"));
  EXPECT_TRUE(shows("Auto-negotiate link speed: off\n"));
  EXPECT_TRUE(shows("Link Speed               : 10 Mbs\n"));
  hba.portConfigParams.linkConfig = kAutoNegOn | kFlowOn | 0x3000 | kSpeedBits;
  clearPrinted();
  EXPECT_EQ(HBA_dispConfigPortInfoByHba(&hba), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows("Portal Flow Control      : on\n"));
  EXPECT_FALSE(shows("Link Speed"));
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBA_dispConfigPortInfo(), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBA_configPortInfo(), CORE_ERR_NO_HBA);
}

TEST_F(LinkAndDefaults, TheDefaultsDialogRestoresOnlyOnYes) {
  // The table is reloaded after a restore: keep the simulated port, not the record.
  const auto simPort = static_cast<uint32_t>(current(kModelJ339).driverInst);
  // No to every group: nothing to restore.
  typeInput("no\nn\nn\nn\nn\nn\nn\nn\n");
  EXPECT_EQ(HBA_RestoreDefaults(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows("Restore BIOS settings [YES]?"));
  // Enter at every group: all seven are restored, and the port is reset.
  typeInput("no\n\n\n\n\n\n\n\n");
  int64_t before = simctl::resetCount(simPort);
  EXPECT_EQ(HBA_RestoreDefaults(), CORE_STATUS_GOOD);
  EXPECT_GE(simctl::resetCount(simPort) - before, 1);
  // Neither yes nor no, and the end of input at either question (last: input stays ended): 100
  // without a message, nothing restored.
  for (const char* typed : {"x\n", "no\n\n\n", ""}) {
    typeInput(typed);
    clearPrinted();
    before = simctl::resetCount(simPort);
    EXPECT_EQ(HBA_RestoreDefaults(), CORE_ERR_INV) << typed;
    EXPECT_EQ(simctl::resetCount(simPort), before) << typed;
    EXPECT_FALSE(shows("rc=")) << typed;
  }
  // A J327 below the first firmware that restores is refused before any question.
  hbaEntry_t& old = current(kModelJ327);
  typeInput("x\n");
  EXPECT_EQ(HBA_RestoreDefaults(), CORE_ERR_INV);  // its driver and firmware restore: asked
  strcpy(old.PortalInfo.FWVersion, "2.0.0.5");
  clearPrinted();
  EXPECT_EQ(HBA_RestoreDefaults(), CORE_ERR_NOT_SUPPORTED);
  EXPECT_TRUE(shows("rc=131"));
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBA_RestoreDefaults(), CORE_ERR_NO_HBA);
}

TEST_F(LinkAndDefaults, AnUnprivilegedUserRestoresNothing) {
  const auto simPort = static_cast<uint32_t>(current(kModelJ339).driverInst);
  setenv("TARVSIM_USER", "guest", 1);
  for (const char* typed : {"yes\n", "no\n\n\n\n\n\n\n\n"}) {
    typeInput(typed);
    clearPrinted();
    const int64_t before = simctl::resetCount(simPort);
    EXPECT_EQ(HBA_RestoreDefaults(), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION) << typed;
    EXPECT_EQ(simctl::resetCount(simPort), before) << typed;
    EXPECT_TRUE(shows("User not privileged for this operation.")) << typed;
  }
}

TEST_F(LinkAndDefaults, TheLinkMenuOfThePortMenuShowsEditsAndSavesTheLink) {
  const hbaEntry_t& hba = current(kModelJ327);
  const std::string instance = std::to_string(hba.tableInst);
  // Display the active link, configure it, save, and leave both menus.
  typeInput("1\n1\n3\noff\n2\non\nS\nE\nE\n");
  EXPECT_EQ(HBA_PORTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(showsInOrder(
      "Port Link Configuration Menu",
      {"selection: Connection Type          : Copper\n", "Portal Flow Control      : off\n",
       "Auto-negotiate link speed [on]: ", "PORT Level Info & Operations Menu"}))
      << printed();
  // Saved: leaving asked nothing, and a new process reads the edited link.
  EXPECT_FALSE(shows("pending changes")) << printed();
  const ProgramRun shown = runProgram(simctl::runnerPath(), {"tarvex", "-lcd", instance});
  EXPECT_NE(shown.out.find("Portal Flow Control      : on\nAuto-negotiate link speed: off\n"
                           "Link Speed               : 10 Mbs\n"),
            std::string::npos)
      << shown.text;
}

}  // namespace
