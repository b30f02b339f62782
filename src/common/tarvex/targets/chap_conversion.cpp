// The conversion of an old-layout CHAP table into the layout with reserved indexes 0 to 4.
#include "targets/chap_conversion.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "ports/boot_state.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/target_engine.h"

namespace {

constexpr int32_t kAnyFreeIndex = -1;
constexpr uint32_t kAnswerChars = 128;
/// The CHAP bit of a target entry's `iSCSIOptions`.
constexpr uint16_t kTgtUsesChap = 0x0080;

uint32_t capacityOf(const hbaEntry_t& hba) {
  return hbaChap_getMAX_CHAP_ENTRIES(static_cast<uint32_t>(hba.tableInst));
}

// A null slot and a deleted record both count as free; a deleted record stays allocated.
bool isLive(const std::unique_ptr<ChapTblEntry>& entry) { return entry && entry->deleted == 0; }
bool isBidi(const ChapTblEntry& entry) { return (entry.ce.Flags & kChapBidi) != 0; }

/// The first index above the reserved ones that is empty or holds a deleted entry.
bool findFree(const hbaEntry_t& hba, uint32_t* index) {
  const uint32_t capacity = capacityOf(hba);
  // The search starts above the reserved indexes, so a relocated entry can never land in a boot or
  // default slot.
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    if (!isLive(hba.ChapTbl.ct[i])) {
      *index = i;
      return true;
    }
  }
  return false;
}

/// Empties a record so that the save writes it as not in use.
void markUnused(ChapTblEntry& entry) {
  // explicit_bzero, unlike memset, is not removed by optimisation, which matters for a secret.
  explicit_bzero(entry.ce.ChapSecret, sizeof entry.ce.ChapSecret);
  memset(entry.ce.ChapName, 0, sizeof entry.ce.ChapName);
  entry.ce.ChapSecretLength = 0;
  // The two marks belong together: `deleted` makes isLive false and the index reusable, `modified`
  // makes the change reach the save.
  entry.deleted = 1;
  entry.modified = 1;
}

/// The slot of a valid boot-target byte, or -1.
int32_t bootSlot(uint8_t bootByte) {
  // -1 equals no slot number, so callers can compare slots with the result without testing the
  // valid bit again.
  return (bootByte & kBootTargetValid) != 0 ? bootByte & kBootTargetSlotMask : -1;
}

/// Step 2: the last index, or the free one, is written as not in use.
int32_t reserveLastIndex(hbaEntry_t& hba) {
  const uint32_t capacity = capacityOf(hba);
  if (capacity == 0) return CORE_STATUS_GOOD;
  uint32_t index = capacity - 1;
  // The last index is taken only when it has no record at all. With a capacity of 128, an empty
  // index 127 is used; if 127 holds a record, findFree replaces `index` with the first free
  // ordinary one. When that fails too, the table stays as it is and the conversion goes on.
  if (hba.ChapTbl.ct[index] && !findFree(hba, &index)) return CORE_STATUS_GOOD;
  auto entry = std::unique_ptr<ChapTblEntry>(new (std::nothrow) ChapTblEntry{});
  if (!entry) return CORE_ERR_MEM_FAIL;
  entry->deleted = 1;
  entry->modified = 1;
  // The assignment below frees the old record, so its secret is wiped while it can still be
  // reached.
  if (hba.ChapTbl.ct[index]) explicit_bzero(&hba.ChapTbl.ct[index]->ce, sizeof(ChapEntry));
  hba.ChapTbl.ct[index] = std::move(entry);
  hba.ChapTbl.modified = 1;
  return CORE_STATUS_GOOD;
}

