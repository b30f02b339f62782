// The command-line forms of the CHAP changes: add an entry, set the default BIDI entry, edit,
// delete and link an entry to a target, with the values already in ChapParam (and TgtParam for the
// link). Each refuses a table in the old layout with 134, saves the port at once and returns the
// first failure; the privilege test of the port save covers them.
#pragma once

#include <cstdint>

#include "targets/chap_operations.h"

int32_t hbaChap_AddByInst_CL(uint32_t instance);
/// An empty secret deletes the default BIDI entry, and the deletion is saved.
int32_t hbaChap_AddDefBidi_CL(uint32_t instance);
/// 100 for a display number that names no entry.
int32_t hbaChap_EditChap_CL(uint32_t instance, uint32_t number);
int32_t hbaChap_Delete_CL(uint32_t instance, uint32_t number);
/// `bidi` 1 on, 2 off, kChapBidiNotGiven. A boot target while boot is enabled gets the
/// not-editable notice, nothing changes, and the result is 151.
int32_t hbaChap_LinkToDDB_CL(uint32_t instance, uint32_t number, uint32_t targetId, uint32_t bidi);
