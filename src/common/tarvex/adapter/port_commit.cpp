// The commit of one port's changes in their fixed order: the initialise-firmware block or the
// address control block, the link word, the alias, the adapter-level parameters, the iSNS
// settings, the CHAP entries and targets, the send targets and the boot code. Each step works on
// the port's own record and device handle.
#include <cstdint>
#include <cstring>

#include "access/identity.h"
#include "access/record_translation.h"
#include "adapter/boot_code.h"
#include "adapter/commit.h"
#include "adapter/reset.h"
#include "api/adapter_params_api.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "dumps/adapter_record_dumps.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "targets/target_commit.h"

namespace {

constexpr uint32_t kAcbWriteBoth = kAcbWriteInUse | kAcbWriteFlash;
constexpr uint32_t kIsnsRereadPauseMs = 1000;

/// The message of a port commit's failure, by result.
struct CommitFailure {
  int32_t code;
  const char* message;
};
constexpr CommitFailure kCommitFailures[] = {
    {CORE_ERR_CHAP_SAVE_FAIL, "Error saving CHAP settings.\n"},
    {CORE_ERR_DDB_SAVE_FAIL, "Error saving Target settings.\n"},
    {CORE_ERR_SETBOOTCODE, "Error writing Bootcode to FLASH\n"},
    {CORE_ERR_INITFW_INVALID, "InitFW values invalid. Save failed.\n"},
    {CORE_ERR_SAVE_INITFW, "Failed to save the InitFW values.\n"},
};

/// Keeps the first failure.
void keepFirst(int32_t& result, int32_t failure) {
  if (result == CORE_STATUS_GOOD) result = failure;
}

/// The address-control-block path: a running port takes the block at once (after its targets
/// are logged out and the block is disabled); a port the host may boot from takes it in flash
/// only and needs a reset. The last device status.
RVXGT_STATUS writeAcb(hbaEntry_t* hba, uint32_t* resetNeeded) {
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  FW copy = hba->IFW->IFW_image;
  ACB acb{};
  RVXGT_STATUS status = initFWToACB(&copy, &acb);
  if (status == RVXGT_NONE && HBA_canReset(instance) == 1) {
    // The sessions end with the address they run on; the save that follows writes them back.
    const int32_t logout = hbaTgt_logoutTgtsByHBA(hba, hba->device);
    LOG_TRACE("inst %u hbaTgt_logoutTgtsByHBA rc=%d\n", instance, logout);
    status = RVDisableACB(hba->device);
    LOG_TRACE("inst %u RVDisableACB rc=0x%x\n", instance, status);
    if (status != RVXGT_NONE) {
      ACB current{};
      status = RVGetACB(hba->device, &current);
      LOG_TRACE("inst %u RVGetACB rc=0x%x\n", instance, status);
    }
    if (status == RVXGT_NONE) {
      status = RVSetACB(hba->device, &acb, kAcbWriteBoth);
      LOG_TRACE("inst %u RVSetACB mode %u rc=0x%x\n", instance, kAcbWriteBoth, status);
      if (status == RVXGT_INV_INITFW_DATA) HBA_validateIPbeforeSaveMsg(1);
    }
  } else if (status == RVXGT_NONE) {
    status = RVSetACB(hba->device, &acb, kAcbWriteFlash);
    LOG_TRACE("inst %u RVSetACB mode %u rc=0x%x\n", instance, kAcbWriteFlash, status);
    if (status == RVXGT_NONE) *resetNeeded = 1;
  }
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %u address control block write failed: 0x%x\n", instance, status);
  }
  HBA_wait_for_set_acb_to_finish(instance);
  return status;
}