/// Steps 4 and 5: the boot target's entry is copied into its boot slot, whose former entry moves
/// to a free index with the other targets that used it.
int32_t mirrorBootTarget(hbaEntry_t& hba, uint8_t bootByte, uint32_t bootIndex,
                         const char* failure) {
  const int32_t slot = bootSlot(bootByte);
  if (slot < 0 || !hba.TgtTbl) return CORE_STATUS_GOOD;
  DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
  // A target already linked to its boot slot must stop here: going on would move its own entry out
  // of that slot.
  if (entry == nullptr || (entry->DeviceInfo.iSCSIOptions & kTgtUsesChap) == 0 ||
      entry->CHAPTableIndex == bootIndex) {
    return CORE_STATUS_GOOD;
  }
  // The slot has to be vacated before goCopyChap overwrites it, or its former entry would be lost
  // to the targets that use it.
  if (isLive(hba.ChapTbl.ct[bootIndex])) {
    int32_t moved = kAnyFreeIndex;
    const int32_t rc = moveCHAP_only(bootIndex, hba.ChapTbl.ct, &moved, &hba);
    if (rc == CORE_ERR_MEM_FAIL) return rc;
    if (rc != CORE_STATUS_GOOD) {
      LOG_ERROR("%s", failure);
      return kChapConvNoRoom;
    }
    ddbAdjust_nonBoot(&hba, bootIndex, static_cast<uint32_t>(moved));
  }
  // Works on a local copy because goCopyChap rewrites the index it is given to the destination.
  uint32_t index = entry->CHAPTableIndex;
  goCopyChap(&hba, &index, static_cast<int32_t>(bootIndex));
  entry->CHAPTableIndex = static_cast<uint16_t>(bootIndex);
  hba.TgtTbl[slot].modified = 1;
  return CORE_STATUS_GOOD;
}

/// Moves the entry at `index` to a free index; the failure line names the index.
int32_t moveToFree(hbaEntry_t& hba, uint32_t index, uint32_t* moved) {
  // In and out: moveCHAP_only replaces -1 with the index it chose, which is handed on through
  // `moved`.
  int32_t destination = kAnyFreeIndex;
  const int32_t rc = moveCHAP_only(index, hba.ChapTbl.ct, &destination, &hba);
  if (rc == CORE_ERR_MEM_FAIL) return rc;
  if (rc != CORE_STATUS_GOOD) {
    LOG_ERROR(" Could not relocate a CHAP(%u).  CHAP table may be full.\n", index);
    return kChapConvNoRoom;
  }
  hba.ChapTbl.modified = 1;
  *moved = static_cast<uint32_t>(destination);
  return CORE_STATUS_GOOD;
}

/// Step 9: the boot slot's entry keeps an ordinary twin that the other targets use.
void replicateBootChap(hbaEntry_t& hba, uint32_t bootIndex) {
  const auto& boot = hba.ChapTbl.ct[bootIndex];
  if (!boot) return;
  const uint32_t capacity = capacityOf(hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    const auto& entry = hba.ChapTbl.ct[i];
    // An ordinary entry that matches, flags included, already serves as the twin, so the other
    // targets are pointed at it and no further index is used.
    if (isLive(entry) && compareChap(&entry->ce, &boot->ce) == 0) {
      ddbAdjust_nonBoot(&hba, bootIndex, i);
      return;
    }
  }
  uint32_t copy = bootIndex;
  goCopyChap(&hba, &copy, kAnyFreeIndex);
  // goCopyChap changes its index only when it has made a copy, so an unchanged value means that
  // none was made. This ends in a warning, not an error, and the links stay on the boot slot.
  if (copy == bootIndex) {
    LOG_WARNING("Warning: Could not replicate A boot CHAP.\n");
    LOG_WARNING("This is not a critical issue.  If the boot\n");
    LOG_WARNING("CHAP is removed, other targets that use it\n");
    LOG_WARNING("will lose reference to it.\n");
    return;
  }
  ddbAdjust_nonBoot(&hba, bootIndex, copy);
}

