// Choosing, applying, deleting and linking CHAP entries: the operations the CHAP menu and the
// command-line forms are built from.
#include "targets/chap_operations.h"

#include <cstring>
#include <new>
#include <string>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/chap_param_table.h"
#include "params/group_editor.h"
#include "params/option_table.h"
#include "ports/boot_state.h"
#include "ports/port_table.h"
#include "targets/chap_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// `iSCSIOptions` bits of a target entry.
constexpr uint16_t kTgtUsesChap = 0x0080;
constexpr uint16_t kTgtUsesBidiChap = 0x0010;
/// The display number that turns CHAP off for a target.
constexpr uint32_t kNoChapNumber = 0;
/// Characters read for a yes/no answer.
constexpr uint32_t kAnswerChars = 128;
constexpr int32_t kNoDestination = -1;

uint32_t capacityOf(const hbaEntry_t& hba) {
  return hbaChap_getMAX_CHAP_ENTRIES(static_cast<uint32_t>(hba.tableInst));
}

bool isCachedLive(const std::unique_ptr<ChapTblEntry>& entry) {
  return entry && entry->deleted == 0;
}

/// The slot's entry, or null.
DEVICEENTRYISCSI* targetAt(hbaEntry_t& hba, uint32_t slot) {
  // A missing table, a slot out of range and an empty slot all give null, so callers need a single
  // test.
  if (!hba.TgtTbl || slot >= kTargetSlots) return nullptr;
  return hba.TgtTbl[slot].dev.get();
}

bool isBootTarget(uint8_t bootByte, uint32_t slot) {
  return (bootByte & kBootTargetValid) != 0 && (bootByte & kBootTargetSlotMask) == slot;
}

/// The boot warning test for the port's entry at `index`: 1 free, 0 used by a boot target.
int32_t chapWarningFor(hbaEntry_t* hba, uint32_t index) {
  if (hba == nullptr || hbaBootcode_IsEnabled(hba) == 0) return 1;
  // While boot is enabled the two boot BIDI indexes count as in use by their number alone,
  // whatever the targets link to.
  if (index == kChapBootBidi1 || index == kChapBootBidi2) return 0;
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  if (TgtChapIndexEditable(boot.PriID, hba, index) == 0) return 0;
  if (TgtChapIndexEditable(boot.SecID, hba, index) == 0) return 0;
  return 1;
}

const char* pendingSecret() { return static_cast<const char*>(ChapParam[kChapParamSecret].value); }

bool secretIsShort() {
  const char* secret = pendingSecret();
  // The limit is exclusive: 11 characters bring the warning, 12 do not. A row without a value does
  // not count as short.
  return secret != nullptr && strlen(secret) < kChapShortSecret;
}

void printShortSecretWarning() {
  PRINT(
      "Warning: CHAP secret is less than the 12 characters (bytes)\nindicated in the iSCSI "
      "standard (RFC 3720). The recommended\nminimum CHAP secret length is 12 "
      "characters.\n");
}

}  // namespace

// Building blocks of the menu and command-line forms.

bool isLocalChap(const ChapEntry& entry) {
  // An entry that carries both bits counts as BIDI, not as local.
  return (entry.Flags & kChapLocal) != 0 && (entry.Flags & kChapBidi) == 0;
}

bool findFreeChapIndex(const hbaEntry_t& hba, uint32_t* index) {
  // Takes the capacity from the given port, where FindAvailableChap takes that of the current
  // port.
  const uint32_t capacity = capacityOf(hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    const auto& entry = hba.ChapTbl.ct[i];
    if (!entry || entry->deleted != 0) {
      *index = i;
      return true;
    }
  }
  return false;
}

ChapTblEntry* chapEntryAt(hbaEntry_t& hba, uint32_t index) {
  if (index >= kChapTableRoom) return nullptr;
  auto& slot = hba.ChapTbl.ct[index];
  if (!slot) {
    // A new record has `deleted` at 0, so it counts as live at once, before the caller has filled
    // it. An existing deleted record is returned with its mark still set; ParamsToCHAP clears that
    // when it applies a row.
    slot.reset(new (std::nothrow) ChapTblEntry{});
    if (!slot) return nullptr;
    ++hba.ChapTbl.entries;
  }
  return slot.get();
}

