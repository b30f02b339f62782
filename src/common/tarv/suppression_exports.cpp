// The suppression queries: the host asks a feature switch of the config file in advance, so that
// it can hide an operation instead of running into its refusal. They read the settings alone and
// need no port; the family in a query's name is the one whose handlers honour the switch.
#include "core/trace.h"
#include "export_guard.h"
#include "ports/capabilities.h"
#include "tarv/tarv.h"

namespace {

/// A switch test of the adapter model: 1 when the operation is switched off.
using SwitchTest = int32_t (*)();

/// Writes the switch's answer, 1 or 0.
template <SwitchTest kTest>
int32_t answer(uint8_t* on) {
  if (on == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    *on = kTest() == 1 ? 1 : 0;
    return int32_t{TARV_STATUS_SUCCESS};
  });
}

}  // namespace

int32_t tarv_GetSuppressionCode_for_RetrieveFWFlashAndNVSRAMRecord(uint8_t* on) {
  return answer<hba_suppress_RetrieveFWFlashAndNVSRAMRecord>(on);
}
int32_t tarv_GetSuppressionCode_for_LowLevelRefresh(uint8_t* on) {
  return answer<hba_suppress_LowLevelRefresh>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformLoopBackTest(uint8_t* on) {
  return answer<hba_suppressInternalExternalLoopbackTest_for_K7K>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformLoopBackTest_for_K7K_v2(uint8_t* on) {
  return answer<hba_suppressInternalExternalLoopbackTest_for_K7K>(on);
}
int32_t tarv_GetSuppressionCode_for_RetrieveFWCoreDumpRecord(uint8_t* on) {
  return answer<hba_suppress_RetrieveFWCoreDumpRecord>(on);
}
int32_t tarv_GetSuppressionCode_for_iSCSIBeaconingTest(uint8_t* on) {
  return answer<hba_suppress_iSCSIBeaconingTest>(on);
}
int32_t tarv_GetSuppressionCode_for_DisplayARPTable(uint8_t* on) {
  return answer<hba_suppress_DisplayARPTable>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Brisa(uint8_t* on) {
  return answer<hba_suppress_internal_loopback_test_for_Brisa>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Brisa(uint8_t* on) {
  return answer<hba_suppress_external_loopback_test_for_Brisa>(on);
}
int32_t tarv_GetSuppressionCode_SetAlternativeVendorID_For_K7K(uint8_t* on) {
  return answer<hba_suppress_SetAlternativeVendorID_For_K7K>(on);
}
int32_t tarv_GetSuppressionCode_SetAlternativeVendorID_For_Brisa(uint8_t* on) {
  return answer<hba_suppress_SetAlternativeVendorID_For_Brisa>(on);
}
int32_t tarv_GetSuppressionCode_iSCSIDCBxFunctionality(uint8_t* on) {
  return answer<hba_suppress_iSCSIDCBxFunctionality>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Corra(uint8_t* on) {
  return answer<hba_suppress_internal_loopback_test_for_Corra>(on);
}
int32_t tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Corra(uint8_t* on) {
  return answer<hba_suppress_external_loopback_test_for_Corra>(on);
}
int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_K7K(uint8_t* on) {
  return answer<hba_suppress_flashupdate_for_K7K>(on);
}
int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_Brisa(uint8_t* on) {
  return answer<hba_suppress_flashupdate_for_Brisa>(on);
}
int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_Corra(uint8_t* on) {
  return answer<hba_suppress_flashupdate_for_Corra>(on);
}
int32_t tarv_GetSuppressionCode_Internal_Loopback_K7K_Jorl_Fennic(uint8_t* on) {
  return answer<hba_suppress_internal_loopback_for_K7K_Jorl_Fennic>(on);
}
int32_t tarv_GetSuppressionCode_External_Loopback_K7K_Jorl_Fennic(uint8_t* on) {
  return answer<hba_suppress_external_loopback_for_K7K_Jorl_Fennic>(on);
}
int32_t tarv_GetSuppressionCode_iSCSI_IEEE_DCBxFunctionality(uint8_t* on) {
  return answer<hba_suppress_iSCSI_IEEE_DCBxFunctionality>(on);
}
int32_t tarv_GetSuppressionCode_for_iSCSIBeaconingTestForK7K(uint8_t* on) {
  return answer<hba_suppress_iSCSIBeaconingTestForK7K>(on);
}
int32_t tarv_GetSuppressionCode_iSCSISetDCBxFunctionality_K7KOrBrisa(uint8_t* on) {
  return answer<hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisa>(on);
}

int32_t tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel(uint8_t* supported) {
  if (supported == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    if (hba_isStatisticsFeatureSupportedAtOPXAPILevel() == RVXGT_COMMAND_NOT_SUPPORTED) {
      *supported = 0;
      LOG_TRACE("OPXAPI RELATED: Statistics feature not supported at OPXAPI level.\n");
    } else {
      *supported = 1;
      LOG_TRACE("OPXAPI RELATED: Statistics feature supported at OPXAPI level.\n");
    }
    return int32_t{TARV_STATUS_SUCCESS};
  });
}
