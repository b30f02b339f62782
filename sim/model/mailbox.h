// The firmware's mailbox: a pass-through write runs one command and keeps its reply for the port;
// the next pass-through read returns it.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

/// Runs the command in `command` (64 bytes of in-mailbox words, data behind them) on the port and
/// keeps the reply. A failed command carries a completion status other than 0x4000 and a non-zero
/// detail word.
void runMailbox(Host& host, uint32_t port, Bytes command);

/// Copies the port's kept reply into `out`; a port with no reply gets a failed completion.
void readMailboxReply(const Host& host, uint32_t port, MutableBytes out);

}  // namespace sim
