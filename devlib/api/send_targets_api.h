// SendTargets discovery from a port against one portal. Through the closed library the library
// runs it; through the driver the call writes a temporary entry for the portal into a free high RAM
// slot, waits for its discovery session, sends Text Requests in pass-through IOCBs, gathers the
// Text Response and parses it (access/discovery_replies.h). Records and values are in
// base/api_records.h and base/target_records.h.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

/// Runs one discovery against `portal` (its port that of the firmware's default entry), logging in
/// with CHAP entry `chapIndex` when it is non-zero and below `maxCHAPEntries`.
///
/// `count` in: the capacity of `targets` in records; out: the records stored, or with
/// `RVXGT_BUFFER_TOO_SMALL` the number found. Null `count`: `RVXGT_INVALID_PARAMETER` before the
/// lock. Null `targets` probes whether the port can do SendTargets: 0, or
/// `RVXGT_COMMAND_NOT_SUPPORTED`; through the closed library the probe hands the wrapper state
/// kSendTargetsStateNone and a buffer of its own and returns the wrapper's status, as a call with
/// a zero portal and no room does.
///
/// With five temporary slots busy: `RVXGT_DEVICE_NOT_READY` on both paths, nothing written. On the
/// driver path, once the temporary entry's write was tried, it is logged out on every exit. A
/// response under kTextResponseMin bytes, more than kTextContinuationsMax continuations or a
/// malformed text: `RVXGT_UNKNOWN`. Frame: access/device_call.h with kSendTargetsLines.
RVXGT_STATUS RVSetSendTarget(RVXGT_HANDLE device, ISCSIIPADDR portal, uint16_t chapIndex,
                             uint32_t bidi, DISCOVERED_TARGET* targets, uint32_t* count);
