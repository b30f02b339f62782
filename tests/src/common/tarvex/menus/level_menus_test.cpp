// The level menus on the simulated host: their numbering under the banner, the two that need a
// current port, the question about pending changes on leaving, the main menu's way in, and the
// items that list the ports, show the adapter and update every adapter.
#include "menus/level_menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "api/adapter_params_api.h"
#include "api/init_fw_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/menu.h"
#include "image/image_builder.h"
#include "menus/main_menu.h"
#include "model/catalogue.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

// Drives the level menus and the main menu with queued input and checks the printed text, the
// return codes and, where a save matters, the settings read back from the simulated adapter. A
// port's record holds edited settings and a modified flag apart from what the adapter stores, so
// leaving a menu with the flag set asks a question, and the cases compare both sides. The current
// port index and the parameter rows are shared by the menus, which is why the last case checks
// that a change of port does not carry one port's values into another.
constexpr const char kPendingQuestion[] = "You have pending changes to this port";
constexpr const char kNoPorts[] = "No HBAs Detected in system\n\n";

struct Menu {
  uint32_t (*enter)();
  const char* heading;
  std::vector<const char*> items;  ///< each "%2d. label" in order
};

// The order matters: the case without a current port takes entries 1 and 2 as those that refuse
// and entries 0 and 3 as those that open.
const Menu kMenus[] = {
    {HBA_HOSTLevelInfoAndOperationsMenu,
     "Host Level Info & Operations Menu",
     {" 1. Display General System Information", " 2. Import HBA Menu, Multiple adapters",
      " 3. Update Firmware, Multiple Adapters", " 4. Select HBA Port", " 5. Refresh", " 6. Exit"}},
    {HBA_HBALevelInfoAndOperationsMenu,
     "HBA Level Info & Operations Menu",
     {" 1. HBA Information", " 2. HBA Options Menu", " 3. HBA Reset", " 4. HBA Diagnostic Menu",
      " 5. HBA Level Parameters Menu", " 6. Display VPD Information", " 7. Select HBA Port",
      " 8. Refresh", " 9. Exit"}},
    {HBA_PORTLevelInfoAndOperationsMenu,
     "PORT Level Info & Operations Menu",
     {" 1. Port Link Settings Menu", " 2. Port Network Settings Menu",
      " 3. Edit Configured Port Settings Menu", " 4. Port Restore Factory Defaults",
      " 5. Port Diagnostic Menu", " 6. FCode Settings Menu",
      " 7. ---> Target Level Info & Operations", " 8. Select HBA Port", " 9. Refresh", "10. Exit"}},
    {HBA_HbaLevelParametersMenu,
     "HBA Level Parameters Menu",
     {" 1. Display HBA Level Parameters", " 2. Configure HBA Level Parameters",
      " 3. Select HBA Port", " 4. Save changes and reset HB, if needed", " 5. Refresh",
      " 6. Exit"}},
};

class LevelMenus : public LoadedPortsConsoleTest {
 protected:
  // Edits and the interactive switch live in global tables, so they are cleared here even when a
  // case ends early on a failed assertion.
  void TearDown() override {
    HBAParam_clearAll();
    paramTable[kOptInteractive].value = nullptr;
    LoadedPortsConsoleTest::TearDown();
  }
};

TEST_F(LevelMenus, EachMenuNumbersItsItemsUnderTheBannerAndExitLeavesIt) {
  makeFirstPortOfModelCurrent(kModelJ339);
  for (const Menu& menu : kMenus) {
    typeInput("E\n");
    clearPrinted();
    EXPECT_EQ(menu.enter(), 0u) << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, {"Program Version: ", "HBA Model: ", "\n\n"}))
        << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, menu.items)) << menu.heading;
    EXPECT_TRUE(shows("enter selection: ")) << menu.heading;
    // Nothing has been changed, so E must leave at once; a question here would also find no answer
    // in the queue.
    EXPECT_FALSE(shows(kPendingQuestion)) << menu.heading;
  }
  EXPECT_EQ(hostLevelInfoAndOperationsTbl.running, 0u);
  EXPECT_EQ(hbaLevelParametersTbl.running, 0u);
}

