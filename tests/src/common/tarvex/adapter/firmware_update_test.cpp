// Image updates of simulated ports: the gates before any write, an image written with its
// messages (the one-download note only on a two-port adapter), a retried update, the texts of the
// update statuses, and the update of every adapter that fits a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "access/identity.h"
#include "adapter/firmware_update.h"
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

class FirmwareUpdate : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }
  void TearDown() override {
    paramTable[kOptFirmwareFile].value = nullptr;
    unloadPorts();
  }

  /// A firmware file of the model, in the scratch folder.
  static std::string imageFile(const char* model, sim::image::ImageVersion version) {
    const sim::image::ByteBuffer image =
        sim::image::buildFirmwareImage(*sim::findModel(model), version);
    return writeText(scratchPath(std::string(model) + ".bin"),
                     {reinterpret_cast<const char*>(image.data()), image.size()});
  }
  /// Both ports of the first adapter of the model.
  static hbaEntry_t& loadAdapterOf(const char* model) {
    hbaEntry_t& first = loadFirstPortOf(model);
    loadSimulatedPort(static_cast<uint32_t>(first.tableInst) + 1, &first);
    return first;
  }
};

TEST_F(FirmwareUpdate, GatesComeBeforeAnyWrite) {
  const std::string path = imageFile("J327", {3, 0, 1});
  EXPECT_EQ(HBA_FirmwareUpd(4, path.c_str(), kUpdateFirmware, "Firmware", 0), CORE_ERR_NO_HBA);
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  const std::vector<uint8_t> before = simctl::readFlash(port, 0, 1 << 20);
  setenv("TARVSIM_USER", "guest", 1);
  EXPECT_EQ(HBA_FirmwareUpd(port, path.c_str(), kUpdateFirmware, "Firmware", 0),
            CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  EXPECT_TRUE(simctl::readFlash(port, 0, 1 << 20) == before);
}

TEST_F(FirmwareUpdate, AnImageIsWrittenWithTheNoteOfATwoPortAdapter) {
  const hbaEntry_t& pair = loadAdapterOf("J327");
  const hbaEntry_t& single = loadFirstPortOf("J315");
  struct Case {
    const hbaEntry_t* hba;
    std::string path;
    bool note;
  };
  for (const Case& c : {Case{&pair, imageFile("J327", {3, 0, 1}), true},
                        Case{&single, imageFile("J315", {1, 2, 3}), false}}) {
    ConsoleCapture console;
    EXPECT_EQ(HBA_FirmwareUpd(static_cast<uint32_t>(c.hba->tableInst), c.path.c_str(),
                              kUpdateFirmware, "Firmware", 0),
              CORE_STATUS_GOOD);
    EXPECT_TRUE(contains(console.text(), "Successfully updated image.")) << console.text();
    EXPECT_EQ(contains(console.text(), "is required only once, NOT for each port."), c.note);
  }
}

TEST_F(FirmwareUpdate, AFailedUpdateIsReportedAndRetried) {
  const hbaEntry_t& hba = loadFirstPortOf("J339");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  {
    ConsoleCapture console;
    EXPECT_EQ(HBA_FirmwareUpd(port, scratchPath("none.bin").c_str(), kUpdateFirmware, nullptr, 0),
              CORE_ERR_FWUPD);
    EXPECT_TRUE(contains(console.text(), "Failed to update image.")) << console.text();
  }
  // With retry, five calls half a second apart, and the outcome reported once.
  startSimLog();
  ConsoleCapture console;
  EXPECT_EQ(HBA_FirmwareUpd(port, scratchPath("none.bin").c_str(), kUpdateFirmware, "Firmware", 1),
            CORE_ERR_FWUPD);
  const std::string inst = "inst " + std::to_string(port);
  EXPECT_TRUE(contains(console.text(), inst + " Call RVUpdateiSCSIFWv2 (5 of 5) rvxret=0x"));
  EXPECT_FALSE(contains(console.text(), "(6 of 5)"));
  EXPECT_EQ(simLogLines("sleep 500").size(), 4u);
  EXPECT_TRUE(contains(console.text(), "HBA insttance " + std::to_string(port) +
                                           " Call RVUpdateiSCSIFW (else) CORE_ERR_FWUPD"));
}

TEST_F(FirmwareUpdate, StatusTexts) {
  struct Case {
    uint32_t status;
    const char* text;
  };
  constexpr Case kCases[] = {
      {RVXGT_NONE, "Successfully updated flash (Boot & Firmware images)."},
      {RVXGT_OXFU_STATUS_UNKNOWN_CHIP,
       "Unable to complete flash update. Card version does not match."},
      {RVXGT_OXFU_STATUS_CORRUPTED_VPD, "Unable to complete flash update. Corrupted VPD."},
      {RVXGT_OXFU_STATUS_CORRUPT_ILT,
       "Unable to complete flash update. Incorrect flash image for this adapter."},
      {RVXGT_COMMAND_NOT_SUPPORTED, "Unknown Error"},
  };
  for (const Case& c : kCases) {
    EXPECT_STREQ(hba_GetiSCSIFlashUpdateStatusDescription(c.status), c.text);
  }
}

TEST_F(FirmwareUpdate, EveryAdapterThatFitsTheFileIsUpdated) {
  loadFirstPortOf("J315");
  loadAdapterOf("J327");
  static char missing[] = "missing.bin";
  paramTable[kOptFirmwareFile].value = missing;
  {
    ConsoleCapture console;
    EXPECT_EQ(HBA_update_all_fw(), CORE_ERR_FWUPD);
    EXPECT_TRUE(contains(console.text(), "The file name entered is invalid or does not exist."));
  }
  std::string path = imageFile("J315", {1, 2, 3});
  paramTable[kOptFirmwareFile].value = path.data();
  ConsoleCapture console;
  EXPECT_EQ(HBA_update_all_fw(), CORE_STATUS_GOOD);
  EXPECT_TRUE(contains(console.text(), "Successful updates: 1")) << console.text();
  EXPECT_FALSE(contains(console.text(), "Failed     updates"));
}

TEST_F(FirmwareUpdate, AnAdapterWithoutSerialNumberIsUpdatedToo) {
  hbaEntry_t& hba = loadFirstPortOf("J315");
  hba.parent_hba->key[0] = '\0';
  std::string path = imageFile("J315", {1, 2, 3});
  paramTable[kOptFirmwareFile].value = path.data();
  ConsoleCapture console;
  EXPECT_EQ(HBA_update_all_fw(), CORE_STATUS_GOOD);
  EXPECT_TRUE(contains(console.text(), "Successful updates: 1")) << console.text();
  EXPECT_FALSE(contains(console.text(), "There are no appropriate HBAs"));
}

TEST_F(FirmwareUpdate, AFamilyWhoseFlashUpdateIsSwitchedOffIsSkipped) {
  // A J327 image of a later major also fits converged adapters; the Y623 refuses it.
  loadAdapterOf("J327");
  loadFirstPortOf("Y623");
  std::string path = imageFile("J327", {3, 0, 1});
  paramTable[kOptFirmwareFile].value = path.data();
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff);
    ConsoleCapture console;
    CfgSwitch& brisa = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_19_code;
    brisa.active = switchedOff ? 1 : 0;
    std::snprintf(brisa.text, sizeof brisa.text, "%s", switchedOff ? "l" : "");
    EXPECT_EQ(HBA_update_all_fw(), switchedOff ? CORE_STATUS_GOOD : CORE_ERR_FWUPD);
    EXPECT_TRUE(contains(console.text(), "Successful updates: 1")) << console.text();
    EXPECT_EQ(contains(console.text(), "Failed     updates: 1"), !switchedOff);
  }
}

}  // namespace
