/*
 * Prepares the settings a run starts from and opens its trace file. GenInitialize resets the trace
 * settings and clears the program directory; set_config_info then takes that directory from the
 * running executable, builds the config file's path from it and applies the pairs it reads;
 * set_trace_vars acts on the result. They share the stored program directory and the trace
 * settings, so the calls need that order: a trace file named in the config file is unknown to
 * set_trace_vars until the file has been applied.
 */
#include "support/startup.h"

#include <cstdio>
#include <cstdlib>

#include "base/scoped.h"
#include "core/config.h"
#include "core/host_services.h"
#include "core/listm.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "support/ipv6_text.h"

namespace {

// The list of name/value pairs read from the config file.
constexpr uint64_t kConfigListCapacity = 250;
constexpr uint64_t kConfigListStep = 100;

}  // namespace

int32_t GenInitialize() {
  cfg_init_trace_cfg_values();
  ipv6addr_init_error_msg();
  setTarvexPath({});
  return 0;
}

void get_program_path() { setTarvexPath(iutils__get_install_dir()); }

void set_config_info(const char* programPath, int32_t show) {
  if (programPath == nullptr) return;
  // Comes first because the config file path below is built from get_tarvex_path().
  get_program_path();

  listm_t list;
  listm_init(&list, kConfigListCapacity, kConfigListStep, sizeof(cfg_name_value_t));
  // Set up before the read, so that the failure return below releases the list as well.
  ScopeExit release([&list] { free_name_value_list(&list); });

  char fileName[kHostPathSize] = {};
  OSS_get_config_file_path(get_tarvex_path(), kCfgFileName, fileName, sizeof fileName);
  LOG_TRACE("get_tarvex_path()=%s dtConfigFileName=%s\n", get_tarvex_path(), fileName);

  if (cfg_read_config_file(fileName, &list) != 0) {
    LOG_AT(TraceLevel::Config, "Unable to open %s\n", fileName);
    return;
  }
  // Only 1 picks TraceLevel::None; every other value, not just 0, gives the trace line.
  LOG_AT(show == 1 ? TraceLevel::None : TraceLevel::Trace, "Using config file: %s\n", fileName);
  cfg_set_trace_cfg_values(&list);
}

int32_t set_trace_vars() {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings->iscsi_cli_trace_output_file.value == 0) return 0;
  return trace_open_file(settings->iscsi_cli_trace_output_file_filename.text);
}

const char* nutils_get_install_dir() {
  // The answer of iutils__get_install_dir, kept apart: reading the link into a buffer of this
  // size would cut a longer path into another directory.
  static char directory[kTarvexPathMax + 2];
  snprintf(directory, sizeof directory, "%s", iutils__get_install_dir());
  return directory;
}

void show_args(int argc, char** argv) {
  printf("argc=%d\n", argc);
  for (int index = 0; index < argc; ++index) printf("argv[%d]=\"%s\"\n", index, argv[index]);
}

void test() { exit(EXIT_SUCCESS); }
