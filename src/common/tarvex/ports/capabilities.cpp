// The capability questions about a port: its adapter family, what its settings enable, the port
// forms of the feature switches, and what the driver behind the closed library supports.
#include <cstdint>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The subsystem IDs of the OEM boards that carry their own loopback switches.
constexpr uint16_t kJorlFennicSubsystemIds[] = {0x4A10, 0x4A11, 0x4A12, 0x4A13};

/// The boot-code flag of an OEM adapter with the extra boot modes.
constexpr uint16_t kBootFlagUxt = 0x80;
/// The enable bit of the IPv4 and IPv6 options words.
constexpr uint16_t kAddressFamilyEnabled = 0x8000;

/// The record of an instance, kCurrentPortInstance meaning the current port.
const hbaEntry_t* portOf(uint32_t instance) {
  const int32_t slot =
      instance == kCurrentPortInstance ? HBA_getCurrentInstance() : static_cast<int32_t>(instance);
  return HBA_getHBA(slot);
}

int32_t deviceIdIn(uint32_t instance, const DeviceIdRange& range) {
  const hbaEntry_t* hba = portOf(instance);
  return hba != nullptr && range.holds(hba->chipInfo.DeviceID) ? 1 : 0;
}

/// How a driver-feature test words its two trace lines.
struct DriverFeature {
  uint32_t bit;
  const char* name;       ///< after "OPXAPI RELATED:", empty for most
  const char* refuseGap;  ///< the blanks before "Not Supported Feature"
  const char* passGap;    ///< the blanks before "Supported Feature"
};

RVXGT_STATUS driverFeature(const DriverFeature& feature) {
  const uint32_t supported = g_OPXAPIFeatures.DriverSupported1;
  if (g_DriverMaskActive != 0 && (supported & feature.bit) == 0) {
    LOG_TRACE("OPXAPI RELATED:%s rc=0x%x,%sNot Supported Feature, mask=0x%x\n", feature.name,
              RVXGT_COMMAND_NOT_SUPPORTED, feature.refuseGap, supported);
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }
  LOG_TRACE("OPXAPI RELATED:%s rc=0x%x,%sSupported Feature, mask=0x%x\n", feature.name, RVXGT_NONE,
            feature.passGap, supported);
  return RVXGT_NONE;
}

constexpr const char* kTwo = "  ";
constexpr const char* kOne = " ";
constexpr const char* kThree = "   ";

}  // namespace

int32_t hba_isK7K(uint32_t instance) {
  const hbaEntry_t* hba = portOf(instance);
  return hba != nullptr && CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0
             ? 1
             : 0;
}
int32_t hba_isK7Kdapter(uint32_t instance) { return deviceIdIn(instance, kDeviceIdsK7K); }
int32_t hba_isBrisaAdapter(uint32_t instance) { return deviceIdIn(instance, kDeviceIdsBrisa); }
int32_t hba_isCorraAdapter(uint32_t instance) { return deviceIdIn(instance, kDeviceIdsCorra); }

int32_t hba_isJorlFennicAdapter(uint32_t instance) {
  const hbaEntry_t* hba = portOf(instance);
  if (hba == nullptr || hba->chipInfo.SubVendorID != kVendorId) return 0;
  for (const uint16_t id : kJorlFennicSubsystemIds) {
    if (hba->chipInfo.SubSystemID == id) return 1;
  }
  return 0;
}

int32_t isJ315Model(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  return hba != nullptr && hba->hbaModel == static_cast<uint32_t>(kModelJ315) ? 1 : 0;
}

int32_t isUXTCard(const hbaEntry_t* hba) {
  return hba != nullptr && (hba->BootcodeInfo.BootcodeData.Flags & kBootFlagUxt) != 0 ? 1 : 0;
}

int32_t hba_suppress_IPv6(const hbaEntry_t* hba) {
  if (hba == nullptr) return 1;
  if (CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) == 0) return 0;
  if (hba_suppress_IPv6_for_K7K() == 0) return 0;
  LOG_TRACE("ERROR inst %d Suppressing Pv6 for  hba->hbaModel=%x\n", hba->tableInst, hba->hbaModel);
  return 1;
}

int32_t HBA_isIPv6Supported(uint32_t instance) {
  const hbaEntry_t* hba = portOf(instance);
  if (hba_suppress_IPv6(hba) == 1) return 0;
  return hba->IPv6Supported == 1 ? 1 : 0;
}

