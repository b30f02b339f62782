// The editor of one group of the port settings table for the current port: the answers go into
// the port's image, which is marked modified; the adapter is written only by a save.
#include "adapter/refresh.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "ports/port_table.h"

uint32_t HBAParam_readGrp(uint64_t group) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return 0;
  const int32_t instance = HBA_getCurrentInstance();
  if (hba->IFW == nullptr) HBA_getHbaIFW(static_cast<uint32_t>(instance));
  HBA_readGrp(group, HBAParam, hba->IFW != nullptr ? &hba->IFW->IFW_image : nullptr);
  const int32_t result = ParamsToIFW(HBAParam, static_cast<uint32_t>(instance));
  FW_clearParamTbl(HBAParam);
  return static_cast<uint32_t>(result);
}
