// A port's iSNS settings from the iSNS parameter table: the default server port and the
// command-line forms.
#include "adapter/isns_settings.h"

#include <cstdio>
#include <string>

#include "adapter/commit.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "params/isns_param_table.h"
#include "params/param_descriptors.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// Bit of the image's TCP options word: the port takes its IPv4 address by DHCP.
constexpr uint16_t kTcpOptionDhcp = 0x200;
constexpr uint32_t kIPv4Bytes = 4;

/// The adapter's and the driver's iSNS support; 174 when either lacks it, the adapter's lack
/// named.
uint32_t refusedIsns(const hbaEntry_t& hba) {
  if (HBA_iSNSSupported(&hba) != 1) {
    PRINT("ISNS not supported %s\n", "");
    return CORE_ERR_ISNS_NOT_SUPOORTED;
  }
  if (OSD_iSNSSupported(stringOf(hba.PortalInfo.DriverVersion).c_str()) != 0) {
    return CORE_ERR_ISNS_NOT_SUPOORTED;
  }
  return kParamOk;
}

/// Writes the row into the record when its check passes; 0 for a row without a valid value.
uint32_t applyValid(uint32_t row, RVX_ISNS_CONFIG& isns) {
  const paramEntry_t& entry = ISNSParam[row];
  if (entry.check() != kParamOk) return kParamOk;
  return entry.toRecord(&isns, 0);
}

bool rowOn(uint32_t row) {
  const auto* value = static_cast<const int32_t*>(ISNSParam[row].value);
  return value != nullptr && *value == kValueOn;
}

/// Puts the updated record into the port, marked, and commits the port. A commit that fails
/// before it wrote the iSNS record leaves the port's record and mark as they were, so that the
/// refused change does not ride along with a later save.
uint32_t commitIsns(uint32_t instance, hbaIFW_t& ifw, const RVX_ISNS_CONFIG& updated) {
  const RVX_ISNS_CONFIG before = ifw.iSNSInfo;
  const uint32_t markBefore = ifw.isnsModified;
  ifw.iSNSInfo = updated;
  ifw.isnsModified = 1;
  const auto saved = static_cast<uint32_t>(HBA_SaveHBASettings(instance));
  if (saved == kParamOk) return saved;
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba != nullptr && hba->IFW.get() == &ifw && ifw.isnsModified != 0) {
    ifw.iSNSInfo = before;
    ifw.isnsModified = markBefore;
  }
  return saved;
}

/// The checks both forms share: the port and iSNS support. 0 with the port.
uint32_t admitted(uint32_t instance, hbaEntry_t** port) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_INV;
  if (const uint32_t refused = refusedIsns(*hba); refused != kParamOk) return refused;
  *port = hba;
  return kParamOk;
}

}  // namespace

uint32_t setiSNSPortDefault(hbaEntry_t* hba) {
  LOG_ENTER();
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_NO_HBA;
  RVX_ISNS_CONFIG& isns = hba->IFW->iSNSInfo;
  if (checkISNS_PORT() == kParamOk && isns.PortNumber != 0) return 0;
  char text[sizeof "65535"];
  snprintf(text, sizeof text, "%u", kIsnsDefaultPortNumber);
  setISNS_PORT(text);
  isns.PortNumber = static_cast<uint16_t>(kIsnsDefaultPortNumber);
  return 1;
}

uint32_t HBAFW_iSNSSeti_CL(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = nullptr;
  if (const uint32_t refused = admitted(instance, &hba); refused != kParamOk) return refused;
  const FW& image = hba->IFW->IFW_image;
  bool noAddress = true;
  for (uint32_t i = 0; i < kIPv4Bytes; ++i) noAddress = noAddress && image.IPAddr.IPAddress[i] == 0;
  if ((image.DeviceInfo.TCPOptions & kTcpOptionDhcp) == 0 && noAddress) {
    PRINT("DHCP must be on or IP address must be set\n");
    return CORE_ERR_INV;
  }
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) {
    return static_cast<uint32_t>(rc);
  }
  RVX_ISNS_CONFIG updated = hba->IFW->iSNSInfo;
  const uint32_t result = applyValid(ISNS_PAR_ON, updated) |
                          applyValid(ISNS_PAR_ADDRESS_IPV4, updated) |
                          applyValid(ISNS_PAR_PORT, updated);
  if (result != kParamOk) return result;
  return commitIsns(instance, *hba->IFW, updated);
}

uint32_t HBAFW_iSNSSeti_CL_IPv6(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = nullptr;
  if (const uint32_t refused = admitted(instance, &hba); refused != kParamOk) return refused;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) {
    return static_cast<uint32_t>(rc);
  }
  RVX_ISNS_CONFIG updated = hba->IFW->iSNSInfo;
  uint32_t result = applyValid(ISNS_PAR_ON, updated);
  result |=
      applyValid(rowOn(ISNS_PAR_IPV6_ON) ? ISNS_PAR_ADDRESS_IPV6 : ISNS_PAR_ADDRESS_IPV4, updated);
  if (result == kParamOk) result = applyValid(ISNS_PAR_PORT, updated);
  if (result != kParamOk) return result;
  return commitIsns(instance, *hba->IFW, updated);
}
