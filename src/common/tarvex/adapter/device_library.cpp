// What the adapter model hands the device library before it opens a port, and the driver feature
// record it reads back after the first port of a load.
#include "adapter/device_library.h"

#include <cstdio>
#include <string_view>

#include "access/identity.h"
#include "access/opx_library.h"
#include "base/text.h"
#include "base/trace.h"
#include "core/config.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The initialisation record: the install directory at byte 8.
constexpr size_t kInitRecordSize = 272;
constexpr size_t kInitDirectoryOffset = 8;
constexpr size_t kInitDirectoryChars = 255;
static_assert(kInitDirectoryOffset + kInitDirectoryChars < kInitRecordSize);

/// The device library's trace file names keep 63 characters.
constexpr size_t kTraceNameSize = 64;
// The trace settings are missing: the config module was never set up.
constexpr int32_t kNoTraceSettings = 100;

}  // namespace

int32_t HBA_initFeatures() {
  char init[kInitRecordSize] = {};
  const std::string_view directory = iutils__get_install_dir();
  copyText(std::span<char>(init + kInitDirectoryOffset, kInitDirectoryChars + 1),
           directory.substr(0, kInitDirectoryChars));
  const RVXGT_STATUS status = RVIRVXAPIInit(init);
  LOG_TRACE("RVIRVXAPIInit(%s) status 0x%x\n", init + kInitDirectoryOffset, status);

  if (hba_get_rvx_init_flag() == 0) {
    LOG_TRACE("API feature masks not configured: not handed to the device library\n");
    return 0;
  }
  IRVApiFeatures masks = {};
  masks.bitmask1 = hba_get_irvxapi_bit_mask_1();
  masks.bitmask2 = hba_get_irvxapi_bit_mask_2();
  LOG_TRACE("API feature bitmask1=0x%x bitmask2=0x%x\n", masks.bitmask1, masks.bitmask2);
  const RVXGT_STATUS set = RVISetAPIFeatures(&masks);
  LOG_TRACE("RVISetAPIFeatures status 0x%x\n", set);
  return 0;
}

RVXGT_STATUS hba_getOPXAPIFeatureMaskFromRVXAPILayer() {
  g_OPXAPIFeatures = {};
  g_DriverMaskActive = 0;
  const RVXGT_STATUS status = RVOPXGetAPIFeatures(&g_OPXAPIFeatures);
  g_DriverMaskActive = g_OPXAPIFeatures.DriverFeatureMaskActive != 0 ? 1 : 0;
  LOG_TRACE(
      "IFOPXGetAPIFeatures()-Values Returned:\n  DriverFeatureMaskActive=%d\n  "
      "DriverSupported1=0x%x\n  DriverSupported2=0x%x\n  CommandedFeatures1=0x%x\n  "
      "CommandedFeatures2=0x%x\n",
      g_OPXAPIFeatures.DriverFeatureMaskActive, g_OPXAPIFeatures.DriverSupported1,
      g_OPXAPIFeatures.DriverSupported2, g_OPXAPIFeatures.CommandedFeatures1,
      g_OPXAPIFeatures.CommandedFeatures2);
  return status;
}

int32_t HBA_init_rvx_trace(int32_t device, int32_t instance) {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr) return kNoTraceSettings;
  const bool console = settings->iscsi_rvx_trace_output_console.value != 0;
  const bool file = settings->iscsi_rvx_trace_output_file.value != 0;
  if (cfg_is_cfg_present() == 0 || (!console && !file)) return 0;

  const char* stem = settings->iscsi_rvx_trace_output_file_filename.text;
  const char* extension = settings->iscsi_rvx_trace_output_file_filename_extension.text;
  const char* archiveExtension =
      settings->iscsi_rvx_trace_output_file_archive_filename_extension.text;
  char name[kTraceNameSize];
  char archive[kTraceNameSize];
  if (settings->iscsi_rvx_trace_output_to_one_file.value != 0 || device < 0) {
    snprintf(name, sizeof name, "%s.allports.%s", stem, extension);
    snprintf(archive, sizeof archive, "%s-allports.%s.%s", stem, extension, archiveExtension);
  } else {
    const auto handle = static_cast<uint32_t>(device);
    snprintf(name, sizeof name, "%s.%u.%s", stem, handle, extension);
    snprintf(archive, sizeof archive, "%s-%u.%s.%s", stem, handle, extension, archiveExtension);
  }
  LOG_TRACE("HBA_init_rvx_trace inst %d: %s, %s\n", instance, name, archive);
  const uint32_t status = RVEnableDebugTraceiSCSI(
      name, archive, static_cast<uint32_t>(settings->iscsi_rvx_trace_output_file_maxsize.value),
      cfg_get_rvx_trace_flags());
  LOG_TRACE("inst %d Call RVEnableDebugTraceiSCSI ret code = 0x%x\n", instance, status);
  return 0;
}