TEST_F(LevelMenus, TheAdapterAndPortMenusNeedACurrentPort) {
  HBA_cleanHBATable();
  currentHBAInstance = kNoCurrentPort;
  for (const Menu& menu : {kMenus[1], kMenus[2]}) {
    clearPrinted();
    // Nothing is typed, since the refusal has to come before the first read. The heading must be
    // missing too, so the port is checked before the banner is drawn.
    EXPECT_EQ(menu.enter(), 103u) << menu.heading;
    EXPECT_TRUE(shows(kNoPorts)) << menu.heading;
    EXPECT_FALSE(shows(menu.heading)) << menu.heading;
  }
  // The host and parameters menus open without one, under the banner's "Not Available".
  for (const Menu& menu : {kMenus[0], kMenus[3]}) {
    typeInput("E\n");
    clearPrinted();
    EXPECT_EQ(menu.enter(), 0u) << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, {"HBA/Port Information: Not Available\n", " 1. "}))
        << menu.heading;
  }
}

TEST_F(LevelMenus, LeavingWithPendingChangesAsksAndANoKeepsThem) {
  hbaEntry_t& hba = makeFirstPortOfModelCurrent(kModelY512);
  for (const Menu& menu : kMenus) {
    // Raised again for each menu, so that each one is tested from the same state whatever the one
    // before did to the flag.
    hba.hbaParms->modified = 1;
    typeInput("E\nno\n");
    clearPrinted();
    EXPECT_EQ(menu.enter(), 0u) << menu.heading;
    EXPECT_TRUE(showsInOrder(menu.heading, {"enter selection: ", kPendingQuestion}))
        << menu.heading;
    EXPECT_EQ(hba.hbaParms->modified, 1) << menu.heading;
  }
}

TEST_F(LevelMenus, TheEndOfInputAtTheQuestionSavesNothing) {
  hbaEntry_t& hba = makeFirstPortOfModelCurrent(kModelJ339);
  HbaParms stored{};
  ASSERT_EQ(RVGetHBALevelParams(hba.device, &stored), RVXGT_NONE);
  // Flipping one bit guarantees a value that differs from the stored one, whatever that is: 0x0200
  // becomes 0x0300 and 0x0300 becomes 0x0200. An unwanted save would therefore show in the last
  // comparison.
  hba.hbaParms->hbaParms.TCPMaxWindowSize = static_cast<uint16_t>(stored.TCPMaxWindowSize ^ 0x100);
  hba.hbaParms->modified = 1;
  // The E leaves the menu and uses up the input, so the question meets the end of input instead of
  // an answer.
  typeInput("E\n");
  HBA_PORTLevelInfoAndOperationsMenu();
  EXPECT_TRUE(shows(kPendingQuestion));
  EXPECT_EQ(hba.hbaParms->modified, 1);
  HbaParms after{};
  // Read from the adapter again, because the record in memory holds the edited value in either
  // case.
  ASSERT_EQ(RVGetHBALevelParams(hba.device, &after), RVXGT_NONE);
  EXPECT_EQ(after.TCPMaxWindowSize, stored.TCPMaxWindowSize);
}