/// Step 10: the boot BIDI slots take the first ordinary BIDI entries. False when none is left.
int32_t fillBootBidi(hbaEntry_t& hba, uint32_t bootIndex, bool* none) {
  *none = false;
  // A slot in use is kept. `none` stays false, so the caller still goes on to the next slot.
  if (isLive(hba.ChapTbl.ct[bootIndex])) return CORE_STATUS_GOOD;
  const uint32_t capacity = capacityOf(hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    const auto& entry = hba.ChapTbl.ct[i];
    if (!isLive(entry) || !isBidi(*entry)) continue;
    int32_t destination = static_cast<int32_t>(bootIndex);
    // The move leaves index `i` marked deleted, so the next call passes over it. With ordinary
    // BIDI entries at 7 and 9 and both boot slots free, the first call takes 7 and the second
    // takes 9.
    const int32_t rc = moveCHAP_only(i, hba.ChapTbl.ct, &destination, &hba);
    if (rc == CORE_ERR_MEM_FAIL) return rc;
    if (rc != CORE_STATUS_GOOD) {
      LOG_ERROR(" Could not relocate BIDI CHAP(%u to %u).\n", i, bootIndex);
      return kChapConvNoRoom;
    }
    return CORE_STATUS_GOOD;
  }
  *none = true;
  return CORE_STATUS_GOOD;
}

}  // namespace

bool hbaChapConv_askToConvert() {
  PRINT("The CHAP is in an old format and needs conversion.\n");
  PRINT("Would you like to convert the CHAP Table now? [YES]\n");
  char answer[kAnswerChars] = {};
  if (ui_readUserInput(answer, sizeof answer) != 0) return false;
  return answer[0] == '\0' || utils_theAnswerIsYES(answer) == 1;
}

// Runs the steps in a fixed order on the cached table. A failing step returns at once and nothing
// is rolled back: the changes of the earlier steps stay in memory with their marks.
int32_t convertCHAP(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (const int32_t rc = reserveLastIndex(*hba); rc != CORE_STATUS_GOOD) return rc;
  // Merging duplicates first frees ordinary indexes, which the relocations below need.
  clean_NRA_dups(hba);
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  if (const int32_t rc = mirrorBootTarget(*hba, boot.PriID, kChapPrimaryBoot,
                                          "Could not relocate a CHAP.  CHAP table may be full.\n");
      rc != CORE_STATUS_GOOD) {
    return rc;
  }
  if (const int32_t rc = mirrorBootTarget(*hba, boot.SecID, kChapSecondaryBoot,
                                          " Could not relocate a CHAP.  CHAP table may be full.\n");
      rc != CORE_STATUS_GOOD) {
    return rc;
  }
  for (const uint32_t index : {kChapBootBidi1, kChapBootBidi2}) {
    const auto& entry = hba->ChapTbl.ct[index];
    // Only live entries of the wrong kind leave the BIDI slots. ddbAdjust then moves every link to
    // them, those of the boot targets included.
    if (!isLive(entry) || isBidi(*entry)) continue;
    uint32_t moved = 0;
    if (const int32_t rc = moveToFree(*hba, index, &moved); rc != CORE_STATUS_GOOD) return rc;
    ddbAdjust(hba, index, moved);
  }
  for (const uint32_t index : {kChapPrimaryBoot, kChapSecondaryBoot}) {
    const auto& entry = hba->ChapTbl.ct[index];
    if (!isLive(entry) || !isBidi(*entry)) continue;
    uint32_t moved = 0;
    if (const int32_t rc = moveToFree(*hba, index, &moved); rc != CORE_STATUS_GOOD) return rc;
  }
  // The first pass compared ordinary indexes only. An entry that has since left a reserved slot
  // may equal an ordinary one, so the pass is repeated before the twins are sought.
  clean_NRA_dups(hba);
  replicateBootChap(*hba, kChapPrimaryBoot);
  replicateBootChap(*hba, kChapSecondaryBoot);
  for (const uint32_t index : {kChapBootBidi1, kChapBootBidi2}) {
    bool none = false;
    if (const int32_t rc = fillBootBidi(*hba, index, &none); rc != CORE_STATUS_GOOD) return rc;
    // When the first slot finds no ordinary BIDI entry, the second cannot find one either.
    if (none) break;
  }
  return CORE_STATUS_GOOD;
}

