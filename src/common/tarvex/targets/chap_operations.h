// The changes of a port's cached CHAP table and of its targets' CHAP settings: choosing an entry,
// applying the pending values, deleting, linking an entry to a target (copied into the boot CHAP
// slots when the target is a boot target) and the short-secret warning. Users name an entry by its
// display number. The menu handlers and the command-line forms built from these offer the
// conversion or save the port, and live with the adapter model (adapter/chap_dialogs.h,
// adapter/chap_save.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/api_records.h"
#include "framework/param_entry.h"
#include "ports/port_record.h"

/// Results of hbaChap_TranslateEntryToIdx and the prompts.
enum ChapChoice : int32_t {
  kChapNoSuchEntry = 0,
  kChapFree = 1,       ///< may be changed freely
  kChapBootInUse = 2,  ///< a boot target uses it while boot is enabled
  kChapNothingToChoose = 3,
  kChapNoneChosen = 4,  ///< the answer 0: no CHAP
};
/// The BIDI argument of hbaChap_LinkToDDB_CL when the row holds none.
inline constexpr uint32_t kChapBidiNotGiven = 0;
/// Secrets shorter than this get the short-secret warning.
inline constexpr uint32_t kChapShortSecret = 12;

// Selection and checks.

/// The first index above 4 and below the capacity that is empty or deleted; 0 with it, -1 none.
int32_t FindAvailableChap(const std::unique_ptr<ChapTblEntry>* entries, uint32_t* index);
/// The index of display number `number`: kChapFree, kChapBootInUse or kChapNoSuchEntry; 103
/// without record.
int32_t hbaChap_TranslateEntryToIdx(hbaEntry_t* hba, uint32_t number, uint32_t* index);
/// Lists the local entries and reads one (0 for no CHAP): kChapFree, kChapNoneChosen,
/// kChapNoSuchEntry, kChapNothingToChoose, or the prompt's failure.
int32_t hbaChap_promptUserForLocalChap(uint32_t instance, uint32_t* index);
/// 1 when the current port's entry at `index` may be changed freely, else 0.
int32_t hbaChap_ChapWarning(uint32_t index);
/// 0 when that boot target uses CHAP with that index, else 1.
int32_t TgtChapIndexEditable(uint8_t bootTarget, hbaEntry_t* hba, uint32_t index);
/// The boot warning.
void PrintCHAPWarning();
/// 0 when name, secret length and secret are equal, else 1.
int32_t compareCHAP(const ChapEntry* a, const ChapEntry* b);
/// Copies the entry at `*index` into a boot slot (`destination`, or the free one), updating
/// `*index`; 0 or the failure.
int32_t goCopyChap(hbaEntry_t* hba, uint32_t* index, int32_t destination);
/// Mirrors the entry a boot target links into the boot CHAP slots; 0 or the failure.
int32_t bootTgtMirrorChap(hbaEntry_t* hba, uint32_t slot, uint32_t* index);

// Changes.

/// Applies ChapParam's pending rows to the entry at `index` (allocated when missing) and marks it.
/// 0, 103, 101, or the first failing row's code.
int32_t ParamsToCHAP(paramEntry_t* table, uint32_t index, uint32_t instance);
/// Clears the entry, marks it deleted and turns CHAP off in its targets; 0, 103, 120.
int32_t hbaChap_DeleteByInst(uint32_t instance, uint32_t index);
/// Turns CHAP off in every target that uses the index and marks them; 0.
int32_t hbaChap_DeleteChapFromDDB(hbaEntry_t* hba, uint32_t index);

// Building blocks of the menu and command-line forms.

/// The first free ordinary index below the port's own capacity; false when none.
bool findFreeChapIndex(const hbaEntry_t& hba, uint32_t* index);
/// The cached entry at `index`, created zeroed (and counted) when missing; null when memory ran
/// out or the index lies outside the table.
ChapTblEntry* chapEntryAt(hbaEntry_t& hba, uint32_t index);
/// Index 0 with the default BIDI entry's flags, created when missing; null when memory ran out.
ChapTblEntry* defaultBidiEntry(hbaEntry_t& hba);
/// Removes the default BIDI entry when the secret applied to it is empty; true when removed.
bool dropEmptyDefaultBidi(hbaEntry_t& hba, uint32_t instance);
/// True for a local entry, the only kind a target may use.
bool isLocalChap(const ChapEntry& entry);
/// Sets the target's CHAP link to `index`, or turns CHAP off for it, and marks the slot; an empty
/// slot is left alone.
void linkTargetToChap(hbaEntry_t& hba, uint32_t slot, uint32_t index);
void unlinkTargetFromChap(hbaEntry_t& hba, uint32_t slot);
/// Stores `text` into a ChapParam row through its own set callback.
void setChapPending(uint32_t row, const char* text);
/// The short-secret warning while the pending secret is short, with the re-enter question of the
/// menus (group kChapGroupSecretAgain is prompted against `record` again on a yes).
void shortSecretDialog(ChapEntry* record);
/// The warning alone, for the command line.
void shortSecretNotice();

/// Asks "Do you want to have bidi authentication? [y/n]: " for the target and sets its bit.
int32_t promptUserToUpdate_BIDI_forTarget(hbaEntry_t* hba, uint32_t index, uint32_t slot);
/// The question alone; the answer into `text` (kParamGetTextSize bytes); 0, or 100 at end of input.
int32_t promptUserFor_BIDI(char* text);
