// The host exports: the machine the library runs on and the user's privilege, as a record or as
// the console report of the main menu.
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/text.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "export_guard.h"
#include "menus/main_menu.h"
#include "tarv/tarv.h"

namespace {

/// The most characters of a host text that the record keeps.
constexpr size_t kSystemTextChars = 62;

constexpr const char* kPrivilegedRecord = "Privileged; Adapter setup allowed";
constexpr const char* kUnprivilegedRecord = "Non Privileged; Adapter setup not allowed";
// The trace keeps the older wording.
constexpr const char* kPrivilegedTrace = "Privileged; HBA setup allowed";
constexpr const char* kUnprivilegedTrace = "Non Privileged; HBA setup not allowed";

/// Copies a host text into a record field, cut at kSystemTextChars characters.
void copyHostText(std::span<char> field, std::span<const char> text) {
  copyText(field, textOf(text).substr(0, kSystemTextChars));
}

}  // namespace

int32_t tarv_GetGeneralSystemInformation_Implementation(TARV_SYSTEM_INFO* info) {
  if (info == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    *info = {};
    OSS_HostInformation host = {};
    const int32_t rc = dwix_OSSGetHostInformation(&host);
    LOG_TRACE("\n");
    LOG_TRACE("Host Name   : %s\n", stringOf(host.hostName).c_str());
    copyHostText(info->hostName, host.hostName);
    LOG_TRACE("Host Version: %s\n", stringOf(host.hostVersion).c_str());
    copyHostText(info->hostVersion, host.hostVersion);
    LOG_TRACE("Host Type   : %s\n", stringOf(host.hostType).c_str());
    copyHostText(info->hostType, host.hostType);
    const bool privileged = OSD_is_privileged_usr() != 0;
    info->privileged = privileged ? 1 : 0;
    LOG_TRACE("User Type   : %s\n", privileged ? kPrivilegedTrace : kUnprivilegedTrace);
    copyText(info->userType, privileged ? kPrivilegedRecord : kUnprivilegedRecord);
    LOG_TRACE("\n");
    return rc;
  });
}

int32_t tarv_GetGeneralSystemInformation(TARV_SYSTEM_INFO* info) {
  if (info == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return tarv_GetGeneralSystemInformation_Implementation(info);
}

int32_t tarv_GetGeneralSystemInformationFormatted(const TARV_OUTPUT* output) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    switch (output->mode) {
      case TARV_OUTPUT_CONSOLE:
        return static_cast<int32_t>(MM_DisplaySysInfo());
      case TARV_OUTPUT_SILENT:
        return int32_t{TARV_STATUS_SUCCESS};
      default:
        return int32_t{TARV_STATUS_FEATURE_NOT_IMPLEMENTED};
    }
  });
}
