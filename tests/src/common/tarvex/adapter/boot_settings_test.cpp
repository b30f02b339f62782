// The boot-from-SAN settings of ports built by hand: which boot modes a port allows, the
// command-line edits of boot targets and DHCP IDs, and the display of the boot-code copy.
#include "adapter/boot_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

// Ports are put straight into the global HBA_hbaTable, and the boot-setting functions are then run
// on them. port() supplies a filled slot, withTarget() gives it a target table, and the tests read
// results back from BootcodeInfo and from the text that printed() collects. The port table, the
// current port and the boot-mode option are globals, so TearDown clears them before the next test.
constexpr uint16_t kUxtFlag = 0x80;
constexpr uint16_t kTcpDhcp = 0x200;

class BootSettings : public ConsoleTest {
 protected:
  void TearDown() override {
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
    FW_clearParam(paramTable, kOptBootcodeMode);
    ConsoleTest::TearDown();
  }

  /// A J327 port in slot `slot` with DHCP-capable UEFI boot code 1.04.
  static hbaEntry_t& port(int32_t slot) {
    // Assigning the slot destroys any port already in it, so a reference from an earlier call for
    // the same slot must not be used afterwards.
    HBA_hbaTable[slot] = std::make_unique<hbaEntry_t>();
    hbaEntry_t& hba = *HBA_hbaTable[slot];
    hba.tableInst = slot;
    hba.hbaModel = kModelJ327;
    hba.IFW = std::make_unique<hbaIFW_t>();
    BootcodeData& data = hba.BootcodeInfo.BootcodeData;
    // The display tests show what this number selects: 1 prints as BIOS, 2 as FCode and 3 as UEFI,
    // while 13, 14 and 15 are refused.
    data.BootcodeValid = 3;
    data.MajorVer = 1;
    data.MinorVer = 4;
    return hba;
  }

  /// Target slot 2 holds an entry with LUNs 0 and 5.
  static void withTarget(hbaEntry_t& hba) {
    // make_unique value-initialises the array, so slots other than 2 have a null dev and count as
    // empty; a later test relies on that for slot 3.
    hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    TGTENTRY& entry = hba.TgtTbl[2];
    entry.dev = std::make_unique<DEVICEENTRYISCSI>();
    entry.NumberOfLuns = 2;
    entry.LunTbl = std::make_unique<LUNENTRY[]>(2);
    entry.LunTbl[0].LunNum = 0;
    // The LUN number differs from its index here, so a lookup of 5 succeeds only if it compares
    // LunNum and does not index the table.
    entry.LunTbl[1].LunNum = 5;
  }
};

TEST_F(BootSettings, ModeRuleFollowsPortDhcpAndUxtCard) {
  struct Case {
    uint32_t dhcp, uxt, mode;
    int32_t expected;
  };
  // Result 0 accepts a mode and 100 refuses it. Mode 6 shows that both inputs matter: it passes
  // with the UXT flag alone, but fails with neither input and with DHCP alone. With both on, 0 and
  // 8 are still refused.
  const Case cases[] = {
      {0, 1, 3, 100}, {0, 1, 6, 0},   {0, 1, 7, 0},   {0, 1, 2, 0},   {0, 0, 3, 100},
      {0, 0, 6, 100}, {0, 0, 1, 0},   {1, 0, 5, 0},   {1, 0, 6, 100}, {1, 0, 7, 100},
      {1, 1, 7, 0},   {1, 1, 0, 100}, {1, 1, 8, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validateBotcodeUserInput(c.dhcp, c.uxt, c.mode), c.expected)
        << "dhcp " << c.dhcp << " uxt " << c.uxt << " mode " << c.mode;
  }
}

