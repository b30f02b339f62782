// The commit of a port's pending changes, the one entry of every save of the program.
#pragma once

#include <cstdint>

#include "ports/port_record.h"
#include "ports/write_privilege.h"

/// Commits the port, or both ports of its adapter, in the fixed order, resets when a step needs
/// it and the adapter may be reset (or the user accepted the boot warning), then re-reads. 0, 99,
/// 100, 103, 105, 121, 122, 125, 138, 139, 169 or a target save's result.
int32_t HBA_SaveHBASettings(uint32_t instance);
/// Writes one port's changes; raises `*resetNeeded` for a step that needs a reset. 103 without
/// record, else the first failure.
int32_t HBA_SavePort(hbaEntry_t* hba, uint32_t* resetNeeded);
/// 0 when the port has an address it can run with; 105 when not, 100 without record.
int32_t HBA_checkIfCanSavePort(const hbaEntry_t* hba);
/// Prints the two "no valid IP address" lines when `flag` is non-zero; 0.
int32_t HBA_validateIPbeforeSaveMsg(uint32_t flag);
/// Keeps the boot-code DHCP settings in step with the image's DHCP option.
void HBA_SyncBootcodeDHCP(hbaEntry_t* hba);
/// Prints the question and reads an answer: 1 for Enter or yes in any letter case, 0 for anything
/// else, end of input too. The one question of the save path whose default is yes.
int32_t HBA_askDefaultYes(const char* question);
/// 1 for yes or Enter (or when saving without asking); 0 for anything else, end of input too.
int32_t AskSaveBothPorts();
int32_t AskSaveWhenBootEnable();
/// 1: the boot warning was shown and its question answered yes before this commit (an import asks
/// it before it removes a port's targets), so the commits take that answer without asking again;
/// 0 (the start) asks. The import lowers it when it ends.
void HBA_setBootQuestionAnswered(uint32_t answered);
/// The alias-only save; 0.
int32_t HBAFW_SaveHBA_Only_impl(uint32_t instance);
/// Debug line of the port's iSNS settings on standard output; the read's status.
RVXGT_STATUS tmp_print(hbaEntry_t* hba, uint32_t instance, RVXGT_HANDLE device, const char* tag);
/// The notice that a skipped reset is still needed before the next change.
void HBA_printResetDeferred(uint32_t instance);
