// The command table of the command line: one row per switch, ended by the "NULL CMD" row. A row
// names the handler and, for switches with positional arguments, the parameter handler that checks
// them first; the parser reads nothing else.
#include "commands/help_printers.h"
#include "commands/maintenance_switches.h"
#include "commands/registry.h"
#include "menus/version_display.h"

namespace {

/// A switch that takes no positional arguments: its handler runs whatever follows.
constexpr menuItem_t plainSwitch(uint32_t number, const char* key, const char* keyword,
                                 const char* label, MenuHandler handler) {
  return {number,          key,     keyword, label,           {kParamListEnd},
          {kParamListEnd}, handler, nullptr, kMenuItemVisible};
}

}  // namespace

menuItem_t cmdline[] = {
    plainSwitch(1, "-h", "help", "Display Application Help", printHelp),
    plainSwitch(2, "-ho", "help", "Display Application Help Obsoleted", printHelpOld),
    plainSwitch(3, "-ei", "ErrorInfo", "Display Application Error Info", printErrorInfo),
    plainSwitch(4, "-ic", "internal code", "Display Internal Code Definitions", printInternalCode),
    plainSwitch(5, "-ver", "PROGVER", "Display Program Version Information", MM_displayVersion),
    plainSwitch(6, "-killsem", "killsem", "Distroy semaphor", cl_killsem),
    kMenuEndItem,
};
