// Adding, editing, deleting and linking CHAP entries, in the menu and the command-line forms.
#include "targets/chap_operations.h"

#include <cstring>
#include <new>
#include <string>

#include "adapter/commit.h"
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
#include "targets/chap_conversion.h"
#include "targets/chap_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// `iSCSIOptions` bits of a target entry.
constexpr uint16_t kTgtUsesChap = 0x0080;
constexpr uint16_t kTgtUsesBidiChap = 0x0010;
/// The BIDI values of the command-line link.
constexpr uint32_t kBidiOn = 1;
constexpr uint32_t kBidiOff = 2;
/// The display number that turns CHAP off for a target.
constexpr uint32_t kNoChapNumber = 0;
/// Characters read for a yes/no answer.
constexpr uint32_t kAnswerChars = 128;
constexpr int32_t kNoDestination = -1;

uint32_t capacityOf(const hbaEntry_t& hba) {
  return hbaChap_getMAX_CHAP_ENTRIES(static_cast<uint32_t>(hba.tableInst));
}

void pauseIfAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

bool isCachedLive(const std::unique_ptr<ChapTblEntry>& entry) {
  return entry && entry->deleted == 0;
}
bool isLocal(const ChapEntry& entry) {
  return (entry.Flags & kChapLocal) != 0 && (entry.Flags & kChapBidi) == 0;
}

/// The first free ordinary index below the port's own capacity; false when none.
bool findFree(const hbaEntry_t& hba, uint32_t* index) {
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

/// The cached entry at `index`, created zeroed (and counted) when missing; null when memory ran
/// out or the index lies outside the table.
ChapTblEntry* entryAt(hbaEntry_t& hba, uint32_t index) {
  if (index >= kChapTableRoom) return nullptr;
  auto& slot = hba.ChapTbl.ct[index];
  if (!slot) {
    slot.reset(new (std::nothrow) ChapTblEntry{});
    if (!slot) return nullptr;
    ++hba.ChapTbl.entries;
  }
  return slot.get();
}

/// The slot's entry, or null.
DEVICEENTRYISCSI* targetAt(hbaEntry_t& hba, uint32_t slot) {
  if (!hba.TgtTbl || slot >= kTargetSlots) return nullptr;
  return hba.TgtTbl[slot].dev.get();
}

bool isBootTarget(uint8_t bootByte, uint32_t slot) {
  return (bootByte & kBootTargetValid) != 0 && (bootByte & kBootTargetSlotMask) == slot;
}

/// The boot warning test for the port's entry at `index`: 1 free, 0 used by a boot target.
int32_t chapWarningFor(hbaEntry_t* hba, uint32_t index) {
  if (hba == nullptr || hbaBootcode_IsEnabled(hba) == 0) return 1;
  if (index == kChapBootBidi1 || index == kChapBootBidi2) return 0;
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  if (TgtChapIndexEditable(boot.PriID, hba, index) == 0) return 0;
  if (TgtChapIndexEditable(boot.SecID, hba, index) == 0) return 0;
  return 1;
}

/// The conversion offer of every menu handler: 0 to go on, else the handler's result (0 when the
/// user declined; a failed conversion's code, as the table is then not in a state to be edited).
int32_t offerConversion(hbaEntry_t* hba, bool* stop) {
  *stop = false;
  if (hba->ChapTbl.need_conv != 1) return CORE_STATUS_GOOD;
  if (!hbaChapConv_askToConvert()) {
    pauseIfAsked();
    *stop = true;
    return CORE_STATUS_GOOD;
  }
  const int32_t rc = hbaChapConv_convert(hba, kChapConvPlain);
  if (rc != CORE_STATUS_GOOD) {
    pauseIfAsked();
    *stop = true;
  }
  return rc;
}

const char* pendingSecret() { return static_cast<const char*>(ChapParam[kChapParamSecret].value); }

bool secretIsShort() {
  const char* secret = pendingSecret();
  return secret != nullptr && strlen(secret) < kChapShortSecret;
}

void printShortSecretWarning() {
  PRINT(
      "Warning: CHAP secret is less than the 12 characters (bytes)\nindicated in the iSCSI "
      "Specification (RFC 3720). The recommended\nminimum CHAP secret length is 12 "
      "characters.\n");
}

/// The warning with the re-enter question of the menus.
void shortSecretDialog(ChapEntry* record) {
  while (secretIsShort()) {
    printShortSecretWarning();
    for (;;) {
      PRINT("Do you wish to re-enter the CHAP secret? (no will accept as is): ");
      char answer[kAnswerChars] = {};
      if (ui_readUserInput(answer, sizeof answer) != 0) return;
      if (answer[0] == '\0' || equalsIgnoringCase(answer, "n") ||
          equalsIgnoringCase(answer, "no")) {
        return;
      }
      if (utils_theAnswerIsYES(answer) == 1) break;
    }
    HBA_readGrp(kChapGroupSecretAgain, ChapParam, record);
  }
}

/// The warning alone, for the command line.
void shortSecretNotice() {
  if (secretIsShort()) printShortSecretWarning();
}

/// Stores `text` into a ChapParam row through its own set callback.
void setPending(uint32_t row, const char* text) { ChapParam[row].set(text); }

/// Sets the target's CHAP link and marks the slot.
void linkTarget(hbaEntry_t& hba, uint32_t slot, uint32_t index) {
  DEVICEENTRYISCSI* entry = targetAt(hba, slot);
  if (entry == nullptr) return;
  entry->CHAPTableIndex = static_cast<uint16_t>(index);
  entry->DeviceInfo.iSCSIOptions |= kTgtUsesChap;
  hba.TgtTbl[slot].modified = 1;
}

void unlinkTarget(hbaEntry_t& hba, uint32_t slot) {
  DEVICEENTRYISCSI* entry = targetAt(hba, slot);
  if (entry == nullptr) return;
  entry->DeviceInfo.iSCSIOptions &= static_cast<uint16_t>(~kTgtUsesChap);
  hba.TgtTbl[slot].modified = 1;
}

}  // namespace

