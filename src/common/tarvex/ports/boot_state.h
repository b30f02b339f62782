// Whether a port boots from SAN, read from its copy of the boot settings. It lies with the port
// model so that the target operations, below the adapter model, can ask it.
#pragma once

#include <cstdint>

#include "ports/port_record.h"

/// Old-style boot code (the J315) switches boot by two `Flags` bits: it boots with
/// `kOldStyleBootEnabled` set and `kOldStyleBiosDisabled` clear.
inline constexpr uint16_t kOldStyleBiosDisabled = 0x2;
inline constexpr uint16_t kOldStyleBootEnabled = 0x8;

/// 1 when the port boots from iSCSI; 0 for no record or boot code that is not reported.
int32_t hbaBootcode_IsEnabled_iSCSI(const hbaEntry_t* hba);
/// 1 when the port boots from SAN (iSCSI, or FCoE on the adapter), else 0.
int32_t hbaBootcode_IsEnabled(const hbaEntry_t* hba);
