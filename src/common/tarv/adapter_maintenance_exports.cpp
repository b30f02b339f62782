// The adapter-wide operations of a port: its reset, its firmware crash record, the firmware update
// of every adapter that fits an image, and the driver installation, which this library leaves to
// the host's own packages.
#include "adapter/crash_record.h"
#include "adapter/firmware_update.h"
#include "adapter/reset.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "export_frame.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"

int32_t tarv_ResetAdapter(uint32_t instance) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    // A refused reset must leave the caller's current port as it was.
    if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
    exportSelectPort(instance);
    const hbaEntry_t* hba = HBA_getCurrentHBA();
    if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
      LOG_TRACE("No HBAs Detected in system\n\n");
      return int32_t{TARV_STATUS_CORE_ERR_NO_HBA};
    }
    return HBA_Reset(static_cast<uint32_t>(hba->tableInst));
  });
}

int32_t tarv_RetrieveFWCrashRecord(uint32_t instance, const char* file) {
  if (file == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return exportInteractive(instance, nullptr, nullptr,
                           [&] { return HBAFW_GetCrashRec_Implementation(file); });
}

int32_t tarv_UpdateFirmwareMultipleAdaptersInteractive(uint32_t instance) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    // As every image update: a user who may not write adapters is refused before anything else.
    if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
    return exportInteractive(instance, nullptr, nullptr, HBA_update_all_fw);
  });
}

int32_t tarv_InstallHBADriverAllAdaptersInteractive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, [] { return int32_t{TARV_STATUS_SUCCESS}; });
}
