// A trace line that the level filter drops, against one written to the trace file.
#include <cstdio>
#include <string>

#include "bench_run.h"
#include "core/config.h"
#include "core/trace.h"

namespace bench {
namespace {

/// The trace set to the level of trace lines, into a file of the work folder and not onto the
/// console; the file starts empty.
bool traceToFile() {
  cfg_init_trace_cfg_values();
  trace_init_glob_vars();
  trace_config_values& settings = *cfg_get_trace_cfg_values();
  const std::string path = g_workFolder + "/tarvex.trace";
  if (FILE* empty = fopen(path.c_str(), "w")) fclose(empty);
  snprintf(settings.iscsi_cli_trace_output_file_filename.text, kCfgTextField, "%s", path.c_str());
  settings.iscsi_cli_trace_level.value = TraceLevel::Trace;
  settings.iscsi_cli_trace_output_file.value = 1;
  settings.iscsi_cli_trace_output_console.value = 0;
  return trace_open_file(path.c_str()) == 0;
}

void traceLines(benchmark::State& state, int32_t level) {
  if (!traceToFile()) {
    state.SkipWithError("the trace file could not be opened");
    return;
  }
  int32_t line = 0;
  for (auto _ : state) {
    LOG_AT(level, "*** hba_no: %d target_id: %d\n", line & 1, line);
    ++line;
  }
  trace_init_glob_vars();
}

void TraceDropped(benchmark::State& state) { traceLines(state, TraceLevel::Low); }
BENCHMARK(TraceDropped);

void TraceWritten(benchmark::State& state) { traceLines(state, TraceLevel::Trace); }
BENCHMARK(TraceWritten);

}  // namespace
}  // namespace bench
