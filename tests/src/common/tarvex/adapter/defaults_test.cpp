// Factory defaults: the masks the letters give on ports with and without an address control
// block, and the restore on simulated ports: the model and privilege gates before anything is
// sent, the reset after a restore, and no reset after a refused one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "adapter/factory_defaults.h"
#include "adapter/refresh.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "loaded_ports.h"
#include "params/option_table.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

struct MaskCase {
  const char* letters;
  uint32_t acb;
  uint32_t region;
  uint32_t fields;
  uint32_t fields2;
};

constexpr MaskCase kMaskCases[] = {
    {"A", 1, 0x76, 0xFFFFFFFF, 0xFFFFFFFF},
    {"A", 0, 0x17, 0xFFFFFFFF, 0},
    {"F", 0, FACDEFAULT_RESTORE_REGION_INVERSE_INITFW, 0x3D1F060, 0},
    {"fn", 0, FACDEFAULT_RESTORE_REGION_INVERSE_INITFW, 0x2100000, 0},
    {"FI", 0, FACDEFAULT_RESTORE_REGION_INVERSE_INITFW, 0x1D1F060, 0},
    {"N", 0, FACDEFAULT_RESTORE_REGION_INITFW, kNetworkDefaultMask, 0},
    {"I", 0, FACDEFAULT_RESTORE_REGION_INITFW, FACDEFAULT_RESTORE_ISCSI_NAME, 0},
    {"NI", 1, 0x60, 0x3C1F060, 0x1A27800},
    {"F", 1, 0x60, kFWDefaultMask, kFWDefaultMask2},
    {"TC", 0, FACDEFAULT_RESTORE_REGION_DDB | FACDEFAULT_RESTORE_REGION_CHAP, 0, 0},
    {"v", 1, FACDEFAULT_RESTORE_REGION_NVRAM, 0, 0},
    {"B", 1, 0, 0, 0},
    {"xyz", 0, 0, 0, 0},
};

TEST(RestoreMasks, FollowTheLettersAndTheAddressControlBlock) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(testing::Message() << c.letters << " acb " << c.acb);
    EXPECT_EQ(getRestoreDefaultRegionMask(c.letters, c.acb), c.region);
    EXPECT_EQ(getRestoreDefaultDetailMask(c.letters, c.acb), c.fields);
    EXPECT_EQ(getRestoreDefaultDetailMask2(c.letters, c.acb), c.fields2);
  }
}

TEST(RestoreMasks, LettersAreFoundAnywhereInEitherCase) {
  EXPECT_EQ(restoreBIOS("xxbxx"), 1);
  EXPECT_EQ(restoreAll("fna"), 1);
  EXPECT_EQ(restoreCHAP("ANT"), 0);
  EXPECT_EQ(restoreNVRAM(nullptr), 0);
}

class Restore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    ui_menuInit(paramTable);
  }
  void TearDown() override {
    paramTable[kOptInteractive].value = nullptr;
    HBA_SetSaveWithoutAsking(0);
    unloadPorts();
  }
};

TEST_F(Restore, RefusalsSendNothing) {
  EXPECT_EQ(restoreDefaults_Implemention(nullptr, "A"), CORE_ERR_HBAINV);
  hbaEntry_t& j327 = loadFirstPortOf("J327");
  const uint32_t port = static_cast<uint32_t>(j327.tableInst);
  EXPECT_EQ(restoreDefaults_Implemention(&j327, ""), CORE_ERR_INV);
  std::strcpy(j327.PortalInfo.FWVersion, "2.0.0.5");
  const int64_t requests = simctl::requestCount(port);
  EXPECT_EQ(restoreDefaults_Implemention(&j327, "T"), CORE_ERR_NOT_SUPPORTED);
  hbaEntry_t& j315 = loadFirstPortOf("J315");
  EXPECT_EQ(restoreDefaults_Implemention(&j315, "T"), CORE_ERR_NOT_SUPPORTED);
  std::strcpy(j327.PortalInfo.FWVersion, "2.0.0.6");
  setenv("TARVSIM_USER", "guest", 1);
  {
    ConsoleCapture console;
    EXPECT_EQ(restoreDefaults_Implemention(&j327, "T"), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
    EXPECT_NE(console.text().find("User not privileged for this operation."), std::string::npos);
  }
  EXPECT_EQ(simctl::requestCount(port), requests);
  EXPECT_EQ(simctl::resetCount(port), 0);
}

TEST_F(Restore, ARestoreIsFollowedByItsReset) {
  for (const char* model : {"J327", "Y512"}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = loadFirstPortOf(model);
    const uint32_t port = static_cast<uint32_t>(hba.tableInst);
    std::strcpy(hba.PortalInfo.FWVersion, "2.0.0.6");
    const int64_t resets = simctl::resetCount(port);
    EXPECT_EQ(restoreDefaults_Implemention(&hba, "TC"), CORE_STATUS_GOOD);
    EXPECT_EQ(simctl::resetCount(port), resets + 1);
  }
}

TEST_F(Restore, APortThatBootsFromSanIsResetOnlyWhenTheUserSaysYes) {
  struct Case {
    const char* answer;
    bool interactive;
    bool saveWithoutAsking;
    bool reset;
  };
  // Outside interactive mode, or when saves go without asking, nobody is asked: no reset. End of
  // input comes last: once input has ended, no prompt reads again.
  for (const Case& c : {Case{"yes\n", true, false, true}, Case{"yes\n", false, false, false},
                        Case{"yes\n", true, true, false}, Case{"no\n", true, false, false},
                        Case{"", true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.answer << " interactive " << c.interactive
                                    << " without asking " << c.saveWithoutAsking);
    hbaEntry_t& hba = loadFirstPortOf("Y512");
    hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
    const uint32_t port = static_cast<uint32_t>(hba.tableInst);
    const int64_t resets = simctl::resetCount(port);
    static char on[] = "on";
    paramTable[kOptInteractive].value = c.interactive ? on : nullptr;
    HBA_SetSaveWithoutAsking(c.saveWithoutAsking ? 1 : 0);
    typeInput(c.answer);
    ConsoleCapture console;
    EXPECT_EQ(restoreDefaults_Implemention(&hba, "T"), CORE_STATUS_GOOD);
    EXPECT_NE(console.text().find("Possible OS Crash if booted from iSCSI and HBA is reset"),
              std::string::npos);
    EXPECT_EQ(console.text().find("Save with boot enabled?") != std::string::npos,
              c.interactive && !c.saveWithoutAsking);
    EXPECT_EQ(simctl::resetCount(port), resets + (c.reset ? 1 : 0));
    EXPECT_EQ(console.text().find("which was not done") != std::string::npos, !c.reset);
    unloadPorts();
  }
}

TEST_F(Restore, AFailedRestoreIsNotReset) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const uint32_t port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_TRUE(simctl::failNextRequest(port, 1));
  EXPECT_EQ(restoreDefaults_Implemention(&hba, "T"), CORE_ERR_RVX_FAIL);
  EXPECT_EQ(simctl::resetCount(port), 0);
}

}  // namespace
