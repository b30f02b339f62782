// The changes of a port's cached CHAP table and of its targets' CHAP settings: add an entry, add
// or replace the default BIDI entry, edit, delete, and assign an entry to a target (copied into
// the boot CHAP slots when the target is a boot target). The menu forms leave the changes pending
// until a save; the command-line forms take their values from ChapParam and save the port at once,
// returning the save's failure. Users name an entry by its display number.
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
/// Lists the table and reads a display number: ChapChoice, 103, or the prompt's failure.
int32_t hbaChap_promptUserForChap(uint32_t instance, uint32_t* index);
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

// Menu handlers on the current port: 0 or 103; the default BIDI entry gives its apply's result,
// the link its last code. While the table needs conversion they offer it first, and a conversion
// that gives 142 or 143 ends them with that code.
uint32_t hbaChap_Add();
int32_t hbaChap_AddByInst(uint32_t instance);
uint32_t hbaChap_AddDefBidi();
int32_t hbaChap_AddDefBidiByInstance(uint32_t instance);
uint32_t hbaChap_EditChap();
uint32_t hbaChap_Delete();
uint32_t hbaChap_LinkToDDB();
int32_t hbaChap_LinkToDDBByInst(uint32_t instance);

// Command-line forms; values already in ChapParam (and TgtParam for the link). Each saves the
// port and returns the first failure; the privilege test of the port save covers them.
int32_t hbaChap_AddByInst_CL(uint32_t instance);
/// An empty secret deletes the default BIDI entry, and the deletion is saved.
int32_t hbaChap_AddDefBidi_CL(uint32_t instance);
/// 100 for a display number that names no entry.
int32_t hbaChap_EditChap_CL(uint32_t instance, uint32_t number);
int32_t hbaChap_Delete_CL(uint32_t instance, uint32_t number);
/// `bidi` 1 on, 2 off, kChapBidiNotGiven. A boot target while boot is enabled gets the
/// not-editable notice, nothing changes, and the result is 151.
int32_t hbaChap_LinkToDDB_CL(uint32_t instance, uint32_t number, uint32_t targetId, uint32_t bidi);

/// Asks "Do you want to have bidi authentication? [y/n]: " for the target and sets its bit.
int32_t promptUserToUpdate_BIDI_forTarget(hbaEntry_t* hba, uint32_t index, uint32_t slot);
/// The question alone; the answer into `text` (kParamGetTextSize bytes); 0, or 100 at end of input.
int32_t promptUserFor_BIDI(char* text);
