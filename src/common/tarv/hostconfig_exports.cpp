// The exports that save the host's configuration into an XML file, named by the caller or asked
// for on the console.
#include "export_frame.h"
#include "export_guard.h"
#include "hostconfig/host_writer.h"
#include "tarv/tarv.h"

int32_t tarv_ExportHostConfiguration(const char* file) {
  if (file == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY},
                 [&] { return hbaImport_SaveHostToFile_Implementation(file); });
}

int32_t tarv_SaveHostConfigurationInteractive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaImport_SaveHostToFile);
}
