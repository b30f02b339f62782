// The commit of a port's pending target and CHAP changes: the target save (log out, write,
// reserve the ids of persistent send targets), the whole per-port save (CHAP table, targets, boot
// settings, send targets) that the port save, the menus and the command line use, the question
// asked when a menu is left with changes pending, and the logout of all targets that a rewrite of
// the port's address settings needs.
//
// Every write here passes the write-privilege gate before its first change. The first failure is
// the result: a save that fails leaves the unwritten entries marked so that a later save retries
// them, and a re-read of the port keeps them. The per-port save, its menu item, the boot notice and
// the leave-menu question are defined with the adapter model, since they write the boot settings
// and re-read the port; the target save, the logout of all targets and the tests are defined here.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "ports/port_record.h"

/// Blanks that erase a progress line.
inline constexpr uint32_t kProgressEraseBlanks = 34;
/// Characters of the leave-menu answer, the serial number and the port name it shows.
inline constexpr uint32_t kAskAnswerChars = 128;
inline constexpr uint32_t kAskSerialChars = 255;
inline constexpr uint32_t kAskNameChars = 224;

/// The per-port save: CHAP entries (a failed write, 121, ends it), targets (a failure becomes 122,
/// also when the CHAP save wrote them), boot settings when marked and the targets were written (0
/// or 139), then the send targets whatever came before. 0, 103 without port, or the first failure.
int32_t hbaTgt_saveToFlashByInst(uint32_t instance);
/// Logs out every slot marked for logout or change (not flash-only boot edits), writes the named
/// modified entries, then reserves the ids of and writes the persistent send targets. The first
/// failed logout, write or reservation is the result (0 when nothing was to do); the logout of a
/// slot the adapter does not hold yet is no failure.
int32_t hbaTgt_saveTgtsByHBA(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance);
/// Marks and logs out every present slot except unmarked unsaved iSNS entries; 143 at the first
/// flash-only boot edit. 0 or the first failed logout.
int32_t hbaTgt_logoutTgtsByHBA(hbaEntry_t* hba, RVXGT_HANDLE device);
/// 1 when a persistent slot of the port is modified, else the CHAP table's pending state; 0
/// without port or table.
int32_t hbaTgt_checkChanges(uint32_t instance);
/// The SendTargets step of a save: the discovery of the send targets marked for it
/// (hbaTgtDisco_saveSendTargets), or 0 when none is marked, so that a port with nothing to discover
/// never fails it for the send-target feature being switched off.
int32_t hbaTgt_saveMarkedSendTargets(hbaEntry_t* hba);
/// The present modified slots and the present slots marked for logout; 0, 100 for a null argument.
int32_t hbaTgt_countModifiedTargetEntries(const hbaEntry_t* hba, uint32_t* count);
int32_t hbaTgt_countLoggedTargetEntries(const hbaEntry_t* hba, uint32_t* count);
/// Menu item "Save Target/CHAP changes": the current port's save, refresh and completion line, then
/// the reset notice. The save's result, also when the notice was shown.
uint32_t hbaTgt_saveToFlash();
/// The notice that the port cannot be reset while boot is enabled; 1 when shown, else 0.
int32_t displayBIOSUEFIProtectionMessage();
/// "YES, NO, R": save (and refresh), keep pending, or reload the adapter model. End of input
/// keeps the changes pending.
void hbaTgt_askToSaveChanges(hbaEntry_t* hba);
