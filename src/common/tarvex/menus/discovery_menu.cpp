// The port's target discovery menu: send targets, discovered targets and their login, duplication
// and removal, the iSNS settings, the save, the port choice and the refresh.
#include "menus/discovery_menu.h"

#include <cstdint>

#include "adapter/isns_dialogs.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "framework/menu.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/network_display.h"
#include "targets/disco_login.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"

namespace {

menuItem_t discoItem(const char* key, const char* keyword, const char* label, MenuHandler handler) {
  return visibleItem(key, keyword, label, kParamListEnd, handler);
}

menuItem_t hbaTgtDisco[] = {
    discoItem(nullptr, nullptr, "Display Send Targets", hbaTgtDisco_displaySendTbl),
    discoItem(nullptr, nullptr, "Display Discovered Targets", hbaTgtDisco_displayDiscoTblAll),
    discoItem(nullptr, nullptr, "Add a Send Target", hbaTgtDisco_AddSendTgt),
    discoItem(nullptr, nullptr, "Mark Send Target for re-discovery", hbaTgtDisco_DoSendTgtDisco),
    discoItem(nullptr, nullptr, "Remove a Send Target", hbaTgtDisco_RemSendTgt),
    discoItem(nullptr, nullptr, "Login and persist a discovered target", hbaTgtDisco_LoginTgt),
    discoItem(nullptr, nullptr, "Duplicate a Persistent Target", hbaTgtDisco_DupTgt),
    discoItem(nullptr, nullptr, "Duplicate a Discovered Target", hbaTgtDisco_DupDiscoTgt),
    discoItem(nullptr, nullptr, "Remove Discovered Target", hbaTgtDisco_RemDiscoTgt),
    discoItem(nullptr, nullptr, "Display iSNS Settings", HBA_DisplayiSNSSet),
    discoItem(nullptr, nullptr, "Configure iSNS", HBAFW_iSNSSet),
    discoItem("S", nullptr, "Save changes and reset HBA (if necessary)", HBAFW_SaveResetHBA),
    visibleItem("SWA", nullptr, "Select HBA Port", kOptInstance, selectPort),
    discoItem("R", "refresh", "Refresh", refreshPorts),
    discoItem("E", "quit", "Exit", HBATgtDisco_ExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t hbaTgtDiscoMenu[] = {{"tarvex HBA Target Discovery", "HBA Target Discovery Menu",
                                "enter selection", 1, 0, bannerHeader, hbaTgtDisco},
                               {nullptr, "End Of Table"}};

}  // namespace

menuTbl_t& hbaTgtDiscoTbl = hbaTgtDiscoMenu[0];

uint32_t HBATgtDisco_Menu() {
  hbaTgtDiscoTbl.running = 1;
  return ui_enterMenu(&hbaTgtDiscoTbl);
}

uint32_t HBATgtDisco_ExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance != kNoCurrentPort && hbaTgt_checkChanges(static_cast<uint32_t>(instance)) == 1)
    hbaTgt_askToSaveChanges(HBA_getHBA(instance));
  hbaTgtDiscoTbl.running = 0;
  return CORE_STATUS_GOOD;
}
