// The device calls that make a port act: ping, loopback test, beaconing, reset and IPv6 router
// solicitation. Records are in base/action_records.h.
//
// Frame: access/device_call.h, the handle tested first. Lines: RVDiagPing kLateLines and
// RVSetBeaconing kLateErrorTextLines (entry before the lock); RVPerformLoopBackTest
// kErrorTextLines; RVResetHBA and RVSendIPv6RouterSolic kWriteLines. The router solicitation
// exists on the driver path only: a port opened through the closed library gets
// `RVXGT_COMMAND_NOT_SUPPORTED` and nothing is sent.
#pragma once

#include <cstdint>

#include "base/action_records.h"
#include "base/status.h"

/// Pings the record's address with its packet size; `option` is the IPv6 source-address choice.
/// 0 is a successful ping; the reply is not examined.
RVXGT_STATUS RVDiagPing(RVXGT_HANDLE device, const PingRecord* ping, uint32_t option);

/// Runs a loopback test of `type` (kLoopbackInternal, kLoopbackExternal, with kLoopbackOption):
/// 0, `RVXGT_FAILED`, or `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION` for a failure type the table
/// lacks. An internal test on the converged path keeps the lock for kInternalLoopbackPauseMs.
RVXGT_STATUS RVPerformLoopBackTest(RVXGT_HANDLE device, uint32_t type);

/// Switches beaconing on (non-zero) or off. Converged only.
RVXGT_STATUS RVSetBeaconing(RVXGT_HANDLE device, uint32_t on);

/// Resets the port's function or the chip (`reset` may be null: a port reset); returns when the
/// driver accepted it.
RVXGT_STATUS RVResetHBA(RVXGT_HANDLE device, const ResetRecord* reset);

/// Sends the caller's kRouterSolicitationSize bytes. J315 and J327: `RVXGT_UNSUPPORTED_VERSION`.
RVXGT_STATUS RVSendIPv6RouterSolic(RVXGT_HANDLE device, const uint8_t* request);
