// A port's target table as the users see it: the meaning of the slot ranges and device states,
// the listings that every target, CHAP, discovery and boot operation shows before it asks for a
// target, and the checks and prompts by which a user picks a target id. The table itself is
// loaded by HBA_LoadDDBs (ports/port_table.h); the slot record is TGTENTRY (ports/port_record.h).
//
// Listings print at level 0 and trace "*** hba_no: %d target_id: %d\n" at level 900 before a
// slot. Addresses are shown in the family of the address's type word; a target's TCP port is read
// from the field of the entry's family (targetPortOf). A slot's `CurrentIPInfo` may be null (new
// and iSNS slots, adapters without an address control block); every reader tests it.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "ports/port_record.h"

/// The kinds a target id is checked for.
enum TgtKind : uint32_t {
  kTgtKindPersistent = 1,
  kTgtKindDynamic = 2,
  kTgtKindAny = 3,  ///< any other value counts the same
  kTgtKindBootable = 4,
};

/// The largest target id plus one; ids outside 0..kTargetSlots-1 never reach the table.
inline constexpr int32_t kTgtIdLimit = static_cast<int32_t>(kTargetSlots);
/// The id HBATGT_readUnBindTgt returns for the answer "ALL".
inline constexpr int32_t kTgtIdAll = 1024;
/// Characters a target-id prompt reads.
inline constexpr uint32_t kTgtAnswerChars = 128;
/// Load modes of the target displays: the RAM entries or the entries stored in flash.
inline constexpr uint8_t kTgtLoadRam = 'r';
inline constexpr uint8_t kTgtLoadFlash = 'f';
/// The `verbose` argument of the listings: 1 prints the target lines, any other value only counts.
inline constexpr uint32_t kTgtListVerbose = 1;
inline constexpr uint32_t kTgtListCountOnly = 0;
/// Ports the all-instance listing walks.
inline constexpr uint32_t kTgtListInstances = 32;

/// The word every listing shows for a device state; "Not Saved" for state 3 with the unsaved
/// `DDBLink`, "Unknown." for a value outside the table.
const char* deviceStateWord(uint32_t state, uint16_t ddbLink);

/// 1 for an entry that came from iSNS discovery and was never saved: state 3, `DDBLink` 0xFFFD.
inline bool isUnsavedIsnsEntry(const DEVICEENTRYISCSI& entry) {
  return entry.DeviceState == kDeviceNoSession && entry.DDBLink == kDdbLinkNotSaved;
}
/// The IPv6 entry bit of `Options`.
inline bool isIPv6Entry(const DEVICEENTRYISCSI& entry) { return (entry.Options & kEntryIPv6) != 0; }
/// The target's TCP port from the field of its family: `IPv6PortNumber` for an IPv6 entry,
/// `portNumber` otherwise. Every listing, file and row reads and writes the port through this rule.
inline uint16_t targetPortOf(const DEVICEENTRYISCSI& entry) {
  return isIPv6Entry(entry) ? entry.DeviceInfo.IPv6PortNumber : entry.DeviceInfo.portNumber;
}
/// Slots below this limit hold persistent targets: all slots on converged adapters, else 64.
uint32_t HBATGT_persistentLimit(uint32_t instance);

// Listings. Results: 0; 100 for a slot not shown; 112 (with the list's message) for an empty
// list; a load failure's code unchanged. A port whose table is not loaded is loaded from RAM.

