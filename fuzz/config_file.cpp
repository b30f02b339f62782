// The program's config file, read through a file in a scratch folder into its name-value list and
// into the settings; the parse only, no file that a value names is opened.
#include <cstddef>
#include <cstdint>

#include "core/config.h"
#include "core/listm.h"
#include "core/trace.h"
#include "scratch_folder.h"

namespace {

constexpr const char* kConfigFile = "tarvex.cfg";
constexpr uint32_t kListStep = 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFolder folder;
  if (!folder.write(kConfigFile, data, size)) return 0;
  listm_t list{};
  listm_init(&list, kListStep, kListStep, sizeof(cfg_name_value_t));
  if (cfg_read_config_file(folder.file(kConfigFile).c_str(), &list) == 0) {
    cfg_check_names_uniqueness(&list);
    cfg_init_trace_cfg_values();
    cfg_set_trace_cfg_values(&list);
    cfg_get_rvx_trace_flags();
    cfg_get_cli_trace_level();
  }
  free_name_value_list(&list);
  return 0;
}
