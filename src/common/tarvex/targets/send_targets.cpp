// The send-target and discovered-target lists of a port: their links, listings and choices,
// marking for re-discovery, removal of non-persistent send targets and the clean of persistent
// ones.
#include "targets/send_targets.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/discovery_save.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// The IPv6 enable bit of the port's `IPv6Options`.
constexpr uint16_t kIPv6EnableBit = 0x8000;
/// The characters the remove prompt reads, the most any choice reads.
constexpr uint32_t kRemoveChoiceChars = 256;
// Eight groups of two bytes cover the 16 address bytes.
constexpr uint32_t kIPv6Groups = 8;

constexpr const char* kPersistentSendHeading =
    "\nPersistent Send Target List\n------------------------------";
constexpr const char* kNonPersistentSendHeading =
    "Non-persistent Send Target List\n------------------------------";
constexpr const char* kSendHeading = "Send Target List\n------------------------------";
constexpr const char* kPersistentHeading =
    "\nPersistent Target List\n---------------------------------";
constexpr const char* kIsnsHeading =
    "\n\niSNS Discovered Target List\n---------------------------------";

/// A port and a current instance, as the ByHBA workers need them.
bool portSelected(const hbaEntry_t* hba) {
  // A negative `tableInst` is refused here, before the workers list anything or rewrite the files
  // for the port.
  return hba != nullptr && hba->tableInst >= 0 && HBA_getCurrentInstance() != kNoCurrentPort;
}

// Both lists share one shape: `next` owns the following node, `previous` is a plain pointer, and
// the head's `previous` points to the tail. After appending A, B and C, A's `previous` is C, and
// C's `next` is empty.
template <typename Node>
Node* appendNode(std::unique_ptr<Node>& head, std::unique_ptr<Node> node) {
  Node* added = node.get();
  // Drops whatever chain the node brought along, so it really is the last one.
  added->next.reset();
  if (!head) {
    // A single node is its own tail; without this, the next append would find no tail to link to.
    added->previous = added;
    head = std::move(node);
    return added;
  }
  // The tail is read from the head, so appending needs no walk through the list.
  Node* tail = head->previous;
  added->previous = tail;
  tail->next = std::move(node);
  // `node` is empty after the move, so the raw pointer taken at the start is used.
  head->previous = added;
  return added;
}

/// Takes the node out of the list, keeping the head's `previous` on the tail, and frees it.
template <typename Node>
void unlinkNode(std::unique_ptr<Node>& head, Node* node) {
  // The node must belong to this list, since its neighbours are changed without a search. The
  // caller's pointer is invalid afterwards.
  if (!head || !node) return;
  if (node == head.get()) {
    // The rest is detached before the head is replaced, as that assignment frees the old head.
    // Removing A from A, B, C gives B the tail pointer to C; removing the last node leaves an
    // empty list.
    std::unique_ptr<Node> rest = std::move(node->next);
    if (rest) rest->previous = node->previous;
    head = std::move(rest);
    return;
  }
  Node* before = node->previous;
  // A node with a successor passes its `previous` on. Without one it is the tail, so the head must
  // now point to the node before it: removing C from A, B, C makes A's `previous` B.
  if (node->next)
    node->next->previous = before;
  else
    head->previous = before;
  // `taken` keeps the node alive while its `next` is handed to the predecessor, and frees it when
  // the function returns.
  std::unique_ptr<Node> taken = std::move(before->next);
  before->next = std::move(taken->next);
}

uint32_t countSendTargets(const hbaEntry_t* hba) {
  uint32_t count = 0;
  for (const sendTarget_t* st = hba->sendTgtList.get(); st; st = st->next.get()) ++count;
  return count;
}

/// Lists the non-persistent send targets numbered from `first`; the count.
uint32_t listSendTargets(const hbaEntry_t* hba, uint32_t first) {
  // Each node takes a number, whatever the display call does. Numbered from 1, the list therefore
  // matches the positions that sendTargetAt counts.
  uint32_t count = 0;
  for (const sendTarget_t* st = hba->sendTgtList.get(); st; st = st->next.get())
    HBATGT_dispSendTgt(discoInstanceOf(hba), first + count++, st);
  return count;
}

