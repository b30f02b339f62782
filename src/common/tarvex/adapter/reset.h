// Resetting a port and waiting until its firmware is ready again.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "ports/port_record.h"

inline constexpr uint32_t kResetWaitPolls = 32;
inline constexpr uint32_t kResetWaitSeconds = 4;
inline constexpr uint32_t kAcbWaitPolls = 70;
inline constexpr uint32_t kAcbWaitSeconds = 1;

/// HBA_Reset_impl (instance, 0).
int32_t HBA_Reset(uint32_t instance);
/// Resets the port (a chip reset on converged models when asked) and waits for the adapter's
/// ports. 113 without record, else the reset request's status; a wait's time-out changes nothing.
int32_t HBA_Reset_impl(uint32_t instance, uint32_t chipReset);
/// 1 when boot is enabled on no port of the adapter; 0 otherwise, without record or adapter.
int32_t HBA_canReset_impl(const hbaEntry_t* hba);
int32_t HBA_canReset(uint32_t instance);
/// The wait after a reset; 0 (113 without record).
int32_t HBA_wait_for_port_to_come_back(uint32_t instance);
/// The wait after an address-control-block write; 0 (113 without record).
int32_t HBA_wait_for_set_acb_to_finish(uint32_t instance);
/// Waits until the driver answers for the port; the last status.
RVXGT_STATUS wait_for_driver(uint32_t instance);
