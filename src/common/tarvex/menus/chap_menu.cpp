// The port's CHAP menu: the CHAP displays and changes, the save, the port choice and the refresh.
#include "menus/chap_menu.h"

#include <cstdint>

#include "adapter/chap_dialogs.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/target_commit.h"

namespace {

/// Items 1 to 8 answer to their number only: their key names nothing a user would type.
constexpr const char* kUnusedKey = "NOTused";
constexpr const char* kUnusedKeyword = "none";

menuItem_t chapItem(const char* label, MenuHandler handler) {
  return visibleItem(kUnusedKey, kUnusedKeyword, label, kParamListEnd, handler);
}

menuItem_t hbaChap[] = {
    chapItem("Display CHAP Table", hbaChap_displayTbl),
    chapItem("Display CHAP Table Included Deleted", hbaChap_displayTbl_including_deleted),
    chapItem("Display Targets Using CHAP Entries", hbaChap_displayTgtToChap),
    chapItem("Assign a CHAP Entry to a Target", hbaChap_LinkToDDB),
    chapItem("Add a CHAP entry", hbaChap_Add),
    chapItem("Add a Default BIDI CHAP", hbaChap_AddDefBidi),
    chapItem("Edit a CHAP entry", hbaChap_EditChap),
    chapItem("Delete a CHAP entry", hbaChap_Delete),
    visibleItem(nullptr, "SWA", "Select HBA Port", kOptInstance, selectPort),
    visibleItem("S", nullptr, "Save Target/CHAP changes", kParamListEnd, hbaTgt_saveToFlash),
    visibleItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    visibleItem("E", "quit", "Exit", kParamListEnd, HBACHAP_ExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t hbaChapMenu[] = {
    {"tarvex HBA CHAP Menu", "HBA CHAP Menu", "enter selection", 1, 0, bannerHeader, hbaChap},
    {nullptr, "End Of Table"}};

}  // namespace

menuTbl_t& hbaChapTbl = hbaChapMenu[0];

uint32_t HBACHAP_Menu() {
  hbaChapTbl.running = 1;
  return ui_enterMenu(&hbaChapTbl);
}

uint32_t HBACHAP_ExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && hbaTgt_checkChanges(static_cast<uint32_t>(instance)) == 1) {
    hbaTgt_askToSaveChanges(HBA_getHBA(instance));
  }
  hbaChapTbl.running = 0;
  return CORE_STATUS_GOOD;
}