sendTarget_t* sendTargetAt(hbaEntry_t* hba, int64_t number) {
  // Positions start at 1, so 0, a negative number or one beyond the end finds nothing and gives
  // null.
  int64_t position = 1;
  for (sendTarget_t* st = hba->sendTgtList.get(); st; st = st->next.get(), ++position)
    if (position == number) return st;
  return nullptr;
}

/// Lists the persistent send targets numbered from `first` under their heading; the count.
uint32_t listPersistentSendTargets(hbaEntry_t* hba, uint32_t first) {
  // The table must already be loaded, since the slots are read without a check; both callers go
  // through loadedDiscoTable first.
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const TGTENTRY& tgt = hba->TgtTbl[slot];
    if (!isPersistentSendTarget(tgt)) continue;
    if (count == 0) PRINT("%s\n", kPersistentSendHeading);
    // An entry the display rejects with this code takes no number, so the next one shown gets it.
    if (HBATGT_dispPersistSendTgt(discoInstanceOf(hba), first + count, tgt.dev.get()) !=
        static_cast<int32_t>(CORE_ERR_INV))
      ++count;
  }
  return count;
}

/// Unbinds one persistent send target; the slot stays, marked, until the commit deletes the entry
/// on the adapter.
int32_t cleanSlot(hbaEntry_t* hba, uint32_t slot) {
  const int32_t rc = HBATGT_RemoveATgt(hba, slot);
  if (rc != 0) LOG_TRACE("HBATGT_RemoveATgt failed for slot %d rc=0x%x\n", slot, rc);
  return rc;
}

/// Lists the persistent slots that `take` accepts, numbered from `first` under `heading`; the
/// count.
template <typename Take>
uint32_t listDiscoSlots(hbaEntry_t* hba, uint32_t first, const char* heading, Take take) {
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    // An entry is listed if it exists, is not unassigned and has a name; an empty name marks a
    // send target, which has its own listing. `take` comes last and so may rely on a valid entry.
    const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
    if (!entry || entry->DeviceState == kDeviceUnassigned || entry->EntryInfo.iSCSIName[0] == 0 ||
        !take(*entry))
      continue;
    if (count == 0) PRINT("%s\n", heading);
    if (HBATGT_dispPersistDiscoTgt(discoInstanceOf(hba), slot, first + count) !=
        static_cast<int32_t>(CORE_ERR_INV))
      ++count;
  }
  return count;
}

/// The end of a listing: the warning when nothing was listed, and the pause. 112 for an empty
/// listing when `emptyFails`, else 0.
uint32_t endListing(uint32_t listed, bool emptyFails) {
  uint32_t result = 0;
  if (listed == 0) {
    LOG_WARNING("No targets to display.\n");
    if (emptyFails) result = CORE_ERR_NOCOUNT;
  }
  discoPauseWhenInteractive();
  return result;
}

/// Rewrites the port's block of both files, the second also when the first failed; 0 or 125.
int32_t rewriteBothFiles(hbaEntry_t* hba) {
  int32_t result = 0;
  if (saveSendTargetByHBA(hba) != 0) result = CORE_ERR_WRITE_FAILED;
  if (saveDiscoTargetByHBA(hba) != 0) result = CORE_ERR_WRITE_FAILED;
  return result;
}

/// Frees every send target of the port and unlinks the nodes that pointed to one.
void removeAllSendTargets(hbaEntry_t* hba) {
  // The discovered targets stay, but their `sendTarget` pointers do not own what they point to.
  // They are nulled because they would otherwise refer to freed send targets.
  hba->sendTgtList.reset();
  for (discoTargetList_t* node = hba->discoTgtList.get(); node; node = node->next.get())
    node->sendTarget = nullptr;
}

}  // namespace

bool discoInteractive() { return in_interactive_mode() != 0; }

