// The three port settings menus and their exit and selection items.
#include "menus/port_settings_menus.h"

#include "adapter/ip_settings_dialog.h"
#include "adapter/isns_dialogs.h"
#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/by_name_editor.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/port_settings_handlers.h"

namespace {

/// HBAFW_CheckZIO: ZIO mode is on without a valid count.
constexpr uint32_t kZioInconsistent = 1;

// Passed to PRINT as the format itself, so a percent sign added here would have to be doubled.
constexpr const char kZioRefusal[] =
    "If ZIO mode is enabled, the ZIO count must be valid (2 - 16).\nYou must either disable ZIO "
    "mode or enter a valid ZIO count before proceeding.\n";

// Pauses only when checkPause() returns 0.
void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// True, after the message and the pause, while the current port's ZIO mode has no valid count.
bool zioRefused() {
  // Only the result 1 refuses; every other result of the check lets the caller go on.
  if (HBAFW_CheckZIO() != kZioInconsistent) return false;
  PRINT(kZioRefusal);
  pauseWhenAsked();
  return true;
}

/// Asks to save the current port's pending changes, if it has any.
void askToSaveCurrent() {
  const int32_t instance = HBA_getCurrentInstance();
  // The instance is tested before the cast, because kNoCurrentPort is not a valid index. The
  // result of the save question is dropped, so the exit items go on in any case.
  if (instance != kNoCurrentPort && HBA_checkForChanges(static_cast<uint32_t>(instance)) == 1) {
    HBA_askToSaveChanges(static_cast<uint32_t>(instance));
  }
}

menuItem_t item(const char* key, const char* label, MenuHandler handler,
                uint32_t flags = kMenuItemVisible) {
  // visibleItem marks the entry as visible, and the next line replaces that with `flags`; this is
  // how an entry can stay in a table but be hidden.
  menuItem_t entry = visibleItem(key, nullptr, label, kParamListEnd, handler);
  entry.flags = flags;
  return entry;
}

/// An item whose option row is read before its handler runs.
menuItem_t itemWithRow(const char* label, uint32_t row, MenuHandler handler) {
  return visibleItem(nullptr, nullptr, label, row, handler);
}

/// The port selection item: the -I row is read first.
menuItem_t selectItem(MenuHandler handler) {
  return itemWithRow("Select HBA Port", kOptInstance, handler);
}

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

// Leads on to the firmware settings menu, which has its own running word: leaving that one returns
// here, and HBAFW_ExitMenu ends this one.
menuItem_t configuredItems[] = {
    item(nullptr, "Display Configured Port Settings", HBAFW_DisplayFWSet),
    item(nullptr, "Change Port iSCSI Alias Name", HBA_changeAlias),
    item(nullptr, "Port Firmware Settings Menu", HBAFW_ConfigMenu),
    item(nullptr, "Legacy J315 Restore Default Port Settings", HBAFW_SetDefIFW),
    selectItem(selectPort),
    item("S", "Save changes and reset HBA (if necessary)", HBAFW_SaveResetHBA),
    item("R", "Refresh", refreshPorts),
    item("E", "Exit", HBAFW_ExitMenu),
    kMenuEndItem,
};

// Port selection and Exit use handlers that check ZIO first, because both would leave the port
// whose ZIO settings can be edited here. The restore item keeps its place but is hidden.
menuItem_t firmwareItems[] = {
    item(nullptr, "Display Configured Port Settings", HBAFW_DisplayFWSet),
    // The -P row's dialog asks the settings by name; the handler then posts what it stored.
    itemWithRow("Edit A Specific Port Setting", kOptHbaParam, HBAFW_ConfigFW),
    item(nullptr, "Configure ISCSI Settings", HBAFW_ISCSISet),
    item(nullptr, "Configure Firmware Settings", HBAFW_FWSet),
    item(nullptr, "Configure Device Settings (Old)", HBAFW_DevSet),
    item(nullptr, "Configure Basic Settings (Old)", HBAFW_BasicSet),
    item(nullptr, "Configure Advanced Settings (Old)", HBAFW_AdvSet),
    item(nullptr, "Configure IPv4 Settings (New)", HBAFW_IPv4SetNewByGroup),
    item(nullptr, "Configure IPv6 Settings", HBAFW_IPv6Set),
    item(nullptr, "Configure IPv6 TCP Settings (Old)", HBAFW_IPv6TCPSet),
    item(nullptr, "Legacy J315 Restore Default HBA Settings", HBAFW_SetDefIFW, kMenuItemHidden),
    item("S", "Save changes and reset HBA (if necessary)", HBAFW_SaveResetHBA),
    selectItem(HBA_FWselectHBAInstance),
    item("R", "Refresh", refreshPorts),
    item("E", "Exit", HBAFW_ExitConfigMenu),
    kMenuEndItem,
};

// Selection here is the plain selectPort, without the ZIO check of the firmware menu.
menuItem_t networkItems[] = {
    item(nullptr, "Display Network Settings", HBA_NetDisplaySet),
    item(nullptr, "Configure IP Settings", HBAFW_IPSet),
    item(nullptr, "iSNS Settings", HBAFW_iSNSSet),
    selectItem(selectPort),
    item("S", "Save changes and reset HBA (if necessary)", HBAFW_SaveResetHBA),
    item("R", "Refresh", refreshPorts),
    item("E", "Exit", HBA_NetExitMenu),
    kMenuEndItem,
};

// Each table has one real record, followed by one with a null first field that marks the end.
menuTbl_t configuredMenu[] = {
    {"tarvex Edit Configured Port Settings Menu", "Edit Configured Port Settings Menu",
     "enter selection", 1, 0, bannerHeader, configuredItems},
    {nullptr, "End Of Table"}};

menuTbl_t firmwareMenu[] = {{"tarvex Port Firmware Settings Menu", "Port Firmware Settings Menu",
                             "enter selection", 1, 0, bannerHeader, firmwareItems},
                            {nullptr, "End Of Table"}};

menuTbl_t networkMenu[] = {{"tarvex Port Network Settings Menu", "Port Network Settings Menu",
                            "enter selection", 1, 0, bannerHeader, networkItems},
                           {nullptr, "End Of Table"}};

}  // namespace

