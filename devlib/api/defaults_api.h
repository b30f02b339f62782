// The device calls that have the firmware restore chosen groups of a port's settings to their
// factory values. The masks come from the adapter model and pass unchanged; the request is in
// base/action_records.h.
//
// Frame: access/device_call.h, the handle tested first, with kLateWriteLines: no entry line, a
// line of their own naming the masks once the lock is held, and "Exit: NAME: ret = %x\n". The wrong
// form for the port gives `RVXGT_NOT_SUPPORTED_FOR_FW_VERSION` and sends nothing.
#pragma once

#include <cstdint>

#include "base/action_records.h"
#include "base/status.h"

/// For a port without an address control block; the driver path only (a closed-library port gets
/// `RVXGT_COMMAND_NOT_SUPPORTED` and nothing is sent).
RVXGT_STATUS RVRestoreDefaults(RVXGT_HANDLE device, uint32_t blockMask, uint32_t fieldMask);
/// For a port with an address control block, through the driver or the closed library.
RVXGT_STATUS RVRestoreDefaultsV2(RVXGT_HANDLE device, uint32_t blockMask, uint32_t fieldMask1,
                                 uint32_t fieldMask2);