/// The initialise-firmware path: the whole block, with the iSNS settings the firmware held
/// before written back after it; always followed by a reset.
RVXGT_STATUS writeInitFw(hbaEntry_t* hba, uint32_t* resetNeeded) {
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  FW& image = hba->IFW->IFW_image;
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings != nullptr && settings->iscsi_cli_trace_output_dump_mem_fw_cmp_inst.active &&
      settings->iscsi_cli_trace_output_dump_mem_fw_cmp_inst.value == hba->tableInst) {
    hba_debug_saved_values.image = image;
    hba_debug_saved_values.instance = instance;
    hba_debug_saved_values.valid = 1;
  }
  dump_FW(instance, kAdapterDumpLevel, &image, nullptr, "Dump before call RVSetInitFW");
  RVX_ISNS_CONFIG isns{};
  RVXGT_STATUS isnsRead = RVXGT_UNKNOWN;
  if (HBA_iSNSSupported(hba) == 1) {
    isns.RequestFlags = kIsnsReadFlags;
    isnsRead = RVGet_iSNSDiscoveryConfig(hba->device, &isns);
    LOG_TRACE("inst %u RVGet_iSNSDiscoveryConfig rc=0x%x\n", instance, isnsRead);
  }
  const RVXGT_STATUS status = RVSetInitFW(hba->device, &image);
  LOG_TRACE("inst %u RVSetInitFW rc=0x%x\n", instance, status);
  if (status != RVXGT_NONE) LOG_ERROR("inst %u RVSetInitFW return code = 0x%x\n", instance, status);
  if (isnsRead == RVXGT_NONE) {
    const RVXGT_STATUS back = RVSet_iSNSDiscoveryConfig(hba->device, &isns);
    LOG_TRACE("inst %u RVSet_iSNSDiscoveryConfig rc=0x%x\n", instance, back);
  }
  *resetNeeded = 1;
  LOG_TRACE("resetting flag value = %d 1=CHIP RESET, 0=FUNCTION RESET\n", 1);
  LOG_TRACE("DBG: resetting hba because ifw changed\n");
  return status;
}

void commitImage(hbaEntry_t* hba, uint32_t* resetNeeded, int32_t& result) {
  hbaIFW_t& ifw = *hba->IFW;
  const RVXGT_STATUS status = ifw.acbSupported == 1 && ifw.modified == IFW_MOD_ACB
                                  ? writeAcb(hba, resetNeeded)
                                  : writeInitFw(hba, resetNeeded);
  if (status != RVXGT_NONE) {
    keepFirst(result,
              status == RVXGT_INV_INITFW_DATA ? CORE_ERR_INITFW_INVALID : CORE_ERR_SAVE_INITFW);
    return;
  }
  ifw.modified = IFW_MOD_NONE;
  HBA_SyncBootcodeDHCP(hba);
}

/// True when the settings read back equal what was written.
bool isnsReadsBack(const hbaEntry_t* hba, RVXGT_HANDLE device) {
  dwix_OSSSleepMilliseconds(kIsnsRereadPauseMs);
  const RVX_ISNS_CONFIG& wanted = hba->IFW->iSNSInfo;
  RVX_ISNS_CONFIG read{};
  read.RequestFlags = kIsnsReadFlags;
  if (RVGet_iSNSDiscoveryConfig(device, &read) != RVXGT_NONE) return false;
  return memcmp(&read.ipAddr, &wanted.ipAddr, sizeof read.ipAddr) == 0 &&
         read.PortNumber == wanted.PortNumber &&
         read.performiSNSDiscovery == wanted.performiSNSDiscovery;
}

/// The iSNS settings the user edited. A failed write counts only when iSNS was or becomes on:
/// turning off what is off changes nothing on the adapter.
void commitIsns(hbaEntry_t* hba, uint32_t* resetNeeded, int32_t& result) {
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  hbaIFW_t& ifw = *hba->IFW;
  const RVXGT_HANDLE device = HBA_GetDevice(hba->tableInst);
  RVX_ISNS_CONFIG before{};
  before.RequestFlags = kIsnsReadFlags;
  const bool wasOff =
      RVGet_iSNSDiscoveryConfig(device, &before) == RVXGT_NONE && before.performiSNSDiscovery != 1;

  const RVX_ISNS_CONFIG copy = ifw.iSNSInfo;
  dump_RVX_ISNS_CONFIG(instance, kAdapterDumpLevel, &copy, "Dump before call RVSet_iSNSDiscovery");
  RVXGT_STATUS status = RVSet_iSNSDiscoveryConfig(device, &copy);
  LOG_TRACE("inst %u RVSet_iSNSDiscoveryConfig rc=0x%x\n", instance, status);
  if (ifw.modified != IFW_MOD_INITFW) hba_SET_RVSet_iSNSDiscoveryConfig_CALLED();

  RVXGT_STATUS acbStatus = RVXGT_NONE;
  // Only a port with an address control block takes one.
  if (ifw.acbSupported == 1) {
    FW image = ifw.IFW_image;
    ACB acb{};
    acbStatus = initFWToACB(&image, &acb);
    if (acbStatus == RVXGT_NONE) acbStatus = RVSetACB(device, &acb, kAcbWriteFlash);
    LOG_TRACE("inst %u RVSetACB mode %u rc=0x%x\n", instance, kAcbWriteFlash, acbStatus);
    if (acbStatus == RVXGT_NONE) HBA_wait_for_set_acb_to_finish(instance);
  }
  if (status == RVXGT_UNKNOWN && isnsReadsBack(hba, device)) {
    LOG_TRACE("inst %u iSNS settings read back as written\n", instance);
    status = RVXGT_NONE;
  }
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %u iSNS settings write failed: 0x%x\n", instance, status);
    if (!wasOff || ifw.iSNSInfo.performiSNSDiscovery == 1) keepFirst(result, CORE_ERR_SAVE_INITFW);
  }
  if (acbStatus != RVXGT_NONE) keepFirst(result, CORE_ERR_SAVE_INITFW);
  if (status == RVXGT_NONE && acbStatus == RVXGT_NONE) ifw.isnsModified = 0;
  if ((ifw.iSNSInfo.StatusFlags & kIsnsNoResetNeeded) == 0) *resetNeeded = 1;
}

}  // namespace

