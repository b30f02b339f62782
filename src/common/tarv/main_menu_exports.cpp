// The interactive form of the library: the main menu on the console.
#include "export_guard.h"
#include "interactive_mode.h"
#include "menus/main_menu.h"
#include "tarv/tarv.h"

TARV_STATUS tarv_RunMainMenu(void) {
  if (tarv_IsInitialized() != 1) return TARV_STATUS_LIB_NOT_INITIALIZED;
  if (!interactiveModeOn()) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY,
                 [] { return static_cast<TARV_STATUS>(MM_MainMenu()); });
}