void discoPauseWhenInteractive() {
  if (discoInteractive() && checkPause() == 0) ui_pause(nullptr);
}

TGTENTRY* loadedDiscoTable(hbaEntry_t* hba) {
  // The status of the load is dropped; callers judge by the returned pointer, which is null when
  // there is still no table.
  if (!hba->TgtTbl) HBA_LoadDDBs(discoInstanceOf(hba), kTgtLoadRam);
  return hba->TgtTbl.get();
}

// Turns a number from a listing back into a slot. If `take` accepts slots 4 and 9, number 2 gives
// 9; number 0 or 3 gives -1. The table must be loaded.
int32_t numberedSlot(const hbaEntry_t* hba, int64_t number, bool (*take)(const TGTENTRY&)) {
  int64_t position = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot)
    if (take(hba->TgtTbl[slot]) && ++position == number) return static_cast<int32_t>(slot);
  return -1;
}

// The one filter behind listing, counting and choosing discovered targets. A change here shifts
// the numbers in listShownDiscoveredTargets and shownDiscoveredTarget alike, which keeps them in
// step.
bool isShownDiscoveredTarget(const hbaEntry_t* hba, const DISCOVERED_TARGET* target) {
  if (!hba || !target) return false;
  // One of the two flags is enough to hide a target.
  if ((target->Flags & (kTargetLoggedIn | kTargetRemoved)) != 0) return false;
  if (target->IPADD.Type != kAddressIPv6) return true;
  // An IPv6 target needs a port that supports IPv6, loaded `IFW` data and the enable bit: options
  // of 0x8001 pass, 0x7FFF do not. The null test has to precede the read of the image.
  return hba->IPv6Supported != 0 && hba->IFW &&
         (hba->IFW->IFW_image.DeviceInfo.IPv6Options & kIPv6EnableBit) != 0;
}

// With `print` false this just counts, and `first` and `heading` have no effect. With a null
// heading the caller prints its own.
uint32_t listShownDiscoveredTargets(const hbaEntry_t* hba, uint32_t first, const char* heading,
                                    bool print) {
  if (!hba) return 0;
  uint32_t count = 0;
  for (const discoTargetList_t* node = hba->discoTgtList.get(); node; node = node->next.get()) {
    for (uint32_t i = 0; i < node->count; ++i) {
      const DISCOVERED_TARGET* target = &node->targets[i];
      if (!isShownDiscoveredTarget(hba, target)) continue;
      // Printed with the first target that passes the filter, so a list of hidden targets produces
      // no heading.
      if (print && count == 0 && heading) PRINT("%s\n", heading);
      if (print) HBATGT_dispDiscoTgt(discoInstanceOf(hba), target, first + count);
      ++count;
    }
  }
  return count;
}

// The number counts from 1 across the nodes, as in a listing that starts at 1. The result points
// into the node's own storage, so it is valid only as long as that node.
DISCOVERED_TARGET* shownDiscoveredTarget(hbaEntry_t* hba, int64_t number,
                                         discoTargetList_t** node) {
  if (!hba) return nullptr;
  int64_t position = 0;
  for (discoTargetList_t* n = hba->discoTgtList.get(); n; n = n->next.get()) {
    for (uint32_t i = 0; i < n->count; ++i) {
      // The order of the tests matters: `position` advances just for shown targets, because a
      // hidden one ends the condition before the increment.
      if (!isShownDiscoveredTarget(hba, &n->targets[i]) || ++position != number) continue;
      // Written on success alone; after a null result the caller's `node` is unchanged.
      if (node) *node = n;
      return &n->targets[i];
    }
  }
  return nullptr;
}