// The firmware and network records are open to other code through these references. The configured
// settings menu is reached only through HBAFW_Menu and HBAFW_ExitMenu.
menuTbl_t& hbaFWSettingsTbl = firmwareMenu[0];
menuTbl_t& hbaNetSettingsTbl = networkMenu[0];

// None of the three entry functions tests for a current port; the menu opens and the banner shows
// "Not Available" instead.
uint32_t HBAFW_Menu() { return ui_enterMenu(&configuredMenu[0]); }
uint32_t HBAFW_ConfigMenu() { return ui_enterMenu(&firmwareMenu[0]); }
uint32_t HBA_NetMenu() { return ui_enterMenu(&networkMenu[0]); }

// The question comes before the running word is lowered, and the menu closes even if the user
// declines to save.
uint32_t HBAFW_ExitMenu() {
  askToSaveCurrent();
  configuredMenu[0].running = 0;
  return CORE_STATUS_GOOD;
}

uint32_t HBAFW_ExitConfigMenu() {
  // Returns 0 with the running word untouched, so the menu stays open. The check comes before the
  // save question, so that question is not asked here while the ZIO settings are inconsistent.
  if (zioRefused()) return CORE_STATUS_GOOD;
  askToSaveCurrent();
  firmwareMenu[0].running = 0;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_NetExitMenu() {
  askToSaveCurrent();
  networkMenu[0].running = 0;
  return CORE_STATUS_GOOD;
}

// HBAFW_CheckZIO looks at the current port, so moving to another one would leave the bad setting
// behind unnoticed. A refusal keeps the current port and returns 0, as if the item had succeeded.
uint32_t HBA_FWselectHBAInstance() {
  if (zioRefused()) return CORE_STATUS_GOOD;
  return static_cast<uint32_t>(HBA_selectHBAInstance());
}
