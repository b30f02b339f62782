// The firmware's DCBX mailbox of a port: its control words and feature TLVs, as the driver's DCBX
// request and the closed library's DCBX call hand them out.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

/// Answers one DCBX mailbox request (the command registers in `in`) with the status registers and
/// TLV data in `out`; the two may be the same memory. A port without the DCBX mailbox answers with
/// a mailbox error in its status register. Returns a driver status.
uint32_t answerDcbx(const Host& host, uint32_t port, Bytes in, MutableBytes out);

}  // namespace sim
