// The operations that change one slot of a port's target table or carry one slot to the adapter:
// log a session out and wait for the firmware to let it go, write an entry and wait for its login,
// choose a free slot for a new persistent target, move (bind) an entry or mark it for removal
// (unbind), decide whether a boot target may change, drop a removed target from the boot settings
// and mark the entries that use a CHAP entry. Moves and removals only mark slots; the commit
// (targets/target_commit.h) writes them.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"
#include "ports/port_record.h"

/// The logout request: target id, a word the caller passes (0), options, new target id.
struct TgtLogoutRequest {
  uint16_t targetId;
  uint16_t callerWord;
  uint16_t options;
  uint16_t newTargetId;  ///< kTgtLogoutNoNewId unless the slot was moved
};
static_assert(sizeof(TgtLogoutRequest) == 8);
/// Logout options: none for a commit, kTgtLogoutDisable to disable a target; a moved slot adds
/// kTgtLogoutMoved and sends its `NewTargetID`.
inline constexpr uint16_t kTgtLogoutPlain = 0;
inline constexpr uint16_t kTgtLogoutDisable = 0x8000;
inline constexpr uint16_t kTgtLogoutMoved = 0x8;
inline constexpr uint16_t kTgtLogoutNoNewId = 0xFFFF;

// The polls after a logout and after a write.
inline constexpr uint32_t kTgtLogoutPollRounds = 30;
inline constexpr uint32_t kTgtLogoutPollMs = 100;
inline constexpr uint32_t kTgtLoginPollRounds = 60;
inline constexpr uint32_t kTgtLoginPollMs = 50;

/// Modes of HBATGT_ReIndexTgt: bind or move; any other value unbinds (2 at every call).
inline constexpr uint32_t kReIndexBind = 1;
inline constexpr uint32_t kReIndexUnbind = 2;
/// `newSlot` of HBATGT_ReIndexTgt that asks for a free persistent slot.
inline constexpr int32_t kReIndexAnySlot = -1;

/// Results of hbaTgt_TgtEditable.
inline constexpr int32_t kTgtNotEditable = 0;  ///< the firmware cannot rewrite the boot settings
inline constexpr int32_t kTgtEditable = 1;
inline constexpr int32_t kTgtBootEnabled = 151;

// Boot-target bytes of BootcodeInfo: valid bit and slot.
inline constexpr uint8_t kBootTargetValid = 0x80;
inline constexpr uint8_t kBootTargetSlotMask = 0x7F;

/// Sends the logout (options as above) and polls the slot's RAM entry up to about 3 s until its
/// state is 0, 1, 3 or 6, also after a failure. 0, or 99 with the device message stored.
int32_t HBATGT_logout(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t slot, uint32_t callerWord,
                      uint16_t options);
/// Writes the entry (to flash only when `flashOnly`, else RAM and flash) and, unless its state is
/// 0, polls its login up to about 3 s; a login that does not come up is only traced. 0; 169 from
/// the write-privilege gate before anything is written; 100 for no entry; 99 with the device
/// message stored.
int32_t HBATGT_SetDDB(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t slot,
                      uint32_t flashOnly, uint32_t instance);
/// On J339 and second-generation converged ports clears a non-zero local IPv6 address of the
/// entry so that the firmware picks it; 0, or 103 for no port, entry or image or another model.
int32_t HBATGT_clear_IPv6Address(DEVICEENTRYISCSI* entry, uint32_t instance);
/// Traces the compact IPv6 text of 16 bytes at level 400, then a newline when `newline` is 1.
void displayIPv6add_v2(const uint8_t* address, uint32_t newline);
/// Traces "fe80::" and the image's interface identifier; nothing calls it.
void displayLLAddress_v2(const FW* image);
/// An empty hook; 0.
int32_t HBATGT_print_input_debug_info();

/// `ActionFlags` of a slot whose entry the last table load could not read: the adapter may hold
/// a target there, so the slot is never taken as free. The next load that reads it clears it.
inline constexpr uint32_t kTgtActionUnread = 0x400;

/// 0 when the port's table holds every entry the adapter has. A table that is absent or has a
/// slot marked kTgtActionUnread is loaded from RAM when no slot waits to be written; 102 when it
/// cannot be made whole (a slot waits, or the load fails), 103 without port.
int32_t HBATGT_requireWholeTable(uint32_t instance);

/// A free persistent slot from 2 on (below 512 on converged adapters, else 64) that is editable
/// and empty or unassigned (an unassigned entry is freed and its mark cleared), never one marked
/// kTgtActionUnread; -1 when none.
int32_t HBATGT_findIdx(TGTENTRY* table, uint32_t persistent, hbaEntry_t* hba);
/// Binds, moves (`newSlot` another slot or kReIndexAnySlot) or unbinds a slot by marking it; a
/// twin of the same name and ISID gets a new ISID qualifier. 0; 100 (no port, table or entry); 111
/// with no free slot, or with no free ISID, after which the slots are as they were before the
/// call; 101.
int32_t HBATGT_ReIndexTgt(uint32_t instance, uint32_t slot, int32_t newSlot, uint32_t mode);
/// kTgtEditable, kTgtBootEnabled or kTgtNotEditable. With both boot bytes 0, slot 0 counts as a
/// boot target.
int32_t hbaTgt_TgtEditable(uint32_t slot, hbaEntry_t* hba);
/// The four-line notice that a boot target may not be changed while boot is enabled.
void hbaTgt_PrintDDBNotEditable();
/// Clears a valid boot byte that names the slot and marks the boot settings; 0.
int32_t hbaTgt_FixBootcodeInfoIfBootTgt(uint32_t slot, hbaEntry_t* hba);
/// Marks every present slot whose entry uses the CHAP index; 1 when one was marked, else 0.
int32_t hbaTgt_ChapModified(hbaEntry_t* hba, uint32_t chapIndex);