/// One slot: 0; 100 for no port, an empty slot or state 0; the load's or, with the extra target
/// display switch on, the LUN scan's result (the slot is then still shown).
int32_t HBATGT_dispTgt(uint32_t instance, uint32_t slot, uint32_t verbose);
/// Every slot of the port through HBATGT_dispTgt (verbose), counting the shown into `shown`. The
/// table is loaded first: a load that failed shows nothing and is the result, so that no slot is
/// counted for it; a table that cannot be made at all shows nothing (0).
int32_t listEveryTarget(uint32_t instance, hbaEntry_t* hba, uint32_t* shown);
/// Menu item "List Targets": every slot of the current port; 112 with "No targets to display.\n";
/// a table that fails to load shows nothing and gives the load's failure.
uint32_t HBATGT_displayTgts();
/// The persistent slots except unsaved iSNS entries; with `activeOnly` just state 4.
int32_t HBATGT_genDispPersistTgts(uint32_t instance, uint32_t verbose, uint32_t activeOnly);
/// HBATGT_genDispPersistTgts(instance, 1, 0) for every instance 0..31.
void HBATGT_dispAllInstPersistTgts();
/// One persistent slot alone, unless empty or an unsaved iSNS entry; results as above.
int32_t HBATGT_genDispOnePersistTgt(uint32_t instance, uint32_t verbose, uint32_t targetId);
/// The unsaved iSNS entries, and on first-generation ports every slot from 64 on; 112 with "No
/// dynamic targets to display.\n".
int32_t HBATGT_displayDynamicTgts(uint32_t instance, uint32_t activeOnly);
/// Targets that may be boot targets (`targetId` -1), or that one slot when present.
int32_t HBATGT_genDispPersistBootableTgts(uint32_t instance, uint32_t verbose, uint32_t activeOnly,
                                          int32_t targetId);
/// A persistent slot in the discovery lists, numbered `number`; 100 for no port or an empty or
/// unassigned slot.
int32_t HBATGT_dispPersistDiscoTgt(uint32_t instance, uint32_t slot, uint32_t number);
/// A discovered record numbered `number`; 0.
int32_t HBATGT_dispDiscoTgt(uint32_t instance, const DISCOVERED_TARGET* target, uint32_t number);
/// A non-persistent send target numbered `index`; 0.
int32_t HBATGT_dispSendTgt(uint32_t instance, uint32_t index, const sendTarget_t* sendTarget);
/// A persistent send target (its entry's address) numbered `index`; 0.
int32_t HBATGT_dispPersistSendTgt(uint32_t instance, uint32_t index, const DEVICEENTRYISCSI* entry);
/// Every present slot with its binding and link words, on standard output; 100 without port.
int32_t HBATGT_List_all_tgts(uint32_t instance);

/// 1 when the slot may be chosen as boot target (persistent, present, `DDBLink` 0xFFEE or 0xFFFF,
/// saved, named, and with `needLuns` LUNs found), else 0.
int32_t HBATGT_IsTargetBootable(uint32_t instance, uint32_t slot, uint32_t needLuns);

// Target choice.

/// 0 for 0..511; else traces "Invalid tgtId %d\n" and 100.
int32_t HBATGT_validate_tgtId(int32_t targetId);
/// 0 when the id is valid for the kind on this port (TgtKind), else 100 (also without port).
int32_t HBATGT_checkTGTID(uint32_t instance, int32_t targetId, uint32_t kind);
/// 100 unless the id passes its kind and the slot is present (in state 4 with `activeOnly`);
/// with `checkEditable` 151 for a boot target while boot is enabled, printing the notice when
/// `print` is set; else 0.
int32_t HBATGT_verifyTgt(int32_t targetId, uint32_t kind, hbaEntry_t* hba, uint32_t checkEditable,
                         uint32_t print, uint32_t activeOnly);
/// Lists by kind, prompts "Enter a Target ID:" and checks the answer. 0 or 151 with `*targetId`
/// stored; 112 for an empty list (no prompt); 100 for an invalid answer or end of input; 113
/// without port.
int32_t HBATGT_readUserTGT(int32_t* targetId, uint32_t kind, hbaEntry_t* hba,
                           uint32_t checkEditable, uint32_t activeOnly);
/// Lists every target and prompts with `prompt`. 0 with `*targetId`; kTgtIdAll for "ALL" in any
/// case; 112 with "No targets are available for assignment.\n"; 100; 151 (notice printed); 113;
/// the load's failure, without the prompt, for a table that fails to load.
int32_t HBATGT_readUnBindTgt(int32_t* targetId, hbaEntry_t* hba, const char* prompt,
                             uint32_t unused);
