// The one call path of the closed-library wrappers: the gates of a wrapper's row, the call through
// the bound address with the entry point's own type, and the exit line. Used only by the binding.
#pragma once

#include <cstdint>

#include "access/opx_entry_points.h"
#include "access/opx_library.h"

/// The type of each entry point, by slot.
template <OpxSlot slot>
struct OpxEntryType;
#define OPX_ENTRY_TYPE(slot, name)      \
  template <>                           \
  struct OpxEntryType<kOpxSlot##name> { \
    using Type = decltype(&(name));     \
  };
OPX_ENTRY_POINTS(OPX_ENTRY_TYPE)
#undef OPX_ENTRY_TYPE

/// The address bound to `slot` as its entry point's type; null while the library is not loaded or
/// does not export the name.
template <OpxSlot slot>
typename OpxEntryType<slot>::Type boundEntry() {
  if (g_OPXAPILibInitStatus != kOpxLoaded) return nullptr;
  return reinterpret_cast<typename OpxEntryType<slot>::Type>(g_OPXAPILIB_ptrs[slot]);
}

/// The record a wrapper clears when a gate answers for the library.
struct OpxOffRecord {
  void* bytes = nullptr;
  uint32_t size = 0;
};

/// Whether the driver lacks `featureBit` (0: no gate) while its mask is active.
bool opxDriverLacks(uint32_t featureBit);

/// Writes the wrapper's entry line and runs the gates of its row. False when a gate answered;
/// `answer` then holds the wrapper's result and its exit line is written. `handle` is the
/// device's closed-library handle, or kCurrentTraceDevice for the calls that take none.
bool opxAdmit(OpxSlot slot, uint32_t handle, OpxOffRecord off, RVXGT_STATUS* answer);

/// The exit line of a wrapper that reached the library gate.
void opxTraceExit(OpxSlot slot, uint32_t handle, RVXGT_STATUS status);

/// One wrapper: the gates of its row, then the library with the arguments unchanged.
template <OpxSlot slot, typename... Args>
RVXGT_STATUS opxForward(uint32_t handle, OpxOffRecord off, Args... arguments) {
  RVXGT_STATUS status = RVXGT_NONE;
  if (!opxAdmit(slot, handle, off, &status)) return status;
  const auto entry = boundEntry<slot>();
  status = entry != nullptr ? entry(arguments...) : OPXMGT_COMMAND_NOT_SUPPORTED;
  opxTraceExit(slot, handle, status);
  return status;
}
