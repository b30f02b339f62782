// Capability tests: the feature switches of the config file, the adapter-family tests, the IPv4,
// IPv6 and iSNS tests, the port forms of the switches and the driver-feature tests. They read the
// settings record and the port table on every call and write nothing.
//
// Switch tests return 1 when the feature is switched off, else 0 (also without a settings record).
// Family and address tests return 1 when the port belongs or the feature is on, 0 otherwise and
// for a missing port; an instance of kCurrentPortInstance means the current port unless a test
// says otherwise. Driver-feature tests return 0 or RVXGT_COMMAND_NOT_SUPPORTED.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "ports/port_record.h"

/// The feature switches iscsi.cli.trace.config.N.code.
inline constexpr uint32_t kFeatureSwitches = 30;

// Switch 0 (bit mask).
int32_t hba_suppressInternalLoopbackTest_for_K7K();
int32_t hba_suppressExternalLoopbackTest_for_K7K();
/// 1 only for the value exactly 3.
int32_t hba_suppressInternalExternalLoopbackTest_for_K7K();
// Switch 1 (bit mask): families left out of the load.
int32_t hba_suppress_hbas_Jxxx();
int32_t hba_suppress_hbas_Yxxx();
int32_t hba_suppress_hbas_Y5xx();
int32_t hba_suppress_hbas_Y6xx();
// Switches 2 to 4 (bit masks).
int32_t hba_suppress_IPv6_for_K7K();
int32_t hba_suppress_RetrieveFWFlashAndNVSRAMRecord();
int32_t hba_suppress_LowLevelRefresh();
// Switches 5 to 26 (operating-system letter).
int32_t hba_suppress_RetrieveFWCoreDumpRecord();
int32_t hba_suppress_iSCSIBeaconingTest();
int32_t hba_suppress_DisplayARPTable();
int32_t hba_suppress_ResetWhileFlashing();
int32_t hba_suppress_internal_loopback_test_for_Brisa();
int32_t hba_suppress_external_loopback_test_for_Brisa();
/// Switch 11: the load keeps ports whose essential reads failed.
int32_t HBA_ignore_rvx_non_zero_ret_codes();
int32_t hba_suppress_SetAlternativeVendorID_For_K7K();
int32_t hba_suppress_SetAlternativeVendorID_For_Brisa();
int32_t hba_suppress_InteractiveSendTargets_For_oPXAPI();
int32_t hba_suppress_iSCSIDCBxFunctionality();
int32_t hba_suppress_internal_loopback_test_for_Corra();
int32_t hba_suppress_external_loopback_test_for_Corra();
int32_t hba_suppress_flashupdate_for_K7K();
int32_t hba_suppress_flashupdate_for_Brisa();
int32_t hba_suppress_flashupdate_for_Corra();
int32_t hba_suppress_internal_loopback_for_K7K_Jorl_Fennic();
int32_t hba_suppress_external_loopback_for_K7K_Jorl_Fennic();
/// Switch 23: 1 asks the target display for extra lines.
int32_t hba_extra_display_for_targets();
int32_t hba_suppress_iSCSI_IEEE_DCBxFunctionality();
int32_t hba_suppress_iSCSIBeaconingTestForK7K();
int32_t hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisa();
/// Switch 27: the number itself; non-zero selects the new arrangement of the settings screens.
int32_t hba_use_new_FW_arrangement();

/// 1 when the active switch text holds the build's letter in either case, else 0.
int32_t getiSCSIFuntionalitySuppressionCode(const char* text, uint32_t active);
/// The same rule, for display switches.
int32_t getiSCSIFuntionalityDisplayCode(const char* text, uint32_t active);

