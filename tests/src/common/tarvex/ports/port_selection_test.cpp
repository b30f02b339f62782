// The current port on the simulated host: the one selection routine, the interactive choice, the
// port listing, the banner above every menu and the main menu's exit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "commands/help_printers.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "menus/main_menu.h"
#include "port_fixture.h"
#include "support/program_version.h"
#include "support/scratch.h"

namespace {

constexpr uint16_t kIPv4Enable = 0x8000;
constexpr uint16_t kDhcp = 0x200;

// Parses the text by the row's own kind and stores the result as the row's pending value. A failed
// assertion leaves only this helper, and the calling test runs on.
void setPending(uint32_t row, const char* text) {
  ASSERT_EQ(FW_SetParam(text, HBAParam[row].kind, &HBAParam[row].value), 0u);
}

// The three selections run on one state: the pending value has to survive the first two, or the
// null value after the third would prove nothing about dropping it.
TEST_F(SimulatedPorts, SelectingAnotherPortDropsThePendingValuesAndFitsTheRows) {
  loadAll();
  setPending(PAR_KeepAliveTO, "30");
  // The read-only bit is set by hand first, so the last check shows that selecting a port works
  // the bit out anew: a port that calls for a writable row must have it cleared.
  HBAParam[PAR_AFW_Delayed_Ack].kind |= kParamReadOnly;

  HBA_setCurrentInstance(0);  // the port already current: nothing changes
  EXPECT_NE(HBA_PARAM_VALUE(PAR_KeepAliveTO), nullptr);

  CapturedOutput output;
  HBA_setCurrentInstance(20);  // an empty slot: stored, and nothing else
  EXPECT_EQ(HBA_getCurrentInstance(), 20);
  EXPECT_NE(HBA_PARAM_VALUE(PAR_KeepAliveTO), nullptr);
  EXPECT_EQ(output.text(), "");

  HBA_setCurrentInstance(9);
  EXPECT_EQ(HBA_getCurrentInstance(), 9);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_KeepAliveTO), nullptr);
  const hbaEntry_t* hba = HBA_getHBA(9);
  const bool readOnly =
      OSD_DelayedAckSupported(hba->PortalInfo.FWVersion, static_cast<int32_t>(hba->hbaModel)) != 0;
  EXPECT_EQ((HBAParam[PAR_AFW_Delayed_Ack].kind & kParamReadOnly) != 0, readOnly);
}

TEST_F(SimulatedPorts, InteractiveChoiceCountsLoadedPortsFromOne) {
  struct Case {
    const char* input;
    int32_t result;
    int32_t current;
    bool refused;
  };
  // Typed numbers are one above the instance: 2 makes instance 1 current. In the second case x is
  // refused, the dialog goes on, and 3 then selects instance 2. With no input at all the dialog
  // ends in the same error as after the refused 40, but without the message.
  const Case cases[] = {
      {"2\n", 0, 1, false},
      {"x\n\n3\n", 0, 2, true},
      {"40\n", CORE_ERR_INV, 0, true},  // refused, and the end of input ends the dialog
      {"", CORE_ERR_INV, 0, false},
  };
  loadAll();
  interactive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Back to port 0 for each case; otherwise the failing cases would find instance 2 left by the
    // case before them and could not show that a failed choice keeps the current port.
    currentHBAInstance = 0;
    typeInput(c.input);
    CapturedOutput output;
    EXPECT_EQ(HBA_selectHBAInstance(), c.result);
    EXPECT_EQ(HBA_getCurrentInstance(), c.current);
    EXPECT_EQ(output.text().find("Invalid input.") != std::string::npos, c.refused);
    // An accepted choice is also stored in the instance option, counted from zero like the current
    // instance.
    if (c.result == 0) {
      EXPECT_EQ(optionNumber(kOptInstance), c.current);
    }
  }
  HBA_cleanHBATable();
  currentHBAInstance = kNoCurrentPort;
  CapturedOutput output;
  EXPECT_EQ(HBA_selectHBAInstance(), CORE_ERR_NO_HBA);
  EXPECT_NE(output.text().find("No HBAs Detected in system\n\n"), std::string::npos);
}

