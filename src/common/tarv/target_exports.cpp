// The target, LUN, CHAP, discovery and iSNS exports of one port: each selects the port, asks its
// driver-feature guard where it has one, and runs the handler of the menu item of that name.
#include "adapter/chap_dialogs.h"
#include "adapter/isns_dialogs.h"
#include "commands/target_switches.h"
#include "export_frame.h"
#include "ports/capabilities.h"
#include "screens/network_display.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/disco_login.h"
#include "targets/lun_display.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "tarv/tarv.h"

namespace {

constexpr FeatureGuard kSetTarget = hba_isSetTargetFeatureSupportedAtOPXAPILevel;
constexpr FeatureGuard kGetTarget = hba_isGetTargetFeatureSupportedAtOPXAPILevel;
constexpr FeatureGuard kIsns = hba_isISNSFeatureSupportedAtOPXAPILevel;

int32_t interactive(uint32_t instance, FeatureGuard guard, uint32_t (*handler)()) {
  return exportInteractive(instance, guard, nullptr, handler);
}

int32_t formatted(uint32_t instance, const TARV_OUTPUT* output, uint32_t (*handler)()) {
  return exportFormatted(instance, output, nullptr, nullptr, handler);
}

/// A Formatted export whose guard comes before the port is selected: a refusal prints to the
/// output as it was and leaves the current port as it was.
int32_t guardedBeforeSelection(uint32_t instance, const TARV_OUTPUT* output, FeatureGuard guard,
                               uint32_t (*handler)()) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    if (exportFeatureRefused(guard, nullptr)) return int32_t{TARV_STATUS_SUCCESS};
    return exportFormatted(instance, output, nullptr, nullptr, handler);
  });
}

}  // namespace

extern "C" {

int32_t tarv_BindTargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, HBATGT_TgtPersist);
}

int32_t tarv_DeleteTargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, HBATGT_TgtDelete);
}

int32_t tarv_ConfigureTargetParametersInteractive(uint32_t instance) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    if (exportFeatureRefused(kSetTarget, nullptr,
                             "Set Target Details feature not supported for this release.\n")) {
      return int32_t{TARV_STATUS_SUCCESS};
    }
    return static_cast<int32_t>(HBATGT_ParamConfig());
  });
}

int32_t tarv_AddATargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, HBATGT_addTgt);
}

int32_t tarv_DisableATargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, HBATGT_logoutTgt);
}

int32_t tarv_EnableATargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, HBATGT_enableTgt);
}

int32_t tarv_ListLunsInteractive(uint32_t instance) {
  return interactive(instance, nullptr, HBATGT_ListLun);
}

int32_t tarv_SaveTargetAndCHAPChangesInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgt_saveToFlash);
}

int32_t tarv_AssignACHAPEntryToATargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaChap_LinkToDDB);
}

int32_t tarv_AddACHAPEntryInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaChap_Add);
}

int32_t tarv_AddADefaultBIDI_CHAPInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaChap_AddDefBidi);
}

int32_t tarv_EditACHAPEntryInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaChap_EditChap);
}

int32_t tarv_DeleteACHAPEntryInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaChap_Delete);
}

int32_t tarv_AddASendTargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, hbaTgtDisco_AddSendTgt);
}

int32_t tarv_MarkSendTargetForReDiscoveryInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_DoSendTgtDisco);
}

int32_t tarv_RemoveASendTargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_RemSendTgt);
}

int32_t tarv_CleanASendTargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_CleanSendTgt);
}

int32_t tarv_LoginAndPersistADiscoveredTargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_LoginTgt);
}

int32_t tarv_DuplicateAPersistentTargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_DupTgt);
}

int32_t tarv_DuplicateADiscoveredTargetInteractive(uint32_t instance) {
  return interactive(instance, nullptr, hbaTgtDisco_DupDiscoTgt);
}

int32_t tarv_RemoveDiscoveredTargetInteractive(uint32_t instance) {
  return interactive(instance, kSetTarget, hbaTgtDisco_RemDiscoTgt);
}

int32_t tarv_ConfigureiSNSInteractive(uint32_t instance) {
  return interactive(instance, kIsns, HBAFW_iSNSSet);
}

int32_t tarv_GetTargetListFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return exportFormatted(instance, output, kGetTarget, nullptr, HBATGT_displayTgts);
}

int32_t tarv_DisplayTargetInformationFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return guardedBeforeSelection(instance, output, kGetTarget, HBATGT_displayTgtProp);
}

int32_t tarv_DisplayDiscoveredTargetsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return guardedBeforeSelection(instance, output, kGetTarget, hbaTgtDisco_displayDiscoTblAll);
}

int32_t tarv_DisplayCHAPTableFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, hbaChap_displayTbl);
}

int32_t tarv_DisplayTargetsUsingCHAPEntriesFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, hbaChap_displayTgtToChap);
}

int32_t tarv_DisplaySendTargetsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return formatted(instance, output, hbaTgtDisco_displaySendTbl);
}

int32_t tarv_DisplayAllTargetsWithLUNsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  return exportFormatted(instance, output, nullptr, nullptr,
                         [instance] { return cl_DispAllTgtsWithLUNs(instance); });
}

int32_t tarv_DisplayiSNSSettingsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    bool run = false;
    const int32_t applied = exportApplyOutput(output, &run);
    if (!run) return applied;
    const ExportOutputScope capture(output);
    // Asked only once the output is the caller's, so that a refusal is printed there.
    if ((output->mode == TARV_OUTPUT_BUFFER || output->mode == TARV_OUTPUT_CONSOLE) &&
        exportFeatureRefused(kIsns, nullptr)) {
      return int32_t{TARV_STATUS_SUCCESS};
    }
    return static_cast<int32_t>(HBA_DisplayiSNSSet());
  });
}

}  // extern "C"