TEST_F(LevelMenus, ThePortMenuLeadsIntoTheSettingsMenus) {
  makeFirstPortOfModelCurrent(kModelJ339);
  // Items 2 and 3 each open a settings menu that takes one E; the last E leaves the port menu.
  typeInput("2\nE\n3\nE\nE\n");
  EXPECT_EQ(HBA_PORTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(showsInOrder(
      "PORT Level Info & Operations Menu",
      {"selection: Port Network Settings Menu\n", "PORT Level Info & Operations Menu",
       "selection: Edit Configured Port Settings Menu\n", "PORT Level Info & Operations Menu"}));
}

TEST_F(LevelMenus, TheMainMenuLeadsIntoTheLevelMenus) {
  makeFirstPortOfModelCurrent(kModelJ315);
  // Three pairs of a selection and an E visit the three level menus in turn, and the seventh line
  // leaves the main menu. A port has to be current, or two of them would refuse.
  typeInput("2\nE\n3\nE\n4\nE\nE\n");
  EXPECT_EQ(MM_MainMenu(), 0u);
  EXPECT_TRUE(
      showsInOrder("main Interactive Menu",
                   {" 1. Display Program Version Information", " 2. Host Level Info & Operations",
                    " 3. HBA Level Info & Operations", " 4. Port Level Info & Operations",
                    " 5. List All Oxbrel iSCSI HBA Ports detected", " 9. Exit"}));
  EXPECT_TRUE(showsInOrder("main Interactive Menu",
                           {"Host Level Info & Operations Menu", "main Interactive Menu",
                            "HBA Level Info & Operations Menu", "main Interactive Menu",
                            "PORT Level Info & Operations Menu", "main Interactive Menu"}));
}

TEST_F(LevelMenus, TheListingInformationAndUpdateItemsDoTheirWork) {
  makeFirstPortOfModelCurrent(kModelJ339);
  const std::string missing = scratchPath("missing.bin");
  const sim::image::ByteBuffer bytes =
      sim::image::buildFirmwareImage(*sim::findModel("J315"), {3, 9, 9});
  // The length is passed along because an image may contain zero bytes, at which a plain character
  // pointer would end the text.
  const std::string image = writeText(scratchPath("j315.bin"),
                                      {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  struct Case {
    uint32_t (*enter)();
    std::string typed;
    std::vector<const char*> shown;  ///< in order, after the first choice
  };
  // The missing file takes an extra empty line after its refusal, and the item then reports 110,
  // printed in hexadecimal as 0x6e. The image built for a J315 updates one adapter, although the
  // table lists ports of other models too.
  const Case cases[] = {
      // The main menu's list of every port.
      {MM_MainMenu,
       "5\nE\n",
       {" 0. HBA: 0 Port: 0 HBA Port Instance: 0 HBA Model: OXEY512D",
        "10. HBA: 5 Port: 1 HBA Port Instance: 10 HBA Model: OXAJ339"}},
      {HBA_HBALevelInfoAndOperationsMenu, "1\nE\n", {"Board Type               : OXAJ339\n"}},
      // The update of every adapter asks for the image file, which must be there.
      {HBA_HOSTLevelInfoAndOperationsMenu,
       "3\n" + missing + "\n\nE\n",
       {"Firmware File Name : Error: The file name entered is invalid or does not exist.\n",
        "Error: rc=110 (0x6e)\n"}},
      {HBA_HOSTLevelInfoAndOperationsMenu,
       "3\n" + image + "\nE\n",
       {"inst 6 Update of ", "Final statistics:\n", "Successful updates: 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    clearPrinted();
    typeInput(c.typed);
    // Holds for the failing update as well: an item's error is printed, while the menu itself
    // still returns 0.
    EXPECT_EQ(c.enter(), 0u);
    EXPECT_TRUE(showsInOrder("selection: ", c.shown)) << printed();
  }
}

TEST_F(LevelMenus, APortChosenThereKeepsItsOwnSettingsThroughAnEditAndASave) {
  // In interactive mode a port made current fills the basic rows with its settings.
  static char on[] = "on";
  paramTable[kOptInteractive].value = on;
  // The table is built again with interactive mode already on. The port is looked up only after
  // this, and its index is kept rather than a reference to its record.
  ASSERT_EQ(HBA_initHBATable(), 0);
  const int32_t first = makeFirstPortOfModelCurrent(kModelJ327).tableInst;
  const int32_t second = first + 1;
  currentHBAInstance = 0;  // so that making it current below is a change of port
  HBA_setCurrentInstance(static_cast<uint32_t>(first));
  // Shows that the rows really hold the first port's settings; without that, the case could not
  // reveal them leaking into the second port.
  ASSERT_NE(HBA_PARAM_VALUE(PAR_IP_Address), nullptr);
  FW before{};
  ASSERT_EQ(RVGetInitFW(HBA_getHBA(second)->device, &before), RVXGT_NONE);

  // The parameters menu reads the -I row before its selection: the other port of the adapter.
  const std::string index = std::to_string(second + 1);
  typeInput("3\n" + index + "\nE\n");
  EXPECT_EQ(HBA_HbaLevelParametersMenu(), 0u);
  // The rest edits whichever port is current, so a wrong one must stop the case here.
  ASSERT_EQ(HBA_getCurrentInstance(), second);
  // Its alias changed and saved for this port only, then both menus left.
  typeInput("3\n2\nchosen-port\nS\nno\nE\nE\n");
  EXPECT_EQ(HBA_PORTLevelInfoAndOperationsMenu(), 0u);
  EXPECT_TRUE(shows("Change Port iSCSI Alias Name"));

  FW after{};
  ASSERT_EQ(RVGetInitFW(HBA_getHBA(second)->device, &after), RVXGT_NONE);
  EXPECT_EQ(std::string(textOf(after.Alias)), "chosen-port");
  // The four bytes of the IPv4 address, like the name, options and mask below, must match what the
  // second port had before. Had the rows kept the first port's values, the save would have written
  // those along with the alias.
  EXPECT_EQ(memcmp(after.IPAddr.IPAddress, before.IPAddr.IPAddress, 4), 0);
  EXPECT_EQ(std::string(textOf(after.iSCSIName)), std::string(textOf(before.iSCSIName)));
  EXPECT_EQ(after.DeviceInfo.TCPOptions, before.DeviceInfo.TCPOptions);
  EXPECT_EQ(after.DeviceInfo.iSCSIOptions, before.DeviceInfo.iSCSIOptions);
  EXPECT_EQ(memcmp(after.SubnetMask.IPAddress, before.SubnetMask.IPAddress, 4), 0);
}

}  // namespace
