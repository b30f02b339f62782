// Ports of the simulated host reached through the driver's node, set up by hand so that a test
// sees the driver transport alone, and the simulator's log of requests and sleeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

/// The node the simulated driver answers on.
inline constexpr const char* kSimNode = "/dev/oxajxxx";

/// Opens the node for simulated port `port` into device record `device` (descriptor and driver
/// instance). Returns the descriptor, or -1.
int openDriverPort(RVXGT_HANDLE device, uint32_t port);

/// Sends every later request and sleep line of the simulator to a scratch file.
void startSimLog();
/// The lines logged since `startSimLog` that begin with `prefix`.
std::vector<std::string> simLogLines(std::string_view prefix = {});

/// The number of descriptors this process holds open.
int openDescriptorCount();
