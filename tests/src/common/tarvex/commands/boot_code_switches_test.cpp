// The boot-code handlers that no switch row carries, on port records made by hand: every refusal
// comes before the port's boot-code copy changes, so nothing is left for a later save.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "commands/port_config_switches.h"
#include "common/framework/console_fixture.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

constexpr uint8_t kBios = 1;
constexpr uint8_t kNoHostSupport = 13;

class BootCodeSwitches : public ConsoleTest {
 protected:
  void TearDown() override {
    for (uint32_t row : {kOptInstance, kOptBootcodeMode, kOptTarget, kOptLun, kOptClientId})
      FW_clearParam(paramTable, row);
    HBA_hbaTable[0].reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
  /// Port 0 of `model` with boot code `major`.`minor`, named by -I.
  static hbaEntry_t& port(int32_t model, uint8_t major = 1, uint8_t minor = 4) {
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    hbaEntry_t& hba = *HBA_hbaTable[0];
    hba.tableInst = 0;
    hba.hbaModel = static_cast<uint32_t>(model);
    hba.BootcodeInfo.BootcodeData.BootcodeValid = kBios;
    hba.BootcodeInfo.BootcodeData.MajorVer = major;
    hba.BootcodeInfo.BootcodeData.MinorVer = minor;
    EXPECT_EQ(paramTable[kOptInstance].set("0"), 0u);
    return hba;
  }
  static void option(uint32_t row, const char* value) { paramTable[row].set(value); }
};

TEST_F(BootCodeSwitches, ARefusedBootModeChangesNothing) {
  EXPECT_EQ(cl_Bootcodemode(), 103u);  // no port

  struct Case {
    const char* name;
    int32_t model;
    uint8_t minor;
    const char* mode;  ///< null: -BOOTCODEMODE not given
    uint32_t result;
  };
  const Case cases[] = {
      {"old-style modes are 1 and 2", kModelJ315, 4, "3", 100},
      {"boot code too old for the DHCP modes", kModelJ327, 3, "2", 146},
      {"a DHCP mode while the port's DHCP is off", kModelJ327, 4, "3", 100},
      {"no mode", kModelY512, 4, nullptr, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hbaEntry_t& hba = port(c.model, 1, c.minor);
    FW_clearParam(paramTable, kOptBootcodeMode);
    if (c.mode != nullptr) option(kOptBootcodeMode, c.mode);
    const uint16_t flags = hba.BootcodeInfo.BootcodeData.Flags;
    EXPECT_EQ(cl_Bootcodemode(), c.result);
    EXPECT_EQ(hba.BootcodeInfo.modified, 0);
    EXPECT_EQ(hba.BootcodeInfo.BootcodeData.Flags, flags);
  }
  hbaEntry_t& none = port(kModelJ327);
  none.BootcodeInfo.BootcodeData.BootcodeValid = kNoHostSupport;
  option(kOptBootcodeMode, "1");
  EXPECT_EQ(cl_Bootcodemode(), 131u);
  EXPECT_EQ(cl_clearPriBootcode(), 131u);
  EXPECT_EQ(none.BootcodeInfo.modified, 0);
}

TEST_F(BootCodeSwitches, ABootTargetNeedsATargetAndALunThePortCanName) {
  struct Case {
    const char* name;
    int32_t model;
    const char* target;
    const char* lun;
    bool primary;
    uint32_t result;
  };
  const Case cases[] = {
      {"no target", kModelJ327, nullptr, "0", true, 114},
      {"no LUN", kModelJ327, "1", nullptr, false, 140},
      {"a dynamic slot of a first-generation port", kModelJ327, "64", "0", true, 117},
      {"beyond a converged port's table", kModelY512, "512", "0", false, 117},
      {"beyond what the boot target byte holds", kModelY512, "200", "0", true, 117},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hbaEntry_t& hba = port(c.model);
    FW_clearParam(paramTable, kOptTarget);
    FW_clearParam(paramTable, kOptLun);
    if (c.target != nullptr) option(kOptTarget, c.target);
    if (c.lun != nullptr) option(kOptLun, c.lun);
    EXPECT_EQ(c.primary ? cl_pBootcode() : cl_sBootcode(), c.result);
    EXPECT_EQ(hba.BootcodeInfo.modified, 0);
    EXPECT_EQ(hba.BootcodeInfo.BootcodeData.PriID, 0);
    EXPECT_EQ(hba.BootcodeInfo.BootcodeData.SecID, 0);
  }
}

TEST_F(BootCodeSwitches, TheClientIdMustBeGivenAndFit) {
  hbaEntry_t& hba = port(kModelJ339);
  strcpy(hba.BootcodeInfo.BootcodeDhcpData.AltClientID, "kept");
  hba.BootcodeInfo.BootcodeDhcpData.AltClientIDLength = 4;
  EXPECT_EQ(cl_sBootcodecid(), 145u);
  option(kOptClientId, "12345678");
  EXPECT_EQ(cl_sBootcodecid(), 145u);
  EXPECT_STREQ(hba.BootcodeInfo.BootcodeDhcpData.AltClientID, "kept");
  EXPECT_EQ(hba.BootcodeInfo.BootcodeDhcpData.AltClientIDLength, 4);
  EXPECT_EQ(hba.BootcodeInfo.modified, 0);
}

TEST_F(BootCodeSwitches, DhcpIdsAreRefusedWhereTheBootCodeCannotSendThem) {
  // Boot code 1.03 of a K7K adapter has no DHCP settings, so a save would write nothing of them.
  hbaEntry_t& hba = port(kModelY512, 1, 3);
  hba.chipInfo.DeviceID = kDeviceIdsK7K.first;
  option(kOptVendorId, "vend");
  EXPECT_EQ(cl_sBootcodevid(), 131u);
  EXPECT_NE(printed().find("Fails to update Vendor ID.\n"), std::string::npos) << printed();
  EXPECT_EQ(printed().find("Successfully"), std::string::npos) << printed();
  option(kOptClientId, "cid");
  EXPECT_EQ(cl_sBootcodecid(), 131u);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeDhcpData.VendorIDLength, 0);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeDhcpData.AltClientIDLength, 0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 0);
  FW_clearParam(paramTable, kOptVendorId);
}

}  // namespace
