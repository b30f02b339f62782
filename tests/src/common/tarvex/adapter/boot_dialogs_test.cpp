// The boot-from-SAN dialogs on a current port built by hand: the boot-mode choice by port DHCP,
// OEM card and boot-code style, clearing a boot target, and the DHCP IDs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "adapter/boot_settings.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "framework/menu.h"
#include "menus/boot_menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/scratch.h"

namespace {

constexpr uint16_t kUxtFlag = 0x80;
constexpr uint16_t kTcpDhcp = 0x200;

class BootDialogs : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    hbaEntry_t& port = *HBA_hbaTable[0];
    port.hbaModel = kModelJ327;
    port.IFW = std::make_unique<hbaIFW_t>();
    port.BootcodeInfo.BootcodeData.BootcodeValid = 2;
    port.BootcodeInfo.BootcodeData.MajorVer = 1;
    port.BootcodeInfo.BootcodeData.MinorVer = 4;
    currentHBAInstance = 0;
  }
  void TearDown() override {
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
  static hbaEntry_t& hba() { return *HBA_hbaTable[0]; }
};

TEST_F(BootDialogs, ModeChoiceFollowsPortDhcpAndUxtCard) {
  BootcodeData& data = hba().BootcodeInfo.BootcodeData;
  data.Flags = kUxtFlag | 0x5;
  typeInput("3\n\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 100);
  EXPECT_EQ(data.Flags, kUxtFlag | 0x5);
  EXPECT_EQ(hba().BootcodeInfo.modified, 0);
  const std::string menu = printed();
  EXPECT_NE(menu.find("3) FCode Boot DHCP-Root Path (Disabled)\n"), std::string::npos);
  EXPECT_NE(menu.find("7) FCode Boot System Mode\n"), std::string::npos);
  EXPECT_NE(menu.find("(FCode Boot DHCP Mode is not available unless HBA DHCP is on)"),
            std::string::npos);

  typeInput("6\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 0);
  EXPECT_EQ(data.Flags, kUxtFlag | 0x5 | 0x400);

  hba().IFW->IFW_image.DeviceInfo.TCPOptions = kTcpDhcp;
  typeInput("5\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 0);
  EXPECT_EQ(data.Flags, kUxtFlag | 0x5 | 0x200);
  EXPECT_EQ(hba().BootcodeInfo.BootcodeDhcpData.UseRequireRootPath, 0x6C0);
  EXPECT_EQ(hba().BootcodeInfo.modified, 1);

  for (const char* answer : {"5x\n\n", "", "0\n\n"}) {
    typeInput(answer);
    EXPECT_EQ(hbaBootcode_setBootcodeMode(), 100) << answer;
  }
  EXPECT_EQ(data.Flags, kUxtFlag | 0x5 | 0x200);
}

TEST_F(BootDialogs, WithPortDhcpAnotherCardIsOfferedTheFiveModes) {
  hba().IFW->IFW_image.DeviceInfo.TCPOptions = kTcpDhcp;
  typeInput("6\n\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 100);
  EXPECT_EQ(hba().BootcodeInfo.modified, 0);
  const std::string menu = printed();
  EXPECT_NE(menu.find("Choose from one of the following modes:\n1) FCode Boot Disabled\n2) FCode "
                      "Boot Manual Mode\n3) FCode Boot DHCP-Root Path\n4) FCode Boot "
                      "DHCP-Vendor\n5) FCode Boot DHCP-Auto\nPlease Enter Selection: "),
            std::string::npos)
      << menu;
  typeInput("4\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 0);
  EXPECT_EQ(hba().BootcodeInfo.BootcodeData.Flags, 0x200);
  EXPECT_EQ(hba().BootcodeInfo.BootcodeDhcpData.UseRequireRootPath, 0x600);
}

TEST_F(BootDialogs, OldStyleAndOlderBootCode) {
  BootcodeData& data = hba().BootcodeInfo.BootcodeData;
  hba().hbaModel = kModelJ315;
  data.Flags = 0x2;
  typeInput("2\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 0);
  EXPECT_EQ(data.Flags, 0x8);
  typeInput("3\n\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 100);
  EXPECT_EQ(data.Flags, 0x8);

  hba().hbaModel = kModelJ327;
  data.MinorVer = 3;
  clearPrinted();
  typeInput("\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 0);
  EXPECT_NE(printed().find("does not support setting the FCode mode"), std::string::npos);
  EXPECT_EQ(data.Flags, 0x8);

  data.BootcodeValid = 13;
  typeInput("\n");
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 131);
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(hbaBootcode_setBootcodeMode(), 103);
}

TEST_F(BootDialogs, VendorIdIsCutAndAnEmptyAnswerDropsIt) {
  BootcodeDhcpData& dhcp = hba().BootcodeInfo.BootcodeDhcpData;
  typeInput("ABCDEFGHIJ\n\n");
  EXPECT_EQ(hbaBootcode_SetVendorID(), 0);
  EXPECT_NE(printed().find("The Vendor ID entered is more than\n8 chars and has been truncated.\n"),
            std::string::npos);
  EXPECT_STREQ(dhcp.VendorID, "ABCDEFGH");
  EXPECT_EQ(dhcp.VendorIDLength, 8);

  typeInput("\n");
  EXPECT_EQ(hbaBootcode_SetVendorID(), 0);
  EXPECT_STREQ(dhcp.VendorID, "ABCDEFGH");
  EXPECT_EQ(dhcp.VendorIDLength, 0);
  clearPrinted();
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(0), 0);
  EXPECT_NE(printed().find("FCode Vendor ID = \n"), std::string::npos);

  typeInput("CID1\n");
  EXPECT_EQ(hbaBootcode_SetAltClientID(), 0);
  EXPECT_STREQ(dhcp.AltClientID, "CID1");
  typeInput("");
  EXPECT_EQ(hbaBootcode_SetAltClientID(), 100) << "end of input changes nothing";
  EXPECT_EQ(dhcp.AltClientIDLength, 4);
}

TEST_F(BootDialogs, ClearingABootTarget) {
  BootcodeData& data = hba().BootcodeInfo.BootcodeData;
  data.PriID = 0x81;
  data.SecID = 0x82;
  EXPECT_EQ(hbaBootcode_UnSetSec(), 0);
  EXPECT_EQ(printed(), "Successfully cleared the secondary boot target.\n");
  EXPECT_EQ(data.SecID, 0);
  EXPECT_EQ(data.PriID, 0x81);
  data.BootcodeValid = 14;
  typeInput("\n");
  EXPECT_EQ(hbaBootcode_UnSetPri(), 131);
  EXPECT_EQ(data.PriID, 0x81);
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(hbaBootcode_UnSetPri(), 113);
}

TEST_F(BootDialogs, SettingsMenuShowsTheBootCodeAndLeaves) {
  ui_menuInit(paramTable);
  typeInput("1\nE\n");
  EXPECT_EQ(HBABOOTCODE_Menu(), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("PORT FCode Settings Menu"), std::string::npos);
  EXPECT_NE(shown.find("Display FCode Information"), std::string::npos);
  EXPECT_NE(shown.find("FCode Version: 1.04\n"), std::string::npos);
}

}  // namespace
