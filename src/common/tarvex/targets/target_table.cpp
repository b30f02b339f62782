// The device-state words, the target listings and the choice of a target id.
#include "targets/target_table.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/ipv6_text.h"
#include "targets/lun_display.h"
#include "targets/target_engine.h"

namespace {

// The device state itself is the index, so the order of the words is fixed: 3 gives "No Session"
// and 4 "Session Active". deviceStateWord takes its bound from the array's size, so a word added
// at the end needs no other change there.
constexpr std::array<const char*, 7> kDeviceStateWords{
    "Unassigned",     "No Connection", "Discovering",    "No Session",
    "Session Active", "Logged out",    "Session Failed",
};
constexpr const char* kNotSavedWord = "Not Saved";
constexpr const char* kUnknownStateWord = "Unknown.";

// Kept apart from a load failure's code so that a caller can go on after an empty list;
// HBATGT_readUserTGT does so when just one of its two lists is empty.
constexpr uint32_t kKindListEmpty = CORE_ERR_NOCOUNT;

/// The address text in the family of the address's type word.
std::string addressText(const ISCSIIPADDR& address) {
  // Sized for IPv6 text whichever family is written, so the choice of family below never changes
  // the room needed.
  char text[kIPv6TextSize] = {};
  IPaddToStr(address.IPAddress, text,
             static_cast<int32_t>(address.Type == kAddressIPv6 ? kProtocolIPv6 : kProtocolIPv4));
  return text;
}

// Gives a view into the entry's own record, not a copy, so it must not outlive the entry. The
// listings print it with an explicit length because a view need not end in a zero.
std::string_view nameOf(const DEVICEENTRYISCSI& entry) { return textOf(entry.EntryInfo.iSCSIName); }
std::string_view aliasOf(const DEVICEENTRYISCSI& entry) { return textOf(entry.EntryInfo.Alias); }

/// The port's table, loaded from RAM when it is not yet; null with `*result` set when none.
TGTENTRY* loadedTable(uint32_t instance, hbaEntry_t* hba, int32_t* result) {
  *result = 0;
  // Presence alone decides: a table that is already there is used as it stands, with whatever mode
  // it was loaded in, and is not read again.
  if (!hba->TgtTbl) {
    RVXGT_STATUS status = HBA_LoadDDBs(instance, kTgtLoadRam);
    // No table after the load gives CORE_ERR_INV whatever the load's status was, while a status
    // with a table present is passed on unchanged. listEveryTarget treats the two cases
    // differently.
    if (!hba->TgtTbl) {
      *result = CORE_ERR_INV;
      return nullptr;
    }
    if (status != 0) {
      *result = static_cast<int32_t>(status);
      return nullptr;
    }
  }
  // The port keeps ownership; the pointer is good only until the port's table is replaced or
  // released.
  return hba->TgtTbl.get();
}

/// A slot's entry when present and in use.
const DEVICEENTRYISCSI* usedEntry(const hbaEntry_t* hba, uint32_t slot) {
  // This helper never loads anything. Before the table is loaded every slot looks empty, so the
  // callers run prepareListing first.
  if (!hba->TgtTbl || slot >= kTargetSlots) return nullptr;
  const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
  return entry && entry->DeviceState != kDeviceUnassigned ? entry : nullptr;
}

/// Walks slots from..to-1 through HBATGT_dispTgt for those `take` accepts; counts the shown.
template <typename Take>
int32_t listSlots(uint32_t instance, uint32_t from, uint32_t to, uint32_t verbose, uint32_t* shown,
                  Take take) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  for (uint32_t slot = from; slot < to; ++slot) {
    const DEVICEENTRYISCSI* entry = hba ? usedEntry(hba, slot) : nullptr;
    // The emptiness test comes first because `take` receives the entry by reference and may read
    // its fields without a check.
    if (!entry || !take(*entry, slot)) continue;
    int32_t rc = HBATGT_dispTgt(instance, slot, verbose);
    // Only CORE_ERR_INV means that a slot was not shown. Another code, such as that of a failed
    // LUN scan, arrives after the target's lines were printed, so the slot still counts.
    if (rc != static_cast<int32_t>(CORE_ERR_INV)) ++*shown;
  }
  return 0;
}

