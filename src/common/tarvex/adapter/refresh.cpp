// Pending changes of a port: the move of pending rows into the image, the test whether anything
// is pending, the question on leaving a menu, and the re-reads that drop what is pending.
#include "adapter/refresh.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "access/identity.h"
#include "adapter/boot_code.h"
#include "adapter/commit.h"
#include "adapter/save_actions.h"
#include "api/adapter_params_api.h"
#include "api/boot_api.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "api/port_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "params/param_gates.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"
#include "targets/chap_table.h"
#include "targets/target_commit.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kAnswerSize = 128;
constexpr size_t kSerialChars = 255;
constexpr size_t kNameChars = 224;

/// Reads one record for the re-read, tracing it; failures at the error level.
RVXGT_STATUS traced(RVXGT_STATUS status, const char* call, uint32_t instance) {
  if (status != RVXGT_NONE) {
    LOG_ERROR("%s failed for instance %u, status 0x%x\n", call, instance, status);
  } else {
    LOG_TRACE("%s instance %u status 0x%x\n", call, instance, status);
  }
  return status;
}

/// Step 6 of the re-read: the boot code, whose statuses decide nothing about the re-read; a
/// failed read is kept in the record, so that the copy it left is never written back.
void rereadBootcode(hbaEntry_t& hba) {
  BootcodeData& data = hba.BootcodeInfo.BootcodeData;
  const auto model = static_cast<int32_t>(hba.hbaModel);
  if (OSD_FWSupportsReadBootcode(hba.PortalInfo.FWVersion, model) != 0) {
    data.BootcodeValid = BOOTCODE_FW_NOT_PERMITTED;
    return;
  }
  const RVXGT_STATUS status = RVGetBootcodeInfo(hba.device, &data);
  LOG_TRACE("RVGetBootcodeInfo status 0x%x valid %u\n", status, data.BootcodeValid);
  hba.bootcodeReadStatus = status;
  if (status != RVXGT_NONE || data.BootcodeValid == 0) return;
  if (OSD_BootcodeSupported(data.MajorVer, data.MinorVer, model) != 0) {
    data.BootcodeValid = BOOTCODE_VERSION_NOT_SUPPORTED;
  }
  if (hbaVersionCheck_BootcodeDhcpWithModel(hba.hbaModel, &hba) == 0) {
    hba.bootcodeReadStatus = RVGetBootcodeDhcp(hba.device, &hba.BootcodeInfo.BootcodeDhcpData);
  }
}

// A re-read keeps what a save left marked (its write or logout failed, or no save ran), so that
// the next save retries it instead of losing the edit.

/// The target slots that a save left marked.
using PendingSlots = std::vector<std::pair<uint32_t, TGTENTRY>>;

/// Takes the marked slots out of the table before the targets are read again.
PendingSlots takePendingSlots(hbaEntry_t& hba) {
  PendingSlots kept;
  if (hba.TgtTbl == nullptr) return kept;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = hba.TgtTbl[slot];
    if (tgt.dev != nullptr && (tgt.modified != 0 || tgt.logout != 0)) {
      kept.emplace_back(slot, std::move(tgt));
      tgt = TGTENTRY{};
    }
  }
  return kept;
}

/// Puts the marked slots back over what the re-read found, so that the next save retries them
/// instead of losing the edit. The targets an iSNS server lists were merged while those slots were
/// out of the table, so one may sit in a kept slot or double a kept entry: they are merged again
/// around the kept slots.
void restorePendingSlots(hbaEntry_t& hba, PendingSlots& kept) {
  if (kept.empty() || hba.TgtTbl == nullptr) return;
  bool listed = false;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = hba.TgtTbl[slot];
    if (tgt.dev != nullptr && isUnsavedIsnsEntry(*tgt.dev) && tgt.modified == 0 &&
        tgt.logout == 0) {
      tgt = TGTENTRY{};
      listed = true;
    }
  }
  for (auto& [slot, tgt] : kept) hba.TgtTbl[slot] = std::move(tgt);
  LOG_TRACE("inst %d kept %zu target slots still marked\n", hba.tableInst, kept.size());
  if (listed) HBA_loadisnsTgts(&hba, hba.device, static_cast<uint32_t>(hba.tableInst));
}