int32_t HBA_isIPv6Enabled(uint32_t instance) {
  const hbaEntry_t* hba = portOf(instance);
  if (hba_suppress_IPv6(hba) == 1 || hba->IFW == nullptr) return 0;
  return (hba->IFW->IFW_image.DeviceInfo.IPv6Options & kAddressFamilyEnabled) != 0 ? 1 : 0;
}

int32_t HBA_isIPv4Enabled(uint32_t instance) { return ipv4EnabledIn(portOf(instance)); }

int32_t ipv4EnabledIn(const hbaEntry_t* hba) {
  if (hba == nullptr || hba->IFW == nullptr) return 0;
  return (hba->IFW->IFW_image.DeviceInfo.IPOptions & kAddressFamilyEnabled) != 0 ? 1 : 0;
}

int32_t HBA_iSNSSupported(const hbaEntry_t* hba) {
  if (hba == nullptr || hba->IFW == nullptr) return 0;
  return hba->IFW->iSNSInfo.iSNSNotSupported == 0 ? 1 : 0;
}

int32_t HBA_printAddressState(uint32_t instance, uint32_t /*state*/) {
  return portOf(instance) != nullptr ? CORE_STATUS_GOOD : CORE_ERR_INV;
}

int32_t hba_suppress_DisplayARPTable_forInstance(uint32_t instance) {
  return hba_suppress_DisplayARPTable() == 1 && hba_isK7K(instance) == 1 ? 1 : 0;
}
int32_t hba_suppress_ResetWhileFlashingForBrisa(uint32_t instance) {
  return hba_suppress_ResetWhileFlashing() == 1 && hba_isBrisaAdapter(instance) == 1 ? 1 : 0;
}
int32_t hba_suppress_iSCSIBeaconingTestForK7K_forInstance(uint32_t instance) {
  return hba_suppress_iSCSIBeaconingTestForK7K() == 1 && hba_isK7Kdapter(instance) == 1 ? 1 : 0;
}
int32_t hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisaforInstance(uint32_t instance) {
  if (hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisa() != 1) return 0;
  return hba_isK7Kdapter(instance) == 1 || hba_isBrisaAdapter(instance) == 1 ? 1 : 0;
}

RVXGT_STATUS hba_isAdapterDiscoveryFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureAdapterDiscovery,
                        "hba_isAdapterDiscoveryFeatureSupportedAtOPXAPILevel", kTwo, kTwo});
}
RVXGT_STATUS hba_isFlashMgmtFeatureSupportedAtOPXAPILevel() {
  return driverFeature(
      {kDriverFeatureFlashMgmt, "hba_isFlashMgmtFeatureSupportedAtOPXAPILevel", kTwo, kTwo});
}
RVXGT_STATUS hba_isGetNetworkFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureGetNetwork, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isSetNetworkFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureSetNetwork, "", kTwo, kThree});
}
RVXGT_STATUS hba_isGetTargetFeatureSupportedAtOPXAPILevel() {
  return driverFeature(
      {kDriverFeatureGetTarget, "hba_isGetTargetFeatureSupportedAtOPXAPILevel", kTwo, kTwo});
}
RVXGT_STATUS hba_isSetTargetFeatureSupportedAtOPXAPILevel() {
  return driverFeature(
      {kDriverFeatureSetTarget, "hba_isSetTargetFeatureSupportedAtOPXAPILevel", kTwo, kTwo});
}
RVXGT_STATUS hba_isConnectionErrorLogFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureConnectionErrorLog, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isGetDetailedInfoFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureGetDetailedInfo, "", kOne, kOne});
}
RVXGT_STATUS hba_isPingFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeaturePing, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isStatisticsFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureStatistics, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isIPv6LogsFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureIPv6Logs, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isDiagnosticsFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureDiagnostics, "", kTwo, kThree});
}
RVXGT_STATUS hba_isISNSFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureISNS, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isGetDCBXFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureGetDCBX, "", kTwo, kTwo});
}
RVXGT_STATUS hba_isGetCoreDumpFeatureSupportedAtOPXAPILevel() {
  return driverFeature({kDriverFeatureGetCoreDump, "", kTwo, kTwo});
}