/// Loads the table when needed: 0, or the code a listing returns for it.
int32_t prepareListing(uint32_t instance, hbaEntry_t** hba) {
  *hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!*hba) return CORE_ERR_INV;
  int32_t result = 0;
  // The table pointer is dropped on purpose: the call is made for its side effect of filling the
  // port's table, and the walks then reach it through the port.
  loadedTable(instance, *hba, &result);
  return result;
}

bool activeOrAll(const DEVICEENTRYISCSI& entry, uint32_t activeOnly) {
  return !activeOnly || entry.DeviceState == kDeviceSessionActive;
}

/// An all-digit answer as a number, held at INT32_MAX so that the id check sees and traces it.
int32_t answerNumber(const char* answer) {
  // Without the limit, where long has 64 bits, "4294967297" would be cut to 1 and select target 1.
  // Held at 2147483647 it is refused by HBATGT_validate_tgtId instead.
  const long number = strtol(answer, nullptr, 10);
  return number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
}

/// Reads one answer; false at end of input.
bool readAnswer(char* answer) { return ui_readUserInput(answer, kTgtAnswerChars) == 0; }

}  // namespace

int32_t listEveryTarget(uint32_t instance, hbaEntry_t* hba, uint32_t* shown) {
  *shown = 0;
  int32_t result = 0;
  // Loading once ahead of the walk matters: HBATGT_dispTgt returns a load failure's code for a
  // slot, and the loop below would count that as a shown target.
  if (!loadedTable(instance, hba, &result)) {
    // A table that could not be made at all is reported as success with `*shown` at 0, so callers
    // must look at the count as well as the result.
    return result == static_cast<int32_t>(CORE_ERR_INV) ? 0 : result;
  }
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (HBATGT_dispTgt(instance, slot, kTgtListVerbose) != static_cast<int32_t>(CORE_ERR_INV)) {
      ++*shown;
    }
  }
  return 0;
}

const char* deviceStateWord(uint32_t state, uint16_t ddbLink) {
  if (state == kDeviceNoSession && ddbLink == kDdbLinkNotSaved) return kNotSavedWord;
  // The state is unsigned, so this one comparison covers all values outside the table; 7 is the
  // first to give "Unknown.".
  if (state >= kDeviceStateWords.size()) return kUnknownStateWord;
  return kDeviceStateWords[state];
}

uint32_t HBATGT_persistentLimit(uint32_t instance) {
  // The value is both the end of the persistent walk and the start of the dynamic one. Where it
  // equals kTargetSlots, the dynamic range from it to kTargetSlots is empty.
  return hba_isK7K(instance) ? kTargetSlots : kPersistentSlotsJxxx;
}