TEST_F(SimulatedPorts, ListingLabelsPortsByTheMode) {
  loadAll();
  {
    CapturedOutput output;
    EXPECT_EQ(listHBAs(), 0);
    EXPECT_NE(output.text().find(" 0. HBA: 0 Port: 0 HBA Port Instance: 0 HBA Model: "),
              std::string::npos);
    // Instance 10 is port 1 of adapter 5, not port 0, since the J315 at instance 6 is an adapter
    // with a single port. The number is padded to two places, hence the blank before the 0 above.
    EXPECT_NE(output.text().find("10. HBA: 5 Port: 1 HBA Port Instance: 10 HBA Model: "),
              std::string::npos);
    EXPECT_NE(output.text().find("    IP Address: 192.0.2.16\n"), std::string::npos);
    EXPECT_NE(output.text().find("    PCI Function Number: "), std::string::npos);
  }
  interactive();
  CapturedOutput output;
  // Interactive mode changes both the label, Index for Instance, and the count: instance 1 is
  // listed as 2. The argument stays zero-based, so 11 below is one past the last of the eleven
  // ports.
  EXPECT_EQ(HBA_displayHBAInst(1, 1), 0);
  EXPECT_NE(output.text().find(" 2. HBA: 0 Port: 1 HBA Port Index: 2 HBA Model: "),
            std::string::npos);
  EXPECT_NE(output.text().find("FW Version: "), std::string::npos);
  EXPECT_EQ(HBA_displayHBAInst(11, 1), CORE_ERR_HBAINV);
}

TEST_F(SimulatedPorts, ListingShowsAddressStatesAndBoundsTheAlias) {
  loadAll();
  FW& y512 = HBA_getHBA(0)->IFW->IFW_image;
  y512.DeviceInfo.IPOptions &= static_cast<uint16_t>(~kIPv4Enable);
  FW& j327 = HBA_getHBA(7)->IFW->IFW_image;
  j327.IPv4AddrState = 2;
  // Filling the whole array leaves no terminating zero, so the display has to stop by length: the
  // line must end after 32 letters.
  memset(j327.Alias, 'a', sizeof j327.Alias);
  CapturedOutput output;
  HBA_displayHBAInst(0, 0);
  HBA_displayHBAInst(7, 0);
  const std::string text = output.text();
  EXPECT_NE(text.find("    IP Address: 0.0.0.0 (IPv4 Disabled)\n"), std::string::npos);
  EXPECT_NE(text.find("    IP Address: 192.0.2.17 (Not Active)\n"), std::string::npos);
  EXPECT_NE(text.find("    Alias: " + std::string(32, 'a') + "\n"), std::string::npos);
}

TEST_F(SimulatedPorts, NoPortsListedIs172) {
  CapturedOutput output;
  // The message is the one the interactive choice gives on an empty table, but the code differs:
  // CORE_ERR_NO_HBAS here, CORE_ERR_NO_HBA there.
  EXPECT_EQ(listHBAs(), CORE_ERR_NO_HBAS);
  EXPECT_EQ(output.text(), "No HBAs Detected in system\n\n");
}

TEST_F(SimulatedPorts, BannerWithoutAPort) {
  CapturedOutput output;
  MM_DispCurrent();
  const std::string line(61, '-');
  EXPECT_EQ(output.text(), line + "\nProgram Version: " + getProgramVersion() +
                               "  IC: 20\n"
                               "Current HBA/Port Information: HBA Alias: \n"
                               "HBA/Port Information: Not Available\n"
                               "IP Address: Not Available    Link: Not Available \n"
                               "Port iSCSI Name: Not Available \n"
                               "Port iSCSI Alias: Not Available \n" +
                               line + "\n");
}

