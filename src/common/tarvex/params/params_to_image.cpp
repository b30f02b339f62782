// Pending rows into the port's image: a row the address control block carries marks the image
// for that block; any other row marks it for the whole block and a reset.
#include "params/params_to_image.h"

#include "core/core_errors.h"
#include "core/trace.h"
#include "params/hba_param_table.h"
#include "ports/port_table.h"

int32_t ParamsToIFW(paramEntry_t* table, uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || table == nullptr) return CORE_ERR_NO_HBA;
  if (hba->IFW == nullptr) {
    const int32_t loaded = HBA_getHbaIFW(instance);
    if (loaded != 0) return loaded;
  }
  hbaIFW_t& ifw = *hba->IFW;
  for (paramEntry_t* row = table; row->id != kParamEndId; ++row) {
    // The link rows write the port record; the link screens apply them.
    if ((row->groupMask & HBAPARAM_GRP_LINK) != 0) continue;
    if (row->check == nullptr || row->toRecord == nullptr || row->check() != 0) continue;
    const uint32_t result = row->toRecord(&ifw.IFW_image, 0);
    if (result != 0) {
      LOG_AT(TraceLevel::Low, "DBG:error putting value in IFW\n");
      return static_cast<int32_t>(result);
    }
    if (row->acbFlag == 0) {
      ifw.modified = IFW_MOD_INITFW;
    } else if (ifw.modified != IFW_MOD_INITFW) {
      ifw.modified = IFW_MOD_ACB;
    }
  }
  return 0;
}
