// SendTargets discovery on the simulated network: the targets a discovery portal names, as the
// Text Response's key=value strings and as the closed library's records from one list, and the
// firmware's side of the IOCB pass-through that carries a Text Request to a discovery session and
// hands the response back PDU by PDU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/field.h"
#include "model/state.h"

namespace sim {

/// Whether a firmware target entry points at the network's portal: its address, IPv6 by the
/// entry's option 0x100. A discovery entry logs in only there.
bool discoveryPortalReachable(Bytes entry);

/// The Text Response data of "SendTargets=All" to the network's portal: for each target a
/// TargetName string and one TargetAddress string with the portal, its port and group tag 1.
std::string sendTargetsText(bool ipv6);

/// The same targets as the closed library's 304-byte records, as many as fit in `out`; returns
/// the bytes that all of them take.
size_t sendTargetsRecords(bool ipv6, MutableBytes out);

/// A pass-through write of type 0x8D. The 64-byte probe with its marker answers 0. A Text Request
/// in an IOCB for a RAM target in discovery state keeps the Text Response for the port (the
/// injected one, else the network's) and makes its first PDU ready; a continuation request with
/// the previous PDU's tags makes the next one ready. A request the firmware refuses, or one to a
/// target without a discovery session, completes with a failure. Returns a driver status.
uint32_t writeIocbPassthru(Host& host, uint32_t port, Bytes in);

/// A pass-through read of type 0x83 after a Text Request with no mailbox command written since:
/// the completion (status, success word, the PDU's length in bytes). False when none waits.
bool readTextCompletion(Host& host, uint32_t port, MutableBytes out);

/// A pass-through read of type 0x8D: the waiting response PDU, handed out once. Returns a driver
/// status; invalid parameter when no PDU waits.
uint32_t readTextResponse(Host& host, uint32_t port, MutableBytes out);

/// A mailbox command was written: a waiting completion is no longer what the mailbox holds.
void dropTextCompletion(Host& host, uint32_t port);

}  // namespace sim