// Shows a slot in steps: find the port, load the table if missing, refuse an empty or unassigned
// slot, then print. The other listings select slots and leave the printing to this method,
// counting by its result.
int32_t HBATGT_dispTgt(uint32_t instance, uint32_t slot, uint32_t verbose) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!hba || slot >= kTargetSlots) return CORE_ERR_INV;
  int32_t result = 0;
  TGTENTRY* table = loadedTable(instance, hba, &result);
  if (!table) return result;
  TGTENTRY& tgt = table[slot];
  const DEVICEENTRYISCSI* entry = tgt.dev.get();
  if (!entry || entry->DeviceState == kDeviceUnassigned) return CORE_ERR_INV;

  LOG_AT(TraceLevel::Low, "*** hba_no: %d target_id: %d\n", instance, slot);
  std::string address = addressText(entry->EntryInfo.IPAddr);
  const bool extra = hba_extra_display_for_targets() == 1;
  if (verbose == kTgtListVerbose) {
    // The line carries two numbers: "Target ID" is the field stored in the entry, "TGT Instance #"
    // is the slot's index in the table.
    PRINT("Target ID: %d  hba_no: %d   IP: %s    Port: %d TGT Instance #: %d\n", entry->TargetID,
          instance, address.c_str(), targetPortOf(*entry), slot);
    PRINT("    ISCSI Name: %.*s\n", static_cast<int>(nameOf(*entry).size()), nameOf(*entry).data());
    PRINT("    Alias: %.*s\n", static_cast<int>(aliasOf(*entry).size()), aliasOf(*entry).data());
    LOG_TRACE("  DDBLink: 0x%x\n", entry->DDBLink);
    const char* word = deviceStateWord(entry->DeviceState, entry->DDBLink);
    if (extra) {
      // The LUN count is shown from a scan of its own; the table it loads is not kept.
      const bool scanned = !tgt.LunTbl;
      // The scan's status replaces the load's and becomes the return value, though the state line
      // is printed either way. The entry and slot references taken above are used again after it,
      // so the scan must leave the slot's record in place.
      if (scanned) result = HBATGT_LoadTgtLunInfo(instance, slot, 0);
      const uint8_t* isid = entry->InitiatorSessID;
      PRINT(
          "    State: %s (0x%x) DDBLink: 0x%x  SID: %02x%02x%02x%02x%02x%02x (bootable: %d luns: "
          "%d)\n",
          word, entry->DeviceState, entry->DDBLink, isid[0], isid[1], isid[2], isid[3], isid[4],
          isid[5], HBATGT_IsTargetBootable(instance, slot, 0), tgt.NumberOfLuns);
      // Only a LUN table loaded by this call is released; one that was there before belongs to an
      // earlier operation and is kept.
      if (scanned) tgt.LunTbl.reset();
    } else {
      PRINT("    State: %s\n", word);
    }
  }
  if (extra && tgt.CurrentIPInfo) {
    char current[kIPv6TextSize] = {};
    IPaddToStr(tgt.CurrentIPInfo->Addr.IPAddress, current, static_cast<int32_t>(kProtocolIPv4));
    PRINT("    CurrentIPInfo->Addr.IPAddress=%s \n", current);
  }
  return result;
}

uint32_t HBATGT_displayTgts() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  uint32_t shown = 0;
  int32_t loaded = 0;
  // Without a current port both values stay 0, which leads to the same message and code as an
  // empty list.
  if (hba) loaded = listEveryTarget(static_cast<uint32_t>(hba->tableInst), hba, &shown);
  // The message is held back after a failed load, because an unread table does not show that the
  // port has no targets.
  if (loaded == 0 && shown == 0) PRINT("No targets to display.\n");
  if (in_interactive_mode() && checkPause() == 0) ui_pause(nullptr);
  if (loaded != 0) return static_cast<uint32_t>(loaded);
  return shown == 0 ? kKindListEmpty : 0;
}

// Loads the table, walks the persistent range and turns the count into the result: 0 when at least
// one slot was shown, otherwise the empty-list code. The message is tied to `verbose`, so a
// counting call does not announce an empty list.
int32_t HBATGT_genDispPersistTgts(uint32_t instance, uint32_t verbose, uint32_t activeOnly) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  uint32_t shown = 0;
  listSlots(instance, 0, HBATGT_persistentLimit(instance), verbose, &shown,
            [&](const DEVICEENTRYISCSI& entry, uint32_t) {
              return !isUnsavedIsnsEntry(entry) && activeOrAll(entry, activeOnly);
            });
  if (shown != 0) return 0;
  if (verbose == kTgtListVerbose)
    PRINT("No persistent targets to display for hba instance %d.\n", instance);
  return kKindListEmpty;
}

void HBATGT_dispAllInstPersistTgts() {
  // Results are ignored so that one port's failure does not end the walk. An instance number
  // without a port returns from prepareListing before any listing text is printed.
  for (uint32_t instance = 0; instance < kTgtListInstances; ++instance)
    HBATGT_genDispPersistTgts(instance, kTgtListVerbose, 0);
}

