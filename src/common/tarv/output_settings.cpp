// Where the output goes: silent, the console or the host's capture buffer, and the pauses.
#include "core/program_state.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "tarv/tarv.h"

namespace {

void removeCaptureBuffer() { trace_set_output_buffer__info(nullptr, 0); }

bool isOutputMode(uint32_t mode) {
  return mode == TARV_OUTPUT_SILENT || mode == TARV_OUTPUT_BUFFER || mode == TARV_OUTPUT_CONSOLE ||
         mode == TARV_OUTPUT_XML;
}

}  // namespace

TARV_STATUS tarv_SetOutput(const TARV_OUTPUT* output) {
  if (output == nullptr || !isOutputMode(output->mode)) {
    removeCaptureBuffer();
    return TARV_STATUS_INVALID_CALL_PARAMETER;
  }
  if (output->mode == TARV_OUTPUT_XML) {
    removeCaptureBuffer();
    return TARV_STATUS_FEATURE_NOT_IMPLEMENTED;
  }
  setPause(output->pause == 1 ? "on" : "off");
  switch (output->mode) {
    case TARV_OUTPUT_CONSOLE:
      trace_set_silent(0);
      removeCaptureBuffer();
      return TARV_STATUS_SUCCESS;
    case TARV_OUTPUT_BUFFER:
      if (output->buffer == nullptr || output->size == 0) {
        removeCaptureBuffer();
        return TARV_STATUS_INVALID_CALL_PARAMETER;
      }
      trace_set_silent(0);
      trace_set_output_buffer__info(output->buffer, output->size);
      return TARV_STATUS_SUCCESS;
    default:  // TARV_OUTPUT_SILENT
      trace_set_silent(1);
      setPause("off");
      removeCaptureBuffer();
      return TARV_STATUS_SUCCESS;
  }
}

TARV_STATUS tarv_SetSilent(uint8_t on) {
  trace_set_silent(on);
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetSilent(uint8_t* on) {
  if (on == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *on = trace_is_silent() ? 1 : 0;
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_SetVerbose(uint8_t on) {
  trace_set_verbose(on);
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetVerbose(uint8_t* on) {
  if (on == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *on = trace_is_verbose() ? 1 : 0;
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_SetPause(uint8_t on) {
  if (on == 1) {
    setTarvPauseON();
  } else {
    setTarvPauseOFF();
  }
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetPause(uint8_t* on) {
  if (on == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *on = isTarvPauseON() ? 1 : 0;
  return TARV_STATUS_SUCCESS;
}