int32_t HBA_SavePort(hbaEntry_t* hba, uint32_t* resetNeeded) {
  if (hba == nullptr || resetNeeded == nullptr) return CORE_ERR_NO_HBA;
  LOG_ENTER();
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  hba_RVSet_iSNSDiscoveryConfig_CALLED = 0;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  if (const int32_t rc = HBA_checkIfCanSavePort(hba); rc != CORE_STATUS_GOOD) return rc;

  // An image write does not mark the iSNS settings for writing: the block write puts back what
  // the firmware held, and a copy that was never read from the adapter is never sent.
  int32_t result = CORE_STATUS_GOOD;
  if (hba->IFW != nullptr && hba->IFW->modified != IFW_MOD_NONE) {
    commitImage(hba, resetNeeded, result);
  }
  if (hba->portConfigParams.linkConfigModified != 0) {
    const RVXGT_STATUS status =
        RVSetAutoNegFlowCntlLinkSpd(hba->device, hba->portConfigParams.linkConfig);
    LOG_TRACE("inst %u RVSetAutoNegFlowCntlLinkSpd rc=0x%x\n", instance, status);
    if (status != RVXGT_NONE) {
      LOG_ERROR("inst %u link settings write failed: 0x%x\n", instance, status);
      keepFirst(result, CORE_ERR_WRITE_FAILED);
    }
  }
  if (hba->hbaParms != nullptr && HBA_aliasModifiedFor(hba->tableInst) == 1) {
    const RVXGT_STATUS status = RVSetHBAAlias(hba->device, hba->hbaParms->hbaParms.Alias);
    LOG_AT(TraceLevel::Low, "inst %u RVSetHBAAlias rc=0x%x\n", instance, status);
    // Only this port's mark: another port's alias still waits for that port's save.
    HBA_clearAliasModifiedFor(hba->tableInst);
    if (status != RVXGT_NONE) {
      LOG_ERROR("inst %u alias write failed: 0x%x\n", instance, status);
      keepFirst(result, CORE_ERR_WRITE_FAILED);
    }
  }
  if (hba->hbaParms != nullptr && hba->hbaParms->modified != 0) {
    dump_HBA_PARAMS(instance, kAdapterDumpLevel, hba->hbaParms.get(),
                    "Dump before call RVSetHBALevelParams");
    RVXGT_STATUS status = RVSetHBALevelParams(hba->device, &hba->hbaParms->hbaParms);
    LOG_TRACE("inst %u RVSetHBALevelParams rc=0x%x\n", instance, status);
    if (status == RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL) {
      LOG_TRACE("inst %u adapter-level parameters not kept by this model\n", instance);
      status = RVXGT_NONE;
    }
    if (status != RVXGT_NONE) {
      LOG_ERROR("inst %u adapter-level parameters write failed: 0x%x\n", instance, status);
      keepFirst(result, CORE_ERR_WRITE_FAILED);
    } else if (result == CORE_STATUS_GOOD) {
      *resetNeeded = 1;
    }
  }
  if (hba->IFW != nullptr && HBA_iSNSSupported(hba) == 1 && hba->IFW->isnsModified != 0) {
    commitIsns(hba, resetNeeded, result);
  }
  if (result == CORE_STATUS_GOOD) result = hbaTgt_saveToFlashByInst(instance);
  if (result == CORE_STATUS_GOOD) result = hbaTgt_saveMarkedSendTargets(hba);
  if (result == CORE_STATUS_GOOD && hba->BootcodeInfo.modified == 1) {
    HBA_SyncBootcodeDHCP(hba);
    const uint32_t withDhcp = hbaVersionCheck_BootcodeDhcp(hba) == 0 ? 1 : 0;
    result = hbaBootcode_SetBootcode(instance, &hba->BootcodeInfo, withDhcp);
    hba->BootcodeInfo.modified = 0;
  }
  for (const CommitFailure& failure : kCommitFailures) {
    if (failure.code == result) LOG_ERROR("%s", failure.message);
  }
  return result;
}
