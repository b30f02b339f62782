// The program version and the host information on the console, as the main menu shows them.
#include "export_frame.h"
#include "menus/main_menu.h"
#include "menus/version_display.h"

int32_t tarv_DisplayProgramVersionInformationIntearactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, MM_displayVersion);
}

int32_t tarv_DisplayGeneralSystemInformationIntearactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, MM_DisplaySysInfo);
}
