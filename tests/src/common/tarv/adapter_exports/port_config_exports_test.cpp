// The port configuration exports on the simulated host: a save that a new process sees and one
// that the privilege test refuses, the selector of the settings display, the network dialogs that
// stop after a failed IPv4 one, the flash-management refusal and the displays of an empty slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "control/sim_control.h"
#include "loaded_library.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "tarv/tarv.h"

namespace {

// No port of the simulated host stands at this instance, so an export that gets it answers with an
// empty-slot code instead of touching an adapter.
constexpr uint32_t kNoPortInstance = 20;
constexpr const char kRefusal[] = "Feature not supported for this operating system version.\n";

// The tests share one pattern: answers are typed ahead, an export runs on a port found by its
// model name, and the result, the printed text or the simulator's request count shows what
// happened. An edit stays in this process until a save, so a test that must prove a save looks
// from a new process or reloads the adapters first.
class PortConfigExports : public RootListedAdaptersTest {
 protected:
  /// What a new tarvex process on the same simulated host shows of the port's configuration.
  static std::string shownByNewProcess(uint32_t instance) {
    // This process runs on the simulated host, which answers for its own executable.
    const std::string tarvex =
        (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
    // The display runs as a separate process because this one still holds the edits in memory and
    // would show them whether or not they were saved.
    const ProgramRun shown = runProgram(tarvex, {"-c", std::to_string(instance)});
    // An EXPECT is used because a fatal ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(shown.status, 0) << shown.err;
    return shown.out;
  }
};

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST_F(PortConfigExports, OnlyAPrivilegedSaveReachesANewProcess) {
  const uint32_t port = instanceOf("Y623");
  // Two dialogs read this input. The alias dialog takes the first line; the edit by name, further
  // down, takes the setting's name and its new value `on`. A call placed between them that reads
  // input would shift the answers.
  typeInput("lab-alias\niSCSI_Header_Digests\non\n\n");
  ASSERT_EQ(tarv_ChangePortiSCSIAliasNameIntearactive(port), 0);

  // The user can change in the middle of a test because the privilege is decided when the save is
  // called, not once at start.
  setenv("TARVSIM_USER", "guest", 1);
  const int64_t requests = simctl::requestCount(port);
  EXPECT_EQ(tarv_Savechanges_nqIntearactive(port),
            TARV_STATUS_CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  EXPECT_EQ(simctl::requestCount(port), requests);  // nothing sent before the refusal
  EXPECT_FALSE(holds(shownByNewProcess(port), "lab-alias"));

  // The refused save did not drop the pending alias: it is not typed again, yet the save as root
  // below carries it together with the digest setting.
  setenv("TARVSIM_USER", "root", 1);
  ASSERT_EQ(tarv_EditASpecificPortSettingIntearactive(port), 0);
  EXPECT_EQ(tarv_IPConfigSavechangesAndResetHBAIfNecessary(port), 0);
  EXPECT_EQ(getIPConfigSaveOperation(), 0u);
  const std::string shown = shownByNewProcess(port);
  EXPECT_TRUE(holds(shown, "iSCSI_Alias                         :  lab-alias\n")) << shown;
  EXPECT_TRUE(holds(shown, "iSCSI_Header_Digests                :  on\n")) << shown;
}

// Selector 0 succeeds and prints nothing, while -1 prints the settings, so the result alone does
// not tell a caller whether anything was shown.
TEST_F(PortConfigExports, PortSettingsAreShownOnlyForTheSelectorOfAll) {
  const uint32_t port = instanceOf("J339");
  std::string none, all, second;
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetConfiguredPortSettingsFormatted(port, output, 0);
                },
                &none),
            0);
  EXPECT_EQ(none, "");
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetConfiguredPortSettingsFormatted(port, output, -1);
                },
                &all),
            0);
  EXPECT_TRUE(holds(all, "iSCSI_Header_Digests")) << all;
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetConfiguredPortSettingsFormatted2(port, output);
                },
                &second),
            0);
  // The second export takes no selector and must print exactly what -1 prints.
  EXPECT_EQ(second, all);
  EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(port));

  EXPECT_EQ(tarv_GetConfiguredPortSettingsFormatted2(port, nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  // A null descriptor is an invalid parameter, but a descriptor that asks for XML gets a code of
  // its own, so the two refusals can be told apart.
  TARV_OUTPUT xml{};
  xml.mode = TARV_OUTPUT_XML;
  EXPECT_EQ(tarv_GetConfiguredPortSettingsFormatted(port, &xml, -1),
            TARV_STATUS_FEATURE_NOT_IMPLEMENTED);
}

TEST_F(PortConfigExports, TheIPv6DialogFollowsOnlyASuccessfulIPv4One) {
  struct Case {
    const char* model;
    const char* typed;
    int32_t result;
    // False in both rows for different reasons: on the Y512 the answer `maybe` makes the IPv4
    // dialog fail, while on the J315 that dialog succeeds but the port has no IPv6 to ask about.
    bool ipv6Asked;
  };
  // Each case ends with more lines than it is asked, so that the end of input stays away.
  const Case cases[] = {
      {"Y512", "maybe\n\n\n\n\n\n\n\n\n\n", TARV_STATUS_CORE_ERR_INV, false},
      {"J315", "on\n\n\n\n\n\n\n\n\n\n", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    typeInput(c.typed);
    std::string shown;
    const uint32_t port = instanceOf(c.model);
    EXPECT_EQ(printedBy([&] { return tarv_SetNetworkSettingsInteractive(port); }, &shown),
              c.result);
    EXPECT_EQ(holds(shown, "Enable IPv6"), c.ipv6Asked) << shown;
  }
  // The J315 answer waits in its pending settings.
  TARV_NETWORK_SETTINGS settings{};
  ASSERT_EQ(tarv_GetNetworkSettings(instanceOf("J315"), &settings), 0);
  EXPECT_EQ(settings.ipv4Dhcp, 1);

  // A port that does IPv6 goes on to the IPv6 dialog after a successful IPv4 one.
  typeInput("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  std::string shown;
  // The dialog's result is left unchecked here; only the appearance of the IPv6 question matters.
  printedBy([&] { return tarv_SetNetworkSettingsInteractive(instanceOf("Y623")); }, &shown);
  EXPECT_TRUE(holds(shown, "Enable IPv6")) << shown;
}

TEST_F(PortConfigExports, RestoringDefaultsNeedsTheDriversFlashManagement) {
  const uint32_t port = instanceOf("J327");
  // The answer is ready although no question is expected. If the guard let the dialog through,
  // `yes` would confirm the restore and the text and request count below would give it away.
  typeInput("yes\n");
  g_DriverMaskActive = 1;
  // Only the flash-management bit is cleared, so the refusal cannot come from another missing
  // feature. The mask has to be switched on as well for the bits to count.
  g_OPXAPIFeatures.DriverSupported1 = ~kDriverFeatureFlashMgmt;
  const int64_t requests = simctl::requestCount(port);
  std::string shown;
  // The refusal returns 0 like a success, which leaves the printed text as the only sign of it.
  EXPECT_EQ(printedBy([&] { return tarv_PortRestoreFactoryDefaultsIntearactive(port); }, &shown),
            0);
  EXPECT_EQ(shown, kRefusal);
  EXPECT_EQ(simctl::requestCount(port), requests);

  // With the feature the dialog runs, and a user without write privilege restores nothing.
  g_OPXAPIFeatures.DriverSupported1 = kDriverFeatureFlashMgmt;
  setenv("TARVSIM_USER", "guest", 1);
  typeInput("yes\n");
  EXPECT_EQ(printedBy([&] { return tarv_PortRestoreFactoryDefaultsIntearactive(port); }, &shown),
            TARV_STATUS_CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  // The count is still the one taken before the first call, so neither the missing feature nor the
  // missing privilege let a request out.
  EXPECT_EQ(simctl::requestCount(port), requests);

  // An answer that is neither yes nor no restores nothing.
  setenv("TARVSIM_USER", "root", 1);
  typeInput("perhaps\n");
  EXPECT_EQ(printedBy([&] { return tarv_PortRestoreFactoryDefaultsIntearactive(port); }, &shown),
            TARV_STATUS_CORE_ERR_INV);
  EXPECT_TRUE(holds(shown, "Do you want to Restore ALL Factory Defaults?")) << shown;
}

TEST_F(PortConfigExports, DisplaysShowTheSelectedPortAndAnEmptySlotGives103) {
  using Display = int32_t (*)(uint32_t, const TARV_OUTPUT*);
  struct Case {
    const char* name;
    Display display;
    // A piece of text typical of this display, enough to show that the call reached the right
    // report without fixing its whole layout.
    const char* shownOnJ327;
  };
  const Case cases[] = {
      {"boot", tarv_DisplayBIOS_UEFIInformationFormatted, "BIOS Mode: "},
      {"active link", tarv_GetActiveLinkConfigurationFormatted, "Link"},
      {"configured link", tarv_GetConfiguredLinkConfigurationFormatted, "Flow Control"},
      {"port settings", tarv_GetConfiguredPortSettingsFormatted2, "iSCSI_Header_Digests"},
  };
  const uint32_t port = instanceOf("J327");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    EXPECT_EQ(report([&](const TARV_OUTPUT* output) { return c.display(port, output); }, &shown),
              0);
    EXPECT_TRUE(holds(shown, c.shownOnJ327)) << shown;
    EXPECT_EQ(report([&](const TARV_OUTPUT* output) { return c.display(kNoPortInstance, output); },
                     &shown),
              TARV_STATUS_CORE_ERR_NO_HBA);
    TARV_OUTPUT odd{};
    // Mode 3 is not a known output mode. The port is a real one here, so the descriptor is the
    // only reason for the refusal.
    odd.mode = 3;
    EXPECT_EQ(c.display(port, &odd), TARV_STATUS_INVALID_CALL_PARAMETER);
  }
}

TEST_F(PortConfigExports, InteractiveExportsOnAnEmptySlotReportIt) {
  struct Case {
    const char* name;
    int32_t (*edit)(uint32_t);
    // The code for an empty slot differs between exports: ten answer NO_HBA, the two boot target
    // clears HBAINV, and the network dialog and the adapter-level save INV. A caller cannot test
    // for a single value.
    int32_t result;
  };
  const Case cases[] = {
      {"alias", tarv_ChangePortiSCSIAliasNameIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"setting by name", tarv_EditASpecificPortSettingIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"link", tarv_ConfigureLinkConfigurationInteractive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"defaults", tarv_PortRestoreFactoryDefaultsIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"network", tarv_SetNetworkSettingsInteractive, TARV_STATUS_CORE_ERR_INV},
      {"boot mode", tarv_SetBIOS_UEFIModeIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"clear primary", tarv_ClearPrimaryBootTargetInformationIntearactive,
       TARV_STATUS_CORE_ERR_HBAINV},
      {"clear secondary", tarv_ClearSecondaryBootTargetInformationIntearactive,
       TARV_STATUS_CORE_ERR_HBAINV},
      {"client ID", tarv_SetAlternatveClientIDIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"vendor ID", tarv_SetAlternatveVendorIDInteractive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"save", tarv_SavechangesAndResetHBAIfNecessary, TARV_STATUS_CORE_ERR_NO_HBA},
      {"save, no reset", tarv_Savechanges_nqIntearactive, TARV_STATUS_CORE_ERR_NO_HBA},
      {"boot menu save", tarv_SavechangesAndResetHBAIfNecessary_from_BIOS_menu,
       TARV_STATUS_CORE_ERR_NO_HBA},
      {"adapter-level save", tarv_SaveHBA_Only, TARV_STATUS_CORE_ERR_INV},
  };
  typeInput("yes\n1\nx\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.edit(kNoPortInstance), c.result);
    // Even a failed call leaves the empty slot selected, so code that relies on the current
    // instance must select its port again afterwards.
    EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(kNoPortInstance));
  }
}

TEST_F(PortConfigExports, BootSettingsEditsWaitForTheBootMenuSave) {
  const uint32_t port = instanceOf("J339");
  // These are 11 characters and the field keeps 8, so `VENDOR-LONG` is stored as `VENDOR-L`. The
  // dialog reports the cut but still succeeds.
  typeInput("VENDOR-LONG\n");
  std::string shown;
  ASSERT_EQ(printedBy([&] { return tarv_SetAlternatveVendorIDInteractive(port); }, &shown), 0)
      << shown;
  EXPECT_TRUE(holds(shown, "has been truncated")) << shown;
  EXPECT_EQ(
      printedBy([&] { return tarv_ClearPrimaryBootTargetInformationIntearactive(port); }, &shown),
      0);
  EXPECT_EQ(shown, "Successfully cleared the primary boot target.\n");
  EXPECT_EQ(tarv_SavechangesAndResetHBAIfNecessary_from_BIOS_menu(port), 0);

  // The adapters are read again so that the display shows what the save stored and not the edit
  // held in memory.
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_DisplayBIOS_UEFIInformationFormatted(port, output);
                },
                &shown),
            0);
  EXPECT_TRUE(holds(shown, "VENDOR-L")) << shown;
  // The check above would also pass for an uncut text, since that contains `VENDOR-L` too; only
  // the absent ninth character proves the cut.
  EXPECT_FALSE(holds(shown, "VENDOR-LO")) << shown;
}

}  // namespace