TEST_F(SimulatedPorts, BannerShowsTheAddressesEachModelHas) {
  loadAll();
  struct Case {
    int32_t instance;
    const char* present;
    const char* absent;
  };
  // J315 (6): no IPv6 lines; Y512 (0) with IPv4 off; J339 (9) on DHCP without an address yet.
  HBA_getHBA(0)->IFW->IFW_image.DeviceInfo.IPOptions &= static_cast<uint16_t>(~kIPv4Enable);
  FW& j339 = HBA_getHBA(9)->IFW->IFW_image;
  j339.DeviceInfo.IPOptions |= kIPv4Enable;
  j339.DeviceInfo.TCPOptions |= kDhcp;
  // With DHCP on, state 2 hides the address altogether in the banner, whereas the listing of port
  // 7 shows its state 2 address with (Not Active) behind it.
  j339.IPv4AddrState = 2;
  const Case cases[] = {
      {6, "IP Address: 192.0.2.16    Link: Up \n", "IPv6"},
      {0, "IPv4 Protocol is currently disabled.\n", "IP Address: "},
      {9, "IP Address: Source Address Not Valid    Link: Up \n", "(Not Active)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    HBA_setCurrentInstance(static_cast<uint32_t>(c.instance));
    CapturedOutput output;
    MM_DispCurrent();
    EXPECT_NE(output.text().find(c.present), std::string::npos) << output.text();
    EXPECT_EQ(output.text().find(c.absent), std::string::npos) << output.text();
    EXPECT_NE(output.text().find("HBA Port Index: " + std::to_string(c.instance + 1)),
              std::string::npos);
  }
}

TEST(AddressStateText, NamesTheStateAndShowsOneBeyondTheTableAsANumber) {
  hbaEntry_t hba = {};
  hba.IFW = std::make_unique<hbaIFW_t>();
  char text[kAddressStateText];
  hba.IFW->IFW_image.IPv6Address0State = 5;
  EXPECT_EQ(get_IPv6Address0State(&hba, text), 0);
  EXPECT_STREQ(text, " (Valid, 0x5)");
  // State 9 lies beyond the names, so the number itself takes the name's place in decimal, with
  // the hex form after it.
  hba.IFW->IFW_image.IPv6Address1State = 9;
  EXPECT_EQ(get_IPv6Address1State(&hba, text), 0);
  EXPECT_STREQ(text, " (9, 0x9)");
  // An address configured automatically shows no state until it is valid.
  hba.IFW->IFW_image.IPv6AddOptions = 0x2;
  // The state is still the 9 printed a moment ago; only the option bit has changed, and a return
  // of 1 now goes with the empty text.
  EXPECT_EQ(get_IPv6Address1State(&hba, text), 1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(get_IPv6LinkLocalAddrState(nullptr, text), 1);
}

TEST_F(SimulatedPorts, LeavingTheMainMenuAsksForEachChangedPortInOrder) {
  loadAll();
  HBA_getHBA(0)->hbaParms->modified = 1;
  HBA_getHBA(3)->hbaParms->modified = 1;
  typeInput("n\nn\n");
  CapturedOutput output;
  mainMenu.running = 1;
  EXPECT_EQ(MM_exitMenu(), 0u);
  EXPECT_EQ(mainMenu.running, 0u);
  const std::string text = output.text();
  const std::string first = std::string("Serial number:") + HBA_getHBA(0)->PortalInfo.SerialNum;
  const std::string second = std::string("Serial number:") + HBA_getHBA(3)->PortalInfo.SerialNum;
  ASSERT_NE(text.find(first), std::string::npos);
  EXPECT_LT(text.find(first), text.find(second));
  // Answering n does not clear the change mark: port 3 still counts as changed after the menu has
  // stopped running.
  EXPECT_EQ(hbaParams_checkChanges(3), 1);
}

}  // namespace
