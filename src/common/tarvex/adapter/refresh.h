// Pending changes of a port and the re-reads that drop them: applying pending rows to the image,
// asking on leaving a menu, reloading the table, re-reading one port.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"
#include "params/params_to_image.h"

/// 1 when anything is pending on the port (image, iSNS, link word, CHAP, targets, boot code,
/// adapter-level parameters, alias), else 0.
int32_t HBA_checkForChanges(uint32_t instance);
/// 1 when the port has a record whose hbaParms are modified, else 0.
int32_t hbaParams_checkChanges(uint32_t instance);
/// "(YES, NO, R)" on leaving a menu: yes or Enter saves, R reloads, anything else (end of input
/// too) keeps the changes pending.
void HBA_askToSaveChanges(uint32_t instance);
/// Reloads the whole table and keeps the current port; 0, 101, 103 or 172.
int32_t HBA_Refresh();
/// Re-reads one port in place, dropping what is pending on it; 0, 99 or 103.
int32_t HBA_RefreshByInst(uint32_t instance);
uint32_t HBA_SaveWithoutAsking();
void HBA_SetSaveWithoutAsking(uint32_t value);