DiscoChoice readDiscoChoice(uint32_t chars) {
  if (!discoInteractive()) {
    // Outside the menu the number comes from the target option, and ALL cannot be chosen this way.
    // Without the option the default choice is returned.
    if (paramTable[kOptTarget].value == nullptr) return {};
    return {false, optionNumber(kOptTarget)};
  }
  PRINT("%s", kChooseAllPrompt);
  char answer[kRemoveChoiceChars + 1] = {};
  // Capped so the read cannot exceed `answer`: a request for 300 characters becomes 256, plus the
  // terminator 257, the size of the buffer.
  const uint32_t size = (chars < kRemoveChoiceChars ? chars : kRemoveChoiceChars) + 1;
  if (ui_readUserInput(answer, size) != 0) return {};
  // The text is checked to be a number before it is converted, so words do not turn into 0. ALL is
  // accepted in any letter case, and other text gives the default choice.
  if (CORE_verifyNumStr(answer) == 0) return {false, strtoll(answer, nullptr, 10)};
  if (equalsIgnoringCase(answer, kChooseAll)) return {true, 0};
  return {};
}

discoTargetList_t* appendDiscoTarget(hbaEntry_t* hba, std::unique_ptr<discoTargetList_t> node) {
  if (!hba || !node) return nullptr;
  return appendNode(hba->discoTgtList, std::move(node));
}

sendTarget_t* appendSendTarget(hbaEntry_t* hba, std::unique_ptr<sendTarget_t> sendTarget) {
  // A node refused here is freed on return, since it was passed by value.
  if (!hba || !sendTarget) return nullptr;
  return appendNode(hba->sendTgtList, std::move(sendTarget));
}

uint32_t hbaTgtDisco_displaySendTbl() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (!hba) return CORE_ERR_NO_HBA;
  if (!loadedDiscoTable(hba)) return CORE_ERR_INV;
  uint32_t listed = listPersistentSendTargets(hba, 1);
  PRINT("\n");
  if (hba->sendTgtList) {
    PRINT("%s\n", kNonPersistentSendHeading);
    // Numbering continues over both kinds: after two persistent send targets the first
    // non-persistent one is number 3.
    listed += listSendTargets(hba, listed + 1);
  }
  // An empty listing is a failure in the menu, while the command line gets 0.
  return endListing(listed, discoInteractive());
}

uint32_t hbaTgtDisco_displayDiscoTblAll() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (!hba || !loadedDiscoTable(hba)) return CORE_ERR_INV;
  // `DDBLink` splits the named entries into two listings without overlap: this one takes those
  // whose link is not kDdbLinkNotSaved, the next one the others.
  uint32_t listed = listDiscoSlots(hba, 1, kPersistentHeading, [](const DEVICEENTRYISCSI& entry) {
    return entry.DDBLink != kDdbLinkNotSaved;
  });
  PRINT("\n");
  listed += listDiscoSlots(hba, listed + 1, kIsnsHeading, [](const DEVICEENTRYISCSI& entry) {
    return entry.DDBLink == kDdbLinkNotSaved;
  });
  // The numbers run on through all three listings: with 3 persistent and 2 iSNS targets, the first
  // target shown here is 6.
  listed += listShownDiscoveredTargets(hba, listed + 1, kSendDiscoveredHeading, true);
  return endListing(listed, true);
}

uint32_t hbaTgtDisco_displayDiscoTbl() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (!hba) return CORE_ERR_NO_HBA;
  // The heading depends on the list having nodes, not on shown targets, so it can be followed by
  // the warning that nothing was listed. The table of entries is not needed here.
  if (hba->discoTgtList) PRINT("%s\n", kDiscoveredHeading);
  const uint32_t listed = listShownDiscoveredTargets(hba, 1, nullptr, true);
  return endListing(listed, discoInteractive());
}

uint32_t hbaTgtDisco_DoSendTgtDisco() {
  return static_cast<uint32_t>(hbaTgtDisco_DoSendTgtDiscoByHba(HBA_getCurrentHBA()));
}

