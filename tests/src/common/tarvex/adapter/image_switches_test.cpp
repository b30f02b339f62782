// Boot-code and firmware image updates of simulated ports from the command switches and the
// adapter model: a good image written, a file refused by its checksum leaving the boot code alone,
// the erase switch on each generation, and the argument checks of the update switches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "access/boot_code.h"
#include "adapter/bootcode_update.h"
#include "commands/image_switches.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "image/image_builder.h"
#include "loaded_ports.h"
#include "model/catalogue.h"
#include "params/option_table.h"
#include "sim_control.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

class ImageSwitches : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }
  void TearDown() override {
    setenv("TARVSIM_USER", "root", 1);
    for (uint32_t row : {kOptInstance, kOptFirmwareFile, kOptRomFile, kOptBootcodeFile,
                         kOptResetNoReset, kOptCrashFile}) {
      FW_clearParam(paramTable, row);
    }
    unloadPorts();
  }

  /// A boot-code file of the model; `corrupt` breaks its checksum.
  static std::string bootFile(const char* model, bool corrupt) {
    sim::image::ByteBuffer image = sim::image::buildBootImage(*sim::findModel(model), {2, 1, 0});
    if (corrupt) image[image.size() / 2] ^= 0x5A;
    return writeText(scratchPath(std::string(model) + (corrupt ? "-bad.bin" : ".bin")),
                     {reinterpret_cast<const char*>(image.data()), image.size()});
  }
  static std::string firmwareFile(const char* model) {
    const sim::image::ByteBuffer image =
        sim::image::buildFirmwareImage(*sim::findModel(model), {3, 0, 1});
    return writeText(scratchPath(std::string(model) + "-fw.bin"),
                     {reinterpret_cast<const char*>(image.data()), image.size()});
  }
  /// Runs a parameter handler on the texts.
  static uint32_t params(uint32_t (*handler)(uint32_t, char**), std::vector<std::string> texts) {
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    return handler(static_cast<uint32_t>(arguments.size()), arguments.data());
  }
};

TEST_F(ImageSwitches, AGoodBootImageIsWrittenAndTheCurrentPortReRead) {
  EXPECT_EQ(hbaBootcode_WriteBootcodeCode(), CORE_ERR_NO_HBA);
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  HBA_setCurrentInstance(port);
  std::string good = bootFile("J327", false);
  ASSERT_EQ(storeOptionText(kOptBootcodeFile, good.c_str()), 0u);
  ConsoleCapture console;
  EXPECT_EQ(hbaBootcode_WriteBootcodeCode(), CORE_STATUS_GOOD) << console.text();
  EXPECT_TRUE(contains(console.text(), "Downloading FCode\n"));
  EXPECT_EQ(RVChecksumBootCode(hba.device), RVXGT_NONE);
}

TEST_F(ImageSwitches, AFileRefusedByItsChecksumLeavesTheGoodBootCode) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  HBA_setCurrentInstance(port);
  ASSERT_EQ(RVChecksumBootCode(hba.device), RVXGT_NONE);
  std::string bad = bootFile("J327", true);
  const std::vector<uint8_t> before = simctl::readFlash(port, 0, 1 << 22);
  {
    ConsoleCapture console;
    ASSERT_EQ(storeOptionText(kOptBootcodeFile, bad.c_str()), 0u);
    const int32_t rc = hbaBootcode_WriteBootcodeCode();
    EXPECT_NE(rc, CORE_STATUS_GOOD);
    EXPECT_NE(rc, CORE_ERR_BOOTCODE_CHECKSUM_FAILURE);
    EXPECT_TRUE(contains(console.text(), "An Error occurred downloading the FCode\n"));
    EXPECT_FALSE(contains(console.text(), "FCode has been erased"));
  }
  ASSERT_EQ(params(cl_UPDBootcode_params, {std::to_string(port), bad}), 0u);
  EXPECT_NE(cl_UPDBootcode(), CORE_STATUS_GOOD);
  EXPECT_EQ(RVChecksumBootCode(hba.device), RVXGT_NONE);
  EXPECT_TRUE(simctl::readFlash(port, 0, 1 << 22) == before);
}

