// The image update exports on the simulated host: a user without write privilege is refused before
// anything is asked, selected or written; updates with a typed or a given file name; the flash
// update switches of the config file; the file-name prompt's refusals; and the component versions
// of an image file and of its bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/identity.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/param_entry.h"
#include "image/image_builder.h"
#include "image_file_prompt.h"
#include "model/catalogue.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "src/common/tarv/adapter_exports/loaded_library.h"
#include "support/scratch.h"

namespace {

constexpr int32_t kNotPrivileged = TARV_STATUS_CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION;
constexpr const char kInvalidName[] = "That filename is invalid.\n";

class ImageUpdates : public RootListedAdaptersTest {
 protected:
  /// A valid image of the model's kind in the scratch folder.
  static std::string image(const char* model, bool rom) {
    const sim::Model& found = *sim::findModel(model);
    const sim::image::ByteBuffer bytes = rom ? sim::image::buildRomImage(found, {9, 9, 9})
                                             : sim::image::buildFirmwareImage(found, {9, 9, 9});
    return writeText(scratchPath(std::string(model) + (rom ? ".rom" : ".bin")),
                     {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  static uint32_t driverPort(uint32_t instance) {
    return static_cast<uint32_t>(HBA_getHBA(static_cast<int32_t>(instance))->driverInst);
  }
  static int64_t resets(uint32_t instance) { return simctl::resetCount(driverPort(instance)); }
  static void switchOn(CfgSwitch& value) {
    value.active = 1;
    std::strncpy(value.text, "L", sizeof value.text - 1);
  }
};

TEST_F(ImageUpdates, AnUnprivilegedUserIsRefusedBeforeAnythingChanges) {
  const uint32_t port = instanceOf("J327");
  const uint32_t other = instanceOf("J339");
  const std::string firmware = image("J327", false);
  const std::vector<uint8_t> flash = simctl::readFlash(driverPort(port), 0, 1 << 20);
  const int64_t before = resets(port);
  HBA_setCurrentInstance(static_cast<int32_t>(other));
  setenv("TARVSIM_USER", "guest", 1);
  typeInput(firmware + "\n");
  TARV_FLASH_UPDATE_REQ request{port, firmware.c_str(), 0, 1};
  int32_t (*const asked[])(uint32_t) = {tarv_UpdateFirmwareImageInteractive,
                                        tarv_UpdateBIOSUEFICodeImageInteractive,
                                        tarv_UpdateROMImageInteractive};
  std::vector<int32_t> results;
  std::string shown;
  printedBy(
      [&] {
        for (auto* call : asked) results.push_back(call(port));
        results.push_back(tarv_UpdateBIOS_UEFICodeImage(port, firmware.c_str()));
        results.push_back(tarv_pvktoolFlashUpdate(&request));
        return 0;
      },
      &shown);
  for (const int32_t rc : results) EXPECT_EQ(rc, kNotPrivileged);
  EXPECT_EQ(shown.find("Type "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Enter a file name"), std::string::npos) << shown;
  EXPECT_NE(shown.find("User not privileged for this operation."), std::string::npos) << shown;
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(other));
  EXPECT_EQ(paramTable[kOptBootcodeFile].value, nullptr) << "no file name was stored";
  EXPECT_EQ(resets(port), before);
  EXPECT_TRUE(simctl::readFlash(driverPort(port), 0, 1 << 20) == flash);
}

TEST_F(ImageUpdates, TheMaintenanceToolsFlagAsksForTheReset) {
  const uint32_t port = instanceOf("J327");
  const std::string firmware = image("J327", false);
  int64_t before = resets(port);
  // The third word is not read.
  TARV_FLASH_UPDATE_REQ request{port, firmware.c_str(), 0xFFFFFFFF, 0};
  EXPECT_EQ(tarv_pvktoolFlashUpdate(&request), 0);
  EXPECT_EQ(resets(port), before);
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(port));
  request.reset = 1;
  before = resets(port);
  EXPECT_EQ(tarv_pvktoolFlashUpdate(&request), 0);
  EXPECT_GE(resets(port) - before, 1);

  // On a converged adapter the chip reset restarts both ports, and both are read again: each
  // record then holds the new image's version, which neither held after the update alone.
  const uint32_t converged = instanceOf("Y512");
  const auto versions = [converged] {
    const parentHBA_t* adapter = HBA_getHBA(static_cast<int32_t>(converged))->parent_hba;
    return std::vector<std::string>{adapter->port0->PortalInfo.FWVersion,
                                    adapter->port1->PortalInfo.FWVersion};
  };
  const std::vector<std::string> running = versions();
  const std::string convergedImage = image("Y512", false);
  const IRVApiFeatures admitted = g_IRVApiFeatures;
  g_IRVApiFeatures.bitmask2 |= kM2UpdateY512;
  TARV_FLASH_UPDATE_REQ both{converged, convergedImage.c_str(), 0, 0};
  EXPECT_EQ(tarv_pvktoolFlashUpdate(&both), 0);
  EXPECT_EQ(versions(), running);
  both.reset = 1;
  EXPECT_EQ(tarv_pvktoolFlashUpdate(&both), 0);
  const std::vector<std::string> updated = versions();
  EXPECT_NE(updated[0], running[0]);
  EXPECT_NE(updated[1], running[1]);
  g_IRVApiFeatures = admitted;

  EXPECT_EQ(tarv_pvktoolFlashUpdate(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  request.file = nullptr;
  EXPECT_EQ(tarv_pvktoolFlashUpdate(&request), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_UpdateBIOS_UEFICodeImage(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(ImageUpdates, ATypedRomFileIsWrittenAndTheAdapterReset) {
  const uint32_t port = instanceOf("J327");
  const std::string rom = image("J327", true);
  const int64_t before = resets(port);
  typeInput(rom + "\n");
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_UpdateROMImageInteractive(port); }, &shown), 0);
  EXPECT_NE(shown.find("Type ROM File Name :"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Successfully updated image."), std::string::npos) << shown;
  EXPECT_EQ(resets(port) - before, 1);
  EXPECT_STREQ(static_cast<const char*>(paramTable[kOptRomFile].value), rom.c_str());
}

TEST_F(ImageUpdates, AGivenBootCodeFileIsStoredAndWritten) {
  const uint32_t port = instanceOf("J327");
  const sim::image::ByteBuffer bytes =
      sim::image::buildBootImage(*sim::findModel("J327"), {9, 9, 9});
  const std::string boot = writeText(scratchPath("J327.boot"),
                                     {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_UpdateBIOS_UEFICodeImage(port, boot.c_str()); }, &shown),
            0);
  EXPECT_NE(shown.find("Successfully updated image."), std::string::npos) << shown;
  EXPECT_STREQ(static_cast<const char*>(paramTable[kOptBootcodeFile].value), boot.c_str());
  // A name the option cannot hold is the store's refusal, and nothing is written.
  const std::string tooLong(4096, 'x');
  EXPECT_NE(printedBy([&] { return tarv_UpdateBIOS_UEFICodeImage(port, tooLong.c_str()); }, &shown),
            0);
  EXPECT_EQ(shown.find("Update of"), std::string::npos) << shown;
  // The same file typed at the dialogue's prompt.
  FW_clearParam(paramTable, kOptBootcodeFile);
  typeInput(boot + "\n");
  EXPECT_EQ(printedBy([&] { return tarv_UpdateBIOSUEFICodeImageInteractive(port); }, &shown), 0);
  EXPECT_NE(shown.find("Successfully updated image."), std::string::npos) << shown;
  EXPECT_STREQ(static_cast<const char*>(paramTable[kOptBootcodeFile].value), boot.c_str());
}

TEST_F(ImageUpdates, AFlashUpdateSwitchRefusesOnlyItsOwnFamily) {
  const uint32_t k7k = instanceOf("Y512");
  const uint32_t brisa = instanceOf("Y623");
  trace_config_values& settings = *cfg_get_trace_cfg_values();
  switchOn(settings.iscsi_cli_trace_config_19_code);
  HBA_setCurrentInstance(k7k);
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_UpdateFirmwareImageInteractive(brisa); }, &shown), 0);
  EXPECT_EQ(shown, "Flash Update not supported for this adapter.\n\n");
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(k7k)) << "the port is not selected";
  // The K7K switch leaves a Brisa port alone: it is asked for a file, and the empty answer of the
  // library's firmware prompt ends it silently.
  settings.iscsi_cli_trace_config_19_code = {};
  switchOn(settings.iscsi_cli_trace_config_18_code);
  typeInput("\n");
  EXPECT_EQ(printedBy([&] { return tarv_UpdateFirmwareImageInteractive(brisa); }, &shown),
            TARV_STATUS_CORE_ERR_INV);
  EXPECT_EQ(shown, "Enter a file name or Hit <RETURN> to abort: ");
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(brisa));
  EXPECT_EQ(printedBy([&] { return tarv_UpdateFirmwareImageInteractive(k7k); }, &shown), 0);
  EXPECT_EQ(shown, "Flash Update not supported for this adapter.\n\n");
}

TEST_F(ImageUpdates, TheFileNamePromptRefusesWhatItCannotUse) {
  struct Case {
    uint32_t option;
    std::string typed;
    uint32_t result;
    bool refused;
  };
  const std::string rom = image("J327", true);
  const Case cases[] = {
      {kOptBootcodeFile, "", TARV_STATUS_CORE_ERR_INV, true},
      {kOptRomFile, "", TARV_STATUS_CORE_ERR_INV, true},
      {kOptRomFile, scratchPath("missing.rom"), TARV_STATUS_CORE_ERR_INVFILE, true},
      // A name too long for the prompt is refused whole, never cut to another file's name.
      {kOptRomFile, rom + std::string(kImageFileNameChars, 'x'), TARV_STATUS_CORE_ERR_INV, true},
      {kOptFirmwareFile, "", TARV_STATUS_CORE_ERR_INV, false},
      {kOptRomFile, rom, 0, false},
  };
  for (const Case& c : cases) {
    FW_clearParam(paramTable, c.option);
    typeInput(c.typed + "\n");
    std::string shown;
    EXPECT_EQ(printedBy([&] { return int32_t(readFilaNameImplForParam(c.option)); }, &shown),
              int32_t(c.result))
        << c.typed;
    EXPECT_EQ(shown.find(kInvalidName) != std::string::npos, c.refused) << c.typed << shown;
  }
  // The end of input is no answer.
  typeInput("");
  EXPECT_EQ(readFilaNameImplForParam(kOptBootcodeFile), uint32_t{TARV_STATUS_CORE_ERR_INV});
}

TEST_F(ImageUpdates, TheMiniDumpExportsSelectThePort) {
  const uint32_t port = instanceOf("Y512");
  EXPECT_EQ(tarv_MiniDumpWithCaptureMask_Generate_Interactive(port), 0);
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(port));
  std::string shown;
  const uint32_t other = instanceOf("Y623");
  EXPECT_EQ(printedBy([&] { return tarv_MiniDumpWithCaptureMask_Info_Interactive(other); }, &shown),
            0);
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(other));
  EXPECT_NE(shown.find("State              : "), std::string::npos) << shown;
  EXPECT_EQ(printedBy([&] { return tarv_MiniDumpWithCaptureMask_Set_Interactive(port); }, &shown),
            0);
  EXPECT_NE(shown.find("Successfully saved the Mini Dump Capture Mask values."), std::string::npos)
      << shown;
}

