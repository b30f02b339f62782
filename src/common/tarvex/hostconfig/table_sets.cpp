// The import sets that replace a port's tables: C (the CHAP table), T (the targets, whose old
// entries are removed from the adapter at once) and B (the boot settings), with the tests the
// target set makes before it removes anything.
#include <algorithm>
#include <cstring>
#include <new>

#include "adapter/commit.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/param_entry.h"
#include "hostconfig/import_sets.h"
#include "ports/boot_state.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/chap_operations.h"
#include "targets/target_commit.h"
#include "targets/target_table.h"

namespace {

/// Empties a cached CHAP entry for its write as deleted; the Link word stays.
void clearChapEntry(ChapTblEntry& entry) {
  ChapEntry& ce = entry.ce;
  memset(ce.ChapName, 0, sizeof ce.ChapName);
  memset(ce.ChapSecret, 0, sizeof ce.ChapSecret);
  ce.ChapSecretLength = 0;
  ce.Flags = 0;
  entry.modified = 1;
  entry.deleted = 1;
}

/// The port's target table, loaded when the port has none yet; null when it cannot be had.
TGTENTRY* targetTableOf(hbaEntry_t& destination) {
  if (destination.TgtTbl == nullptr && destination.tableInst >= 0) {
    const RVXGT_STATUS status =
        HBA_LoadDDBs(static_cast<uint32_t>(destination.tableInst), kTgtLoadRam);
    if (status != RVXGT_NONE) return nullptr;
  }
  return destination.TgtTbl.get();
}

/// Copies a DHCP identifier of the boot settings by its recorded length, at most
/// kImportDhcpIdMax bytes; the bytes after it stay.
void copyDhcpId(char* to, uint8_t& toLength, const char* from, uint8_t fromLength) {
  const auto length = static_cast<uint8_t>(std::min<uint32_t>(fromLength, kImportDhcpIdMax));
  memcpy(to, from, length);
  toLength = length;
}

}  // namespace

