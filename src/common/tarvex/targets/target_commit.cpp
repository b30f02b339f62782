// The target save of one port: every marked slot is logged out, the named modified entries are
// written, then the ids of the persistent send targets are reserved and those entries written;
// the logout of every target before the port's address settings are rewritten; the pending test
// and the counts of marked slots.
#include "targets/target_commit.h"

#include <string_view>

#include "access/identity.h"
#include "api/target_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/chap_table.h"
#include "targets/discovery_save.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

bool present(const TGTENTRY& slot) { return slot.dev != nullptr; }
bool bootEdit(const TGTENTRY& slot) { return (slot.ActionFlags & kTgtActionBootEdited) != 0; }
bool named(const TGTENTRY& slot) { return !textOf(slot.dev->EntryInfo.iSCSIName).empty(); }

/// Keeps the first failure.
void keepFirst(int32_t& result, int32_t failure) {
  if (result == CORE_STATUS_GOOD) result = failure;
}

/// True when the adapter's running copy of the slot is empty: a new slot, an unsaved iSNS entry,
/// or one whose earlier logout went through before its write failed. Its logout has nothing to
/// end, so a refused logout of it is no failure.
bool adapterLacksSlot(RVXGT_HANDLE device, uint32_t slot) {
  DEVICEENTRYISCSI running{};
  return RVGetDDBEntry(device, &running, slot) == RVXGT_NONE &&
         running.DeviceState == kDeviceUnassigned;
}

/// Logs the slot out; 0, or the failure of a slot the adapter holds.
int32_t logOutSlot(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t slot) {
  const int32_t rc = HBATGT_logout(hba, device, slot, 0, kTgtLogoutPlain);
  if (rc == CORE_STATUS_GOOD) return rc;
  if (adapterLacksSlot(device, slot)) {
    LOG_TRACE("tgtId %u is not held by the adapter yet; its logout is not needed\n", slot);
    return CORE_STATUS_GOOD;
  }
  return rc;
}

/// The 34-blank line that erases a progress line.
void eraseProgressLine() {
  static constexpr std::string_view kBlanks = "                                  ";
  static_assert(kBlanks.size() == kProgressEraseBlanks);
  PRINT("%s\r", kBlanks.data());
}

/// Writes the slot's entry (flash only for a boot edit) and clears its mark on success.
int32_t writeSlot(TGTENTRY& tgt, RVXGT_HANDLE device, uint32_t slot, uint32_t instance) {
  const uint32_t flashOnly = bootEdit(tgt) ? 1 : 0;
  const int32_t rc = HBATGT_SetDDB(device, tgt.dev.get(), slot, flashOnly, instance);
  if (rc == CORE_STATUS_GOOD) tgt.modified = 0;
  return rc;
}

/// Step one of the save: every present slot that is marked for logout or change, boot edits
/// excepted, is logged out. A slot whose logout failed keeps its logout mark and is not written.
int32_t logOutMarked(hbaEntry_t* hba, RVXGT_HANDLE device, bool* refused) {
  TGTENTRY* table = hba->TgtTbl.get();
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (present(table[slot]) && table[slot].logout != 0 && !bootEdit(table[slot])) ++count;
  }
  if (count != 0) {
    PRINT("About to logout target entries: %d. This may take several minutes. Please wait ...\n",
          count);
  }
  int32_t result = CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = table[slot];
    if (!present(tgt) || bootEdit(tgt)) continue;
    if (tgt.logout != 0) {
      if (count != 0) PRINT("Logging out target entry: %d of %d\r", slot, kTargetSlots);
    } else if (tgt.modified != 0) {
      // An entry is always logged out before it is rewritten.
      if (count != 0) {
        LOG_TRACE("\"Logging out\" modified target entry: %d of %d\r", slot, kTargetSlots);
      }
    } else {
      continue;
    }
    const int32_t rc = logOutSlot(hba, device, slot);
    if (rc == CORE_STATUS_GOOD) {
      tgt.logout = 0;
    } else {
      tgt.logout = 1;
      refused[slot] = true;
      keepFirst(result, rc);
    }
  }
  if (count != 0) {
    eraseProgressLine();
    PRINT("Done with logging out target entries.\n");
  }
  return result;
}

