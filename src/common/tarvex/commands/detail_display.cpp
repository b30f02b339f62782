// The detailed display of the whole host, -z: the system part, then every port's part and its
// target properties, in the order that support staff read them.
#include <cstdio>

#include "adapter/adapter_params.h"
#include "adapter/boot_settings.h"
#include "adapter/chap_dialogs.h"
#include "commands/info_switches.h"
#include "commands/target_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "diag/arp_table.h"
#include "diag/conn_error_format.h"
#include "diag/conn_error_log.h"
#include "diag/ipv6_caches.h"
#include "diag/stats_display.h"
#include "framework/param_entry.h"
#include "menus/main_menu.h"
#include "menus/version_display.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"
#include "screens/settings_display.h"
#include "screens/vpd_display.h"
#include "targets/chap_table.h"

namespace {

constexpr const char* kStars = "*******************************\n";
/// The statistics as they stand, of the port rather than the adapter.
constexpr uint32_t kNoBaseline = 0;
constexpr uint32_t kPortLevel = 1;
/// The connection error log goes to the console only.
constexpr uint32_t kNoExportOverwrite = 0;
/// Room for an instance as decimal text.
constexpr size_t kInstanceTextSize = 16;

/// The two star lines above and below a banner's title.
void stars() {
  PRINT("%s", kStars);
  PRINT("%s", kStars);
}

bool ipv6On(uint32_t instance) {
  return HBA_isIPv6Supported(instance) != 0 && HBA_isIPv6Enabled(instance) != 0;
}

/// The -t display of the port, which reads the port from -I.
uint32_t targetProperties(uint32_t instance) {
  char text[kInstanceTextSize];
  snprintf(text, sizeof text, "%u", instance);
  paramTable[kOptInstance].set(text);
  return cl_DispTgtProp();
}

/// Leaves -I without a value when the walk ends. The walk writes each port into it for that
/// port's target display only; no port was given, and the -I row survives the clears after a
/// command line, so a port left in it would become the port of the next command.
struct WalkPortOption {
  WalkPortOption() = default;
  WalkPortOption(const WalkPortOption&) = delete;
  WalkPortOption& operator=(const WalkPortOption&) = delete;
  ~WalkPortOption() {
    paramEntry_t& row = paramTable[kOptInstance];
    // A read-only kind takes no new block: the value is freed and the row left empty.
    FW_GetMem(&row.value, row.kind | kParamReadOnly);
  }
};

}  // namespace

int32_t zinfo_implementation_sys() {
  PRINT("\n");
  stars();
  PRINT("*** Displaying System Info  ***\n");
  stars();
  uint32_t result = MM_DisplaySysInfo();
  result |= MM_displayVersion();
  result |= static_cast<uint32_t>(HBA_listHBAInstances());
  return static_cast<int32_t>(result);
}

int32_t zinfo_implementation_port(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const auto inst = static_cast<int32_t>(instance);
  PRINT("\n");
  stars();
  PRINT("*** Displaying Port inst=%d ***\n", inst);
  stars();
  pinfo_implementation(instance);

  PRINT("*** Displaying VPD for port inst=%d ***\n", inst);
  HBAFW_ShowVPDByInst(instance);
  HBA_DisplayInstFWSet(instance);

  if (hba_suppress_DisplayARPTable_forInstance(instance) == 0) {
    PRINT("*** Displaying ARP for port inst=%d ***\n", inst);
    uint32_t shown = 0;
    hbaDiag_displayArpTableByInstance(instance, &shown);
    if (shown == 0) PRINT("No entries to display arp table\n");
  }

  PRINT("*** Displaying FCode info port inst=%d ***\n", inst);
  hbaBootcode_DisplayBootcodeByInstance(inst);

  if (ipv6On(instance)) {
    PRINT("*** Displaying Local Prefix Entry for port inst=%d ***\n", inst);
    hbaDiag_displayLocalPrefixListByInst(instance);
  }

  PRINT("*** Displaying Chap Table for port inst=%d ***\n", inst);
  hbaChap_displayTbl_CL(instance, 0);
  PRINT("*** Displaying CHAP Map for port inst=%d ***\n", inst);
  hbaChap_displayTgtToChapByInst(instance);

  PRINT("*** Displaying HBA Statistics for port inst=%d ***\n", inst);
  stats_displayStatsByInst(instance, kNoBaseline, kPortLevel);
  PRINT("*** Displaying HBA Params for port inst=%d ***\n", inst);
  SHBA_DisplayInstHBASet(instance);

  if (ipv6On(instance)) {
    PRINT("*** Displaying Destination Catche for port inst=%d ***\n", inst);
    hbaDiag_displayDestCacheByInst(instance);
    PRINT("*** Displaying Neighbor Catche for port inst=%d ***\n", inst);
    hbaDiag_displayNeighCacheByInst(instance);
    PRINT("*** Displaying Default Router Linst for port inst=%d ***\n", inst);
    hbaDiag_displayDefaultRouterListByInst(instance);
  }

  PRINT("*** Displaying LUN list for port inst=%d ***\n", inst);
  cl_DispAllTgtsWithLUNs(instance);
  PRINT("*** Displaying Connection Error Log for port inst=%d ***\n", inst);
  displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, kNoExportOverwrite);
  return CORE_STATUS_GOOD;
}

uint32_t cl_zdisplay() {
  auto result = static_cast<uint32_t>(zinfo_implementation_sys());
  if (paramTable[kOptInstance].value != nullptr) {
    const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
    HBA_setCurrentInstance(instance);
    const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    zinfo_implementation_port(hba != nullptr ? static_cast<uint32_t>(hba->tableInst) : instance);
    cl_DispTgtProp();
    return CORE_STATUS_GOOD;
  }
  // Each slot is made current in turn; the port current before is current again afterwards.
  CurrentPortScope restore;
  const WalkPortOption forget;
  uint32_t counted = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    HBA_setCurrentInstance(static_cast<uint32_t>(slot));
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr || result != CORE_STATUS_GOOD) continue;
    const auto instance = static_cast<uint32_t>(hba->tableInst);
    result |= static_cast<uint32_t>(zinfo_implementation_port(instance));
    result |= targetProperties(instance);
    ++counted;
  }
  if (counted == 0) PRINT("No HBAs Detected in system\n\n");
  return CORE_STATUS_GOOD;
}