TEST_F(BootSettings, ModeOptionCheckUsesCurrentPort) {
  paramTable[kOptBootcodeMode].set("6");
  EXPECT_EQ(app_checkBootcodeMode(), kParamInvalid) << "no current port";
  hbaEntry_t& hba = port(0);
  currentHBAInstance = 0;
  EXPECT_EQ(app_checkBootcodeMode(), kParamInvalid);
  // This moves mode 6 from the table row {0, 0, 6}, refused, to {0, 1, 6}, accepted; the option
  // text itself is unchanged.
  hba.BootcodeInfo.BootcodeData.Flags = kUxtFlag;
  EXPECT_EQ(app_checkBootcodeMode(), kParamOk);
  paramTable[kOptBootcodeMode].set("3");
  EXPECT_EQ(app_checkBootcodeMode(), kParamInvalid) << "DHCP off";
  hba.IFW->IFW_image.DeviceInfo.TCPOptions = kTcpDhcp;
  EXPECT_EQ(app_checkBootcodeMode(), kParamOk);
}

TEST_F(BootSettings, CommandLineBootTarget) {
  hbaEntry_t& hba = port(0);
  withTarget(hba);
  HBABOOTCODE& boot = hba.BootcodeInfo;
  BootcodeData& data = boot.BootcodeData;
  // The stored byte is 0x80 | slot, so slot 2 becomes 0x82. LUN 5 is in the target's list, hence
  // no warning.
  EXPECT_EQ(hbaBootcode_SetXXTgtLun_cl(&hba, 2, 5, &boot.modified, &data.PriID, &data.PriLUN), 0);
  EXPECT_EQ(data.PriID, 0x82);
  EXPECT_EQ(data.PriLUN, 5u);
  EXPECT_EQ(boot.modified, 1);
  EXPECT_EQ(printed().find("proceeding anyway"), std::string::npos);

  // LUN 9 is not among 0 and 5. That only prints a warning: the call still returns 0 and stores
  // both values.
  EXPECT_EQ(hbaBootcode_SetXXTgtLun_cl(&hba, 2, 9, &boot.modified, &data.SecID, &data.SecLUN), 0);
  EXPECT_NE(printed().find("Lun information is not available for selection, proceeding anyway.\n"),
            std::string::npos);
  EXPECT_EQ(data.SecID, 0x82);
  EXPECT_EQ(data.SecLUN, 9u);

  // An empty slot, or one the target byte cannot hold, stores nothing.
  boot.modified = 0;
  // Slot 130 is 0x82, and 0x80 | 0x82 is 0x82 again, so storing it would silently name slot 2.
  // modified was zeroed above to show that a refusal does not set it.
  for (uint32_t slot : {3u, 130u}) {
    EXPECT_EQ(hbaBootcode_SetXXTgtLun_cl(&hba, slot, 0, &boot.modified, &data.PriID, &data.PriLUN),
              117);
  }
  EXPECT_EQ(data.PriID, 0x82);
  EXPECT_EQ(boot.modified, 0);

  // Target 2 and LUN 0 both exist, so 131 can come only from the boot-code number.
  data.BootcodeValid = 13;
  EXPECT_EQ(hbaBootcode_SetXXTgtLun_cl(&hba, 2, 0, &boot.modified, &data.PriID, &data.PriLUN), 131);
  EXPECT_EQ(hbaBootcode_SetXXTgtLun_cl(nullptr, 2, 0, &boot.modified, &data.PriID, &data.PriLUN),
            103);
}

TEST_F(BootSettings, CommandLineClearAndDhcpIds) {
  hbaEntry_t& hba = port(1);
  BootcodeData& data = hba.BootcodeInfo.BootcodeData;
  data.PriID = 0x82;
  data.PriLUN = 4;
  data.SecID = 0x83;
  EXPECT_EQ(hbaBootcode_UnSetPri_cl(1), 0);
  EXPECT_EQ(data.PriID, 0);
  EXPECT_EQ(data.PriLUN, 0u);
  EXPECT_EQ(data.SecID, 0x83) << "the secondary target stays";
  EXPECT_EQ(hbaBootcode_UnSetSec_cl(1), 0);
  EXPECT_EQ(data.SecID, 0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1);
  EXPECT_EQ(hbaBootcode_UnSetPri_cl(5), 103);

  BootcodeDhcpData& dhcp = hba.BootcodeInfo.BootcodeDhcpData;
  EXPECT_EQ(hbaBootcode_SetVendorID_cl(&hba, "VEND1"), 0);
  EXPECT_STREQ(dhcp.VendorID, "VEND1");
  EXPECT_EQ(dhcp.VendorIDLength, 5);
  // Ten characters are given and seven kept; the stored length is that of the kept text, not of
  // the input.
  EXPECT_EQ(hbaBootcode_SetAltClientID_cl(&hba, "CLIENT1XYZ"), 0);
  EXPECT_STREQ(dhcp.AltClientID, "CLIENT1");
  EXPECT_EQ(dhcp.AltClientIDLength, 7);

  data.BootcodeValid = 14;
  EXPECT_EQ(hbaBootcode_SetVendorID_cl(&hba, "X"), 131);
  EXPECT_EQ(hbaBootcode_UnSetSec_cl(1), 131);
  EXPECT_EQ(hbaBootcode_SetAltClientID_cl(nullptr, "X"), 103);
  EXPECT_STREQ(dhcp.VendorID, "VEND1");
}

