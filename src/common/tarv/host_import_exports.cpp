// The exports that import a host configuration file interactively and count its ports.
#include "export_frame.h"
#include "export_guard.h"
#include "hostconfig/import_dialog.h"
#include "tarv/tarv.h"

int32_t tarv_ImportHBAConfigurationInteractive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaImport_ImportAndUserInput);
}

int32_t tarv_GetNumberOfPortsInExportFile(const char* file, uint32_t* count) {
  if (file == nullptr || count == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    // The caller's count changes only when the file was read.
    uint32_t counted = 0;
    const int32_t rc = hbaImport_ImportAndUserInput_GetCount(&counted, file);
    if (rc == TARV_STATUS_SUCCESS) *count = counted;
    return rc;
  });
}
