// The frame that every per-port export follows: the port is selected first, a driver-feature
// guard may refuse the operation, and the Formatted form applies the caller's output descriptor
// around the handler. A handler's result is returned unchanged.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "export_guard.h"
#include "tarv/tarv.h"

/// A driver-feature guard: RVXGT_COMMAND_NOT_SUPPORTED when the closed library switched the
/// feature off, else 0.
using FeatureGuard = RVXGT_STATUS (*)();

/// Makes the instance current, without a range test: the selection stays for later calls.
void exportSelectPort(uint32_t instance);

/// The level-400 line that names the feature of one of the driver-feature guards the exports
/// ask, or null for another function.
const char* exportGuardTraceLine(FeatureGuard guard);

/// True when `guard` refuses: the refusal text is printed and `traceLine` (the guard's own line
/// when null) traced at level 400. A null guard refuses nothing.
bool exportFeatureRefused(FeatureGuard guard, const char* traceLine, const char* refusal = nullptr);

/// Applies the descriptor for a Formatted export. Returns 0 when the handler is to run, or the
/// result to return at once: 502 for a null descriptor or a bad mode, 518 for XML, and 0 with
/// nothing printed for the silent mode (`*run` false).
int32_t exportApplyOutput(const TARV_OUTPUT* output, bool* run);

/// Detaches the caller's capture buffer after a Formatted export in buffer mode.
void exportEndOutput(const TARV_OUTPUT* output);

/// Ends the capture of a Formatted export however its handler ends: a handler cut short by a
/// failure to get memory must not leave the library printing into a buffer the caller may free.
class ExportOutputScope {
 public:
  explicit ExportOutputScope(const TARV_OUTPUT* output) : output_(output) {}
  ExportOutputScope(const ExportOutputScope&) = delete;
  ExportOutputScope& operator=(const ExportOutputScope&) = delete;
  ~ExportOutputScope() { exportEndOutput(output_); }

 private:
  const TARV_OUTPUT* output_;
};

/// The Interactive form: select, guard, handler. A null `refusal` prints the frame's own text.
template <typename Handler>
int32_t exportInteractive(uint32_t instance, FeatureGuard guard, const char* traceLine,
                          Handler handler, const char* refusal = nullptr) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    if (exportFeatureRefused(guard, traceLine, refusal)) return int32_t{TARV_STATUS_SUCCESS};
    return static_cast<int32_t>(handler());
  });
}

/// The Formatted form: descriptor test, select, guard, output applied, handler, capture ended.
template <typename Handler>
int32_t exportFormatted(uint32_t instance, const TARV_OUTPUT* output, FeatureGuard guard,
                        const char* traceLine, Handler handler) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    if (exportFeatureRefused(guard, traceLine)) return int32_t{TARV_STATUS_SUCCESS};
    bool run = false;
    const int32_t applied = exportApplyOutput(output, &run);
    if (!run) return applied;
    const ExportOutputScope capture(output);
    return static_cast<int32_t>(handler());
  });
}