// Selection and checks.

int32_t FindAvailableChap(const std::unique_ptr<ChapTblEntry>* entries, uint32_t* index) {
  if (entries == nullptr || index == nullptr) return -1;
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
    if (++counter != number) continue;
    *index = i;
    return chapWarningFor(hba, i) == 1 ? kChapFree : kChapBootInUse;
  }
  return kChapNoSuchEntry;
}

int32_t hbaChap_promptUserForChap(uint32_t instance, uint32_t* index) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hbaChap_displayTblByInst(instance, 0) <= 0) {
    PRINT("No CHAP entries to select from.\n");
    return kChapNothingToChoose;
  }
  if (const uint32_t rc = readCHAPEntryParam(); rc != 0) return static_cast<int32_t>(rc);
  return hbaChap_TranslateEntryToIdx(hba, static_cast<uint32_t>(optionNumber(kOptChapEntry)),
                                     index);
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
    if (!isCachedLive(entry) || (entry->ce.Flags & kChapLocal) == 0) continue;
    if (++counter == number) {
      *index = i;
      return kChapFree;
    }
  }
  return kChapNoSuchEntry;
}

int32_t hbaChap_ChapWarning(uint32_t index) { return chapWarningFor(HBA_getCurrentHBA(), index); }

int32_t TgtChapIndexEditable(uint8_t bootTarget, hbaEntry_t* hba, uint32_t index) {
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
  const size_t length = std::min<size_t>(a->ChapSecretLength, kChapSecretSize);
  return memcmp(a->ChapSecret, b->ChapSecret, length) == 0 ? 0 : 1;
}

