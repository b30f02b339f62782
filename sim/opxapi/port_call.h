// One call of the simulated closed library on one port, for entry points kept in files of their
// own: the host lock, the failure controls and the request log of every entry point.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace sim::opx {

using PortWork = uint32_t (*)(Host& host, uint32_t port, void* context);

/// Runs `work` for the port of `handle` as every entry point does; its status, or the failure a
/// control or a bad handle gives.
uint32_t onPortCall(const char* name, uint32_t handle, PortWork work, void* context);

/// The same with a lambda.
template <typename Work>
uint32_t onPortDo(const char* name, uint32_t handle, Work work) {
  return onPortCall(
      name, handle,
      [](Host& host, uint32_t port, void* context) {
        return (*static_cast<Work*>(context))(host, port);
      },
      &work);
}

// Failures the library reports in the device library's own codes.
inline constexpr uint32_t kFailedInvalidParameter = 0x20000064;
inline constexpr uint32_t kFailedDeviceNotFound = 0x2000006D;

}  // namespace sim::opx