int32_t HBATGT_genDispOnePersistTgt(uint32_t instance, uint32_t verbose, uint32_t targetId) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  uint32_t shown = 0;
  // The range walk is reused for a single slot: id 5 walks from 5 up to, but not including, 6. An
  // id beyond the table skips the walk and ends as an empty list.
  if (targetId < kTargetSlots)
    listSlots(instance, targetId, targetId + 1, verbose, &shown,
              [](const DEVICEENTRYISCSI& entry, uint32_t) { return !isUnsavedIsnsEntry(entry); });
  if (shown != 0) return 0;
  if (verbose == kTgtListVerbose)
    PRINT("No persistent targets to display for hba instance %d.\n", instance);
  return kKindListEmpty;
}

int32_t HBATGT_displayDynamicTgts(uint32_t instance, uint32_t activeOnly) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  uint32_t shown = 0;
  const uint32_t limit = HBATGT_persistentLimit(instance);
  // An unsaved iSNS entry is in state 3, so the active-only list never holds one.
  if (!activeOnly)
    listSlots(instance, 0, limit, kTgtListVerbose, &shown,
              [](const DEVICEENTRYISCSI& entry, uint32_t) { return isUnsavedIsnsEntry(entry); });
  // This range starts where the first walk ended, so no slot is listed or counted twice. Where the
  // limit is kTargetSlots the loop does not run, and the unsaved iSNS entries are the whole list.
  listSlots(instance, limit, kTargetSlots, kTgtListVerbose, &shown,
            [](const DEVICEENTRYISCSI&, uint32_t) { return true; });
  if (shown != 0) return 0;
  PRINT("No dynamic targets to display.\n");
  return kKindListEmpty;
}

int32_t HBATGT_genDispPersistBootableTgts(uint32_t instance, uint32_t verbose, uint32_t activeOnly,
                                          int32_t targetId) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  uint32_t shown = 0;
  const uint32_t limit = HBATGT_persistentLimit(instance);
  // Any negative id asks for the whole list; HBATGT_readUserTGT passes -1.
  if (targetId < 0) {
    listSlots(
        instance, 0, limit, verbose, &shown, [&](const DEVICEENTRYISCSI& entry, uint32_t slot) {
          return activeOrAll(entry, activeOnly) && HBATGT_IsTargetBootable(instance, slot, 0) == 1;
        });
  } else if (static_cast<uint32_t>(targetId) < kTargetSlots) {
    const auto slot = static_cast<uint32_t>(targetId);
    // A slot asked for by id is shown without the boot test, so a result of 0 here does not say
    // that the target may be booted from; HBATGT_IsTargetBootable answers that.
    listSlots(
        instance, slot, slot + 1, verbose, &shown,
        [&](const DEVICEENTRYISCSI& entry, uint32_t) { return activeOrAll(entry, activeOnly); });
  }
  if (shown != 0) return 0;
  if (verbose == kTgtListVerbose)
    PRINT(
        "No persistent targets, that can be set as boot target, to display for hba instance "
        "%d.\n",
        instance);
  return kKindListEmpty;
}

int32_t HBATGT_dispPersistDiscoTgt(uint32_t instance, uint32_t slot, uint32_t number) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  // An unassigned slot comes back as null here too, so it is refused before any of its fields are
  // read.
  const DEVICEENTRYISCSI* entry = usedEntry(hba, slot);
  if (!entry) return CORE_ERR_INV;
  LOG_AT(TraceLevel::Low, "*** hba_no: %d target_id: %d\n", instance, slot);
  std::string address = addressText(entry->EntryInfo.IPAddr);
  const uint8_t* isid = entry->InitiatorSessID;
  // `number` is the caller's position in its own list and has no tie to the slot; the target id is
  // printed beside it.
  PRINT("%d. Target ID: %d  hba_no: %d   IP: %s    Port: %d\n", number, entry->TargetID, instance,
        address.c_str(), targetPortOf(*entry));
  PRINT("    ISCSI Name: %.*s\n", static_cast<int>(nameOf(*entry).size()), nameOf(*entry).data());
  PRINT("    Alias: %.*s     ISID: %02x%02x%02x%02x%02x%02x\n",
        static_cast<int>(aliasOf(*entry).size()), aliasOf(*entry).data(), isid[0], isid[1], isid[2],
        isid[3], isid[4], isid[5]);
  PRINT("    State: %s\n", deviceStateWord(entry->DeviceState, entry->DDBLink));
  return 0;
}

