// The device API's start-up: the install directory that the closed library is looked for in.
#include <cstring>

#include "access/opx_library.h"
#include "base/api_records.h"
#include "base/text.h"
#include "base/trace.h"

char g_IRVXInstallDirectory[kInstallDirectorySize] = "";

namespace {

/// Where the directory's text begins in the caller's record.
constexpr uint32_t kInitDirectoryOffset = 8;

}  // namespace

RVXGT_STATUS RVIRVXAPIInit(const void* init) {
  memset(g_IRVXInstallDirectory, 0, sizeof g_IRVXInstallDirectory);
  DEV_TRACE("Enter: RVIRVXAPIInit: \n");
  if (init != nullptr) {
    // The text may fill the record to its end: read no further than the directory can hold.
    const char* text = static_cast<const char*>(init) + kInitDirectoryOffset;
    copyText(g_IRVXInstallDirectory,
             std::string_view(text, strnlen(text, kInstallDirectorySize - 1)));
  }
  DEV_TRACE("sizeof(ISCSIIPADDR)=%d, sizeof(DISCOVERED_TARGET)=%d \n", int(sizeof(ISCSIIPADDR)),
            int(sizeof(DISCOVERED_TARGET)));
  DEV_TRACE("Exit: RVIRVXAPIInit: ret = %x\n", 0);
  return RVXGT_NONE;
}