ChapTblEntry* defaultBidiEntry(hbaEntry_t& hba) {
  ChapTblEntry* entry = chapEntryAt(hba, kChapDefaultBidi);
  if (entry != nullptr) {
    // Sets the BIDI bit and clears the local bit, leaving the other flag bits alone. Neither the
    // entry nor the table is marked modified here.
    entry->ce.Flags = static_cast<uint8_t>((entry->ce.Flags | kChapBidi) & ~kChapLocal);
  }
  return entry;
}

bool dropEmptyDefaultBidi(hbaEntry_t& hba, uint32_t instance) {
  const auto& entry = hba.ChapTbl.ct[kChapDefaultBidi];
  // The length decides: a hex secret may begin with a zero byte.
  if (entry && entry->ce.ChapSecretLength != 0) return false;
  PRINT("CHAP Secret entered is NULL, removing default BIDI entry.\n");
  hbaChap_DeleteByInst(instance, kChapDefaultBidi);
  return true;
}

void shortSecretDialog(ChapEntry* record) {
  // Tested again after each re-entry, so a second short secret brings the warning and the question
  // back.
  while (secretIsShort()) {
    printShortSecretWarning();
    for (;;) {
      PRINT("Do you wish to re-enter the CHAP secret? (no will accept as is): ");
      char answer[kAnswerChars] = {};
      if (ui_readUserInput(answer, sizeof answer) != 0) return;
      // Pressing Enter counts as no and accepts the short secret.
      if (answer[0] == '\0' || equalsIgnoringCase(answer, "n") ||
          equalsIgnoringCase(answer, "no")) {
        return;
      }
      // Leaves only the question loop. An answer that is neither yes nor no asks again.
      if (utils_theAnswerIsYES(answer) == 1) break;
    }
    HBA_readGrp(kChapGroupSecretAgain, ChapParam, record);
  }
}

void shortSecretNotice() {
  if (secretIsShort()) printShortSecretWarning();
}

void setChapPending(uint32_t row, const char* text) { ChapParam[row].set(text); }

void linkTargetToChap(hbaEntry_t& hba, uint32_t slot, uint32_t index) {
  DEVICEENTRYISCSI* entry = targetAt(hba, slot);
  if (entry == nullptr) return;
  // Index and CHAP bit are set together, because the index means nothing while the bit is off.
  entry->CHAPTableIndex = static_cast<uint16_t>(index);
  entry->DeviceInfo.iSCSIOptions |= kTgtUsesChap;
  hba.TgtTbl[slot].modified = 1;
}

void unlinkTargetFromChap(hbaEntry_t& hba, uint32_t slot) {
  DEVICEENTRYISCSI* entry = targetAt(hba, slot);
  if (entry == nullptr) return;
  // Clears only the bit; CHAPTableIndex keeps its old number. That is why TgtChapIndexEditable and
  // hbaChap_DeleteChapFromDDB test the bit before they compare the index.
  entry->DeviceInfo.iSCSIOptions &= static_cast<uint16_t>(~kTgtUsesChap);
  hba.TgtTbl[slot].modified = 1;
}

// Selection and checks.

int32_t FindAvailableChap(const std::unique_ptr<ChapTblEntry>* entries, uint32_t* index) {
  if (entries == nullptr || index == nullptr) return -1;
  // The capacity is that of the current port, so `entries` has to be that port's table.
  const uint32_t capacity = hbaChap_getMAX_CHAP_ENTRIES(kChapCurrentPort);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    if (!entries[i] || entries[i]->deleted != 0) {
      *index = i;
      return 0;
    }
  }
  return -1;
}

