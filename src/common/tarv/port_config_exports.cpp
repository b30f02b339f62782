// The exports that edit one port's link, alias, settings, network and boot settings, restore its
// factory defaults, show its link, boot and firmware settings, and save what is pending. Each
// selects the port and hands the work to the handler of the settings menus; the edits stay in the
// port's copies until a save export commits them.
#include "adapter/boot_settings.h"
#include "adapter/ip_settings_dialog.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "export_frame.h"
#include "menus/link_menu.h"
#include "menus/restore_defaults_dialog.h"
#include "params/by_name_editor.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"
#include "screens/settings_display.h"

namespace {

/// The only selector under which the configured port settings are shown.
constexpr int32_t kAllPortSettings = -1;
constexpr uint32_t kIPConfigSave = 1;

/// An Interactive export without a feature guard.
template <typename Handler>
int32_t interactive(uint32_t instance, Handler handler) {
  return exportInteractive(instance, nullptr, nullptr, handler);
}

/// A Formatted export without a feature guard.
template <typename Handler>
int32_t formatted(uint32_t instance, const TARV_OUTPUT* output, Handler handler) {
  return exportFormatted(instance, output, nullptr, nullptr, handler);
}

/// Runs a dialog that answers 0 even without a port, which a script would read as done: without
/// a current port it is not asked, and the result says so.
template <typename Dialog>
uint32_t onPort(Dialog dialog) {
  if (HBA_getCurrentHBA() == nullptr) {
    PRINT("No HBAs Detected in system\n\n");
    return CORE_ERR_NO_HBA;
  }
  return dialog();
}

/// The IP-configuration mark for one save: a save refused before its commit does not consume it,
/// and it must not carry over to a later, unrelated save.
class IPConfigSaveScope {
 public:
  IPConfigSaveScope() { setIPConfigSaveOperation(kIPConfigSave); }
  IPConfigSaveScope(const IPConfigSaveScope&) = delete;
  IPConfigSaveScope& operator=(const IPConfigSaveScope&) = delete;
  ~IPConfigSaveScope() { setIPConfigSaveOperation(0); }
};

}  // namespace

int32_t tarv_ConfigureLinkConfigurationInteractive(uint32_t instance) {
  return interactive(instance, HBA_configPortInfo);
}

int32_t tarv_ChangePortiSCSIAliasNameIntearactive(uint32_t instance) {
  return interactive(instance, [] { return onPort(HBA_changeAlias); });
}

int32_t tarv_EditASpecificPortSettingIntearactive(uint32_t instance) {
  return interactive(instance, [] { return onPort(readHBAParam); });
}

int32_t tarv_PortRestoreFactoryDefaultsIntearactive(uint32_t instance) {
  return exportInteractive(instance, hba_isFlashMgmtFeatureSupportedAtOPXAPILevel, nullptr,
                           HBA_RestoreDefaults);
}

int32_t tarv_SetNetworkSettingsInteractive(uint32_t instance) {
  // The IPv6 dialog follows only an IPv4 dialog that succeeded, on a port that does IPv6.
  return interactive(instance, HBAFW_IPSet);
}

int32_t tarv_SetBIOS_UEFIModeIntearactive(uint32_t instance) {
  return interactive(instance, hbaBootcode_setBootcodeMode);
}

int32_t tarv_ClearPrimaryBootTargetInformationIntearactive(uint32_t instance) {
  return interactive(instance, hbaBootcode_UnSetPri);
}

int32_t tarv_ClearSecondaryBootTargetInformationIntearactive(uint32_t instance) {
  return interactive(instance, hbaBootcode_UnSetSec);
}

int32_t tarv_SetAlternatveClientIDIntearactive(uint32_t instance) {
  return interactive(instance, hbaBootcode_SetAltClientID);
}

int32_t tarv_SetAlternatveVendorIDInteractive(uint32_t instance) {
  return interactive(instance, hbaBootcode_SetVendorID);
}

int32_t tarv_Savechanges_nqIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_SaveResetHBA_nq);
}

int32_t tarv_SavechangesAndResetHBAIfNecessary_from_BIOS_menu(uint32_t instance) {
  return interactive(instance, HBAFW_SaveResetHBA_from_BIOS_manu);
}

int32_t tarv_SavechangesAndResetHBAIfNecessary(uint32_t instance) {
  return interactive(instance, HBAFW_SaveResetHBA);
}

int32_t tarv_SaveHBA_Only(uint32_t instance) { return interactive(instance, HBAFW_SaveHBA_Only); }

int32_t tarv_IPConfigSavechangesAndResetHBAIfNecessary(uint32_t instance) {
  return interactive(instance, [] {
    const IPConfigSaveScope mark;
    return HBAFW_SaveResetHBA();
  });
}

int32_t tarv_DisplayBIOS_UEFIInformationFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, hbaBootcode_DisplayBootcodeInfo);
}

int32_t tarv_GetActiveLinkConfigurationFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, HBA_dispPortInfo);
}

int32_t tarv_GetConfiguredLinkConfigurationFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, HBA_dispConfigPortInfo);
}

int32_t tarv_GetConfiguredPortSettingsFormatted(uint32_t instance, const TARV_OUTPUT* output,
                                                int32_t selector) {
  return formatted(instance, output, [&] {
    return selector == kAllPortSettings ? HBA_DisplayFWSettings(instance) : uint32_t{0};
  });
}

int32_t tarv_GetConfiguredPortSettingsFormatted2(uint32_t instance, const TARV_OUTPUT* output) {
  return tarv_GetConfiguredPortSettingsFormatted(instance, output, kAllPortSettings);
}