TEST_F(BootSettings, DisplayOfDhcpCapableBootCode) {
  hbaEntry_t& hba = port(0);
  BootcodeData& data = hba.BootcodeInfo.BootcodeData;
  // The low byte gives the printed mode, 5. Together with 0x6C0 below, this is the state
  // setBootcodeFlags leaves for mode 5.
  data.Flags = 0x0205;
  data.PriID = 0x82;
  data.PriLUN = 5;
  hba.BootcodeInfo.BootcodeDhcpData.UseRequireRootPath = 0x6C0;
  // Text is present but VendorIDLength was not set with it, and the expected display shows an
  // empty ID.
  strcpy(hba.BootcodeInfo.BootcodeDhcpData.VendorID, "OLD");
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(0), 0);
  EXPECT_EQ(printed(),
            "UEFI Mode: DHCP-Auto (0x5)\n"
            "UEFI Primary Target ID:   2     LUN: 5  \n"
            "UEFI Secondary Target ID: NA   \n"
            "UEFI Vendor ID = \n"
            "UEFI Alt Client ID = \n"
            "UEFI Version: 1.04\n"
            "UEFI Full Version: NA\n");
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(-1), 103);
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(4), 103);
}

TEST_F(BootSettings, DisplayWarningsAndOtherBootCode) {
  hbaEntry_t& uxt = port(0);
  uxt.BootcodeInfo.BootcodeData.Flags = 0x0200 | kUxtFlag;
  uxt.BootcodeInfo.BootcodeData.BootcodeValid = 1;
  uxt.BootcodeInfo.BootcodeDhcpData.UseRequireRootPath = 0xC0;
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(0), 0);
  // The backslash keeps the characters from forming the trigraph for a closing square bracket in
  // language modes that still replace trigraphs. Flags 0x280 print as mode 0x0, so bit 0x80 is not
  // part of the mode.
  EXPECT_NE(printed().find("BIOS Mode: DHCP (?\?) (0x0)\n"), std::string::npos);

  // Old-style boot code of a port that boots only over FCoE.
  clearPrinted();
  hbaEntry_t& old = port(1);
  old.hbaModel = kModelJ315;
  old.BootcodeInfo.BootcodeData.BootcodeValid = 2;
  old.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  strcpy(old.BootcodeInfo.BootcodeData.FullVersion, "2.1.3");
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(1), 0);
  const std::string shown = printed();
  EXPECT_NE(shown.find("FCode Enabled: True\n"), std::string::npos);
  EXPECT_EQ(shown.find("Vendor ID"), std::string::npos);
  EXPECT_NE(shown.find("FCode Full Version: 2.1.3\n"), std::string::npos);

  clearPrinted();
  old.BootcodeInfo.BootcodeData.BootcodeValid = 15;
  EXPECT_EQ(hbaBootcode_DisplayBootcodeByInstance(1), 0);
  // Unsupported boot code is reported by text only, with result 0. The minor version is not padded
  // here: 1.4, against 1.04 in the normal display.
  EXPECT_EQ(printed(), "The FCode (1.4) version loaded is not supported by this application.\n");
}

}  // namespace
