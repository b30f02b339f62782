// The one privilege gate of every write to an adapter's flash or NVRAM and of every reset.
#include "ports/write_privilege.h"

#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"

int32_t HBA_checkWritePrivilege() {
  if (OSD_is_privileged_usr() != 0) return CORE_STATUS_GOOD;
  LOG_ERROR("User not privileged for this operation.\n");
  return CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION;
}
