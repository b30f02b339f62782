// The DCBX exports of a converged port: its CEE and IEEE settings shown, asked into the port's
// copy or saved into the adapter, and the TLVs its firmware holds. The two plain displays ask the
// driver's DCBX feature first; the saves pass the write-privilege gate before anything else.
#include "adapter/dcbx_settings.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "export_frame.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "screens/dcbx_tlv_display.h"

namespace {

constexpr FeatureGuard kDcbxGuard = hba_isGetDCBXFeatureSupportedAtOPXAPILevel;

int32_t interactive(uint32_t instance, RVXGT_STATUS (*handler)(), FeatureGuard guard = nullptr) {
  return exportInteractive(instance, guard, nullptr, handler);
}

/// A save refused for want of privilege leaves the current port as it was. A save on an instance
/// without a port writes nothing, so it must not answer as if it had saved.
int32_t save(uint32_t instance, RVXGT_STATUS (*handler)()) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
    return exportInteractive(instance, nullptr, nullptr, [handler] {
      if (HBA_getCurrentHBA() == nullptr) {
        LOG_TRACE("No HBAs Detected in system\n\n");
        return RVXGT_STATUS{TARV_STATUS_CORE_ERR_NO_HBA};
      }
      return handler();
    });
  });
}

}  // namespace

int32_t tarv_DisplayDCBXPortSettingsInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayDCBXPortSettings, kDcbxGuard);
}

int32_t tarv_DisplayiSCSIDCBxPortInformationInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayDCBXPortSettings, kDcbxGuard);
}

int32_t tarv_ConfigureDCBXPortSettingsInteractive(uint32_t instance) {
  return interactive(instance, hbaConfigureDCBXPortSettings);
}

int32_t tarv_SaveDCBXPortSettingsInteractive(uint32_t instance) {
  return save(instance, hbaSaveDCBXPortSettings);
}

int32_t tarv_DisplayiSCSIDetailedTLVPortInformationInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayDetailedTLVPortSettings);
}

int32_t tarv_DisplayiSCSIRAWTLVPortInformationInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayRAWTLVPortSettings);
}

int32_t tarv_DisplayIEEEDCBXPortSettingsInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayIEEEDCBXPortSettings);
}

int32_t tarv_DisplayiSCSIIEEEDCBxPortInformationInteractive(uint32_t instance) {
  return interactive(instance, hbaDisplayIEEEDCBXPortSettings);
}

int32_t tarv_ConfigureIEEEDCBXPortSettingsInteractive(uint32_t instance) {
  return interactive(instance, hbaConfigureIEEEDCBXPortSettings);
}

int32_t tarv_SaveIEEEDCBXPortSettingsInteractive(uint32_t instance) {
  return save(instance, hbaSaveIEEEDCBXPortSettings);
}
