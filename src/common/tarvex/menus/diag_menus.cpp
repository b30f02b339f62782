// The HBA diagnostic menu, the port diagnostic menu and the beaconing menu it opens.
#include "menus/diag_menus.h"

#include "adapter/crash_record.h"
#include "adapter/dump_files.h"
#include "adapter/refresh.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "diag/arp_table.h"
#include "diag/beaconing.h"
#include "diag/buffer_test.h"
#include "diag/conn_error_log.h"
#include "diag/ipv6_caches.h"
#include "diag/loopback_test.h"
#include "diag/ping_dialog.h"
#include "diag/stats_handlers.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// A handler that answers a signed result, as a menu item.
template <int32_t (*kHandler)()>
uint32_t asItem() {
  return static_cast<uint32_t>(kHandler());
}

constexpr const char kUnused[] = "NOTused";
constexpr const char kNone[] = "none";

menuItem_t diagItem(const char* keyword, const char* label, MenuHandler handler) {
  return visibleItem(kUnused, keyword, label, kParamListEnd, handler);
}
menuItem_t selectItem() {
  return visibleItem(kUnused, "SWA", "Select HBA Port", kOptInstance, selectPort);
}
menuItem_t refreshItem() {
  return visibleItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts);
}
menuItem_t exitItem(MenuHandler handler) {
  return visibleItem("E", "quit", "Exit", kParamListEnd, handler);
}

menuItem_t hbaDiag[] = {
    diagItem(kUnused, "Retrieve FW Crash Record", asItem<HBAFW_GetCrashRec>),
    diagItem(kUnused, "Retrieve FW Flash & NVRAM Record", asItem<HBA_DumpNVRAMFlashToFile>),
    diagItem(kUnused, "Retrieve FW Coredump Record", asItem<HBA_DumpCoreToFile>),
    diagItem(kUnused, "Display HBA Level Statistics", hbaDiag_displayStatsHBA),
    selectItem(),
    refreshItem(),
    exitItem(HBADIAG_ExitMenu),
    kMenuEndItem,
};

menuItem_t portDiag[] = {
    diagItem(kNone, "Ping Target", HBADIAG_Ping),
    diagItem(kNone, "Perform LoopBack Test", hbaDiag_loopbackTest),
    diagItem(kNone, "Perform Read/Write Buffer Test", HBADIAG_RWbufferTest),
    diagItem(kNone, "iSCSI Beaconing", HBA_BeaconingTestMenu),
    diagItem(kNone, "Display Port Statistics", hbaDiag_displayStatsPort),
    diagItem(kNone, "Reset Statistics", hbaDiag_resetStats),
    diagItem(kNone, "Display ARP Table", hbaDiag_displayArpTable),
    diagItem(kNone, "Display Connection Error Log", hbaDiag_displayConnectionErrors),
    diagItem(kNone, "Export Connection Error Log", hbaDiag_exportConnectionErrors),
    diagItem(kNone, "Display Neighbor Cache (IPv6)", hbaDiag_displayNeighCache),
    diagItem(kNone, "Display Destination Cache (IPv6)", hbaDiag_displayDestCache),
    diagItem(kNone, "Display Default Router List (IPv6)", hbaDiag_displayDefaultRouterList),
    diagItem(kNone, "Display Local Prefix List (IPv6)", hbaDiag_displayLocalPrefixList),
    selectItem(),
    refreshItem(),
    exitItem(PORTDIAG_ExitMenu),
    kMenuEndItem,
};

menuItem_t hbaBeaconingTestMenu[] = {
    diagItem(kUnused, "Set Beaconing on", HBA_StartBeaconingTest),
    diagItem(kUnused, "Set Beaconing off", HBA_StopBeaconingTest),
    exitItem(HBA_BeaconingTestExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

constexpr const char kPrompt[] = "enter selection";

menuTbl_t hbaDiagTable[] = {
    {"tarvex HBA Diagnostic Menu", "HBA Diagnostic Menu", kPrompt, 1, 0, bannerHeader, hbaDiag},
    {nullptr, "End Of Table"}};
menuTbl_t portDiagTable[] = {
    {"tarvex Port Diagnostic Menu", "Port Diagnostic Menu", kPrompt, 1, 0, bannerHeader, portDiag},
    {nullptr, "End Of Table"}};
menuTbl_t beaconingTable[] = {{"tarvex Port Diagnostic Menu", "iSCSI Beaconing", kPrompt, 1, 0,
                               bannerHeader, hbaBeaconingTestMenu},
                              {nullptr, "End Of Table"}};

/// Enters `menu` when there is a current port in use; otherwise the notice, the pause and 103.
uint32_t enterWithPort(menuTbl_t& menu) {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
    LOG_WARNING("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return CORE_ERR_NO_HBA;
  }
  return ui_enterMenu(&menu);
}

}  // namespace

menuTbl_t& hbaDiagTbl = hbaDiagTable[0];
menuTbl_t& portDiagTbl = portDiagTable[0];
menuTbl_t& hbaBeaconingTestTbl = beaconingTable[0];

uint32_t HBADIAG_Menu() { return enterWithPort(hbaDiagTbl); }
uint32_t PORTDIAG_Menu() { return enterWithPort(portDiagTbl); }

uint32_t HBADIAG_ExitMenu() {
  hbaDiagTbl.running = 0;
  return CORE_STATUS_GOOD;
}

uint32_t PORTDIAG_ExitMenu() {
  portDiagTbl.running = 0;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_BeaconingTestMenu() {
  if (hba_suppress_iSCSIBeaconingTest() != 0) return CORE_STATUS_GOOD;
  return ui_enterMenu(&hbaBeaconingTestTbl);
}

uint32_t HBA_BeaconingTestExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && HBA_checkForChanges(static_cast<uint32_t>(instance)) == 1) {
    HBA_askToSaveChanges(static_cast<uint32_t>(instance));
  }
  hbaBeaconingTestTbl.running = 0;
  return CORE_STATUS_GOOD;
}
