// Ports of the simulated host reached through the driver's node, set up by hand so that a test
// sees the driver transport alone, and the simulator's log of requests and sleeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "access/identity.h"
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

/// The instance of the first simulated port of model `model`; the port count when there is none.
uint32_t firstPortOf(std::string_view model);

/// Opens `instance` through the driver path; a failed open fails the test and gives handle 0.
RVXGT_HANDLE openPort(uint32_t instance);

/// Lets the simulated closed library serve `instance` with every driver feature and the
/// simulated host's folder as install directory, sets the API feature masks to `features` and
/// opens the port; the test fails unless the library took the port. Only a process's first
/// open takes the library up.
RVXGT_HANDLE openThroughClosedLibrary(uint32_t instance, IRVApiFeatures features);
