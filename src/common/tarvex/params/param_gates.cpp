// The port settings table adjusted to the port adjusted last: rows a port's model or firmware
// cannot use are hidden by their group mask and shown again, from the pristine copy of the table,
// for a port that can.
#include "params/param_gates.h"

#include <cstdint>
#include <new>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/hba_param_table.h"
#include "ports/version_gates.h"

std::unique_ptr<paramEntry_t[]> HBAParamCopy;

namespace {

/// The rows that J327 firmware before kJ327FeatureFirmware and the J315 cannot use, in the order
/// they are adjusted.
constexpr uint32_t kJ327GatedRows[] = {PAR_VLAN_Enable, PAR_VLAN_User_Priority, PAR_VLAN_ID,
                                       PAR_ZIO, PAR_FW_ZIO_Enable_Mode};
constexpr uint64_t kIPv6Groups =
    HBAPARAM_GRP_IPV6 | HBAPARAM_GRP_IPV6_TCP | HBAPARAM_GRP_IPV6_EXTRA;

void showRow(uint32_t row) {
  if (HBAParamCopy != nullptr && row < kHBAParamSlots) {
    HBAParam[row].groupMask = HBAParamCopy[row].groupMask;
  }
}

void hideRow(uint32_t row) {
  if (HBAParamCopy != nullptr && row < kHBAParamSlots) {
    HBAParam[row].groupMask = HBAPARAM_GRP_NOT_SETTABLE;
  }
}

/// Takes the pristine copy on the first call; false when it cannot be had.
bool havePristineCopy() {
  if (HBAParamCopy != nullptr) return true;
  HBAParamCopy.reset(new (std::nothrow) paramEntry_t[kHBAParamSlots]{});
  if (HBAParamCopy == nullptr) {
    const auto size = static_cast<uint32_t>(sizeof(paramEntry_t) * kHBAParamSlots);
    LOG_ERROR(" Unable to allocate memory of size %u (0x%x)\n", size, size);
    return false;
  }
  for (uint32_t i = 0; i < kHBAParamSlots; ++i) HBAParamCopy[i] = HBAParam[i];
  return true;
}

}  // namespace

int32_t hbaVersionCheck_FWSupportsSetGroup(const char* version, const char* required,
                                           uint32_t model, uint32_t requiredModel, uint32_t row) {
  if (model == requiredModel && hbaVersionCheck_FWSupports(version, required) == 0) {
    showRow(row);
    return 0;
  }
  hideRow(row);
  return 1;
}

int32_t IPv6_FWSupportsSetNOGroup(paramEntry_t* table, const hbaEntry_t* hba) {
  if (table == nullptr || hba == nullptr) return 0;
  for (uint32_t i = 0; i < kHBAParamSlots && table[i].id != kParamEndId; ++i) {
    if (hba->IPv6Supported != 0) {
      if (HBAParamCopy != nullptr && (HBAParamCopy[i].groupMask & kIPv6Groups) != 0) {
        table[i].groupMask = HBAParamCopy[i].groupMask;
      }
    } else if ((table[i].groupMask & kIPv6Groups) != 0) {
      table[i].groupMask = HBAPARAM_GRP_NOT_SETTABLE;
    }
  }
  return 0;
}

void hbaVersionCheck_SetHBAParams(const hbaEntry_t* hba) {
  if (hba == nullptr) {
    LOG_ERROR("hba is NULL in hbaVersionCheck_SetHBAParams\n");
    return;
  }
  if (!havePristineCopy()) return;
  const bool laterModel = hba->hbaModel == static_cast<uint32_t>(kModelJ339) ||
                          CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0;
  for (const uint32_t row : kJ327GatedRows) {
    if (laterModel) {
      showRow(row);
    } else {
      hbaVersionCheck_FWSupportsSetGroup(hba->PortalInfo.FWVersion, kJ327FeatureFirmware,
                                         hba->hbaModel, static_cast<uint32_t>(kModelJ327), row);
    }
  }
  IPv6_FWSupportsSetNOGroup(HBAParam, hba);
}
