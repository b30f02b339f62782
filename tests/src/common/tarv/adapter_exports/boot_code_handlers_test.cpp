// The boot-code handlers that no switch row carries, on the simulated host: what they save is
// what a reload of the port table reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "commands/port_config_switches.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

namespace {

// Old-style boot code boots with this flag set and the BIOS-disabled flag clear.
constexpr uint16_t kOldStyleBootEnabled = 0x8;
constexpr uint16_t kOldStyleBiosDisabled = 0x2;
constexpr uint16_t kModeShift = 8;
constexpr uint16_t kManualStyle = 1;

class BootCodeHandlers : public testing::Test {
 protected:
  void SetUp() override {
    TARV_INIT_PARAMS params{};
    params.nonInteractive = 1;
    ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
    ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  }
  void TearDown() override { tarv_Cleanup(); }
  static void option(uint32_t row, const char* value) {
    ASSERT_EQ(paramTable[row].set(value), 0u) << value;
  }
  /// The instance of the first loaded port of `model`, as text for -I.
  static std::string firstOf(int32_t model) {
    for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
      const hbaEntry_t* hba = HBA_getHBA(slot);
      if (hba != nullptr && hba->hbaModel == static_cast<uint32_t>(model))
        return std::to_string(slot);
    }
    ADD_FAILURE() << "no port of model " << model;
    return "0";
  }
  /// The port's boot-code record after a reload.
  static const HBABOOTCODE& reloaded(int32_t instance) {
    EXPECT_EQ(tarv_ReLoadAdapters(1), 0);
    return HBA_getHBA(instance)->BootcodeInfo;
  }
};

TEST_F(BootCodeHandlers, TheBootModeIsSavedByTheKindOfBootCode) {
  const std::string j315 = firstOf(kModelJ315);  // the two old-style flags
  option(kOptInstance, j315.c_str());
  option(kOptBootcodeMode, "2");
  ASSERT_EQ(cl_Bootcodemode(), 0u);
  const uint16_t old = reloaded(std::stoi(j315)).BootcodeData.Flags;
  EXPECT_NE(old & kOldStyleBootEnabled, 0);
  EXPECT_EQ(old & kOldStyleBiosDisabled, 0);

  const std::string j327 = firstOf(kModelJ327);  // the mode style in the upper byte
  option(kOptInstance, j327.c_str());
  ASSERT_EQ(cl_Bootcodemode(), 0u);
  EXPECT_EQ(reloaded(std::stoi(j327)).BootcodeData.Flags >> kModeShift, kManualStyle);
}

TEST_F(BootCodeHandlers, TheClientIdIsSavedAndAnEmptyTargetSlotIsRefused) {
  option(kOptInstance, "0");
  option(kOptClientId, "cid-7");
  ASSERT_EQ(cl_sBootcodecid(), 0u);
  const HBABOOTCODE& saved = reloaded(0);
  EXPECT_EQ(saved.BootcodeDhcpData.AltClientIDLength, 5);
  EXPECT_EQ(std::string(saved.BootcodeDhcpData.AltClientID, 5), "cid-7");

  // A new port has no targets: no slot can be its boot target, and nothing waits for a save.
  option(kOptInstance, "0");
  option(kOptTarget, "3");
  option(kOptLun, "0");
  EXPECT_EQ(cl_pBootcode(), 117u);
  EXPECT_EQ(HBA_getHBA(0)->BootcodeInfo.modified, 0);
  EXPECT_EQ(cl_clearSecBootcode(), 0u);
}

}  // namespace
