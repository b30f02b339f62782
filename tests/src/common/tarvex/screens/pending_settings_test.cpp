// Rows that an interactive load leaves pending on the port settings table: a change made to the
// port's image by another route survives the editors that post the table (the alias change, a
// group editor, settings by name); the IPv6 group still judges its address rows by the port.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "base/text.h"
#include "framework/param_entry.h"
#include "params/by_name_editor.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/port_settings_handlers.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

/// The last address byte and the Nagle bit that the other route sets.
constexpr uint8_t kChangedAddressByte = 77;
constexpr uint16_t kNagleDisabled = 0x20;
/// More answers than a group has rows: each keeps the row's current value.
const std::string kEnterToEveryRow(200, '\n');

class PendingSettings : public LoadedPortsConsoleTest {
 protected:
  void SetUp() override {
    // In interactive mode the load fills the basic rows with the first port's settings.
    static char on[] = "on";
    paramTable[kOptInteractive].value = on;
    LoadedPortsConsoleTest::SetUp();
    if (HasFatalFailure()) return;
    clearPrinted();
  }
  void TearDown() override {
    HBAParam_clearAll();
    paramTable[kOptInteractive].value = nullptr;
    LoadedPortsConsoleTest::TearDown();
  }
  /// What an IP dialog or a network record export does: it changes the image and marks it.
  static void changeByAnotherRoute(hbaEntry_t& hba) {
    FW& image = hba.IFW->IFW_image;
    image.IPAddr.IPAddress[3] = kChangedAddressByte;
    image.DeviceInfo.TCPOptions ^= kNagleDisabled;
    hba.IFW->modified = IFW_MOD_ACB;
  }
  /// Puts the IPv6 enable of the port's image on or off.
  static void setIPv6(hbaEntry_t& hba, bool on) {
    paramEntry_t& row = HBAParam[PAR_ENABLE_IPV6];
    ASSERT_EQ(row.set(on ? "on" : "off"), 0u);
    ASSERT_EQ(row.toRecord(&hba.IFW->IFW_image, 0), 0u);
    FW_clearParam(HBAParam, PAR_ENABLE_IPV6);
  }
};

TEST_F(PendingSettings, AChangeByAnotherRouteSurvivesTheEditorsThatPostTheTable) {
  struct Case {
    const char* name;
    std::string input;  ///< never runs out: the end of input would stay for the later cases
    uint32_t (*edit)();
    bool (*ownChangeArrived)(const FW&);
  };
  const Case cases[] = {
      {"alias", "renamed\n", HBA_changeAlias,
       [](const FW& image) { return textOf(image.Alias) == "renamed"; }},
      {"group", kEnterToEveryRow, HBAFW_ISCSISet, [](const FW&) { return true; }},
      {"advanced groups", kEnterToEveryRow, HBAFW_AdvSet, [](const FW&) { return true; }},
      // The menu item reads the -P row (the by-name dialog), then posts.
      {"by name", "KeepAliveTO\n44\n\n",
       [] {
         readHBAParam();
         return HBAFW_ConfigFW();
       },
       [](const FW& image) { return image.DeviceInfo.keepAliveTimeout == 44; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(HBA_initHBATable(), 0);
    hbaEntry_t* hba = HBA_getCurrentHBA();
    ASSERT_NE(hba, nullptr);
    ASSERT_NE(HBA_PARAM_VALUE(PAR_IP_Address), nullptr) << "the load left no basic row pending";
    const uint16_t nagle = hba->IFW->IFW_image.DeviceInfo.TCPOptions ^ kNagleDisabled;
    changeByAnotherRoute(*hba);

    typeInput(c.input);
    EXPECT_EQ(c.edit(), 0u);
    const FW& image = hba->IFW->IFW_image;
    EXPECT_TRUE(c.ownChangeArrived(image));
    EXPECT_EQ(image.IPAddr.IPAddress[3], kChangedAddressByte);
    EXPECT_EQ(image.DeviceInfo.TCPOptions, nagle);
    EXPECT_NE(hba->IFW->modified, IFW_MOD_NONE);
  }
}

TEST_F(PendingSettings, TheIPv6GroupOffersItsAddressRowsByThePortsOwnSetting) {
  hbaEntry_t& hba = current(kModelY623);
  ASSERT_NE(hba.IPv6Supported, 0u);
  const std::string autoLinkLocal = std::string(HBAParam[PAR_LOC_LINK_AUTO].optionName) + " [";
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "IPv6 on" : "IPv6 off");
    setIPv6(hba, on);
    const uint16_t options = hba.IFW->IFW_image.DeviceInfo.IPv6Options;
    // Twice: what the first edit posted and cleared must not change what the second offers.
    for (int edit = 0; edit < 2; ++edit) {
      clearPrinted();
      typeInput(kEnterToEveryRow);
      EXPECT_EQ(HBAFW_IPv6Set(), 0u);
      EXPECT_EQ(shows(autoLinkLocal), on) << printed();
      EXPECT_EQ(hba.IFW->IFW_image.DeviceInfo.IPv6Options, options);
      EXPECT_EQ(HBA_PARAM_VALUE(PAR_ENABLE_IPV6), nullptr);
    }
  }
}

}  // namespace