int32_t HBATGT_dispDiscoTgt(uint32_t instance, const DISCOVERED_TARGET* target, uint32_t number) {
  // A null record prints nothing and still counts as success; the two send-target displays below
  // do the same.
  if (!target) return 0;
  std::string_view name = textOf(target->Name);
  LOG_AT(TraceLevel::Low, "*** hba_no: %d iSCSIName: %.*s\n", instance,
         static_cast<int>(name.size()), name.data());
  std::string address = addressText(target->IPADD);
  PRINT("%d. hba_no: %d   IP: %s\n    Port: %d  Target Portal Group ID: %d\n", number, instance,
        address.c_str(), target->Port, target->TPGID);
  PRINT("    ISCSI Name: %.*s\n", static_cast<int>(name.size()), name.data());
  return 0;
}

int32_t HBATGT_dispSendTgt(uint32_t instance, uint32_t index, const sendTarget_t* sendTarget) {
  // The index printed is the caller's; it is neither checked nor looked up here.
  if (!sendTarget) return 0;
  LOG_AT(TraceLevel::Low, "*** hba_no: %d  send target index: %d\n", instance, index);
  std::string address = addressText(sendTarget->address);
  PRINT("%d. hba_no: %d   IP: %s \n", index, instance, address.c_str());
  return 0;
}

int32_t HBATGT_dispPersistSendTgt(uint32_t instance, uint32_t index,
                                  const DEVICEENTRYISCSI* entry) {
  if (!entry) return 0;
  LOG_AT(TraceLevel::Low, "*** hba_no: %d  send target index: %d\n", instance, index);
  std::string address = addressText(entry->EntryInfo.IPAddr);
  PRINT("%d. hba_no: %d   IP: %s \n", index, instance, address.c_str());
  return 0;
}

int32_t HBATGT_List_all_tgts(uint32_t instance) {
  hbaEntry_t* hba = nullptr;
  if (int32_t rc = prepareListing(instance, &hba); rc != 0) return rc;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba->TgtTbl ? hba->TgtTbl[slot].dev.get() : nullptr;
    // Only missing entries are passed over. An unassigned entry still gets its heading and link
    // lines, while HBATGT_dispTgt prints nothing for it.
    if (!entry) continue;
    printf("--------------- tgtID = %ld  (%ld)-------------\n", static_cast<long>(slot),
           static_cast<long>(entry->TargetID));
    HBATGT_dispTgt(instance, slot, kTgtListVerbose);
    // Looks at the link alone, whatever the device state is, unlike isUnsavedIsnsEntry, which
    // needs both.
    if (entry->DDBLink == kDdbLinkNotSaved)
      printf("dynamic = %d\n", 1);
    else
      printf("binded = %d\n", 0);
    printf("link = %s\n",
           entry->DeviceState == kDeviceSessionActive ? "session active" : "Non-active session");
  }
  return 0;
}

int32_t HBATGT_IsTargetBootable(uint32_t instance, uint32_t slot, uint32_t needLuns) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  // Does not load the table: before a load every slot answers 0. The limit keeps dynamic slots
  // out, so slot 64 is refused on a port whose limit is 64.
  if (!hba || !hba->TgtTbl || slot >= HBATGT_persistentLimit(instance)) return 0;
  const TGTENTRY& tgt = hba->TgtTbl[slot];
  const DEVICEENTRYISCSI* entry = tgt.dev.get();
  if (!entry) return 0;
  if (entry->DDBLink != kDdbLinkBootable && entry->DDBLink != kDdbLinkNew) return 0;
  if (isUnsavedIsnsEntry(*entry) || nameOf(*entry).empty()) return 0;
  // Reads the count as last stored and starts no scan, so a caller passing `needLuns` needs the
  // slot's LUNs to have been counted beforehand.
  if (needLuns != 0 && tgt.NumberOfLuns == 0) return 0;
  return 1;
}

