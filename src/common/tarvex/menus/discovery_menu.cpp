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

menuItem_t hbaTgtDisco[] = {
    plainItem(nullptr, nullptr, "Display Send Targets", hbaTgtDisco_displaySendTbl),
    plainItem(nullptr, nullptr, "Display Discovered Targets", hbaTgtDisco_displayDiscoTblAll),
    plainItem(nullptr, nullptr, "Add a Send Target", hbaTgtDisco_AddSendTgt),
    plainItem(nullptr, nullptr, "Mark Send Target for re-discovery", hbaTgtDisco_DoSendTgtDisco),
    plainItem(nullptr, nullptr, "Remove a Send Target", hbaTgtDisco_RemSendTgt),
    plainItem(nullptr, nullptr, "Login and persist a discovered target", hbaTgtDisco_LoginTgt),
    plainItem(nullptr, nullptr, "Duplicate a Persistent Target", hbaTgtDisco_DupTgt),
    plainItem(nullptr, nullptr, "Duplicate a Discovered Target", hbaTgtDisco_DupDiscoTgt),
    plainItem(nullptr, nullptr, "Remove Discovered Target", hbaTgtDisco_RemDiscoTgt),
    plainItem(nullptr, nullptr, "Display iSNS Settings", HBA_DisplayiSNSSet),
    plainItem(nullptr, nullptr, "Configure iSNS", HBAFW_iSNSSet),
    plainItem("S", nullptr, "Save changes and reset HBA (if necessary)", HBAFW_SaveResetHBA),
    visibleItem("SWA", nullptr, "Select HBA Port", kOptInstance, selectPort),
    plainItem("R", "refresh", "Refresh", refreshPorts),
    plainItem("E", "quit", "Exit", HBATgtDisco_ExitMenu),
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
