#include "menus/version_display.h"

#include "api/version.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "support/program_version.h"

namespace {

constexpr uint32_t kDeviceVersionBufferSize = 128;

}  // namespace

uint32_t MM_displayVersion() {
  PRINT("Drifthold iSCSI HBA CLI\n");
  PRINT("Program Version : %.126s\n", getProgramVersion());
  char deviceVersion[kDeviceVersionBufferSize] = {};
  const uint32_t packed = RVGetVersioniSCSI(deviceVersion, sizeof deviceVersion);
  LOG_TRACE("Call RVGetVersioniSCSI ret=0x%x (rc=0x%x)\n", packed, 1u);
  PRINT("iRVXAPI : %s\n", deviceVersion);
  if (checkPause() == 0) ui_pause(nullptr);
  return 0;
}
