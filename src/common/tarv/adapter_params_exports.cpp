// The adapter-level parameters of a port's adapter: the dialogue that asks them by the groups the
// model takes, and their display.
#include "adapter/adapter_params.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "export_frame.h"
#include "params/suphba_table.h"
#include "ports/port_table.h"

namespace {

/// One group of the dialogue and whether the port's model takes it.
struct ParamGroup {
  uint64_t group;
  bool (*applies)(const hbaEntry_t& hba);
};

bool everyPort(const hbaEntry_t&) { return true; }
bool j339Port(const hbaEntry_t& hba) { return hba.hbaModel == static_cast<uint32_t>(kModelJ339); }
bool firstGenerationPort(const hbaEntry_t& hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) == 0;
}

/// Asked in this order; the first group that is refused ends the dialogue.
constexpr ParamGroup kParamGroups[] = {
    {kSupHbaGroupAll, everyPort},
    {kSupHbaGroupJ339, j339Port},
    {kSupHbaGroupFirstGen, firstGenerationPort},
};

}  // namespace

int32_t tarv_SetAdapterKeyValuePairsInteractive(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, [] {
    const hbaEntry_t* hba = HBA_getCurrentHBA();
    if (hba == nullptr) return uint32_t{TARV_STATUS_CORE_ERR_NO_HBA};
    for (const ParamGroup& entry : kParamGroups) {
      if (!entry.applies(*hba)) continue;
      if (const uint32_t rc = HBALevelParam_readGrp(entry.group); rc != 0) return rc;
    }
    return uint32_t{TARV_STATUS_SUCCESS};
  });
}

int32_t tarv_GetAdapterKeyValuePairsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    if (tarv_IsValidPortInstance(instance) == 0) return int32_t{TARV_STATUS_CORE_ERR_NO_HBA};
    return exportFormatted(instance, output, nullptr, nullptr, SHBA_DisplayParams);
  });
}
