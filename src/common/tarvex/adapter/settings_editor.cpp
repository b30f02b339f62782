// The editor of one group of the port settings table for the current port: the answers go into
// the port's image, which is marked modified; the adapter is written only by a save.
#include "adapter/refresh.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "ports/port_table.h"

namespace {

/// The editor never asks the IPv6 enable on this system, yet it offers the IPv6 address rows by
/// that row's pending value: while the group is asked the row holds the port's own setting.
/// True when it was filled.
bool holdIPv6EnableOfPort(uint64_t group, FW* image) {
  paramEntry_t& row = HBAParam[PAR_ENABLE_IPV6];
  if (image == nullptr || (row.groupMask & group) != group || row.set == nullptr) return false;
  char text[kParamGetTextSize] = {};
  if (HBA_getCharVal(&row, image, text) != kParamOk || row.set(text) != kParamOk) {
    FW_clearParam(HBAParam, PAR_ENABLE_IPV6);
    return false;
  }
  return true;
}

}  // namespace

uint32_t HBAParam_readGrp(uint64_t group) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return 0;
  const int32_t instance = HBA_getCurrentInstance();
  if (hba->IFW == nullptr) HBA_getHbaIFW(static_cast<uint32_t>(instance));
  FW* image = hba->IFW != nullptr ? &hba->IFW->IFW_image : nullptr;
  // Only the group's own answers are posted: rows left pending elsewhere hold values that the
  // image may no longer have, and would undo a change made to it since.
  FW_clearParamTbl(HBAParam);
  const bool heldIPv6Enable = holdIPv6EnableOfPort(group, image);
  HBA_readGrp(group, HBAParam, image);
  // Nobody answered it here.
  if (heldIPv6Enable) FW_clearParam(HBAParam, PAR_ENABLE_IPV6);
  const int32_t result = ParamsToIFW(HBAParam, static_cast<uint32_t>(instance));
  FW_clearParamTbl(HBAParam);
  return static_cast<uint32_t>(result);
}
