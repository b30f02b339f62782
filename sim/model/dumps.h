// The firmware's dump support on a simulated port: its mini-dump capture settings and the core
// dump it holds after a crash, handed out as a 256-byte header and then block by block. The
// driver's requests and the closed library answer from the same builders.
#pragma once

#include <cstdint>

#include "model/driver.h"
#include "model/field.h"
#include "model/state.h"

namespace sim {

// INT_CC_GET_DATA subcodes, and the request that writes the capture settings.
inline constexpr uint16_t kIntCoreDump = 2;
inline constexpr uint16_t kIntMiniDumpConfig = 3;
inline constexpr uint32_t kIntSetMiniDumpConfig = 0xC06A7A2B;

inline constexpr uint32_t kDumpHeaderSize = 256;
inline constexpr uint32_t kMiniDumpConfigSize = 16;
/// The block size the firmware hands its dump out in.
inline constexpr uint32_t kDumpBlockSize = 16384;

/// Answers one core-dump request in `record`: the header when the record's first word (the block
/// length) is 0, else the block at the record's offset with its data at byte 19. Returns a driver
/// status; `used` gets the bytes of the record filled.
uint32_t answerCoreDump(const Host& host, uint32_t port, MutableBytes record, uint32_t& used);

/// The capture settings into `record` (its first two words), and from it. A level above 7 or a
/// state other than 0 and 1 is refused.
uint32_t readMiniDumpConfig(const Host& host, uint32_t port, MutableBytes record);
uint32_t writeMiniDumpConfig(Host& host, uint32_t port, Bytes record);

/// The firmware takes a dump of its running state now, as a commanded mini dump does.
void takeMiniDump(Host& host, uint32_t port);

void handleCoreDump(Host&, const DriverRequest&, DriverReply&);
void handleGetMiniDumpConfig(Host&, const DriverRequest&, DriverReply&);
void handleSetMiniDumpConfig(Host&, const DriverRequest&, DriverReply&);

}  // namespace sim
