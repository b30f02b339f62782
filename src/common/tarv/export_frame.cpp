#include "export_frame.h"

#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The guards of the exports and the line each refusal traces.
struct GuardLine {
  FeatureGuard guard;
  const char* traceLine;
};

constexpr GuardLine kGuardLines[] = {
    {hba_isStatisticsFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Statistics feature suppressed at OPXAPI level.\n"},
    {hba_isPingFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Ping feature suppressed at OPXAPI level.\n"},
    {hba_isDiagnosticsFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Diagnostics feature suppressed at OPXAPI level.\n"},
    {hba_isIPv6LogsFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: IPv6 Information feature suppressed at OPXAPI level.\n"},
    {hba_isConnectionErrorLogFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Connection Error Log feature suppressed at OPXAPI level.\n"},
    {hba_isFlashMgmtFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED:Restore Factory Defaults feature suppressed at OPXAPI level.\n"},
    {hba_isSetNetworkFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Set Network feature suppressed at OPXAPI level.\n"},
    {hba_isGetDCBXFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Get DCBX feature suppressed at OPXAPI level.\n"},
    {hba_isGetTargetFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Get Target Details feature suppressed at OPXAPI level.\n"},
    {hba_isSetTargetFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: Set Target Details feature suppressed at OPXAPI level.\n"},
    {hba_isISNSFeatureSupportedAtOPXAPILevel,
     "OPXAPI RELATED: iSNS feature suppressed at OPXAPI level.\n"},
};

}  // namespace

const char* exportGuardTraceLine(FeatureGuard guard) {
  for (const GuardLine& line : kGuardLines) {
    if (line.guard == guard) return line.traceLine;
  }
  return nullptr;
}

void exportSelectPort(uint32_t instance) { HBA_setCurrentInstance(instance); }

bool exportFeatureRefused(FeatureGuard guard, const char* traceLine, const char* refusal) {
  if (guard == nullptr || guard() != RVXGT_COMMAND_NOT_SUPPORTED) return false;
  PRINT("%s", refusal != nullptr ? refusal
                                 : "Feature not supported for this operating system version.\n");
  if (traceLine == nullptr) traceLine = exportGuardTraceLine(guard);
  if (traceLine != nullptr) LOG_TRACE("%s", traceLine);
  return true;
}

int32_t exportApplyOutput(const TARV_OUTPUT* output, bool* run) {
  *run = false;
  const auto applied = static_cast<int32_t>(tarv_SetOutput(output));
  if (applied != TARV_STATUS_SUCCESS) return applied;
  if (output->mode == TARV_OUTPUT_SILENT) return TARV_STATUS_SUCCESS;
  *run = true;
  return TARV_STATUS_SUCCESS;
}

void exportEndOutput(const TARV_OUTPUT* output) {
  // As tarv_SetOutput does when given no descriptor; its 502 is not the export's result.
  if (output->mode == TARV_OUTPUT_BUFFER) trace_set_output_buffer__info(nullptr, 0);
}
