// The link state of the current port.
#include "diag/link_state.h"

#include "access/identity.h"
#include "api/port_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/port_table.h"

namespace {

// Shared by both reads; the caller's word is already 0 when it is returned.
constexpr int32_t kReadFailed = 1;

}  // namespace

int32_t hbaDiag_getPortLinkStatus(uint32_t* state, uint32_t useStored) {
  LOG_ENTER();
  if (state == nullptr) return CORE_ERR_INV;
  *state = 0;
  const int32_t instance = HBA_getCurrentInstance();
  const hbaEntry_t* hba = HBA_getHBA(instance);
  // Without a current port the answer is 0 with a good result, the same as a link that is down.
  if (hba == nullptr) return 0;

  // A fresh read replaces only this local copy; the stored record stays as it was.
  uint32_t linkStatus = hba->PortalInfo.linkStatus;
  if (useStored == 0) {
    HBAISCSINODE node{};
    RVXGT_STATUS status = RVGetHbaDeviceNodePropertyiSCSI(hba->device, &node);
    LOG_TRACE("inst %d Call RVGetHbaDeviceNodePropertyiSCSI rvxrc=0x%x\n", instance, status);
    if (status != RVXGT_NONE) return kReadFailed;
    HBAISCSIPORTAL portal{};
    // The node must be read first, because its PortNumber selects the portal.
    status = RVGetHbaDevicePortalPropertyiSCSI(hba->device, node.PortNumber, &portal);
    LOG_TRACE("inst %d Call RVGetHbaDevicePortalPropertyiSCSI rvxrc=0x%x\n", instance, status);
    if (status != RVXGT_NONE) return kReadFailed;
    linkStatus = portal.linkStatus;
  }
  *state = linkStatus == kLinkUp ? kPortLinkUp : 0;
  return 0;
}
