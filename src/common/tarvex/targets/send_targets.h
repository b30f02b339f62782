// A port's SendTargets portals and discovered-target lists. A persistent send target is a slot of
// the target table whose entry has an empty name (the adapter runs its discovery); a
// non-persistent one is a sendTarget_t of `sendTgtList`, discovered by the library at the next
// save into nodes of `discoTgtList` (ports/port_record.h). Listings, marking for re-discovery,
// removal, cleaning and freeing; everything here changes the port record only.
//
// Listings and choices count shown records only, 1-based, node by node and in array order. A
// record is shown when neither kTargetLoggedIn nor kTargetRemoved is set and it is IPv4, or IPv6
// on a port with IPv6 supported and enabled. Outside interactive mode a numbered choice comes from
// option -TGT.
//
// The marking, removal and cleaning pass the write-privilege gate first: 169 for a user without
// it, before anything is listed, asked or changed.
#pragma once

#include <cstdint>
#include <memory>

#include "base/api_records.h"
#include "base/firmware_records.h"
#include "ports/port_record.h"

/// The answer that chooses every entry, and the characters a choice reads.
inline constexpr const char* kChooseAll = "ALL";
inline constexpr uint32_t kChoiceChars = 128;
inline constexpr const char* kChooseAllPrompt = "Enter the instance number or ALL: ";
/// The characters makeIPString writes, with the terminator.
inline constexpr uint32_t kAddressTextSize = 40;

/// The headings of the send-target answers and of the command line's discovered list.
inline constexpr const char* kSendDiscoveredHeading =
    "\nSend Target Discovered Target List\n-------------------------------------";
inline constexpr const char* kDiscoveredHeading =
    "Discovered Target List\n-------------------------------------";

/// What the discovery dialogs share: whether they run interactively (they list, ask and pause
/// only then), the pause after one, the port's instance, and its target table, loaded from RAM
/// when it is not yet (null when there is none).
bool discoInteractive();
void discoPauseWhenInteractive();
inline uint32_t discoInstanceOf(const hbaEntry_t* hba) {
  return static_cast<uint32_t>(hba->tableInst);
}
TGTENTRY* loadedDiscoTable(hbaEntry_t* hba);
/// The slot of the `number`th (from 1) slot in slot order that `take` accepts, or -1.
int32_t numberedSlot(const hbaEntry_t* hba, int64_t number, bool (*take)(const TGTENTRY&));

/// A slot that holds a persistent send target: present, unnamed, and not an unbound slot waiting
/// for the commit (a cleaned send target keeps its slot, unassigned and marked, until then).
inline bool isPersistentSendTarget(const TGTENTRY& slot) {
  if (slot.dev == nullptr || slot.dev->EntryInfo.iSCSIName[0] != 0) return false;
  return !(slot.dev->DeviceState == kDeviceUnassigned && slot.logout != 0);
}
/// A record that the listings show on this port.
bool isShownDiscoveredTarget(const hbaEntry_t* hba, const DISCOVERED_TARGET* target);

/// A numbered choice: `all` for "ALL" in any case, else `number`, which is -1 for text that is no
/// number and for the end of input.
struct DiscoChoice {
  bool all = false;
  int64_t number = kNoChoice;
  static constexpr int64_t kNoChoice = -1;
};
/// Interactive: prompts kChooseAllPrompt and reads up to `chars` characters; otherwise the -TGT
/// number (kNoChoice without one).
DiscoChoice readDiscoChoice(uint32_t chars);
/// Lists the shown records with HBATGT_dispDiscoTgt numbered from `first`, under `heading` (when
/// not null) before the first; with `print` false only counts them. The count.
uint32_t listShownDiscoveredTargets(const hbaEntry_t* hba, uint32_t first, const char* heading,
                                    bool print);
/// The shown record numbered `number` (from 1) with its node in `*node`; null when none.
DISCOVERED_TARGET* shownDiscoveredTarget(hbaEntry_t* hba, int64_t number, discoTargetList_t** node);
/// Append at the end of the port's lists, which take the element; where it now lies (null for a
/// null argument).
discoTargetList_t* appendDiscoTarget(hbaEntry_t* hba, std::unique_ptr<discoTargetList_t> node);
sendTarget_t* appendSendTarget(hbaEntry_t* hba, std::unique_ptr<sendTarget_t> sendTarget);

/// Menu item "Display Send Targets": persistent, then non-persistent send targets. 0, 103, 100
/// (no table after loading), 112 when nothing was listed in interactive mode.
uint32_t hbaTgtDisco_displaySendTbl();
/// Menu item "Display Discovered Targets": persistent targets, unsaved iSNS entries and the shown
/// discovered records under one running number. 0, 100, 112.
uint32_t hbaTgtDisco_displayDiscoTblAll();
/// The command line's list of shown discovered records; 0, 103, 112 in interactive mode.
uint32_t hbaTgtDisco_displayDiscoTbl();
/// Menu item "Mark Send Target for re-discovery" and its worker (a number or "ALL"); 0, 100,
/// 103, 112.
uint32_t hbaTgtDisco_DoSendTgtDisco();
int32_t hbaTgtDisco_DoSendTgtDiscoByHba(hbaEntry_t* hba);
/// Menu item "Remove a Send Target" and its worker: the numbered non-persistent send target
/// leaves the list (its nodes lose their link) and both files are rewritten; with none, the clean
/// below. Outside interactive mode the entries are counted, not listed. 0, 100, 103, 125 when a
/// file could not be rewritten.
uint32_t hbaTgtDisco_RemSendTgt();
int32_t hbaTgtDisco_RemSendTgtByHBA(hbaEntry_t* hba);
/// Frees every send target of the current port and unlinks the nodes; 0, 103.
int32_t hbaTgtDisco_RemAllSendTgts();
/// Unbinds the numbered persistent send target (or all), keeping the marked slot for the commit;
/// 0, 100, 103, 112, or the last unbind result.
uint32_t hbaTgtDisco_CleanSendTgt();
int32_t hbaTgtDisco_CleanSendTgtByHBA(hbaEntry_t* hba);
/// Unbinds the slot when it holds a send target; 0 also when it does not; 100 for a slot outside
/// 0..511, no port, or a boot target that may not change; other unbind results pass.
int32_t HBATGT_RemoveATgt(hbaEntry_t* hba, uint32_t slot);
/// Frees the slot's entry and LUN table and zero-fills it; 0, 100 for no table or a bad slot.
int32_t HBA_clearTgtTbl_Target(TGTENTRY* table, uint32_t slot);
/// Frees every node; nothing for a null port.
void freeDiscoTargets(hbaEntry_t* hba);
/// Unlinks one node and frees it.
void freeDiscoTarget(discoTargetList_t* node, hbaEntry_t* hba);
/// The address as text into `text` (kAddressTextSize bytes): IPv6 (`Type` non-zero) as eight
/// "%02x%02x" groups joined by ":", IPv4 dotted.
void makeIPString(const ISCSIIPADDR* address, char* text);
