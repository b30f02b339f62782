// The DCBX copy of every loaded converged port, filled from its adapter at the end of the load.
#include <algorithm>

#include "api/dcbx_api.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// Copies the adapter's settings into the port's copy; the bandwidth form follows the family.
void fillCopy(hbaDcbxSettings_t& copy, const RVX_DCBX_CONFIG& config, bool k7k) {
  copy.DCBxEnabled = config.DCBxEnabled;
  copy.Willing = config.Willing;
  copy.IEEEDCBxEnabled = config.IEEEDCBxEnabled;
  copy.ETSConfigWilling = config.ETSConfigWilling;
  copy.PFCConfigWilling = config.PFCConfigWilling;
  copy.MakeRecommendation = config.MakeRecommendation;
  copy.PortPauseType = config.PortPauseType;
  copy.SANPriorityCoS = config.SANPriorityCoS;
  copy.FCoEPriorityCoS = config.FCoEPriorityCoS;
  copy.Reserved0 = config.Reserved0;
  copy.PriorityTxMode = config.PriorityTxMode;
  copy.CEEFCoEEnabledMask = config.CEEFCoEEnabledMask;
  copy.CEEPFCEnabledMask = config.CEEPFCEnabledMask;
  copy.CEENumTCPFCs = config.CEENumTCPFCs;
  copy.CEEiSCSIEnabledMask = config.CEEiSCSIEnabledMask;
  // Each byte of the adapter's traffic-class tables becomes a word of the copy.
  std::copy(std::begin(config.IEEETrafficClass), std::end(config.IEEETrafficClass),
            copy.IEEETrafficClass);
  std::copy(std::begin(config.IEEETCBandwidth), std::end(config.IEEETCBandwidth),
            copy.IEEETCBandwidth);
  std::copy(std::begin(config.IEEETCTSA), std::end(config.IEEETCTSA), copy.IEEETCTSA);
  copy.IEEEFCoEEnabledMask = config.IEEEFCoEEnabledMask;
  copy.IEEEPFCEnabledMask = config.IEEEPFCEnabledMask;
  copy.IEEENumTCPFCs = config.IEEENumTCPFCs;
  copy.IEEEiSCSIEnabledMask = config.IEEEiSCSIEnabledMask;
  copy.LANUnusedBandwidthToSAN = config.LANUnusedBandwidthToSAN;
  copy.SANUnusedBandwidthToLAN = config.SANUnusedBandwidthToLAN;
  if (k7k) {
    copy.LANBandwidthPercentage = config.LANBandwidthPercentage;
    copy.SANBandwidthPercentage = config.SANBandwidthPercentage;
  } else {
    std::copy(std::begin(config.PGBandwidthPercentage), std::end(config.PGBandwidthPercentage),
              copy.PGBandwidthPercentage);
  }
}

}  // namespace

RVXGT_STATUS hba_update_port_dcbx_properties() {
  RVXGT_STATUS status = RVXGT_NONE;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    hbaEntry_t* hba = HBA_getHBA(instance);
    if (hba == nullptr) continue;
    const auto port = static_cast<uint32_t>(instance);
    const bool k7k = hba_isK7Kdapter(port) != 0;
    if (!k7k && hba_isBrisaAdapter(port) == 0 && hba_isCorraAdapter(port) == 0) continue;
    RVX_DCBX_CONFIG config = {};
    status = RVGetiDCBXConfig(hba->device, &config);
    if (status != RVXGT_NONE) {
      LOG_TRACE(" RVGetiDCBXConfig call failed with rc = %d\n", status);
      continue;
    }
    LOG_TRACE(" RVGetiDCBXConfig call succeed with rc = %d\n", status);
    fillCopy(hba->dcbxSettings, config, k7k);
  }
  return status;
}