// Moves the record alone; the targets' links are left to the caller. `source` must hold a record,
// which the callers here ensure with isLive.
int32_t moveCHAP_only(uint32_t source, std::unique_ptr<ChapTblEntry>* entries, int32_t* destination,
                      hbaEntry_t* hba) {
  if (entries == nullptr || destination == nullptr || hba == nullptr || source >= kChapTableRoom) {
    return CORE_ERR_NO_HBA;
  }
  uint32_t target = 0;
  if (*destination == kAnyFreeIndex) {
    if (!findFree(*hba, &target)) {
      PRINT("Chap Table is Full.\n");
      return 1;
    }
  } else {
    target = static_cast<uint32_t>(*destination);
  }
  // With both indexes equal, markUnused below would empty the very entry that was to be moved.
  if (target >= kChapTableRoom || target == source) return CORE_ERR_INV;
  if (entries[target]) {
    // A swap needs no allocation. Moving 2 to 5 puts the record of 2 at 5 and the old record of 5
    // at 2, where markUnused empties it.
    std::swap(entries[source], entries[target]);
  } else {
    // Allocated before anything moves, so that running out of memory leaves the table unchanged.
    auto left = std::unique_ptr<ChapTblEntry>(new (std::nothrow) ChapTblEntry{});
    if (!left) return CORE_ERR_MEM_FAIL;
    entries[target] = std::move(entries[source]);
    entries[source] = std::move(left);
  }
  markUnused(*entries[source]);
  entries[target]->modified = 1;
  hba->ChapTbl.modified = 1;
  *destination = static_cast<int32_t>(target);
  return CORE_STATUS_GOOD;
}

int32_t compareChap(const ChapEntry* a, const ChapEntry* b) {
  // compareCHAP answers 1 for a null pointer, so the flags below are read only from existing
  // records. They count here: a local and a BIDI entry with the same name and secret are not
  // duplicates.
  if (compareCHAP(a, b) != 0) return 1;
  return a->Flags == b->Flags ? 0 : 1;
}

int32_t clean_NRA_dups(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_STATUS_GOOD;
  HBACHAPTBL& table = hba->ChapTbl;
  const uint32_t capacity = capacityOf(*hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    if (!isLive(table.ct[i])) continue;
    // The lowest index survives. With equal entries at 6, 9 and 12, the pass for 6 empties 9 and
    // 12 and points their targets at 6; 9 is then no longer live and is skipped as a starting
    // point.
    for (uint32_t j = i + 1; j < capacity; ++j) {
      if (!isLive(table.ct[j]) || compareChap(&table.ct[j]->ce, &table.ct[i]->ce) != 0) continue;
      // Uses the variant that includes boot targets, since any link left on `j` would name an
      // emptied record.
      ddbAdjust(hba, j, i);
      markUnused(*table.ct[j]);
      // The test keeps the count from going below zero.
      if (table.entries != 0) --table.entries;
      // The emptied twin is written by the save like every other change.
      table.modified = 1;
    }
  }
  return CORE_STATUS_GOOD;
}

namespace {

void adjustTargets(hbaEntry_t* hba, uint32_t from, uint32_t to, bool keepBoot) {
  if (hba == nullptr || !hba->TgtTbl) return;
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  const int32_t primary = bootSlot(boot.PriID);
  const int32_t secondary = bootSlot(boot.SecID);
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
    // Compares the stored index alone, so a target whose CHAP bit is off but which still holds
    // `from` is rewritten and marked too.
    if (entry == nullptr || entry->CHAPTableIndex != from) continue;
    // An invalid boot byte gives -1 here, which matches no slot, so no target is held back on its
    // account.
    if (keepBoot &&
        (static_cast<int32_t>(slot) == primary || static_cast<int32_t>(slot) == secondary)) {
      continue;
    }
    entry->CHAPTableIndex = static_cast<uint16_t>(to);
    hba->TgtTbl[slot].modified = 1;
  }
}

}  // namespace

void ddbAdjust(hbaEntry_t* hba, uint32_t from, uint32_t to) { adjustTargets(hba, from, to, false); }

void ddbAdjust_nonBoot(hbaEntry_t* hba, uint32_t from, uint32_t to) {
  adjustTargets(hba, from, to, true);
}

void usage(const char* program) {
  PRINT("usage: %s <HBA instance>: converts the instance's CHAP table\n",
        program != nullptr ? program : "");
}