int32_t hbaChap_TranslateEntryToIdx(hbaEntry_t* hba, uint32_t number, uint32_t* index) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const uint32_t capacity = capacityOf(*hba);
  uint32_t counter = 0;
  for (uint32_t i = 0; i < capacity; ++i) {
    if (!isCachedLive(hba->ChapTbl.ct[i])) continue;
    // Display numbers count live entries from 1, reserved indexes included. With live entries at
    // 0, 2 and 5, number 2 gives index 2 and number 3 gives index 5; number 0 never matches.
    if (++counter != number) continue;
    *index = i;
    return chapWarningFor(hba, i) == 1 ? kChapFree : kChapBootInUse;
  }
  return kChapNoSuchEntry;
}

int32_t hbaChap_promptUserForLocalChap(uint32_t instance, uint32_t* index) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hbaChap_displayLocalChapsByInst(instance, 0) <= 0) {
    PRINT("No CHAP entries to select from.\n");
    return kChapNothingToChoose;
  }
  paramEntry_t& row = paramTable[kOptChapEntry];
  const char* ownPrompt = row.prompt;
  const std::string prompt = formatText("%s (0 for no CHAP)", ownPrompt ? ownPrompt : "");
  // The shared row borrows a prompt that lives only as long as this call. Its own prompt is put
  // back right after the read, before any return, or the row would keep a dangling pointer.
  row.prompt = prompt.c_str();
  const uint32_t rc = readCHAPEntryParam();
  row.prompt = ownPrompt;
  if (rc != 0) return static_cast<int32_t>(rc);
  const auto number = static_cast<uint32_t>(optionNumber(kOptChapEntry));
  if (number == kNoChapNumber) return kChapNoneChosen;
  const uint32_t capacity = capacityOf(*hba);
  uint32_t counter = 0;
  for (uint32_t i = 0; i < capacity; ++i) {
    const auto& entry = hba->ChapTbl.ct[i];
    // The number counts local entries only, unlike in hbaChap_TranslateEntryToIdx. With local
    // entries at 2 and 5 and a BIDI entry at 4, number 2 gives index 5 here and index 4 there.
    if (!isCachedLive(entry) || (entry->ce.Flags & kChapLocal) == 0) continue;
    if (++counter == number) {
      *index = i;
      // Means only that an entry was found; the boot warning test is not made here.
      return kChapFree;
    }
  }
  return kChapNoSuchEntry;
}

int32_t hbaChap_ChapWarning(uint32_t index) { return chapWarningFor(HBA_getCurrentHBA(), index); }

int32_t TgtChapIndexEditable(uint8_t bootTarget, hbaEntry_t* hba, uint32_t index) {
  // Without a valid boot target nothing can hold the entry, so the answer is "editable".
  // chapWarningFor relies on this when only one of the two boot targets is set.
  if (hba == nullptr || (bootTarget & kBootTargetValid) == 0) return 1;
  const DEVICEENTRYISCSI* entry = targetAt(*hba, bootTarget & kBootTargetSlotMask);
  if (entry == nullptr || (entry->DeviceInfo.iSCSIOptions & kTgtUsesChap) == 0) return 1;
  return entry->CHAPTableIndex == index ? 0 : 1;
}

void PrintCHAPWarning() {
  LOG_WARNING("FCode BOOT is Enabled and either the Primary\n");
  LOG_WARNING("or Secondary BOOT target uses this CHAP entry.\n");
  LOG_WARNING("If this CHAP is edited or deleted and FCode BOOT is active\n");
  LOG_WARNING("any action causing the boot target to be logged out will crash\n");
  LOG_WARNING("the system.");
}

int32_t compareCHAP(const ChapEntry* a, const ChapEntry* b) {
  if (a == nullptr || b == nullptr) return 1;
  if (textOf(a->ChapName) != textOf(b->ChapName)) return 1;
  if (a->ChapSecretLength != b->ChapSecretLength) return 1;
  // The lengths are equal by now, so one count serves both sides; it is capped at the buffer size
  // in case the stored length is larger. memcmp is used because a secret may contain zero bytes,
  // and two empty secrets compare as equal.
  const size_t length = std::min<size_t>(a->ChapSecretLength, kChapSecretSize);
  return memcmp(a->ChapSecret, b->ChapSecret, length) == 0 ? 0 : 1;
}