// Marks send targets through `modified` and returns; no discovery is run here.
int32_t hbaTgtDisco_DoSendTgtDiscoByHba(hbaEntry_t* hba) {
  if (!hba) return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  PRINT("\n");
  if (discoInteractive()) {
    // In the menu an empty list ends here, before the prompt. On the command line it goes on to
    // the lookup below, which finds nothing and gives the invalid-target result.
    if (!hba->sendTgtList) {
      PRINT("No targets to display.\n");
      discoPauseWhenInteractive();
      return CORE_ERR_NOCOUNT;
    }
    PRINT("%s\n", kSendHeading);
    listSendTargets(hba, 1);
  }
  const DiscoChoice choice = readDiscoChoice(kChoiceChars);
  int32_t result = 0;
  if (choice.all) {
    for (sendTarget_t* st = hba->sendTgtList.get(); st; st = st->next.get()) st->modified = 1;
  } else if (sendTarget_t* st = sendTargetAt(hba, choice.number); st) {
    st->modified = 1;
  } else {
    PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  }
  discoPauseWhenInteractive();
  return result;
}

uint32_t hbaTgtDisco_RemSendTgt() {
  return static_cast<uint32_t>(hbaTgtDisco_RemSendTgtByHBA(HBA_getCurrentHBA()));
}

int32_t hbaTgtDisco_RemSendTgtByHBA(hbaEntry_t* hba) {
  if (!portSelected(hba)) return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  if (discoInteractive()) listSendTargets(hba, 1);
  // With no non-persistent send target left, the same command moves on to the persistent ones, and
  // that function does its own prompting, file rewrite and pause.
  if (countSendTargets(hba) == 0) return hbaTgtDisco_CleanSendTgtByHBA(hba);
  const DiscoChoice choice = readDiscoChoice(kRemoveChoiceChars);
  int32_t result = 0;
  if (choice.all) {
    // The port being worked on, which need not be the current one.
    removeAllSendTargets(hba);
  } else if (sendTarget_t* st = sendTargetAt(hba, choice.number); st) {
    // Must happen before the unlink, which frees `st`; the discovered targets stay but no longer
    // name a source.
    for (discoTargetList_t* node = hba->discoTgtList.get(); node; node = node->next.get())
      if (node->sendTarget == st) node->sendTarget = nullptr;
    unlinkNode(hba->sendTgtList, st);
  } else {
    PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  }
  // Rewritten after an invalid choice too; a failed rewrite is the result unless the choice was.
  const int32_t written = rewriteBothFiles(hba);
  // An invalid choice keeps its own code even if the rewrite fails as well.
  if (result == 0) result = written;
  discoPauseWhenInteractive();
  return result;
}

// Works on memory alone: unlike the removal by choice, it neither asks nor rewrites the two files,
// and persistent send targets are not touched.
int32_t hbaTgtDisco_RemAllSendTgts() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (!hba) return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  removeAllSendTargets(hba);
  return 0;
}

uint32_t hbaTgtDisco_CleanSendTgt() {
  return static_cast<uint32_t>(hbaTgtDisco_CleanSendTgtByHBA(HBA_getCurrentHBA()));
}

int32_t hbaTgtDisco_CleanSendTgtByHBA(hbaEntry_t* hba) {
  if (!portSelected(hba)) return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  // The non-persistent ones have to be gone first. hbaTgtDisco_RemSendTgtByHBA meets this
  // condition, as it comes here just when its count is 0.
  if (hba->sendTgtList) {
    LOG_WARNING("Please use \"Remove a Send Target\" option first.\n");
    discoPauseWhenInteractive();
    return CORE_ERR_NOCOUNT;
  }
  if (!loadedDiscoTable(hba)) return CORE_ERR_INV;
  // Also runs outside the menu, so a command-line call prints the list before it is refused below.
  const uint32_t listed = listPersistentSendTargets(hba, 1);
  if (listed == 0) {
    LOG_WARNING("No targets to display.\n");
    discoPauseWhenInteractive();
    return CORE_ERR_NOCOUNT;
  }
  // Choosing a slot to clean needs the numbered list in front of the user.
  if (!discoInteractive()) return CORE_ERR_INV;
  const DiscoChoice choice = readDiscoChoice(kChoiceChars);
  int32_t result = 0;
  if (choice.all) {
    // Every slot is tried; one that could not be unbound is the result, even when a later one
    // was, so that ALL never reports a send target it left in place as cleaned.
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      if (!isPersistentSendTarget(hba->TgtTbl[slot])) continue;
      const int32_t rc = cleanSlot(hba, slot);
      if (result == 0) result = rc;
    }
  } else if (const int32_t slot = numberedSlot(hba, choice.number, isPersistentSendTarget);
             slot >= 0) {
    result = cleanSlot(hba, static_cast<uint32_t>(slot));
  } else {
    // The message is left out when no choice was made, yet the result is still the failure.
    if (choice.number != DiscoChoice::kNoChoice) PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  }
  // The files are rewritten just when all unbinding succeeded, whereas the removal of
  // non-persistent send targets rewrites them after an invalid choice too.
  if (result == 0) result = rewriteBothFiles(hba);
  discoPauseWhenInteractive();
  return result;
}

