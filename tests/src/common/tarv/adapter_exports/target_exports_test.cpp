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
#include "support/tarvex_run.h"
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

TEST_F(TargetExports, EachRemainingTargetChapAndDiscoveryExportRunsItsItem) {
  const uint32_t port = instanceOf("Y623");
  ASSERT_TRUE(simctl::addTarget(port, kSlot, 0));
  ASSERT_EQ(HBA_LoadDDBs(port, 'r'), 0u);
  struct Case {
    int32_t (*interactive)(uint32_t);
    int32_t (*formatted)(uint32_t, const TARV_OUTPUT*);
    const char* typed;
    int32_t result;
    const char* shown;   ///< a part of what it printed
    const char* absent;  ///< a text it must not print, or null
  };
  // The rows run in order on one port, each on what the rows before it left.
  const Case cases[] = {
      // CHAP entries: added, listed, edited, linked, the default BIDI entry, deleted.
      {tarv_AddACHAPEntryInteractive, nullptr, "x-entry\nx-secret-123\noff\n", 0,
       "CHAPName [] :CHAPSecret [] :Set CHAP as Bidi entry [off] :", nullptr},
      {nullptr, tarv_DisplayCHAPTableFormatted, "", 0, "Entry: 1\n    Name: x-entry\n", nullptr},
      {tarv_EditACHAPEntryInteractive, nullptr, "1\nrenamed\n\n\n", 0,
       "CHAPName [x-entry] :", nullptr},
      // The link answers its last code: the chosen entry's (1).
      {tarv_AssignACHAPEntryToATargetInteractive, nullptr, "4\n1\nn\n", 1,
       "Do you want to have bidi authentication? [y/n]: ", nullptr},
      {nullptr, tarv_DisplayTargetsUsingCHAPEntriesFormatted, "", 0,
       "Target ID: 4 IP: 192.0.2.100 Port: 3260\n    ISCSI Name: iqn.2026-01.example.store:disk0\n"
       "    Alias: \n    Name: renamed\n",
       nullptr},
      {tarv_AddADefaultBIDI_CHAPInteractive, nullptr, "bidi-secret-12\n", 0,
       "CHAPSecret [] :", "bidi-secret-12"},
      {nullptr, tarv_DisplayCHAPTableFormatted, "", 0,
       "Entry: 1 (DEFAULT BIDI CHAP entry)\n    Name: \n    Secret: **************\n"
       "    This is a BIDI Chap Entry\nEntry: 2\n    Name: renamed\n",
       "bidi-secret-12"},
      {tarv_DeleteACHAPEntryInteractive, nullptr, "2\n", 0, "CHAP Entry Number : ", nullptr},
      {nullptr, tarv_DisplayCHAPTableFormatted, "", 0, "(DEFAULT BIDI CHAP entry)", "renamed"},
      {tarv_SaveTargetAndCHAPChangesInteractive, nullptr, "", 0, "Save Target/CHAP complete\n",
       nullptr},
      // A target disabled, the port read again, and the target enabled.
      {tarv_DisableATargetInteractive, nullptr, "4\n", 0, "Target disable complete.\n", nullptr},
      {tarv_EnableATargetInteractive, nullptr, "4\n", 0, "Target enable complete.\n", nullptr},
      {nullptr, tarv_DisplayAllTargetsWithLUNsFormatted, "", 0,
       "    ISCSI Name: iqn.2026-01.example.store:disk0\n", nullptr},
      // Discovery without a send target or a discovered target: each stops at its empty table.
      {nullptr, tarv_DisplaySendTargetsFormatted, "", 0, "Warning: No targets to display.\n",
       nullptr},
      {tarv_MarkSendTargetForReDiscoveryInteractive, nullptr, "", 100, "Invalid target instance\n",
       nullptr},
      {tarv_RemoveASendTargetInteractive, nullptr, "", 112, "Warning: No targets to display.\n",
       nullptr},
      {tarv_CleanASendTargetInteractive, nullptr, "", 112, "Warning: No targets to display.\n",
       nullptr},
      {tarv_LoginAndPersistADiscoveredTargetInteractive, nullptr, "", 112,
       "No targets to display.\n", nullptr},
      // Without a console the duplications take the -T option, which is not set.
      {tarv_DuplicateAPersistentTargetInteractive, nullptr, "", 100, "", nullptr},
      {tarv_DuplicateADiscoveredTargetInteractive, nullptr, "", 100, "Invalid target instance\n",
       nullptr},
      {tarv_ConfigureiSNSInteractive, nullptr, "", 100, "Use iSNS[off]: ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    typeInput(c.typed);
    std::string shown;
    const int32_t rc =
        c.interactive != nullptr
            ? printedBy([&] { return c.interactive(port); }, &shown)
            : report([&](const TARV_OUTPUT* output) { return c.formatted(port, output); }, &shown);
    EXPECT_EQ(rc, c.result) << shown;
    EXPECT_TRUE(holds(shown, c.shown)) << shown;
    if (c.absent != nullptr) {
      EXPECT_FALSE(holds(shown, c.absent)) << shown;
    }
    if (c.interactive == tarv_DisableATargetInteractive) {
      // Without a console the disable does not read the port again; the caller does.
      EXPECT_EQ(simctl::targetState(port, kSlot), int64_t(kDeviceNoConnection));
      EXPECT_EQ(tarv_RefreshPortInstance(0), 0);
      EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port));
    }
  }
  EXPECT_EQ(simctl::targetState(port, kSlot), int64_t(kDeviceSessionActive));
  // The save reached the adapter: a new process lists the default BIDI entry alone.
  const std::string listed =
      runProgram(simctl::runnerPath(), {"tarvex", "-dspchap", std::to_string(port)}).out;
  EXPECT_TRUE(holds(listed, "(DEFAULT BIDI CHAP entry)")) << listed;
  EXPECT_FALSE(holds(listed, "renamed")) << listed;
}

}  // namespace