// `*index` is rewritten only after a copy was made; on failure it keeps its value, which
// replicateBootChap uses to tell the two apart. The targets' links are not touched.
int32_t goCopyChap(hbaEntry_t* hba, uint32_t* index, int32_t destination) {
  if (hba == nullptr || index == nullptr || *index >= kChapTableRoom) return CORE_ERR_NO_HBA;
  uint32_t target = 0;
  if (destination == kNoDestination) {
    const auto instance = static_cast<uint32_t>(hba->tableInst);
    // Needed only for the search for a free index; a fixed destination skips this call.
    if (const int32_t rc = hbaChap_requireAdapterTable(instance); rc != 0) return rc;
    if (!findFreeChapIndex(*hba, &target)) return CORE_ERR_CHAP_TBL_FULL;
  } else {
    target = static_cast<uint32_t>(destination);
  }
  // An entry that is already in place is a success, and nothing gets marked as changed.
  if (target == *index) return CORE_STATUS_GOOD;
  const ChapTblEntry* source = hba->ChapTbl.ct[*index].get();
  if (source == nullptr) return CORE_ERR_NO_CHAP;
  // chapEntryAt fills at most the target's slot, so `source` stays valid across the call.
  ChapTblEntry* copy = chapEntryAt(*hba, target);
  if (copy == nullptr) return CORE_ERR_MEM_FAIL;
  *copy = *source;
  copy->modified = 1;
  hba->ChapTbl.modified = 1;
  *index = target;
  return CORE_STATUS_GOOD;
}

int32_t bootTgtMirrorChap(hbaEntry_t* hba, uint32_t slot, uint32_t* index) {
  if (hba == nullptr || index == nullptr) return CORE_ERR_NO_HBA;
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  // The primary boot target is tested first, so a slot named by both boot bytes is mirrored into
  // the primary slot.
  if (isBootTarget(boot.PriID, slot)) {
    if (*index == kChapPrimaryBoot) return CORE_STATUS_GOOD;
    return goCopyChap(hba, index, static_cast<int32_t>(kChapPrimaryBoot));
  }
  if (isBootTarget(boot.SecID, slot)) {
    if (*index == kChapSecondaryBoot) return CORE_STATUS_GOOD;
    return goCopyChap(hba, index, static_cast<int32_t>(kChapSecondaryBoot));
  }
  // Stays null for an index outside the table or an empty one; then only an equal index can match
  // below.
  const ChapTblEntry* chosen = *index < kChapTableRoom ? hba->ChapTbl.ct[*index].get() : nullptr;
  const uint32_t capacity = capacityOf(*hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    const auto& entry = hba->ChapTbl.ct[i];
    if (!isCachedLive(entry)) continue;
    // The first match wins. If index 1 was chosen and an equal ordinary entry sits at 8, the
    // target gets 8. A choice of 9 with an equal entry at 6 becomes 6.
    if (i == *index || (chosen != nullptr && compareCHAP(&entry->ce, &chosen->ce) == 0)) {
      *index = i;
      return CORE_STATUS_GOOD;
    }
  }
  // No ordinary entry is the same: an ordinary target gets a copy of its own, so that the boot
  // slot stays the boot target's.
  goCopyChap(hba, index, kNoDestination);
  return CORE_STATUS_GOOD;
}

// Changes.

