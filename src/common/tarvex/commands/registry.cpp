// The command-table registry.
#include "commands/registry.h"

#include <cstdlib>
#include <iterator>

#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/cmdline_parser.h"

namespace {

/// The registry's slots; the first null one ends it.
constexpr size_t kRegistrySlots = 10;

/// The command tables in search order. Adding a table is one row here.
menuItem_t* const kCommandTables[] = {
    cmdline,
};
static_assert(std::size(kCommandTables) < kRegistrySlots, "the registry must end in a null slot");

}  // namespace

void initAllCmdTbl() {
  LOG_ENTER();
  freeAllCmdTbl();
  auto* list = static_cast<menuItem_t**>(dwix_CoreZMalloc(kRegistrySlots * sizeof(menuItem_t*)));
  if (!list) return;
  for (size_t slot = 0; slot < std::size(kCommandTables); ++slot) list[slot] = kCommandTables[slot];
  allCmdsTbl = list;
}

void freeAllCmdTbl() {
  free(allCmdsTbl);
  allCmdsTbl = nullptr;
}
