#include "commands/dcbx_switches.h"

#include "adapter/dcbx_settings.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "screens/dcbx_tlv_display.h"

namespace {

using Display = RVXGT_STATUS (*)();

bool portGiven() { return paramTable[kOptInstance].value != nullptr; }

/// The -I port, made current.
uint32_t currentCommandPort() {
  const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  HBA_setCurrentInstance(instance);
  return instance;
}

/// The delegated form: the -I port made current and shown, or every port.
uint32_t portOrEveryPort(Display port, Display everyPort) {
  if (!portGiven()) return everyPort();
  currentCommandPort();
  return port();
}

/// The gate, then the dialog into the current port's copy, then the save; the first failure.
uint32_t promptAndSave(Display configure, Display save) {
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) {
    return static_cast<uint32_t>(gate);
  }
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const hbaDcbxSettings_t before = hba->dcbxSettings;
  // A dialog that did not finish leaves the copy as it was: there is nothing to write.
  if (const RVXGT_STATUS asked = configure(); asked != RVXGT_NONE) return asked;
  const RVXGT_STATUS saved = save();
  // The copy stands for what the adapter holds; answers that did not reach it must not wait
  // there for a later save to send.
  if (saved != RVXGT_NONE) hba->dcbxSettings = before;
  return saved;
}

}  // namespace

uint32_t cl_dispdcbx() {
  if (cl_featureRefused(hba_isGetDCBXFeatureSupportedAtOPXAPILevel,
                        "OPXAPI RELATED: Get DCBX feature suppressed at OPXAPI level.\n")) {
    return CORE_STATUS_GOOD;
  }
  return portOrEveryPort(hbaDisplayDCBXPortSettings, hbaDisplayDCBXSettingsForAllPorts);
}

uint32_t cl_setdcbx() {
  if (!portGiven()) return CORE_STATUS_GOOD;
  const uint32_t instance = currentCommandPort();
  if (hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(instance) != 0) {
    LOG_TRACE(
        "-set_dcbxparam command not supported for this adapter. Suppressed by configuration flag "
        "26\n");
    return CORE_STATUS_GOOD;
  }
  if (hba_isBrisaAdapter(instance) == 0 && hba_isK7Kdapter(instance) == 0 &&
      hba_isCorraAdapter(instance) == 0) {
    LOG_TRACE("-set_dcbxparam command not supported for this adapter.\n");
    return CORE_STATUS_GOOD;
  }
  LOG_TRACE("-set_dcbxparam command supported for this adapter.\n");
  return promptAndSave(hbaConfigureDCBXPortSettings, hbaSaveDCBXPortSettings);
}

uint32_t cl_tlvdetails() {
  return portOrEveryPort(hbaDisplayDetailedTLVPortSettings,
                         hbaDisplayDetailedTLVSettingsForAllPorts);
}

uint32_t cl_tlvraw() {
  return portOrEveryPort(hbaDisplayRAWTLVPortSettings, hbaDisplayRAWTLVSettingsForAllPorts);
}

uint32_t cl_dispdcbx_ieee() {
  return portOrEveryPort(hbaDisplayIEEEDCBXPortSettings, hbaDisplayIEEEDCBXSettingsForAllPorts);
}

uint32_t cl_setdcbx_ieee() {
  if (!portGiven()) return CORE_STATUS_GOOD;
  const uint32_t instance = currentCommandPort();
  if (hba_isCorraAdapter(instance) == 0) {
    LOG_TRACE("-set_dcbxieee command not supported for this adapter.\n");
    return CORE_STATUS_GOOD;
  }
  LOG_TRACE("-set_dcbxieee command supported for this adapter.\n");
  return promptAndSave(hbaConfigureIEEEDCBXPortSettings, hbaSaveIEEEDCBXPortSettings);
}
