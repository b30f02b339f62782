// What the environment asks of every request: TARVSIM_FAIL picks requests that fail, TARVSIM_LOG
// names a file that gets one line per request and per sleep.
#pragma once

#include <cstdint>

namespace sim {

/// Counts one driver request of this process (an ioctl on the node or a closed-library call) and
/// tells whether TARVSIM_FAIL asks it to fail. TARVSIM_FAIL holds request numbers counted from 1,
/// separated by commas.
bool nextRequestFails();

/// "request NAME SUBCODE PORT STATUS" for the driver, "request NAME - PORT STATUS" for the closed
/// library; `detail` adds the pass-through data type when it is not 0.
void logRequest(const char* name, int32_t subCode, int32_t port, uint32_t status, uint32_t detail);

/// "sleep MILLISECONDS".
void logSleep(uint64_t milliseconds);

}  // namespace sim
