// Version comparisons and the adjustment of the port settings table to the port adjusted last:
// rows a port's model or firmware cannot use are hidden by their group mask and shown again, from
// the pristine copy of the table, for a port that can.
#include "ports/version_gates.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/hba_param_table.h"

std::unique_ptr<paramEntry_t[]> HBAParamCopy;

namespace {

constexpr uint32_t kVersionNumbers = 4;  ///< a.b.c.d
/// The rows that J327 firmware before kJ327FeatureFirmware and the J315 cannot use, in the order
/// they are adjusted.
constexpr uint32_t kJ327GatedRows[] = {PAR_VLAN_Enable, PAR_VLAN_User_Priority, PAR_VLAN_ID,
                                       PAR_ZIO, PAR_FW_ZIO_Enable_Mode};
constexpr uint64_t kIPv6Groups =
    HBAPARAM_GRP_IPV6 | HBAPARAM_GRP_IPV6_TCP | HBAPARAM_GRP_IPV6_EXTRA;

/// Reads up to `count` decimal numbers separated by points; missing or unreadable ones are 0.
void readNumbers(const char* text, uint32_t* numbers, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) numbers[i] = 0;
  const char* c = text;
  for (uint32_t i = 0; c != nullptr && *c != '\0' && i < count; ++i) {
    uint64_t number = 0;
    for (; isdigit(static_cast<unsigned char>(*c)); ++c) {
      if (number < UINT32_MAX) number = number * 10 + static_cast<uint64_t>(*c - '0');
    }
    numbers[i] = number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
    c = strchr(c, '.');
    if (c != nullptr) ++c;
  }
}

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

int32_t hbaVersionCheck_FWSupports(const char* version, const char* required) {
  if (version == nullptr) return 1;
  uint32_t have[kVersionNumbers];
  uint32_t need[kVersionNumbers];
  readNumbers(version, have, kVersionNumbers);
  readNumbers(required, need, kVersionNumbers);
  for (uint32_t i = 0; i < kVersionNumbers; ++i) {
    if (have[i] != need[i]) return have[i] > need[i] ? 0 : 1;
  }
  return 0;
}

int32_t hbaVersionCheck_BootcodeSupports(uint32_t major, uint32_t minor, const char* required) {
  LOG_AT(TraceLevel::Low, " BootcodeMajVersion = %d BootcodeMinorVer = %d requiredVersion = %s\n",
         major, minor, required != nullptr ? required : "");
  uint32_t need[2];
  readNumbers(required, need, 2);
  const int32_t rc = major < need[0] || (major == need[0] && minor < need[1]) ? 1 : 0;
  LOG_TRACE("hbaVersionCheck_BootcodeSupports returns rc=0x%x\n", rc);
  return rc;
}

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

int32_t hbaVersionCheck_BootcodeDhcp(const hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return hbaVersionCheck_BootcodeDhcpWithModel(hba->hbaModel, hba);
}

int32_t hbaVersionCheck_BootcodeDhcpWithModel(uint32_t model, const hbaEntry_t* hba) {
  const bool dhcpModel = model == static_cast<uint32_t>(kModelJ327) ||
                         model == static_cast<uint32_t>(kModelJ339) ||
                         CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(model)) != 0;
  // The model code itself is the answer of a model without DHCP boot settings; it is never 0.
  if (!dhcpModel)
    return model != 0 ? static_cast<int32_t>(model) : static_cast<int32_t>(CORE_ERR_NOT_SUPPORTED);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  return hbaVersionCheck_BootcodeSupports(data.MajorVer, data.MinorVer, kBootcodeDhcpVersion);
}

int32_t HBA_restoreDefaultsV2(const char* version, const char* required) {
  if (version == nullptr) return 0;
  uint32_t have = 0;
  uint32_t need = 0;
  readNumbers(version, &have, 1);
  readNumbers(required, &need, 1);
  return have >= need ? 1 : 0;
}