/// The CHAP entries that a save left marked, by index.
using PendingChap = std::vector<std::pair<uint32_t, std::unique_ptr<ChapTblEntry>>>;

PendingChap takePendingChap(hbaEntry_t& hba) {
  PendingChap kept;
  if (hba.ChapTbl.modified == 0) return kept;
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    std::unique_ptr<ChapTblEntry>& entry = hba.ChapTbl.ct[index];
    if (entry != nullptr && entry->modified != 0) kept.emplace_back(index, std::move(entry));
  }
  return kept;
}

/// Puts the marked CHAP entries back over what the re-read found, with the table's mark.
void restorePendingChap(hbaEntry_t& hba, PendingChap& kept) {
  if (kept.empty()) return;
  HBACHAPTBL& table = hba.ChapTbl;
  for (auto& [index, entry] : kept) {
    if (table.ct[index] == nullptr) ++table.entries;
    table.ct[index] = std::move(entry);
  }
  table.modified = 1;
  LOG_TRACE("inst %d kept %zu CHAP entries still marked\n", hba.tableInst, kept.size());
}

/// "Refreshing HBA data...", as a result line or, in library mode, as a trace line.
void printRefreshLine(const char* text) {
  if (isTarvON() != 0) {
    LOG_TRACE("%s.\n", text);
  } else {
    PRINT("%s\n", text);
  }
}

}  // namespace

int32_t hbaParams_checkChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  return hba != nullptr && hba->hbaParms != nullptr && hba->hbaParms->modified != 0 ? 1 : 0;
}

int32_t HBA_checkForChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return 0;
  if (HBAFW_checkHBAIFWChanges(instance) != 0) return 1;
  if (hbaChap_checkChanges(instance) != 0) return 1;
  if (hbaTgt_checkChanges(instance) != 0) return 1;
  if (hba->portConfigParams.linkConfigModified != 0) return 1;
  if (hbaBootcode_checkChanges(instance) != 0) return 1;
  if (hbaParams_checkChanges(instance) != 0) return 1;
  if (HBA_aliasModifiedFor(static_cast<int32_t>(instance)) != 0) return 1;
  return 0;
}

void HBA_askToSaveChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  std::string serial;
  std::string name;
  if (hba != nullptr) {
    serial = std::string(textOf(hba->PortalInfo.SerialNum).substr(0, kSerialChars));
    if (hba->IFW != nullptr) {
      name = std::string(textOf(hba->IFW->IFW_image.iSCSIName).substr(0, kNameChars));
    }
  }
  PRINT(
      "You have pending changes to this port with\nSerial number:%s\niSCSI Name: %s\nWould you "
      "like to save, not save, or refresh (YES, NO, R) [YES]:",
      serial.c_str(), name.c_str());
  char answer[kAnswerSize];
  // End of input is no answer: the changes stay pending.
  if (ui_readUserInput(answer, sizeof answer) != 0) return;
  ui_strToUpper(answer);
  // The yes test trims the answer in place, so the trimmed text is taken first.
  const std::string given(trimmed(answer));
  if (given.empty() || utils_theAnswerIsYES(answer) != 0) {
    const int32_t result = HBA_SaveHBASettings(instance);
    if (result != 0) {
      CORE_printErr(static_cast<uint32_t>(result));
      if (checkPause() == 0) ui_pause(nullptr);
    }
  } else if (given == "R") {
    HBA_Refresh();
  }
}

int32_t HBA_Refresh() {
  const int32_t remembered = currentHBAInstance;
  HBA_cleanHBATable();
  int32_t result = HBA_initHBATable();
  const hbaEntry_t* hba = HBA_getHBA(remembered);
  if (hba != nullptr) {
    HBA_setCurrentInstance(static_cast<uint32_t>(remembered));
    printRefreshLine("Refreshing HBA data...");
    hbaVersionCheck_SetHBAParams(hba);
    printRefreshLine("Done.");
  } else {
    LOG_WARNING("No HBAs Detected in system\n\n");
    result = CORE_ERR_NO_HBAS;
  }
  if (checkPause() == 0) ui_pause(nullptr);
  return result;
}

