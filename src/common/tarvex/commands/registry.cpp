// The command-table registry.
#include "commands/registry.h"

#include <cstdlib>
#include <iterator>

#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/cmdline_parser.h"
#include "menus/diag_menus.h"
#include "menus/level_menus.h"
#include "menus/main_menu.h"
#include "menus/option_menu.h"
#include "menus/port_settings_menus.h"

namespace {

/// The registry's slots; the first null one ends it.
constexpr size_t kRegistrySlots = 10;

}  // namespace

void initAllCmdTbl() {
  LOG_ENTER();
  freeAllCmdTbl();
  auto* list = static_cast<menuItem_t**>(dwix_CoreZMalloc(kRegistrySlots * sizeof(menuItem_t*)));
  if (!list) return;
  // The command tables in search order: the command line's own, then the menus whose keys may be
  // given as commands. Adding a table is one row here.
  menuItem_t* const tables[] = {
      cmdline,
      mainMenu.items,
      hbaFWSettingsTbl.items,
      hbaNetSettingsTbl.items,
      hbaOptionsTbl.items,
      hostLevelInfoAndOperationsTbl.items,
      hbaLevelInfoAndOperationsTbl.items,
      portLevelInfoAndOperationsTbl.items,
      hbaBeaconingTestTbl.items,
  };
  static_assert(std::size(tables) < kRegistrySlots, "the registry must end in a null slot");
  for (size_t slot = 0; slot < std::size(tables); ++slot) list[slot] = tables[slot];
  allCmdsTbl = list;
}

void freeAllCmdTbl() {
  free(allCmdsTbl);
  allCmdsTbl = nullptr;
}