// The device library's commanded feature masks.
/// The leading decimal number of tarvex.cli.irvxapi.init when active, else 0.
uint32_t hba_get_rvx_init_flag();
/// The masks of iscsi.cli.irvxapi.bit.mask.1 and .2 when active, else 0 (0 on a parse error).
uint32_t hba_get_irvxapi_bit_mask_1();
uint32_t hba_get_irvxapi_bit_mask_2();
/// Errors of hba_get_value_from_hex_str.
enum HexMaskError : uint32_t {
  kHexMaskOk = 0,
  kHexMaskNullText = 10,
  kHexMaskTooShort = 12,
  kHexMaskTooLong = 13,
  kHexMaskNoPrefix = 14,
  kHexMaskNotEightDigits = 15,
  kHexMaskNotHex = 16,
};
/// "0x" and exactly eight characters (inner blanks read as 0); sets `*error`; 0 on any error or
/// for a null `error`.
uint32_t hba_get_value_from_hex_str(const char* text, uint32_t* error);
/// 1 for a non-empty text of hex digits only, else 0 (also for null).
int32_t hba_str_contains_only_hex_char(const char* text);

// Family tests.
int32_t hba_isK7K(uint32_t instance);  ///< a converged model, by model code
int32_t hba_isK7Kdapter(uint32_t instance);
int32_t hba_isBrisaAdapter(uint32_t instance);
int32_t hba_isCorraAdapter(uint32_t instance);
int32_t hba_isJorlFennicAdapter(uint32_t instance);
/// Looks the instance up directly: kCurrentPortInstance is no port.
int32_t isJ315Model(uint32_t instance);
int32_t isUXTCard(const hbaEntry_t* hba);

// Address and iSNS tests.
int32_t HBA_isIPv6Supported(uint32_t instance);
int32_t HBA_isIPv6Enabled(uint32_t instance);
int32_t HBA_isIPv4Enabled(uint32_t instance);
/// Whether the record's own image has IPv4 switched on: 1 or 0 (0 without an image). A record read
/// from a host file is answered from itself, not from the loaded port at its instance.
int32_t ipv4EnabledIn(const hbaEntry_t* hba);
int32_t HBA_iSNSSupported(const hbaEntry_t* hba);
/// 0 when the port exists, 100 when not; prints nothing.
int32_t HBA_printAddressState(uint32_t instance, uint32_t state);

// Port forms of the switches: 1 only when the switch is on and the port belongs to the family.
/// 1 for a missing record; 0 for a first-generation port; else switch 2 bit 0x1.
int32_t hba_suppress_IPv6(const hbaEntry_t* hba);
int32_t hba_suppress_DisplayARPTable_forInstance(uint32_t instance);
int32_t hba_suppress_ResetWhileFlashingForBrisa(uint32_t instance);
int32_t hba_suppress_iSCSIBeaconingTestForK7K_forInstance(uint32_t instance);
int32_t hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(uint32_t instance);

// Driver-feature tests: bits of DriverSupported1, tested only while the driver's mask is active.
inline constexpr uint32_t kDriverFeatureAdapterDiscovery = 0x1;
inline constexpr uint32_t kDriverFeatureFlashMgmt = 0x2;
inline constexpr uint32_t kDriverFeatureGetNetwork = 0x4;
inline constexpr uint32_t kDriverFeatureSetNetwork = 0x8;
inline constexpr uint32_t kDriverFeatureGetTarget = 0x10;
inline constexpr uint32_t kDriverFeatureSetTarget = 0x20;
inline constexpr uint32_t kDriverFeatureConnectionErrorLog = 0x40;
inline constexpr uint32_t kDriverFeatureGetDetailedInfo = 0x80;
inline constexpr uint32_t kDriverFeaturePing = 0x100;
inline constexpr uint32_t kDriverFeatureStatistics = 0x200;
inline constexpr uint32_t kDriverFeatureIPv6Logs = 0x400;
inline constexpr uint32_t kDriverFeatureDiagnostics = 0x1000;
inline constexpr uint32_t kDriverFeatureISNS = 0x2000;
inline constexpr uint32_t kDriverFeatureGetDCBX = 0x4000;
inline constexpr uint32_t kDriverFeatureGetCoreDump = 0x20000;
RVXGT_STATUS hba_isAdapterDiscoveryFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isFlashMgmtFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isGetNetworkFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isSetNetworkFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isGetTargetFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isSetTargetFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isConnectionErrorLogFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isGetDetailedInfoFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isPingFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isStatisticsFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isIPv6LogsFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isDiagnosticsFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isISNSFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isGetDCBXFeatureSupportedAtOPXAPILevel();
RVXGT_STATUS hba_isGetCoreDumpFeatureSupportedAtOPXAPILevel();
