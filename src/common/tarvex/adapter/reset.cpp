// Resetting a port and the waits until its firmware, or its driver, answers again.
#include "adapter/reset.h"

#include "adapter/boot_code.h"
#include "adapter/commit.h"
#include "api/diag_api.h"
#include "api/port_api.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "ports/port_table.h"

namespace {

/// Bit 0x200 of the image's TCP options: the IPv4 address comes by DHCP.
constexpr uint16_t kTcpDhcpBit = 0x200;
/// Bit 0x8000 of the image's IP options: IPv4 is enabled.
constexpr uint16_t kIPv4EnableBit = 0x8000;
// Bits of the firmware state's DHCP word.
constexpr uint16_t kDhcpInProgress = 0x2;
constexpr uint16_t kDhcpDone = 0x4;
/// The state of firmware that is up while its link is down.
constexpr uint16_t kStateUpLinkDown = kFwStateDhcpInProgress;
constexpr uint16_t kLinkDown = 0;

enum class WaitKind { kAfterReset, kAfterAcbWrite };

bool dhcpOn(const FW& image) { return (image.DeviceInfo.TCPOptions & kTcpDhcpBit) != 0; }

/// Whether a port whose firmware state is 0 may be used again.
bool readyAfter(WaitKind kind, const FW& image, uint16_t dhcpState) {
  if (kind == WaitKind::kAfterReset) {
    return (dhcpState & kDhcpInProgress) == 0 || (dhcpState & kDhcpDone) != 0;
  }
  return !dhcpOn(image) || (image.DeviceInfo.IPOptions & kIPv4EnableBit) == 0 ||
         (dhcpState & kDhcpDone) != 0;
}

int32_t waitForPort(uint32_t instance, WaitKind kind, uint32_t polls, uint32_t seconds) {
  PRINT("inst %d Waiting for port to be ready\n", instance);
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_HBAINV;
  const FW& image = hba->IFW->IFW_image;
  for (uint32_t poll = 0; poll < polls; ++poll) {
    FWSTATEPROPS state = {};
    const RVXGT_STATUS status = RVGetHbaFWStateProps(hba->device, &state);
    LOG_TRACE("RVGetHbaFWStateProps inst %u status 0x%x state 0x%x dhcp 0x%x link 0x%x\n", instance,
              status, state.State, state.dhcpState, state.linkStatus);
    if (status != RVXGT_NONE) {
      LOG_AT(TraceLevel::Low, "DBG:Card not responsive waiting %d.\n", poll);
      dwix_OSSSleep(seconds);
      continue;
    }
    uint16_t firmware = state.State;
    // Without DHCP the firmware's DHCP bit says nothing.
    if (!dhcpOn(image)) firmware &= static_cast<uint16_t>(~kFwStateDhcpInProgress);
    if (firmware == 0 && readyAfter(kind, image, state.dhcpState)) {
      LOG_AT(TraceLevel::Low, "DBG:HBA ready! ...\n");
      return 0;
    }
    if (firmware == kStateUpLinkDown && state.linkStatus == kLinkDown) return 0;
    LOG_AT(TraceLevel::Low, "DBG:State not ready waiting %d..\n", poll);
    dwix_OSSSleep(seconds);
  }
  LOG_ERROR("Timedout waiting for card to return from reset\n");
  return 0;
}

/// A port that the host may not boot from: its boot settings were read and boot is off. One whose
/// boot settings could not be read may be the boot port, so it is not reset unasked.
bool mayNotBoot(const hbaEntry_t& hba) {
  if (hba.bootcodeReadStatus != RVXGT_NONE) {
    LOG_TRACE("HBA_canReset: boot settings unread (0x%x)\n", hba.bootcodeReadStatus);
    return false;
  }
  return hbaBootcode_IsEnabled(&hba) == 0;
}

}  // namespace

int32_t HBA_Reset(uint32_t instance) { return HBA_Reset_impl(instance, 0); }

int32_t HBA_Reset_impl(uint32_t instance, uint32_t chipReset) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const int32_t privilege = HBA_checkWritePrivilege();
  if (privilege != 0) return privilege;
  if (hba->IFW != nullptr) hba->IFW->modified = IFW_MOD_NONE;

  ResetRecord reset = {};
  const bool converged = CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel));
  reset.ResetOptions =
      converged && chipReset != 0 ? RVXGT_DEF_HBA_CHIP_RESET : RVXGT_DEF_PORT_FUNCTION_RESET;
  LOG_TRACE("HBA_Reset_impl inst %u reset option %u\n", instance, reset.ResetOptions);
  PRINT("Resetting HBA.  This may take a few minutes.\n");
  const RVXGT_STATUS status = RVResetHBA(hba->device, &reset);
  LOG_TRACE("RVResetHBA inst %u status 0x%x\n", instance, status);
  hba_RVSet_iSNSDiscoveryConfig_CALLED = 0;

  const parentHBA_t* adapter = hba->parent_hba;
  if (adapter != nullptr && adapter->port0 != nullptr && adapter->port1 != nullptr) {
    HBA_wait_for_port_to_come_back(static_cast<uint32_t>(adapter->port0->tableInst));
    HBA_wait_for_port_to_come_back(static_cast<uint32_t>(adapter->port1->tableInst));
  } else {
    HBA_wait_for_port_to_come_back(instance);
  }
  return static_cast<int32_t>(status);
}

int32_t HBA_canReset_impl(const hbaEntry_t* hba) {
  if (hba == nullptr || hba->parent_hba == nullptr) return 0;
  const parentHBA_t& adapter = *hba->parent_hba;
  if (adapter.port0 != nullptr && adapter.port1 != nullptr) {
    LOG_TRACE("HBA_canReset: boot flags 0x%x and 0x%x\n",
              adapter.port0->BootcodeInfo.BootcodeData.Flags,
              adapter.port1->BootcodeInfo.BootcodeData.Flags);
    return mayNotBoot(*adapter.port0) && mayNotBoot(*adapter.port1) ? 1 : 0;
  }
  LOG_TRACE("HBA_canReset: boot flags 0x%x\n", hba->BootcodeInfo.BootcodeData.Flags);
  return mayNotBoot(*hba) ? 1 : 0;
}

int32_t HBA_canReset(uint32_t instance) {
  return HBA_canReset_impl(HBA_getHBA(static_cast<int32_t>(instance)));
}

int32_t HBA_wait_for_port_to_come_back(uint32_t instance) {
  return waitForPort(instance, WaitKind::kAfterReset, kResetWaitPolls, kResetWaitSeconds);
}

int32_t HBA_wait_for_set_acb_to_finish(uint32_t instance) {
  return waitForPort(instance, WaitKind::kAfterAcbWrite, kAcbWaitPolls, kAcbWaitSeconds);
}

RVXGT_STATUS wait_for_driver(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  RVXGT_STATUS status = RVXGT_NONE;
  for (uint32_t poll = 0; poll < kResetWaitPolls; ++poll) {
    DRIVERPROPS props = {};
    status = RVGetHbaDeviceDriverPropertyiSCSI(hba->device, &props);
    if (status == RVXGT_NONE) {
      LOG_AT(TraceLevel::Low, "DBG:Driver ready! ...\n");
      return status;
    }
    LOG_ERROR("RVGetHbaDeviceDriverPropertyiSCSI return code = 0x%x\n", status);
    dwix_OSSSleep(kResetWaitSeconds);
  }
  LOG_ERROR("Timed out waiting for the driver, last status 0x%x\n", status);
  return status;
}
