// The simulated firmware's diagnostics: pings answered by the tiny network's reachable addresses
// only, counted and learned by the port, and the diagnostic test (loopback types 7 and 8; beaconing
// on converged ports only).
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint32_t kIntDiagPing = 0xC06A7A12;
inline constexpr uint32_t kIntDiagTest = 0xC06A7A1B;
inline constexpr uint32_t kSendRouterSolicitation = 0xC06A7A08;

/// Whether the 24-byte ping request names an address that answers.
bool pingAnswers(Bytes request);
/// Sends the 24-byte ping from the port: its traffic counted and an answering address learned.
/// Whether it was answered; a port without link sends nothing.
bool runPing(Host& host, uint32_t port, Bytes request);
/// Runs the 128-byte diagnostic test and writes its completion words into it.
void runDiagTest(const Host& host, uint32_t port, MutableBytes request);
/// The first-generation loopback mailbox command (0x75): the completion and detail registers.
void loopbackMailbox(const Host& host, uint32_t port, uint32_t type, uint32_t (&out)[8]);

void handleDiagPing(Host&, const DriverRequest&, DriverReply&);
void handleDiagTest(Host&, const DriverRequest&, DriverReply&);
/// Takes the 32-byte solicitation; the router's answer enters the port's IPv6 tables.
void handleRouterSolicitation(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
