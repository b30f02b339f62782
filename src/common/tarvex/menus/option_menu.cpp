// The HBA options menu.
#include "menus/option_menu.h"

#include "adapter/bootcode_update.h"
#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "core/trace.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

// The same result that the link menu gives without a current port.
constexpr uint32_t kNoPorts = 103;
uint32_t writeBootcode() { return static_cast<uint32_t>(hbaBootcode_WriteBootcodeCode()); }

// A second name for visibleItem, held as a function pointer; these items all pass their option row
// explicitly.
constexpr auto optionItem = visibleItem;

// The three update items name the row of their image file, so the file is asked for before the
// handler that writes it runs. Refresh and Exit read no row.
menuItem_t hbaOptions[] = {
    optionItem("NOTused", "NOTused", "Update FCode Code Image", kOptBootcodeFile, writeBootcode),
    optionItem("NOTused", "NOTused", "Update Firmware Image", kOptFirmwareFile, HBAFW_FWUpd),
    optionItem("NOTused", "NOTused", "Update ROM Image", kOptRomFile, HBAFW_ROMUpd),
    optionItem("NOTused", "SWA", "Select HBA Port", kOptInstance, selectPort),
    optionItem("R", "refresh", "Refresh", kParamListEnd, refreshPorts),
    optionItem("E", "quit", "Exit", kParamListEnd, HBA_OptionExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t hbaOptionsTable[] = {{"tarvex HBA Options Menu", "HBA Options Menu", "enter selection", 1,
                                0, bannerHeader, hbaOptions},
                               {nullptr, "End Of Table"}};

}  // namespace

menuTbl_t& hbaOptionsTbl = hbaOptionsTable[0];

uint32_t HBA_optionMenu() {
  // Both the record and the instance are needed, since the update items work on the current port's
  // adapter.
  if (HBA_getCurrentHBA() == nullptr || HBA_getCurrentInstance() == kNoCurrentPort) {
    LOG_WARNING("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return kNoPorts;
  }
  return ui_enterMenu(&hbaOptionsTbl);
}

// Leaves without asking about pending changes, unlike the port settings menus; MM_exitMenu asks
// for every port.
uint32_t HBA_OptionExitMenu() {
  hbaOptionsTbl.running = 0;
  return 0;
}
