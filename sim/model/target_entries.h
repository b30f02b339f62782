// The firmware's writes of RAM target entries and its default entry: the state a written entry
// takes, shared by the mailbox command and the closed library's RAM write.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

inline constexpr uint16_t kQueryCurrentTargetAddress = 10;
inline constexpr size_t kCurrentAddressSize = 32;
inline constexpr uint32_t kMbSetDdb = 0x63;
inline constexpr uint32_t kMbGetDefaultDdb = 0x6B;
/// The firmware-entry bytes a RAM write carries (from byte 64 of the mailbox command).
inline constexpr size_t kRamWriteEntryBytes = 464;

/// The state a written RAM entry takes: disabled 1, a discovery entry 2 (6 when its portal does not
/// answer), a named and reachable target 4 (logged in), any other 6 (its login failed).
uint32_t derivedTargetState(Bytes entry);

/// Writes `entry` (at most 512 bytes) into RAM slot `index` and derives its state; false for an
/// index out of range.
bool setRamTarget(Host& host, uint32_t port, uint32_t index, Bytes entry);

/// The firmware's default entry (512 bytes), IPv6 with option 0x100 when asked.
void buildDefaultTarget(bool ipv6, MutableBytes entry);

/// Mailbox 0x63 (register 1 the index, the entry from byte 64 of `command`) and 0x6B (register 1
/// = 1 for IPv6; the entry into `data`, its length returned). A failure sets `out[0]` and `out[1]`.
void mailboxSetTarget(Host& host, uint32_t port, Bytes command, uint32_t* out);
size_t mailboxDefaultTarget(Bytes command, MutableBytes data);

/// The address the session of RAM target `index` uses (32 bytes: the address, its type at 16, the
/// target's state at 24); false for an index out of range.
bool buildCurrentAddress(const Host& host, uint32_t port, uint32_t index, MutableBytes out);
/// EXT_CC_QUERY 10: the current address of the target in the instance word.
void handleCurrentTargetAddress(Host& host, const DriverRequest& request, DriverReply& reply);

}  // namespace sim