TEST_F(ImageSwitches, TheBootCodeSwitchWritesAGoodImage) {
  const hbaEntry_t& hba = loadFirstPortOf("J339");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(params(cl_UPDBootcode_params, {std::to_string(port), bootFile("J339", false)}), 0u);
  ConsoleCapture console;
  EXPECT_EQ(cl_UPDBootcode(), CORE_STATUS_GOOD) << console.text();
  EXPECT_TRUE(contains(console.text(), "Download complete.\n"));
}

TEST_F(ImageSwitches, TheEraseSwitchReportsARefusedEraseAsAFailure) {
  const hbaEntry_t& converged = loadFirstPortOf("Y512");
  const hbaEntry_t& first = loadFirstPortOf("J327");
  const auto convergedPort = std::to_string(converged.tableInst);
  const auto firstPort = std::to_string(first.tableInst);
  EXPECT_EQ(params(cl_RmBootcode_params, {}), CORE_ERR_NO_HBA);

  ASSERT_EQ(params(cl_RmBootcode_params, {convergedPort, "ignored"}), 0u);
  {
    ConsoleCapture console;
    EXPECT_EQ(cl_RmBootcode(), CORE_ERR_RVX_FAIL);
    EXPECT_TRUE(contains(console.text(), "Call RVEraseBootCode failed")) << console.text();
  }
  // Without write privilege nothing is erased.
  ASSERT_EQ(params(cl_RmBootcode_params, {firstPort}), 0u);
  setenv("TARVSIM_USER", "guest", 1);
  EXPECT_EQ(cl_RmBootcode(), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  EXPECT_EQ(RVChecksumBootCode(first.device), RVXGT_NONE);
  setenv("TARVSIM_USER", "root", 1);
  EXPECT_EQ(cl_RmBootcode(), CORE_STATUS_GOOD);
  EXPECT_NE(RVChecksumBootCode(first.device), RVXGT_NONE);
}

TEST_F(ImageSwitches, UpdateArgumentsAreCheckedBeforeAnyHandler) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const std::string port = std::to_string(hba.tableInst);
  const std::string file = firmwareFile("J327");
  const std::string missing = scratchPath("missing.bin");
  struct Case {
    uint32_t (*handler)(uint32_t, char**);
    std::vector<std::string> texts;
    uint32_t result;
  };
  const Case cases[] = {
      {cl_UPDFW_params, {}, CORE_ERR_NO_HBA},
      {cl_UPDFW_params, {port}, CORE_ERR_MISSING_PARAM},
      {cl_UPDFW_params, {port, file, "reset", "more"}, CORE_ERR_MISSING_PARAM},
      {cl_UPDFW_params, {port, missing}, CORE_ERR_INVFILE},
      {cl_UPDFW_params, {port, file, "sometimes"}, CORE_ERR_INV},
      {cl_UPDFW_params, {port, file}, 0},
      {cl_UPDFW_ALL_params, {}, CORE_ERR_NO_HBA},
      {cl_UPDFW_ALL_params, {file}, CORE_ERR_MISSING_PARAM},
      {cl_UPDFW_ALL_params, {file, "NoReset"}, 0},
      {cl_UPDROM_params, {port}, CORE_ERR_MISSING_PARAM},
      {cl_UPDBootcode_params, {port, missing}, CORE_ERR_INVFILE},
      {cl_DumpCore_params, {port, file, "x"}, CORE_ERR_MISSING_PARAM},
      {cl_gcr_params, {port}, CORE_ERR_INV},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(params(c.handler, c.texts), c.result) << c.texts.size();
  }
  // The reset word defaults to "reset".
  ASSERT_EQ(params(cl_UPDFW_params, {port, file}), 0u);
  EXPECT_STREQ(static_cast<const char*>(paramTable[kOptResetNoReset].value), "reset");
  // The crash record is a J315 record.
  ASSERT_EQ(params(cl_gcr_params, {port, scratchPath("crash.bin")}), 0u);
  EXPECT_EQ(cl_gcr(), static_cast<uint32_t>(CORE_ERR_NOT_SUPPORTED));
}

