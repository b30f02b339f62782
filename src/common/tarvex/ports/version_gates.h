// Version gates of the adapter model: firmware and boot-code version comparisons. Gates return 0
// for "supported", 1 for "not".
#pragma once

#include <cstdint>

#include "ports/port_record.h"

/// The thresholds in use.
inline constexpr const char* kJ327FeatureFirmware = "2.0.0.6";  ///< VLAN, ZIO, factory defaults
inline constexpr const char* kBootcodeDhcpVersion = "1.04";

/// 0 when `version` (a.b.c.d, missing numbers 0) is at least `required`; 1 when earlier or null.
int32_t hbaVersionCheck_FWSupports(const char* version, const char* required);
/// 1 when the boot code is older than `required` ("major.minor"), else 0.
int32_t hbaVersionCheck_BootcodeSupports(uint32_t major, uint32_t minor, const char* required);
/// 103 for null, else hbaVersionCheck_BootcodeDhcpWithModel of the port.
int32_t hbaVersionCheck_BootcodeDhcp(const hbaEntry_t* hba);
/// 0 when the boot code takes the DHCP boot settings; non-zero otherwise (1: too old).
int32_t hbaVersionCheck_BootcodeDhcpWithModel(uint32_t model, const hbaEntry_t* hba);
/// 1 when the first number of `version` is at least that of `required`, else 0 (also for null).
int32_t HBA_restoreDefaultsV2(const char* version, const char* required);