int32_t hbaImport_setChapTable(hbaEntry_t* destination, const hbaEntry_t* source,
                               const importNetOptions_t* /*options*/) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  HBACHAPTBL& table = destination->ChapTbl;
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    if (table.ct[index] == nullptr) continue;
    clearChapEntry(*table.ct[index]);
    table.modified = 1;
    hbaChap_DeleteChapFromDDB(destination, index);
  }
  table.entries = 0;
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    const ChapTblEntry* recorded = source->ChapTbl.ct[index].get();
    if (recorded == nullptr) continue;
    auto& slot = table.ct[index];
    if (slot == nullptr) {
      slot.reset(new (std::nothrow) ChapTblEntry{});
      if (slot == nullptr) continue;
    }
    // The file holds no secrets: an entry read from it arrives with an empty one.
    slot->ce = recorded->ce;
    slot->modified = 1;
    slot->deleted = 0;
    ++table.entries;
    table.modified = 1;
  }
  table.need_conv = 0;
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_checkBeforeTargetRemoval(hbaEntry_t* destination, bool commitsAsk) {
  if (destination == nullptr || destination->tableInst < 0) return CORE_ERR_NO_HBA;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  const auto instance = static_cast<uint32_t>(destination->tableInst);
  CurrentPortScope scope;
  HBA_setCurrentInstance(instance);
  if (HBAFW_CheckZIO() == 1) {
    PRINT(
        "If ZIO mode is enabled, the ZIO count must be valid (2 - 16).\nYou must either disable "
        "ZIO mode or enter a valid ZIO count before proceeding.\n");
    return CORE_ERR_INV;
  }
  if (HBA_checkIfCanSavePort(destination) != CORE_STATUS_GOOD) {
    HBA_validateIPbeforeSaveMsg(1);
    return CORE_ERR_SAVE_INITFW;
  }
  // The commit's boot question, asked while nothing is removed yet.
  if (in_interactive_mode() == 1 &&
      (hbaBootcode_IsEnabled(destination) == 1 || HBA_canReset(instance) == 0)) {
    LOG_WARNING("Possible OS Crash if booted from iSCSI and HBA is reset\n");
    LOG_WARNING("or boot target is logged out, or chap is converted.\n");
    // Commits made without the save questions take the warning as accepted and ask nothing, so
    // neither does this test; nor does such a yes let the commit reset the adapter.
    if (!commitsAsk) return CORE_STATUS_GOOD;
    if (AskSaveWhenBootEnable() != 1) return kImportDeclined;
    HBA_setBootQuestionAnswered(1);
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_setTargetSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                    const importNetOptions_t* options) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  // Only the interactive import gives options, and it commits without the save questions.
  if (const int32_t rc = hbaImport_checkBeforeTargetRemoval(destination, options == nullptr);
      rc != CORE_STATUS_GOOD) {
    return rc;
  }
  const auto instance = static_cast<uint32_t>(destination->tableInst);
  TGTENTRY* slots = targetTableOf(*destination);
  if (slots == nullptr) return CORE_ERR_DDB_SAVE_FAIL;

  for (uint32_t id = 0; id < kTargetSlots; ++id) {
    TGTENTRY& slot = slots[id];
    if (slot.dev == nullptr) continue;
    slot.dev->DeviceState = kDeviceUnassigned;
    slot.logout = 1;
    slot.modified = 1;
    slot.LunTbl.reset();
    slot.NumberOfLuns = 0;
  }
  // The old targets leave the adapter before the recorded ones take their slots.
  const int32_t removed =
      hbaTgt_saveTgtsByHBA(destination, HBA_GetDevice(destination->tableInst), instance);
  if (removed != CORE_STATUS_GOOD) {
    LOG_TRACE("inst %u removal of the targets before the import failed: %d\n", instance, removed);
    // The table is read again from the adapter, so that no removal mark waits for a later save of
    // the port, which would delete the targets after this import was reported as failed.
    HBA_LoadDDBs(instance, kTgtLoadRam);
    return CORE_ERR_DDB_SAVE_FAIL;
  }

  const TGTENTRY* recorded = source->TgtTbl.get();
  for (uint32_t id = 0; id < kTargetSlots; ++id) {
    TGTENTRY& slot = slots[id];
    const DEVICEENTRYISCSI* entry = recorded != nullptr ? recorded[id].dev.get() : nullptr;
    if (entry == nullptr) {
      slot = TGTENTRY{};
      continue;
    }
    if (slot.dev == nullptr) slot.dev.reset(new (std::nothrow) DEVICEENTRYISCSI{});
    if (slot.dev != nullptr) {
      *slot.dev = *entry;
      slot.modified = 1;
    }
    slot.logout = 0;
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_setBootSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                  const importNetOptions_t* /*options*/) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  BootcodeData& data = destination->BootcodeInfo.BootcodeData;
  const BootcodeData& recorded = source->BootcodeInfo.BootcodeData;
  data.Flags = recorded.Flags;
  data.PriID = recorded.PriID;
  data.PriLUN = recorded.PriLUN;
  data.SecID = recorded.SecID;
  data.SecLUN = recorded.SecLUN;

  BootcodeDhcpData& dhcp = destination->BootcodeInfo.BootcodeDhcpData;
  const BootcodeDhcpData& recordedDhcp = source->BootcodeInfo.BootcodeDhcpData;
  copyDhcpId(dhcp.AltClientID, dhcp.AltClientIDLength, recordedDhcp.AltClientID,
             recordedDhcp.AltClientIDLength);
  copyDhcpId(dhcp.VendorID, dhcp.VendorIDLength, recordedDhcp.VendorID,
             recordedDhcp.VendorIDLength);
  dhcp.UseRequireVIDLearnIQN = recordedDhcp.UseRequireVIDLearnIQN;
  dhcp.UseRequireRootPath = recordedDhcp.UseRequireRootPath;
  destination->BootcodeInfo.modified = 1;
  return CORE_STATUS_GOOD;
}