int32_t HBATGT_RemoveATgt(hbaEntry_t* hba, uint32_t slot) {
  if (!hba || !hba->TgtTbl || slot >= kTargetSlots) return CORE_ERR_INV;
  const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
  // An empty slot or a named target counts as nothing to do and gives 0, so a call with the wrong
  // slot cannot unbind an ordinary target.
  if (!entry || entry->EntryInfo.iSCSIName[0] != 0) return 0;
  // An entry that is not editable stays bound, and the user is told why before the failure is
  // returned.
  if (hbaTgt_TgtEditable(slot, hba) != kTgtEditable) {
    PRINT("Could not Unbind target %d\n", slot);
    hbaTgt_PrintDDBNotEditable();
    return CORE_ERR_INV;
  }
  const int32_t rc = HBATGT_ReIndexTgt(discoInstanceOf(hba), slot, -1, kReIndexUnbind);
  // CORE_ERR_INV from the re-index is taken as success; other codes pass through, so cleanSlot
  // sees those as failures.
  return rc == static_cast<int32_t>(CORE_ERR_INV) ? 0 : rc;
}

int32_t HBA_clearTgtTbl_Target(TGTENTRY* table, uint32_t slot) {
  if (!table || slot >= kTargetSlots) return CORE_ERR_INV;
  // Assigning a fresh record resets all fields, `modified` included, and frees the entry the slot
  // owned. Pointers to that entry are invalid afterwards.
  table[slot] = TGTENTRY{};
  return 0;
}

void freeDiscoTargets(hbaEntry_t* hba) {
  if (hba) hba->discoTgtList.reset();
}

void freeDiscoTarget(discoTargetList_t* node, hbaEntry_t* hba) {
  // `node` has to be null or a member of this port's list; it is freed here.
  if (hba) unlinkNode(hba->discoTgtList, node);
}

// `text` must have room for kAddressTextSize characters. With a null argument nothing is written,
// so the buffer keeps its old content.
void makeIPString(const ISCSIIPADDR* address, char* text) {
  if (!address || !text) return;
  const uint8_t* b = address->IPAddress;
  // Any type other than IPv4 is written as IPv6.
  if (address->Type == kAddressIPv4) {
    snprintf(text, kAddressTextSize, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return;
  }
  // Groups are written in full, without shortening runs of zeros: fe80::1 becomes
  // fe80:0000:0000:0000:0000:0000:0000:0001.
  char* at = text;
  for (uint32_t group = 0; group < kIPv6Groups; ++group) {
    // `at` moves on by 4 characters for the first group and 5 for each later one, so the room
    // shrinks with it. In total that is 4 + 7 * 5 = 39 characters and the terminator, the 40 that
    // the assertion below demands.
    const size_t room = kAddressTextSize - static_cast<size_t>(at - text);
    at += snprintf(at, room, group == 0 ? "%02x%02x" : ":%02x%02x", b[2 * group], b[2 * group + 1]);
  }
  static_assert(kIPv6Groups * 5 <= kAddressTextSize, "eight groups, seven colons, terminator");
}
