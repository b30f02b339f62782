// The mini-dump exports of a port: the firmware's capture state and dump level shown and set.
#include "diag/minidump_mask.h"
#include "export_frame.h"

int32_t tarv_MiniDumpWithCaptureMask_Info_Interactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, HBA_MiniDumpWithCaptureMask_Info);
}

int32_t tarv_MiniDumpWithCaptureMask_Set_Interactive(uint32_t instance) {
  // Both values kept as the defaults of the questions asked in interactive mode.
  return exportInteractive(instance, nullptr, nullptr, [] {
    return HBA_MiniDumpWithCaptureMask_Set(kKeepSetting, kKeepSetting);
  });
}

int32_t tarv_MiniDumpWithCaptureMask_Generate_Interactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, [] { return 0; });
}