/// Step two: the modified named entries.
int32_t writeNamed(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance, const bool* refused) {
  TGTENTRY* table = hba->TgtTbl.get();
  uint32_t count = 0;
  hbaTgt_countModifiedTargetEntries(hba, &count);
  if (count != 0) {
    PRINT(
        "About to save modified target entries: %d. This may take several minutes. Please wait "
        "...\n",
        count);
  }
  int32_t result = CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = table[slot];
    if (!present(tgt) || tgt.modified == 0 || !named(tgt) || refused[slot]) continue;
    if (count != 0) PRINT("Saving target entry: %d of %d\r", slot, kTargetSlots);
    keepFirst(result, writeSlot(tgt, device, slot, instance));
  }
  if (count != 0) {
    eraseProgressLine();
    PRINT("Done with saving modified target entries.\n");
  }
  return result;
}

/// Step three: the persistent send targets (modified entries without a name). Every id is
/// reserved before the first of them is written; one whose reservation failed is not written.
int32_t writeSendTargets(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance, bool* refused) {
  TGTENTRY* table = hba->TgtTbl.get();
  int32_t result = CORE_STATUS_GOOD;
  auto isSendTarget = [&](uint32_t slot) {
    const TGTENTRY& tgt = table[slot];
    return present(tgt) && tgt.modified != 0 && !named(tgt) && !refused[slot];
  };
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (!isSendTarget(slot)) continue;
    const RVXGT_STATUS status = RVSetRsvTIDDDBEntry(device, table[slot].dev.get(), slot);
    if (status != RVXGT_NONE) {
      LOG_TRACE("RVSetRsvTIDDDBEntry return code = 0x%x\n", status);
      CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
      refused[slot] = true;
      keepFirst(result, CORE_ERR_EXT);
    }
  }
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (isSendTarget(slot)) keepFirst(result, writeSlot(table[slot], device, slot, instance));
  }
  return result;
}

}  // namespace

int32_t hbaTgt_saveMarkedSendTargets(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  for (const sendTarget_t* target = hba->sendTgtList.get(); target; target = target->next.get()) {
    if (target->modified != 0) return hbaTgtDisco_saveSendTargets(hba);
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaTgt_countModifiedTargetEntries(const hbaEntry_t* hba, uint32_t* count) {
  if (hba == nullptr || count == nullptr) return CORE_ERR_INV;
  *count = 0;
  if (hba->TgtTbl == nullptr) return CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (present(hba->TgtTbl[slot]) && hba->TgtTbl[slot].modified != 0) ++*count;
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaTgt_countLoggedTargetEntries(const hbaEntry_t* hba, uint32_t* count) {
  if (hba == nullptr || count == nullptr) return CORE_ERR_INV;
  *count = 0;
  if (hba->TgtTbl == nullptr) return CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (present(hba->TgtTbl[slot]) && hba->TgtTbl[slot].logout != 0) ++*count;
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaTgt_saveTgtsByHBA(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance) {
  LOG_ENTER();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  uint32_t modified = 0;
  uint32_t logout = 0;
  hbaTgt_countModifiedTargetEntries(hba, &modified);
  hbaTgt_countLoggedTargetEntries(hba, &logout);
  if (modified == 0 && logout == 0) return CORE_STATUS_GOOD;
  // Logouts and reservations change the adapter as much as the writes do.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;

  bool refused[kTargetSlots] = {};
  int32_t result = logOutMarked(hba, device, refused);
  keepFirst(result, writeNamed(hba, device, instance, refused));
  keepFirst(result, writeSendTargets(hba, device, instance, refused));
  if (result != CORE_STATUS_GOOD) LOG_TRACE("inst %u target save failed: %d\n", instance, result);
  return result;
}

int32_t hbaTgt_logoutTgtsByHBA(hbaEntry_t* hba, RVXGT_HANDLE device) {
  LOG_ENTER();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hba->TgtTbl == nullptr) return CORE_STATUS_GOOD;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  int32_t result = CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = hba->TgtTbl[slot];
    if (!present(tgt)) continue;
    if (bootEdit(tgt)) return CORE_ERR_BOOTCODE_ENABLED;
    if (isUnsavedIsnsEntry(*tgt.dev) && tgt.modified == 0) continue;
    // Marked so that the save that follows writes the entry back.
    tgt.modified = 1;
    keepFirst(result, logOutSlot(hba, device, slot));
  }
  return result;
}

int32_t hbaTgt_checkChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->TgtTbl == nullptr) return 0;
  // Dynamic slots of first-generation ports are never saved, so their marks do not count.
  const uint32_t limit = HBATGT_persistentLimit(instance);
  for (uint32_t slot = 0; slot < limit; ++slot) {
    if (present(hba->TgtTbl[slot]) && hba->TgtTbl[slot].modified != 0) return 1;
  }
  return hbaChap_checkChanges(instance);
}