int32_t goCopyChap(hbaEntry_t* hba, uint32_t* index, int32_t destination) {
  if (hba == nullptr || index == nullptr || *index >= kChapTableRoom) return CORE_ERR_NO_HBA;
  uint32_t target = 0;
  if (destination == kNoDestination) {
    if (!findFree(*hba, &target)) return CORE_ERR_CHAP_TBL_FULL;
  } else {
    target = static_cast<uint32_t>(destination);
  }
  if (target == *index) return CORE_STATUS_GOOD;
  const ChapTblEntry* source = hba->ChapTbl.ct[*index].get();
  if (source == nullptr) return CORE_ERR_NO_CHAP;
  ChapTblEntry* copy = entryAt(*hba, target);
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
  if (isBootTarget(boot.PriID, slot)) {
    if (*index == kChapPrimaryBoot) return CORE_STATUS_GOOD;
    return goCopyChap(hba, index, static_cast<int32_t>(kChapPrimaryBoot));
  }
  if (isBootTarget(boot.SecID, slot)) {
    if (*index == kChapSecondaryBoot) return CORE_STATUS_GOOD;
    return goCopyChap(hba, index, static_cast<int32_t>(kChapSecondaryBoot));
  }
  const ChapTblEntry* chosen = *index < kChapTableRoom ? hba->ChapTbl.ct[*index].get() : nullptr;
  const uint32_t capacity = capacityOf(*hba);
  for (uint32_t i = kChapFirstOrdinary; i < capacity; ++i) {
    const auto& entry = hba->ChapTbl.ct[i];
    if (!isCachedLive(entry)) continue;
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
  ChapTblEntry* entry = entryAt(*hba, index);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  for (paramEntry_t* row = table; row->id != kParamEndId; ++row) {
    if (row->check == nullptr || row->toRecord == nullptr || row->check() != kParamOk) continue;
    if (const uint32_t rc = row->toRecord(&entry->ce, 0); rc != kParamOk) {
      LOG_ERROR("Error translating value. Entered.\n");
      return static_cast<int32_t>(rc);
    }
    hba->ChapTbl.modified = 1;
    entry->deleted = 0;
    entry->modified = 1;
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaChap_DeleteByInst(uint32_t instance, uint32_t index) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (index >= kChapTableRoom || !hba->ChapTbl.ct[index]) return CORE_ERR_NO_CHAP;
  ChapTblEntry& entry = *hba->ChapTbl.ct[index];
  explicit_bzero(entry.ce.ChapSecret, sizeof entry.ce.ChapSecret);
  memset(entry.ce.ChapName, 0, sizeof entry.ce.ChapName);
  entry.ce.ChapSecretLength = 0;
  entry.ce.Flags = 0;
  entry.deleted = 1;
  entry.modified = 1;
  hba->ChapTbl.modified = 1;
  return hbaChap_DeleteChapFromDDB(hba, index);
}

int32_t hbaChap_DeleteChapFromDDB(hbaEntry_t* hba, uint32_t index) {
  if (hba == nullptr || !hba->TgtTbl) return CORE_STATUS_GOOD;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = targetAt(*hba, slot);
    if (entry == nullptr || (entry->DeviceInfo.iSCSIOptions & kTgtUsesChap) == 0 ||
        entry->CHAPTableIndex != index) {
      continue;
    }
    unlinkTarget(*hba, slot);
  }
  return CORE_STATUS_GOOD;
}

// Menu handlers.

uint32_t hbaChap_Add() {
  return static_cast<uint32_t>(hbaChap_AddByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_AddByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerConversion(hba, &stop); stop) return rc;
  uint32_t index = 0;
  if (!findFree(*hba, &index)) {
    PRINT("CHAP Table is full.  Cannot add entry.\n");
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  ChapTblEntry* entry = entryAt(*hba, index);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  entry->ce.Flags = static_cast<uint8_t>((entry->ce.Flags & ~kChapBidi) | kChapLocal);
  setPending(kChapParamName, "");
  setPending(kChapParamSecret, "");
  setPending(kChapParamBidi, "off");
  HBA_readGrp(kChapGroupEntry, ChapParam, &entry->ce);
  shortSecretDialog(&entry->ce);
  if (ParamsToCHAP(ChapParam, index, instance) == CORE_ERR_NO_HBA) {
    LOG_ERROR("The HBA specified is invalid.\n\n");
  }
  if (hba->ChapTbl.ct[index] && hba->ChapTbl.ct[index]->ce.ChapName[0] == '\0') {
    LOG_WARNING("CHAP entry has a NULL name and is invalid.\n");
    hbaChap_DeleteByInst(instance, index);
  }
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_AddDefBidi() {
  return static_cast<uint32_t>(
      hbaChap_AddDefBidiByInstance(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

namespace {

/// The default BIDI entry's flags on index 0, created when missing; null when memory ran out.
ChapTblEntry* defaultBidiEntry(hbaEntry_t& hba) {
  ChapTblEntry* entry = entryAt(hba, kChapDefaultBidi);
  if (entry != nullptr) {
    entry->ce.Flags = static_cast<uint8_t>((entry->ce.Flags | kChapBidi) & ~kChapLocal);
  }
  return entry;
}

/// Removes the default BIDI entry when the secret applied to it is empty; true when removed.
bool dropEmptyDefaultBidi(hbaEntry_t& hba, uint32_t instance) {
  const auto& entry = hba.ChapTbl.ct[kChapDefaultBidi];
  // The length decides: a hex secret may begin with a zero byte.
  if (entry && entry->ce.ChapSecretLength != 0) return false;
  PRINT("CHAP Secret entered is NULL, removing default BIDI entry.\n");
  hbaChap_DeleteByInst(instance, kChapDefaultBidi);
  return true;
}

}  // namespace

int32_t hbaChap_AddDefBidiByInstance(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerConversion(hba, &stop); stop) return rc;
  ChapTblEntry* entry = defaultBidiEntry(*hba);
  if (entry == nullptr) return CORE_ERR_MEM_FAIL;
  HBA_readGrp(kChapGroupDefaultBidi, ChapParam, &entry->ce);
  setPending(kChapParamName, "");
  setPending(kChapParamBidi, "on");
  const int32_t rc = ParamsToCHAP(ChapParam, kChapDefaultBidi, instance);
  if (rc == CORE_ERR_NO_HBA) PRINT("No HBA Instance specified.\n\n");
  if (rc == CORE_STATUS_GOOD) dropEmptyDefaultBidi(*hba, instance);
  setPending(kChapParamBidi, "off");
  pauseIfAsked();
  return rc;
}

uint32_t hbaChap_EditChap() {
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerConversion(hba, &stop); stop) return static_cast<uint32_t>(rc);
  uint32_t index = 0;
  const int32_t choice = hbaChap_promptUserForChap(instance, &index);
  if (choice != kChapFree && choice != kChapBootInUse) {
    if (choice == kChapNoSuchEntry) PRINT("Invalid input.\n");
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  HBA_readGrp(kChapGroupEntry, ChapParam, &hba->ChapTbl.ct[index]->ce);
  shortSecretDialog(&hba->ChapTbl.ct[index]->ce);
  ParamsToCHAP(ChapParam, index, instance);
  FW_clearParamTbl(ChapParam);
  hbaTgt_ChapModified(hba, index);
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_Delete() {
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerConversion(hba, &stop); stop) return static_cast<uint32_t>(rc);
  uint32_t index = 0;
  const int32_t choice = hbaChap_promptUserForChap(instance, &index);
  if (choice == kChapNoSuchEntry) LOG_ERROR("Invalid input.\n");
  if (choice != kChapFree && choice != kChapBootInUse) {
    pauseIfAsked();
    return CORE_STATUS_GOOD;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  if (hbaChap_DeleteByInst(instance, index) == CORE_ERR_NO_HBA) {
    LOG_ERROR("The HBA specified is invalid.\n\n");
  }
  pauseIfAsked();
  return CORE_STATUS_GOOD;
}

uint32_t hbaChap_LinkToDDB() {
  return static_cast<uint32_t>(
      hbaChap_LinkToDDBByInst(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t hbaChap_LinkToDDBByInst(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  bool stop = false;
  if (const int32_t rc = offerConversion(hba, &stop); stop) return rc;
  int32_t targetId = 0;
  int32_t rc = HBATGT_readUserTGT(&targetId, kTgtKindAny, hba, 1, 0);
  if (rc != CORE_STATUS_GOOD) {
    if (rc == CORE_ERR_INV) LOG_ERROR("Invalid input.\n");
    pauseIfAsked();
    return rc;
  }
  const auto slot = static_cast<uint32_t>(targetId);
  if (hbaTgt_TgtEditable(slot, hba) == kTgtNotEditable) {
    hbaTgt_PrintDDBNotEditable();
    pauseIfAsked();
    return CORE_ERR_BOOT_TARGET;
  }
  uint32_t index = 0;
  rc = hbaChap_promptUserForLocalChap(instance, &index);
  switch (rc) {
    case kChapFree:
      bootTgtMirrorChap(hba, slot, &index);
      linkTarget(*hba, slot, index);
      hba->ChapTbl.modified = 1;
      if (promptUserToUpdate_BIDI_forTarget(hba, index, slot) != CORE_STATUS_GOOD) {
        LOG_ERROR("Unable to set BIDI value for target");
      }
      break;
    case kChapNoneChosen:
      unlinkTarget(*hba, slot);
      hba->ChapTbl.modified = 1;
      break;
    case kChapNothingToChoose:
      PRINT("A chap entry needs to be added before ");
      PRINT("attempting to link to a target.\n");
      break;
    default:
      LOG_ERROR("Invalid input.\n");
      break;
  }
  pauseIfAsked();
  return rc;
}

// Command-line forms.

namespace {

/// The checks every command-line form makes first: 0 to go on, else its result.
int32_t commandLinePort(uint32_t instance, hbaEntry_t** hba, int32_t missing) {
  *hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (*hba == nullptr) return missing;
  if ((*hba)->ChapTbl.need_conv == 1) return CORE_ERR_CHAP_CONV;
  return CORE_STATUS_GOOD;
}

}  // namespace

int32_t hbaChap_AddByInst_CL(uint32_t instance) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  uint32_t index = 0;
  if (!findFree(*hba, &index)) return CORE_ERR_CHAP_TBL_FULL;
  if (entryAt(*hba, index) == nullptr) return CORE_ERR_MEM_FAIL;
  shortSecretNotice();
  int32_t rc = ParamsToCHAP(ChapParam, index, instance);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_AddDefBidi_CL(uint32_t instance) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  if (defaultBidiEntry(*hba) == nullptr) return CORE_ERR_MEM_FAIL;
  int32_t rc = ParamsToCHAP(ChapParam, kChapDefaultBidi, instance);
  if (rc != CORE_STATUS_GOOD) return rc;
  // The removal of the entry is a change like any other: it is saved.
  dropEmptyDefaultBidi(*hba, instance);
  rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_EditChap_CL(uint32_t instance, uint32_t number) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  uint32_t index = 0;
  const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
  if (choice != kChapFree && choice != kChapBootInUse) {
    if (choice == kChapNoSuchEntry) PRINT("Invalid input.\n");
    pauseIfAsked();
    return choice == kChapNoSuchEntry ? static_cast<int32_t>(CORE_ERR_INV) : choice;
  }
  if (choice == kChapBootInUse) PrintCHAPWarning();
  shortSecretNotice();
  int32_t rc = ParamsToCHAP(ChapParam, index, instance);
  hbaTgt_ChapModified(hba, index);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  pauseIfAsked();
  return rc;
}

int32_t hbaChap_Delete_CL(uint32_t instance, uint32_t number) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_NO_HBA); rc != 0) return rc;
  uint32_t index = 0;
  const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
  if (choice == kChapNoSuchEntry) return CORE_ERR_INV;
  if (choice != kChapFree && choice != kChapBootInUse) return choice;
  if (choice == kChapBootInUse) PrintCHAPWarning();
  int32_t rc = hbaChap_DeleteByInst(instance, index);
  if (rc == CORE_STATUS_GOOD) rc = HBA_SaveHBASettings(instance);
  return rc;
}

int32_t hbaChap_LinkToDDB_CL(uint32_t instance, uint32_t number, uint32_t targetId, uint32_t bidi) {
  hbaEntry_t* hba = nullptr;
  if (const int32_t rc = commandLinePort(instance, &hba, CORE_ERR_HBAINV); rc != 0) return rc;
  int32_t rc = HBATGT_verifyTgt(static_cast<int32_t>(targetId), kTgtKindAny, hba, 0, 0, 0);
  if (rc == CORE_ERR_INV) return CORE_ERR_TGT_INV;
  if (rc != CORE_STATUS_GOOD) return rc;
  const uint32_t slot = targetId;
  // Relinking the target the host boots from would log it out: refuse before anything changes.
  if (hbaTgt_TgtEditable(slot, hba) != kTgtEditable) {
    hbaTgt_PrintDDBNotEditable();
    return CORE_ERR_BOOT_TARGET;
  }
  if (number == kNoChapNumber) {
    unlinkTarget(*hba, slot);
  } else {
    uint32_t index = 0;
    const int32_t choice = hbaChap_TranslateEntryToIdx(hba, number, &index);
    if (choice != kChapFree && choice != kChapBootInUse) return CORE_ERR_INV_CHAP;
    if (!isLocal(hba->ChapTbl.ct[index]->ce)) {
      PRINT("Failed to assign CHAP to target.\n");
      PRINT("Note: Only local CHAP can be assigned to target.\n");
      return CORE_ERR_INV_CHAP;
    }
    if (choice == kChapBootInUse) PrintCHAPWarning();
    bootTgtMirrorChap(hba, slot, &index);
    linkTarget(*hba, slot, index);
    DEVICEENTRYISCSI* entry = targetAt(*hba, slot);
    if (bidi == kBidiOn) entry->DeviceInfo.iSCSIOptions |= kTgtUsesBidiChap;
    if (bidi == kBidiOff)
      entry->DeviceInfo.iSCSIOptions &= static_cast<uint16_t>(~kTgtUsesBidiChap);
  }
  rc = HBA_SaveHBASettings(instance);
  if (rc == CORE_STATUS_GOOD) PRINT("Successfully assigned CHAP to target.\n");
  pauseIfAsked();
  return rc;
}

int32_t promptUserFor_BIDI(char* text) {
  PRINT("Do you want to have bidi authentication? [y/n]: ");
  char answer[kAnswerChars] = {};
  const uint32_t rc = ui_readUserInput(answer, sizeof answer);
  const bool yes = rc == 0 && (answer[0] == 'y' || answer[0] == 'Y');
  if (text != nullptr) copyText(std::span<char>(text, kParamGetTextSize), yes ? "on" : "off");
  return rc == 0 ? CORE_STATUS_GOOD : CORE_ERR_INV;
}

int32_t promptUserToUpdate_BIDI_forTarget(hbaEntry_t* hba, uint32_t /*index*/, uint32_t slot) {
  DEVICEENTRYISCSI* entry = hba != nullptr ? targetAt(*hba, slot) : nullptr;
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
  hba->TgtTbl[slot].modified = 1;
  return CORE_STATUS_GOOD;
}
