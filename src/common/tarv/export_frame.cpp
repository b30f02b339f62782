#include "export_frame.h"

#include "core/trace.h"
#include "ports/port_table.h"

void exportSelectPort(uint32_t instance) { HBA_setCurrentInstance(instance); }

bool exportFeatureRefused(FeatureGuard guard, const char* traceLine, const char* refusal) {
  if (guard == nullptr || guard() != RVXGT_COMMAND_NOT_SUPPORTED) return false;
  PRINT("%s", refusal != nullptr ? refusal
                                 : "Feature not supported for this operating system version.\n");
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
