// The target, CHAP, discovery and iSNS exports on the simulated host: where each driver-feature
// guard stands, what its refusal prints and leaves alone, and an export that runs its dialogue.
#include <gtest/gtest.h>

#include <string>

#include "base/ids.h"
#include "control/sim_control.h"
#include "loaded_library.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

constexpr const char kDefaultRefusal[] =
    "Feature not supported for this operating system version.\n";
constexpr uint32_t kSlot = 4;

class TargetExports : public RootListedAdaptersTest {
 protected:
  /// The closed library's mask switched on with every feature but `missing`.
  static void without(uint32_t missing) {
    g_DriverMaskActive = 1;
    g_OPXAPIFeatures.DriverSupported1 = ~missing;
  }
  static bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(TargetExports, TheSetTargetGuardRefusesWithItsTextAndChangesNothing) {
  const uint32_t port = instanceOf("J327");
  ASSERT_TRUE(simctl::addTarget(port, kSlot, 0));
  without(kDriverFeatureSetTarget);
  struct Case {
    int32_t (*call)(uint32_t);
    const char* refusal;
  };
  const Case cases[] = {
      {tarv_ConfigureTargetParametersInteractive,
       "Set Target Details feature not supported for this release.\n"},
      {tarv_AddATargetInteractive, kDefaultRefusal},
      {tarv_DisableATargetInteractive, kDefaultRefusal},
      {tarv_DeleteTargetInteractive, kDefaultRefusal},
      {tarv_BindTargetInteractive, kDefaultRefusal},
      {tarv_AddASendTargetInteractive, kDefaultRefusal},
      {tarv_RemoveDiscoveredTargetInteractive, kDefaultRefusal},
  };
  for (const Case& c : cases) {
    typeInput("4\n");
    std::string shown;
    EXPECT_EQ(printedBy([&] { return c.call(port); }, &shown), 0);
    EXPECT_EQ(shown, c.refusal);
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port));
  }
  EXPECT_EQ(simctl::targetState(port, kSlot), int64_t(kDeviceSessionActive));

  // The LUN list needs neither target bit: it asks for its target.
  without(kDriverFeatureSetTarget | kDriverFeatureGetTarget);
  typeInput("");
  std::string shown;
  printedBy([&] { return tarv_ListLunsInteractive(port); }, &shown);
  EXPECT_NE(shown, kDefaultRefusal);
  EXPECT_FALSE(shown.empty());
}

TEST_F(TargetExports, TheGetTargetGuardStandsBeforeOrAfterThePortSelection) {
  const uint32_t first = instanceOf("Y512");
  const uint32_t other = instanceOf("J339");
  without(kDriverFeatureGetTarget);
  HBA_setCurrentInstance(first);
  std::string shown;
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_DisplayTargetInformationFormatted(other, output);
                },
                &shown),
            0);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(first));
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_DisplayDiscoveredTargetsFormatted(other, output);
                },
                &shown),
            0);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(first));
  EXPECT_EQ(
      report([&](const TARV_OUTPUT* output) { return tarv_GetTargetListFormatted(other, output); },
             &shown),
      0);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(other));
  // Refused before the caller's output was applied: nothing went into the caller's buffer.
  EXPECT_TRUE(shown.empty()) << shown;

  EXPECT_EQ(tarv_GetTargetListFormatted(other, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_DisplayTargetInformationFormatted(other, nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(TargetExports, TheIsnsDisplayAsksItsGuardOnlyIntoTheCallersOutput) {
  const uint32_t port = instanceOf("Y623");
  without(kDriverFeatureISNS);
  std::string shown;
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_DisplayiSNSSettingsFormatted(port, output);
                },
                &shown),
            0);
  EXPECT_EQ(shown, kDefaultRefusal);

  TARV_OUTPUT silent{};
  silent.mode = TARV_OUTPUT_SILENT;
  EXPECT_EQ(tarv_DisplayiSNSSettingsFormatted(port, &silent), 0);
  EXPECT_EQ(tarv_DisplayiSNSSettingsFormatted(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(TargetExports, TheReportsAndDialoguesRunOnTheChosenPort) {
  const uint32_t port = instanceOf("Y623");
  ASSERT_TRUE(simctl::addTarget(port, kSlot, 0));
  ASSERT_EQ(HBA_LoadDDBs(port, 'r'), 0u);
  std::string shown;
  EXPECT_EQ(
      report([&](const TARV_OUTPUT* output) { return tarv_GetTargetListFormatted(port, output); },
             &shown),
      0);
  EXPECT_TRUE(holds(shown, "iqn.2026-01.example.store:disk0")) << shown;

  typeInput("4\n");
  EXPECT_EQ(printedBy([&] { return tarv_DisableATargetInteractive(port); }, &shown), 0);
  EXPECT_TRUE(holds(shown, "Target disable complete.\n")) << shown;
  EXPECT_EQ(simctl::targetState(port, kSlot), int64_t(kDeviceNoConnection));
}

}  // namespace