TEST_F(ImageSwitches, AFirmwareUpdateWithoutResetSaysOneIsNeeded) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(params(cl_UPDFW_params, {std::to_string(port), firmwareFile("J327"), "noreset"}), 0u);
  const int64_t resets = simctl::resetCount(port);
  ConsoleCapture console;
  EXPECT_EQ(cl_UPDFW(), CORE_STATUS_GOOD) << console.text();
  EXPECT_TRUE(contains(console.text(), "Download complete. Reset or reboot required.\n"));
  EXPECT_EQ(simctl::resetCount(port), resets);
}

TEST_F(ImageSwitches, AnOptionRomUpdateResetsNoAdapterTheHostBootsFrom) {
  hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  const sim::image::ByteBuffer rom = sim::image::buildRomImage(*sim::findModel("J327"), {9, 9, 9});
  const std::string path = writeText(scratchPath("J327-rom.bin"),
                                     {reinterpret_cast<const char*>(rom.data()), rom.size()});
  ASSERT_EQ(params(cl_UPDROM_params, {std::to_string(port), path}), 0u);
  int64_t resets = simctl::resetCount(port);
  EXPECT_EQ(cl_ROMUpd(), CORE_STATUS_GOOD);
  EXPECT_EQ(simctl::resetCount(port) - resets, 1);
  // The same update on an adapter that boots from SAN leaves the reset to the user.
  hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  resets = simctl::resetCount(port);
  ConsoleCapture console;
  EXPECT_EQ(cl_ROMUpd(), CORE_STATUS_GOOD) << console.text();
  EXPECT_EQ(simctl::resetCount(port), resets);
  EXPECT_TRUE(contains(console.text(), "Possible OS Crash if booted from iSCSI"));
  EXPECT_TRUE(contains(console.text(), "which was not done"));
}

}  // namespace

namespace {

/// A boot-code file whose whole sum holds but whose first two images each fail their own sum: it
/// passes the check before the write and fails the one after.
std::string writtenCorruptBootFile(const char* model) {
  sim::image::ByteBuffer image = sim::image::buildBootImage(*sim::findModel(model), {2, 1, 0});
  constexpr size_t kUnit = 512;
  const size_t first = size_t{image[2]} * kUnit;
  if (first == 0 || first >= image.size()) return {};
  const size_t second = size_t{image[first + 2]} * kUnit;
  if (second == 0 || first + second > image.size()) return {};
  image[first / 2] = static_cast<uint8_t>(image[first / 2] + 1);
  image[first + second / 2] = static_cast<uint8_t>(image[first + second / 2] - 1);
  return writeText(scratchPath(std::string(model) + "-written-bad.bin"),
                   {reinterpret_cast<const char*>(image.data()), image.size()});
}

TEST_F(ImageSwitches, BootCodeThatFailsItsChecksumOnceWrittenIsErasedAndStays150) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  HBA_setCurrentInstance(port);
  std::string bad = writtenCorruptBootFile("J327");
  ASSERT_FALSE(bad.empty());
  {
    ConsoleCapture console;
    ASSERT_EQ(storeOptionText(kOptBootcodeFile, bad.c_str()), 0u);
    EXPECT_EQ(hbaBootcode_WriteBootcodeCode(), CORE_ERR_BOOTCODE_CHECKSUM_FAILURE)
        << console.text();
    EXPECT_TRUE(
        contains(console.text(), "FCode has been erased to avoid major failure of the HBA."));
  }
  EXPECT_NE(RVChecksumBootCode(hba.device), RVXGT_NONE);
  ASSERT_EQ(params(cl_UPDBootcode_params, {std::to_string(port), bad}), 0u);
  ConsoleCapture console;
  EXPECT_EQ(cl_UPDBootcode(), CORE_ERR_BOOTCODE_CHECKSUM_FAILURE) << console.text();
  EXPECT_FALSE(contains(console.text(), "Call RVEraseBootCode failed"));
}

}  // namespace