int32_t HBATGT_validate_tgtId(int32_t targetId) {
  // The lower bound is needed because the id is signed and is later cast to an unsigned slot
  // index.
  if (targetId >= 0 && targetId < kTgtIdLimit) return 0;
  LOG_TRACE("Invalid tgtId %d\n", targetId);
  return CORE_ERR_INV;
}

int32_t HBATGT_checkTGTID(uint32_t instance, int32_t targetId, uint32_t kind) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!hba || targetId < 0 || targetId >= kTgtIdLimit) return CORE_ERR_INV;
  // On these ports all slots are persistent by HBATGT_persistentLimit, so the kind is not used to
  // refuse an id.
  if (hba_isK7K(instance)) return 0;
  const auto slot = static_cast<uint32_t>(targetId);
  // Stays true for kTgtKindAny and kTgtKindBootable, which have no range of their own. With a
  // limit of 64, id 70 fails as persistent and passes as dynamic; id 10 passes as dynamic only
  // through the iSNS exception below.
  bool inRange = true;
  if (kind == kTgtKindPersistent) inRange = slot < kPersistentSlotsJxxx;
  if (kind == kTgtKindDynamic) inRange = slot >= kPersistentSlotsJxxx;
  if (inRange) return 0;
  // An unsaved iSNS entry counts as dynamic wherever it lies.
  if (kind == kTgtKindDynamic && hba->TgtTbl && hba->TgtTbl[slot].dev &&
      isUnsavedIsnsEntry(*hba->TgtTbl[slot].dev))
    return 0;
  return CORE_ERR_INV;
}

int32_t HBATGT_verifyTgt(int32_t targetId, uint32_t kind, hbaEntry_t* hba, uint32_t checkEditable,
                         uint32_t print, uint32_t activeOnly) {
  if (!hba) return CORE_ERR_INV;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  // The table is expected to be loaded by the listing shown before the prompt; it is not loaded
  // here. The range check runs first, so the index below stays inside the table.
  if (HBATGT_checkTGTID(instance, targetId, kind) != 0 || !hba->TgtTbl) return CORE_ERR_INV;
  const auto slot = static_cast<uint32_t>(targetId);
  const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
  if (!entry) return CORE_ERR_INV;
  if (activeOnly && entry->DeviceState != kDeviceSessionActive) return CORE_ERR_INV;
  if (!checkEditable) return 0;
  int32_t editable = hbaTgt_TgtEditable(slot, hba);
  if (editable != kTgtEditable && print) hbaTgt_PrintDDBNotEditable();
  // kTgtBootEnabled is not a refusal like CORE_ERR_INV: the slot exists but boot holds it.
  // HBATGT_readUserTGT hands the id over with it, HBATGT_readUnBindTgt does not.
  return editable == kTgtBootEnabled ? kTgtBootEnabled : 0;
}