TEST_F(ImageUpdates, TheVersionsOfAnImageFileAndOfTheSameBytesAgree) {
  const std::string path = image("Y512", false);
  const std::string bytes = fileText(path);
  TARV_SUBCOMPONENT_VERSIONS fromFile{};
  TARV_SUBCOMPONENT_VERSIONS fromBuffer{};
  EXPECT_EQ(tarv_GetFileFlashVersions(&fromFile, path.c_str()), RVXGT_NONE);
  EXPECT_EQ(
      tarv_GetBufferFlashVersions(uint32_t(bytes.size()),
                                  reinterpret_cast<const uint8_t*>(bytes.data()), &fromBuffer),
      RVXGT_NONE);
  EXPECT_STREQ(fromFile.MultiBootVersion, "9.09.09");
  EXPECT_STREQ(fromFile.BootLoader, "9.9.9");
  EXPECT_EQ(memcmp(&fromFile, &fromBuffer, sizeof fromFile), 0);
  // A file that is not there, and no bytes.
  EXPECT_NE(tarv_GetFileFlashVersions(&fromFile, scratchPath("none.bin").c_str()), RVXGT_NONE);
  EXPECT_EQ(
      tarv_GetBufferFlashVersions(0, reinterpret_cast<const uint8_t*>(bytes.data()), &fromBuffer),
      RVXGT_INVALID_PARAMETER);
}

}  // namespace
