// The boot-code handlers that no switch row carries, on the simulated host: what they save is
// what a reload of the port table reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/boot_records.h"
#include "base/ids.h"
#include "commands/port_config_switches.h"
#include "control/sim_control.h"
#include "loaded_library.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

namespace {

// Old-style boot code boots with this flag set and the BIOS-disabled flag clear.
constexpr uint16_t kOldStyleBootEnabled = 0x8;
constexpr uint16_t kOldStyleBiosDisabled = 0x2;
constexpr uint16_t kModeShift = 8;
constexpr uint16_t kManualStyle = 1;

class BootCodeHandlers : public LoadedLibraryTest {
 protected:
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

TEST_F(BootCodeHandlers, TheClientAndVendorIdsAreSavedAndAnEmptyTargetSlotIsRefused) {
  const std::string y512 = firstOf(kModelY512);  // a K7K adapter's, which takes a vendor ID
  option(kOptInstance, y512.c_str());
  option(kOptClientId, "cid-7");
  ASSERT_EQ(cl_sBootcodecid(), 0u);
  option(kOptVendorId, "vend-0");
  ASSERT_EQ(cl_sBootcodevid(), 0u);
  const HBABOOTCODE& saved = reloaded(std::stoi(y512));
  EXPECT_EQ(saved.BootcodeDhcpData.AltClientIDLength, 5);
  EXPECT_EQ(std::string(saved.BootcodeDhcpData.AltClientID, 5), "cid-7");
  EXPECT_EQ(saved.BootcodeDhcpData.VendorIDLength, 6);
  EXPECT_EQ(std::string(saved.BootcodeDhcpData.VendorID, 6), "vend-0");

  // A new port has no targets: no slot can be its boot target, and nothing waits for a save.
  option(kOptInstance, "0");
  option(kOptTarget, "3");
  option(kOptLun, "0");
  EXPECT_EQ(cl_pBootcode(), 117u);
  EXPECT_EQ(HBA_getHBA(0)->BootcodeInfo.modified, 0);
  EXPECT_EQ(cl_clearSecBootcode(), 0u);
}

TEST_F(BootCodeHandlers, ATargetOfThePortBecomesItsBootTarget) {
  const std::string port = firstOf(kModelJ327);
  const auto instance = static_cast<uint32_t>(std::stoi(port));
  // The simulator numbers ports as the driver does.
  const auto simulated = static_cast<uint32_t>(HBA_getHBA(std::stoi(port))->driverInst);
  ASSERT_TRUE(simctl::addTarget(simulated, 3, 1));
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);  // the load reads the port's targets
  option(kOptInstance, port.c_str());
  option(kOptTarget, "3");
  option(kOptLun, "1");
  ASSERT_EQ(cl_sBootcode(), 0u);
  const BootcodeData& saved = reloaded(static_cast<int32_t>(instance)).BootcodeData;
  EXPECT_EQ(saved.SecID, kBootTargetSet | 3);
  EXPECT_EQ(saved.SecLUN, 1u);
  EXPECT_EQ(saved.PriID, 0);

  ASSERT_EQ(cl_clearSecBootcode(), 0u);
  EXPECT_EQ(reloaded(static_cast<int32_t>(instance)).BootcodeData.SecID, 0);
}

}  // namespace