int32_t ParamsToCHAP(paramEntry_t* table, uint32_t index, uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || table == nullptr) return CORE_ERR_NO_HBA;
  if (index >= kChapTableRoom) return CORE_ERR_INV;
  ChapTblEntry* entry = chapEntryAt(*hba, index);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  for (paramEntry_t* row = table; row->id != kParamEndId; ++row) {
    // Rows without callbacks, or whose check does not return kParamOk, are skipped, so the entry
    // keeps its present values for them.
    if (row->check == nullptr || row->toRecord == nullptr || row->check() != kParamOk) continue;
    // The first failing row ends the loop, but the rows applied before it stay in the entry.
    if (const uint32_t rc = row->toRecord(&entry->ce, 0); rc != kParamOk) {
      LOG_ERROR("Error translating value. Entered.\n");
      return static_cast<int32_t>(rc);
    }
    hba->ChapTbl.modified = 1;
    // Done per applied row: a deleted entry comes back into use only when at least one value was
    // really written to it.
    entry->deleted = 0;
    entry->modified = 1;
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_DeleteByInst(uint32_t instance, uint32_t index) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (index >= kChapTableRoom || !hba->ChapTbl.ct[index]) return CORE_ERR_NO_CHAP;
  // Every target that uses the entry loses its CHAP link, so none may be missing from the table.
  if (const int32_t rc = HBATGT_requireWholeTable(instance); rc != 0) return rc;
  // Reached only after every check has passed, so a refused deletion leaves the entry and its
  // links as they were.
  ChapTblEntry& entry = *hba->ChapTbl.ct[index];
  explicit_bzero(entry.ce.ChapSecret, sizeof entry.ce.ChapSecret);
  memset(entry.ce.ChapName, 0, sizeof entry.ce.ChapName);
  entry.ce.ChapSecretLength = 0;
  entry.ce.Flags = 0;
  // The record is kept and marked instead of freed, so the slot can still tell the save what
  // changed while searches treat it as free.
  entry.deleted = 1;
  entry.modified = 1;
  hba->ChapTbl.modified = 1;
  return hbaChap_DeleteChapFromDDB(hba, index);
}

int32_t hbaChap_DeleteChapFromDDB(hbaEntry_t* hba, uint32_t index) {
  if (hba == nullptr || !hba->TgtTbl) return CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = targetAt(*hba, slot);
    // The CHAP bit is tested as well as the index, since an unlinked target keeps its old index
    // and must not be marked again.
    if (entry == nullptr || (entry->DeviceInfo.iSCSIOptions & kTgtUsesChap) == 0 ||
        entry->CHAPTableIndex != index) {
      continue;
    }
    unlinkTargetFromChap(*hba, slot);
  }
  return CORE_STATUS_GOOD;
}

int32_t promptUserFor_BIDI(char* text) {
  PRINT("Do you want to have bidi authentication? [y/n]: ");
  char answer[kAnswerChars] = {};
  const uint32_t rc = ui_readUserInput(answer, sizeof answer);
  // Only a first letter of y or Y means yes; an empty answer, any other text or a failed read
  // means no.
  const bool yes = rc == 0 && (answer[0] == 'y' || answer[0] == 'Y');
  // `text` is written even when the read fails, so the caller then finds "off" there beside the
  // error code. The buffer must hold kParamGetTextSize bytes.
  if (text != nullptr) copyText(std::span<char>(text, kParamGetTextSize), yes ? "on" : "off");
  return rc == 0 ? CORE_STATUS_GOOD : CORE_ERR_INV;
}

int32_t promptUserToUpdate_BIDI_forTarget(hbaEntry_t* hba, uint32_t /*index*/, uint32_t slot) {
  DEVICEENTRYISCSI* entry = hba != nullptr ? targetAt(*hba, slot) : nullptr;
  // Checked before the question, so nothing is asked for an empty slot.
  if (entry == nullptr) return CORE_ERR_INV;
  PRINT("Do you want to have bidi authentication? [y/n]: ");
  char answer[kAnswerChars] = {};
  const uint32_t rc = ui_readUserInput(answer, sizeof answer);
  PRINT("\n");
  if (rc != 0) return CORE_ERR_INV;
  if (answer[0] == 'y' || answer[0] == 'Y') {
    entry->DeviceInfo.iSCSIOptions |= kTgtUsesBidiChap;
  } else if (answer[0] == 'n' || answer[0] == 'N') {
    entry->DeviceInfo.iSCSIOptions &= static_cast<uint16_t>(~kTgtUsesBidiChap);
  }
  // An answer that begins with neither letter leaves the bit as it was, yet the slot is marked for
  // that answer as well.
  hba->TgtTbl[slot].modified = 1;
  return CORE_STATUS_GOOD;
}