int32_t HBA_RefreshByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->device == kClosedDevice) return CORE_ERR_NO_HBA;
  if (hba->IFW == nullptr || hba->hbaParms == nullptr) {
    const int32_t loaded = HBA_getHbaIFW(instance);
    if (loaded != 0) return loaded;
  }
  RVXGT_STATUS status = RVXGT_NONE;
  // The property reads clear their record before they ask: a failed one keeps what the port
  // held, whose firmware version, serial number and address the next save and its gates use.
  HBAISCSINODE node{};
  const RVXGT_STATUS nodeStatus = traced(RVGetHbaDeviceNodePropertyiSCSI(hba->device, &node),
                                         "RVGetHbaDeviceNodePropertyiSCSI", instance);
  if (nodeStatus == RVXGT_NONE) hba->NodeInfo = node;
  status |= nodeStatus;
  HBAISCSIPORTAL portal{};
  const RVXGT_STATUS portalStatus =
      traced(RVGetHbaDevicePortalPropertyiSCSI(hba->device, hba->NodeInfo.PortNumber, &portal),
             "RVGetHbaDevicePortalPropertyiSCSI", instance);
  if (portalStatus == RVXGT_NONE) hba->PortalInfo = portal;
  status |= portalStatus;
  // Nor does a failed link-word read put the default in place of the port's word: a later link
  // edit changes the word bit by bit, and the save would write the default's other bits.
  const uint16_t link = hba->portConfigParams.linkConfig;
  const RVXGT_STATUS linkStatus = HBA_readLinkConfig(hba);
  if (linkStatus != RVXGT_NONE) hba->portConfigParams.linkConfig = link;
  status |= linkStatus;
  hba->portConfigParams.taskMgmtTimeOutModified = 0;
  // A block whose read failed keeps what the port held: a cleared copy taken for its settings
  // would be written back by the next save.
  FW image{};
  const RVXGT_STATUS imageStatus =
      traced(RVGetInitFW(hba->device, &image), "RVGetInitFW", instance);
  if (imageStatus == RVXGT_NONE) hba->IFW->IFW_image = image;
  status |= imageStatus;
  hba->IFW->modified = IFW_MOD_NONE;
  HBA_PARAMS params = *hba->hbaParms;
  const RVXGT_STATUS paramsStatus = traced(RVGetHBALevelParams_Implementation(hba->device, &params),
                                           "RVGetHBALevelParams", instance);
  if (paramsStatus == RVXGT_NONE) *hba->hbaParms = params;
  status |= paramsStatus;
  hba->hbaParms->modified = 0;
  if (HBA_iSNSSupported(hba) != 0 && OSD_iSNSSupported(hba->PortalInfo.DriverVersion) == 0) {
    hba->IFW->iSNSInfo.RequestFlags = kIsnsReadFlags;
    status |= traced(RVGet_iSNSDiscoveryConfig(hba->device, &hba->IFW->iSNSInfo),
                     "RVGet_iSNSDiscoveryConfig", instance);
    hba->IFW->isnsModified = 0;
  }
  rereadBootcode(*hba);
  if (status != RVXGT_NONE) {
    LOG_ERROR("Error Read FW settings from HBA instance %d\n", instance);
    return CORE_ERR_EXT;
  }
  PendingSlots kept = takePendingSlots(*hba);
  const RVXGT_STATUS targets = HBA_LoadDDBs(instance, 'r');
  restorePendingSlots(*hba, kept);
  if (targets != RVXGT_NONE) {
    LOG_ERROR("Error Read Targets from HBA instance %d\n", instance);
    return CORE_ERR_EXT;
  }
  // A table that still has the old layout reads with a status of its own; the conversion mends it.
  PendingChap keptChap = takePendingChap(*hba);
  const RVXGT_STATUS chap = hbaChap_LoadTbl(instance);
  restorePendingChap(*hba, keptChap);
  if (chap != RVXGT_NONE && chap != RVXGT_CHAP_NOT_UPDATED) {
    LOG_ERROR("Error Read CHAP Information from HBA instance %d\n", instance);
    return CORE_ERR_EXT;
  }
  return 0;
}

uint32_t HBA_SaveWithoutAsking() { return saveWithoutAsking; }

void HBA_SetSaveWithoutAsking(uint32_t value) { saveWithoutAsking = value; }
