// The save, reset and image-update items on the simulated host: a ZIO mode without valid count
// refuses every save with 100, the link save and the adapter-level save by model, the reset
// question (end of input is no), and the firmware and ROM updates with their reset decisions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

constexpr uint16_t kZioModeOn = 0x4000;
constexpr const char kResetRequired[] = "Reset or reboot is required to activate changes.\n";

class SaveHandlers : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    set_config_info("tarvex", 0);
    ui_menuInit(paramTable);
    ASSERT_TRUE(simctl::disableClosedLibrary(true));
    ASSERT_EQ(HBA_initHBATable(), 0);
  }
  void TearDown() override {
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    HBA_cleanHBATable();
    for (uint32_t row : {kOptInteractive, kOptFirmwareFile, kOptRomFile, kOptResetNoReset}) {
      paramTable[row].value = nullptr;
    }
    unsetenv("TARVSIM_USER");
    ConsoleTest::TearDown();
  }

  static hbaEntry_t& current(int32_t model) { return makeFirstPortOfModelCurrent(model); }
  static int64_t resets(const hbaEntry_t& hba) {
    return simctl::resetCount(static_cast<uint32_t>(hba.driverInst));
  }
  /// An image of the model's kind in the scratch folder, named in the option row.
  static void imageInRow(uint32_t row, const char* model, bool rom) {
    static std::string path;
    const sim::Model& found = *sim::findModel(model);
    const sim::image::ByteBuffer image = rom ? sim::image::buildRomImage(found, {9, 9, 9})
                                             : sim::image::buildFirmwareImage(found, {9, 9, 9});
    path = writeText(scratchPath(std::string(model) + (rom ? ".rom" : ".bin")),
                     {reinterpret_cast<const char*>(image.data()), image.size()});
    paramTable[row].value = path.data();
  }
  bool shows(std::string_view text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(SaveHandlers, AZioModeWithoutValidCountRefusesEverySave) {
  hbaEntry_t& hba = current(kModelJ327);
  hba.IFW->IFW_image.FWOptions |= kZioModeOn;
  hba.IFW->IFW_image.ZIO = 0;
  hba.IFW->modified = IFW_MOD_INITFW;
  for (auto save : {HBAFW_SaveResetHBA, HBAFW_SaveResetHBA_nq, HBAFW_SaveResetHBA_from_BIOS_manu,
                    HBAFW_SaveHBA_Only, HBAFW_SaveResetHBA_Link}) {
    clearPrinted();
    EXPECT_EQ(save(), CORE_ERR_INV);
    EXPECT_TRUE(shows("the ZIO count must be valid (2 - 16)."));
    EXPECT_EQ(hba.IFW->modified, IFW_MOD_INITFW);  // nothing saved
  }
  EXPECT_EQ(HBAFW_get_force_NORESET(), 0u);
  EXPECT_EQ(HBA_SaveWithoutAsking(), 0u);
}

TEST_F(SaveHandlers, LinkAndAdapterLevelSavesByModel) {
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBAFW_SaveHBA_Only(), CORE_ERR_INV);
  // A second-generation adapter has no link settings: nothing is saved.
  hbaEntry_t& converged = current(kModelY623);
  converged.IFW->IFW_image.DeviceInfo.keepAliveTimeout += 4;
  converged.IFW->modified = IFW_MOD_INITFW;
  EXPECT_EQ(HBAFW_SaveResetHBA_Link(), CORE_STATUS_GOOD);
  EXPECT_TRUE(shows("This operation is not available for this adapter: "));
  EXPECT_EQ(converged.IFW->modified, IFW_MOD_INITFW);
  // Its adapter-level save writes the alias only.
  EXPECT_EQ(HBAFW_SaveHBA_Only(), CORE_STATUS_GOOD);
  EXPECT_EQ(converged.IFW->modified, IFW_MOD_INITFW);
  // A failed full save of a first-generation adapter is the result, not success.
  const hbaEntry_t& first = current(kModelJ339);
  first.IFW->IFW_image.DeviceInfo.keepAliveTimeout += 4;
  first.IFW->modified = IFW_MOD_INITFW;
  setenv("TARVSIM_USER", "guest", 1);
  clearPrinted();
  EXPECT_EQ(HBAFW_SaveHBA_Only(),
            static_cast<uint32_t>(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
  EXPECT_TRUE(shows("rc=169"));
}

TEST_F(SaveHandlers, TheResetQuestionResetsOnlyOnYes) {
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBA_bootHBA(), CORE_ERR_NO_HBA);
  EXPECT_TRUE(shows("No HBAs Detected in system"));
  const hbaEntry_t& hba = current(kModelJ327);
  struct Case {
    const char* typed;
    int64_t resets;
  };
  for (const Case& c : {Case{"n\n", 0}, Case{"\n", 0}, Case{"yes\n", 1}, Case{"", 0}}) {
    typeInput(c.typed);
    const int64_t before = resets(hba);
    EXPECT_EQ(HBA_bootHBA(), CORE_STATUS_GOOD) << c.typed;
    EXPECT_EQ(resets(hba) - before, c.resets) << c.typed;
  }
}

TEST_F(SaveHandlers, AFirmwareUpdateResetsAsDecided) {
  const hbaEntry_t& hba = current(kModelJ327);
  imageInRow(kOptFirmwareFile, "J327", false);
  // Command line without preference: the update is followed by a reset and a re-read.
  int64_t before = resets(hba);
  EXPECT_EQ(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  EXPECT_GE(resets(hba) - before, 1);
  EXPECT_FALSE(shows(kResetRequired));
  // "NoReset" in any case: no reset, and the user is told.
  static char noReset[] = "NoReset";
  paramTable[kOptResetNoReset].value = noReset;
  before = resets(hba);
  EXPECT_EQ(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  EXPECT_EQ(resets(hba), before);
  EXPECT_TRUE(shows(kResetRequired));
  // Interactive, answered no.
  static char on[] = "on";
  paramTable[kOptResetNoReset].value = nullptr;
  paramTable[kOptInteractive].value = on;
  typeInput("n\n");
  clearPrinted();
  before = resets(hba);
  EXPECT_EQ(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  EXPECT_EQ(resets(hba), before);
  EXPECT_TRUE(shows("Activate flash update when update complete (card reset) [Yes]?"));
  EXPECT_TRUE(shows(kResetRequired));
}

TEST_F(SaveHandlers, ARomUpdateAlwaysResetsAndAFailedUpdateIsReported) {
  const hbaEntry_t& hba = current(kModelJ327);
  static char noReset[] = "noreset";
  paramTable[kOptResetNoReset].value = noReset;
  imageInRow(kOptRomFile, "J327", true);
  int64_t before = resets(hba);
  EXPECT_EQ(HBAFW_ROMUpd(), CORE_STATUS_GOOD);
  EXPECT_EQ(resets(hba) - before, 1);
  // A missing file: the failure once, no reset.
  static char missing[] = "missing.bin";
  paramTable[kOptFirmwareFile].value = missing;
  clearPrinted();
  before = resets(hba);
  EXPECT_EQ(HBAFW_FWUpd(), CORE_ERR_FWUPD);
  EXPECT_EQ(HBAFW_FWUpd_4pvktool(missing, 1, 1), CORE_ERR_FWUPD);
  EXPECT_EQ(resets(hba), before);
  EXPECT_TRUE(shows("rc=109"));
  // The maintenance tool's entry resets only when asked.
  imageInRow(kOptFirmwareFile, "J327", false);
  const auto* file = static_cast<const char*>(paramTable[kOptFirmwareFile].value);
  EXPECT_EQ(HBAFW_FWUpd_4pvktool(file, 0, 0), CORE_STATUS_GOOD);
  EXPECT_EQ(resets(hba), before);
  EXPECT_EQ(HBAFW_FWUpd_4pvktool(file, 1, 1), CORE_STATUS_GOOD);
  EXPECT_GE(resets(hba) - before, 1);
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBAFW_FWUpd(), CORE_ERR_NO_HBA);
  EXPECT_EQ(HBAFW_ROMUpd(), CORE_ERR_NO_HBA);
}

}  // namespace
