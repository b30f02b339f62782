// The one entry point through which the control library reaches the preloaded simulator, and its
// operations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace simctl {

enum class Operation : uint32_t {
  kPortCount,
  kAdapterOf,
  kPhysicalPortOf,
  kModelOf,
  kBusyReplies,
  kFailNext,
  kFailMailbox,
  kIgnoreLogouts,
  kSetLink,
  kRequestCount,
  kResetCount,
  kBootSettings,
  kClosedFeatures,
  kClosedDisabled,
  kWriteFlash,
  kReadFlash,
  kWriteNvram,
  kWriteRegion,
  kRegionStart,
  kClearIsns,
  kAddIsns,
  kTextResponse,
  kDcbxTlv,
  kAddTarget,
  kTargetState,
  kPostEvent,
  kPowerCycle,
  kMiniDump,
  kCoreDump,
  kRemoveNode,
  kNodeMode,
  kLoseFlashWrites,
  kStatistics,
  kLibraryRecords,
  kIsnsListTotalLost,
  kEmptySendTargets,
};

/// A control call: `value` and `extra` carry numbers, `data` bytes in, `out` bytes back. Returns
/// a non-negative result or -1.
struct ControlCall {
  Operation operation;
  uint32_t port;
  uint64_t value;
  uint64_t extra;
  const void* data;
  size_t size;
  void* out;
  size_t outSize;
};

inline constexpr const char* kControlSymbol = "tarvsim_control";
using ControlFunction = int64_t (*)(const ControlCall*);

}  // namespace simctl
