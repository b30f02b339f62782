// The exports that choose a port's primary or secondary boot target and LUN at the console. Each
// selects the port and runs the dialog; the choice waits in the port's boot-code copy until a save
// export commits it.
#include "adapter/boot_settings.h"
#include "export_frame.h"

int32_t tarv_SetPrimaryBootTargetInformationIntearactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaBootcode_SetPri);
}

int32_t tarv_SetSecondaryBootTargetInformationIntearactive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaBootcode_SetSec);
}
