// The CHAP menu's displays and changes on the current port (or an instance): each offers the
// conversion first while the port's table is in the old layout, and the conversion saves the
// port. The changes stay pending until "Save Target/CHAP changes" or the question on leaving the
// menu. Built from the operations of targets/chap_operations.h and targets/chap_table.h.
#pragma once

#include <cstdint>

// Choosing an entry.

/// Lists the table and reads a display number: ChapChoice, 103, or the prompt's failure.
int32_t hbaChap_promptUserForChap(uint32_t instance, uint32_t* index);

// Menu handlers on the current port: 0 or 103; the default BIDI entry gives its apply's result,
// the link its last code. While the table needs conversion they offer it first, and a conversion
// that fails ends them with its code.
uint32_t hbaChap_Add();
int32_t hbaChap_AddByInst(uint32_t instance);
uint32_t hbaChap_AddDefBidi();
int32_t hbaChap_AddDefBidiByInstance(uint32_t instance);
uint32_t hbaChap_EditChap();
uint32_t hbaChap_Delete();
uint32_t hbaChap_LinkToDDB();
int32_t hbaChap_LinkToDDBByInst(uint32_t instance);

// Displays. Each lists the non-deleted cached entries with their display numbers unless said.

/// Menu item "Display CHAP Table".
uint32_t hbaChap_displayTbl();
/// The number of entries listed (0 also without a port), or -1 after the conversion question of a
/// table in the old layout; pauses when `pause` and pausing is on.
int32_t hbaChap_displayTblByInst(uint32_t instance, uint32_t pause);
/// Menu item "Display CHAP Table Included Deleted" and its worker.
uint32_t hbaChap_displayTbl_including_deleted();
int32_t hbaChap_displayTblByInst_including_deleted(uint32_t instance, uint32_t pause);
/// Menu item "Display Targets Using CHAP Entries" and its worker: 0, also when the conversion is
/// declined (nothing listed); 103 without a port. After a conversion that failed the links are
/// still listed as they stand and the conversion's failure is the result.
uint32_t hbaChap_displayTgtToChap();
int32_t hbaChap_displayTgtToChapByInst(uint32_t instance);