namespace {

TEST_F(ImageSwitches, TheDumpSwitchesFillTheirFilesUnlessSwitchedOff) {
  const hbaEntry_t& hba = loadFirstPortOf("Y512");
  const std::string port = std::to_string(hba.tableInst);
  ASSERT_TRUE(simctl::setCoreDump(static_cast<uint32_t>(hba.tableInst),
                                  {.length = 5000, .pattern = {0x3C}}));
  const std::string core = scratchPath("core.bin");
  ASSERT_EQ(params(cl_DumpCore_params, {port, core}), 0u);
  EXPECT_EQ(cl_DumpCore(), CORE_STATUS_GOOD);
  EXPECT_GE(fileText(core).size(), 5000u);

  const std::string flash = scratchPath("flash.bin");
  ASSERT_EQ(params(cl_DumpNVRAMFlash_params, {port, flash}), 0u);
  EXPECT_EQ(cl_DumpNVRAMFlash(), CORE_STATUS_GOOD);
  EXPECT_FALSE(fileText(flash).empty());

  // Switched off, the flash record is not read, and the switch still answers 0.
  const std::string off = scratchPath("off.bin");
  ASSERT_EQ(params(cl_DumpNVRAMFlash_params, {port, off}), 0u);
  ConsoleCapture console;  // reads the config file: the switch goes in after it
  cfg_get_trace_cfg_values()->iscsi_cli_trace_config_3_code = {1, 1};
  EXPECT_EQ(cl_DumpNVRAMFlash(), CORE_STATUS_GOOD);
  EXPECT_TRUE(contains(console.text(),
                       "Retrieval of FW Flash and NVSRAM record is disabled in this release.\n"));
  EXPECT_TRUE(fileText(off).empty());
}

TEST_F(ImageSwitches, AFamilyWhoseUpdateIsSwitchedOffIsNotFlashed) {
  const hbaEntry_t& hba = loadFirstPortOf("Y734");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(params(cl_UPDFW_params, {std::to_string(port), firmwareFile("Y734")}), 0u);
  ConsoleCapture console;
  CfgSwitch& corra = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_20_code;
  corra.active = 1;
  corra.text[0] = 'l';
  const std::vector<uint8_t> before = simctl::readFlash(port, 0, 1 << 22);
  const int64_t resets = simctl::resetCount(port);
  EXPECT_EQ(cl_UPDFW(), CORE_ERR_INV);
  EXPECT_TRUE(contains(console.text(), "Flash Update not supported for this adapter.\n"));
  EXPECT_TRUE(simctl::readFlash(port, 0, 1 << 22) == before);
  EXPECT_EQ(simctl::resetCount(port), resets);
}

}  // namespace

namespace {

TEST_F(ImageSwitches, FirmwarePropertiesThatCannotBeReadAreTheResult) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(params(cl_DispFWProp_params, {std::to_string(port)}), 0u);
  {
    ConsoleCapture console;
    EXPECT_EQ(cl_DispFWProp(), CORE_STATUS_GOOD);
    EXPECT_TRUE(contains(console.text(), "FW Attr: ")) << console.text();
  }
  // The summary line's chip query goes first, then the read of the firmware image.
  ASSERT_TRUE(simctl::setBusyReplies(port, 2, 1));
  ConsoleCapture console;
  EXPECT_EQ(cl_DispFWProp(), static_cast<uint32_t>(CORE_ERR_EXT));
  EXPECT_FALSE(contains(console.text(), "FW Attr: "));
}

}  // namespace