// Works in three steps: the list for the kind, which also loads the table, then the prompt, then
// the checks on the answer. The listing must come first, since HBATGT_verifyTgt refuses every id
// while no table is loaded.
int32_t HBATGT_readUserTGT(int32_t* targetId, uint32_t kind, hbaEntry_t* hba,
                           uint32_t checkEditable, uint32_t activeOnly) {
  if (!hba) return CORE_ERR_HBAINV;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  int32_t listed = 0;
  switch (kind) {
    case kTgtKindPersistent:
      listed = HBATGT_genDispPersistTgts(instance, kTgtListVerbose, activeOnly);
      break;
    case kTgtKindBootable:
      listed = HBATGT_genDispPersistBootableTgts(instance, kTgtListVerbose, activeOnly, -1);
      break;
    case kTgtKindDynamic:
      listed = HBATGT_displayDynamicTgts(instance, activeOnly);
      break;
    default: {
      int32_t persistent = HBATGT_genDispPersistTgts(instance, kTgtListVerbose, activeOnly);
      // An empty persistent list is no reason to stop, as the dynamic one may still offer a
      // target; a real failure ends the call before the second list is printed.
      if (persistent != 0 && persistent != static_cast<int32_t>(kKindListEmpty)) return persistent;
      int32_t dynamic = HBATGT_displayDynamicTgts(instance, activeOnly);
      if (dynamic != 0 && dynamic != static_cast<int32_t>(kKindListEmpty)) return dynamic;
      // Empty only when both lists are: persistent 112 and dynamic 0 give 0, and the prompt
      // follows.
      listed = persistent == 0 || dynamic == 0 ? 0 : static_cast<int32_t>(kKindListEmpty);
    }
  }
  if (listed != 0) return listed;

  PRINT("Enter a Target ID:");
  char answer[kTgtAnswerChars] = {};
  if (!readAnswer(answer) || CORE_verifyNumStr(answer) != 0) return CORE_ERR_INV;
  const int32_t id = answerNumber(answer);
  if (HBATGT_validate_tgtId(id) != 0) return CORE_ERR_INV;
  int32_t rc = HBATGT_verifyTgt(id, kind, hba, checkEditable, 0, activeOnly);
  // The boot test is repeated on the answer because the user may type an id that was not listed,
  // and HBATGT_verifyTgt accepts any present slot for this kind.
  if ((rc == 0 || rc == kTgtBootEnabled) && kind == kTgtKindBootable &&
      HBATGT_IsTargetBootable(instance, static_cast<uint32_t>(id), 0) != 1)
    rc = CORE_ERR_INV;
  // On a refusal `*targetId` keeps the caller's value.
  if (rc != 0 && rc != kTgtBootEnabled) return rc;
  *targetId = id;
  LOG_TRACE("return value from HBATGT_verifyTgt() rc = %d \n", rc);
  return rc;
}

int32_t HBATGT_readUnBindTgt(int32_t* targetId, hbaEntry_t* hba, const char* prompt,
                             uint32_t /*unused*/) {
  if (!hba) return CORE_ERR_HBAINV;
  uint32_t shown = 0;
  // A table that failed to load offers no target to choose: its failure is the result.
  if (const int32_t loaded = listEveryTarget(static_cast<uint32_t>(hba->tableInst), hba, &shown);
      loaded != 0) {
    return loaded;
  }
  if (shown == 0) {
    PRINT("No targets are available for assignment.\n");
    return kKindListEmpty;
  }
  PRINT("%s", prompt ? prompt : "");
  char answer[kTgtAnswerChars] = {};
  if (!readAnswer(answer)) return CORE_ERR_INV;
  if (CORE_verifyNumStr(answer) != 0) {
    // The answer is changed in place to capitals, so "all" and "All" match too. The whole text is
    // compared; "ALL 5" is refused.
    ui_strToUpper(answer);
    if (std::string_view(answer) != "ALL") return CORE_ERR_INV;
    *targetId = kTgtIdAll;
    // This result is nonzero but no failure, so callers must test for it before treating nonzero
    // as an error. At 1024 it lies above the largest target id, 511, and cannot be mistaken for
    // one.
    return kTgtIdAll;
  }
  const int32_t id = answerNumber(answer);
  if (HBATGT_validate_tgtId(id) != 0) return CORE_ERR_INV;
  // Asks for the edit check with its notice, so the user is told at once when boot holds the
  // target.
  int32_t rc = HBATGT_verifyTgt(id, kTgtKindAny, hba, 1, 1, 0);
  // The id is stored only for 0; with kTgtBootEnabled the caller gets the code and an unchanged
  // `*targetId`.
  if (rc == 0) *targetId = id;
  return rc;
}
