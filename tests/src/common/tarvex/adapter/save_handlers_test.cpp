// The save, reset and image-update items on the simulated host: a ZIO mode without valid count
// refuses every save with 100, the link save and the adapter-level save by model, the reset
// question (end of input is no), and the firmware and ROM updates with their reset decisions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "base/ids.h"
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
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

constexpr uint16_t kZioModeOn = 0x4000;
constexpr const char kResetRequired[] = "Reset or reboot is required to activate changes.\n";

class SaveHandlers : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    for (uint32_t row : {kOptInteractive, kOptFirmwareFile, kOptRomFile, kOptResetNoReset}) {
      paramTable[row].value = nullptr;
    }
    LoadedPortsConsoleTest::TearDown();
  }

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
};

/// Every driver request of the process logged from the start, so that a request can be told by
/// its number.
class LoggedSaveHandlers : public SaveHandlers {
 protected:
  void SetUp() override {
    setenv("TARVSIM_LOG", log_.c_str(), 1);
    SaveHandlers::SetUp();
  }
  void TearDown() override {
    unsetenv("TARVSIM_FAIL");
    unsetenv("TARVSIM_LOG");
    SaveHandlers::TearDown();
  }
  std::vector<std::string> requests() const {
    std::ifstream log(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
      if (line.rfind("request ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

 private:
  std::string log_ = scratchPath("requests.log");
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
  // A user who may not reset is refused before the question, and what was typed stays for the
  // next prompt instead of being read as an answer.
  setenv("TARVSIM_USER", "guest", 1);
  typeInput("yes\n");
  clearPrinted();
  const int64_t unprivileged = resets(hba);
  EXPECT_EQ(HBA_bootHBA(), static_cast<uint32_t>(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
  EXPECT_TRUE(shows("User not privileged for this operation.\n"));
  EXPECT_FALSE(shows("Do you want to reset"));
  EXPECT_EQ(resets(hba), unprivileged);
  char next[8];
  ASSERT_EQ(ui_readUserInput(next, sizeof next), 0u);
  EXPECT_STREQ(next, "yes");
  setenv("TARVSIM_USER", "root", 1);
  struct Case {
    const char* typed;
    int64_t resets;
  };
  for (const Case& c :
       {Case{"n\n", 0}, Case{"\n", 0}, Case{"yes\n", 1}, Case{" y \n", 1}, Case{"", 0}}) {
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

TEST_F(SaveHandlers, ARomUpdateResetsAnAdapterTheHostBootsFromOnlyOnTheUsersYes) {
  hbaEntry_t& hba = *HBA_getHBA(current(kModelJ327).tableInst);
  hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  imageInRow(kOptRomFile, "J327", true);
  static char on[] = "on";
  struct Case {
    char* interactive;
    const char* typed;
    int64_t resets;
  };
  for (const Case& c :
       {Case{nullptr, "", 0}, Case{on, "n\n", 0}, Case{on, "", 0}, Case{on, "yes\n", 1}}) {
    paramTable[kOptInteractive].value = c.interactive;
    typeInput(c.typed);
    clearPrinted();
    const int64_t before = resets(hba);
    EXPECT_EQ(HBAFW_ROMUpd(), CORE_STATUS_GOOD) << c.typed;
    EXPECT_EQ(resets(hba) - before, c.resets) << c.typed;
    EXPECT_TRUE(shows("Possible OS Crash if booted from iSCSI")) << c.typed;
    EXPECT_EQ(shows("resetting the\nHBA may crash the system"), c.resets == 0) << c.typed;
  }
}

TEST_F(SaveHandlers, AnUnprivilegedUserUpdatesNoImage) {
  const hbaEntry_t& hba = current(kModelJ339);
  imageInRow(kOptFirmwareFile, "J339", false);
  static std::string firmware;
  firmware = static_cast<const char*>(paramTable[kOptFirmwareFile].value);
  paramTable[kOptFirmwareFile].value = firmware.data();
  imageInRow(kOptRomFile, "J339", true);
  const auto port = static_cast<uint32_t>(hba.driverInst);
  const std::vector<uint8_t> flash = simctl::readFlash(port, 0, 1 << 20);
  const int64_t before = resets(hba);
  setenv("TARVSIM_USER", "guest", 1);
  for (uint32_t rc :
       {HBAFW_FWUpd(), HBAFW_ROMUpd(), HBAFW_FWUpd_4pvktool(firmware.c_str(), 1, 1)}) {
    EXPECT_EQ(rc, static_cast<uint32_t>(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
  }
  EXPECT_EQ(resets(hba), before);
  EXPECT_TRUE(simctl::readFlash(port, 0, 1 << 20) == flash);
}

// The reset after an update fails: that failure is the result, not the re-read's success. A first
// update tells which request of the next one the reset is.
TEST_F(LoggedSaveHandlers, AFailedResetAfterAnUpdateIsTheResult) {
  current(kModelJ327);
  imageInRow(kOptFirmwareFile, "J327", false);
  const size_t first = requests().size();
  ASSERT_EQ(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  std::vector<std::string> lines = requests();
  size_t reset = first;
  while (reset < lines.size() && lines[reset].rfind("request INT_CC_HBA_RESET ", 0) != 0) ++reset;
  ASSERT_LT(reset, lines.size());

  const hbaEntry_t& hba = current(kModelJ327);
  const auto port = static_cast<uint32_t>(hba.driverInst);
  const sim::image::ByteBuffer image =
      sim::image::buildFirmwareImage(*sim::findModel("J327"), {9, 9, 8});
  static std::string path;
  path = writeText(scratchPath("J327-next.bin"),
                   {reinterpret_cast<const char*>(image.data()), image.size()});
  paramTable[kOptFirmwareFile].value = path.data();
  const size_t next = lines.size();
  setenv("TARVSIM_FAIL", std::to_string(next + (reset - first) + 1).c_str(), 1);
  const int64_t before = simctl::resetCount(port);
  clearPrinted();
  EXPECT_NE(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  unsetenv("TARVSIM_FAIL");
  lines = requests();
  ASSERT_GT(lines.size(), next + (reset - first));
  EXPECT_EQ(lines[next + (reset - first)].rfind("request INT_CC_HBA_RESET ", 0), 0u)
      << lines[next + (reset - first)];
  EXPECT_EQ(simctl::resetCount(port), before);
  EXPECT_TRUE(shows("Successfully updated image."));
  EXPECT_TRUE(shows("rc="));
}

// The update of the second port's adapter re-reads both ports; the first port's re-read fails:
// that failure is the result, and the second port is still re-read. A first update tells which
// request of the next one is the first port's node read after the reset.
TEST_F(LoggedSaveHandlers, AFailedRereadOfTheFirstPortIsTheResult) {
  hbaEntry_t* second = nullptr;
  for (int32_t slot = 0; slot < kMaxPorts && second == nullptr; ++slot) {
    hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba != nullptr && static_cast<int32_t>(hba->hbaModel) == kModelJ327 && hba->hbaPort == 1) {
      second = hba;
    }
  }
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->parent_hba->port0, nullptr);
  currentHBAInstance = second->tableInst;
  const std::string firstNodeRead =
      "request EXT_CC_QUERY 1 " + std::to_string(second->parent_hba->port0->driverInst) + " ";
  const std::string secondNodeRead =
      "request EXT_CC_QUERY 1 " + std::to_string(second->driverInst) + " ";
  const auto after = [](const std::vector<std::string>& lines, size_t from,
                        const std::string& start) {
    while (from < lines.size() && lines[from].rfind(start, 0) != 0) ++from;
    return from;
  };

  imageInRow(kOptFirmwareFile, "J327", false);
  const size_t first = requests().size();
  ASSERT_EQ(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  std::vector<std::string> lines = requests();
  const size_t reset = after(lines, first, "request INT_CC_HBA_RESET ");
  const size_t nodeRead = after(lines, reset, firstNodeRead);
  ASSERT_LT(nodeRead, lines.size());

  const sim::image::ByteBuffer image =
      sim::image::buildFirmwareImage(*sim::findModel("J327"), {9, 9, 8});
  static std::string path;
  path = writeText(scratchPath("J327-reread.bin"),
                   {reinterpret_cast<const char*>(image.data()), image.size()});
  paramTable[kOptFirmwareFile].value = path.data();
  const size_t next = lines.size();
  const size_t failed = next + (nodeRead - first);
  setenv("TARVSIM_FAIL", std::to_string(failed + 1).c_str(), 1);
  EXPECT_NE(HBAFW_FWUpd(), CORE_STATUS_GOOD);
  unsetenv("TARVSIM_FAIL");
  lines = requests();
  ASSERT_GT(lines.size(), failed);
  EXPECT_EQ(lines[failed].rfind(firstNodeRead, 0), 0u) << lines[failed];
  EXPECT_LT(after(lines, failed, secondNodeRead), lines.size());
}

}  // namespace
