// The prompts that ask for one row of a parameter table, for the network, iSNS, link and target
// dialogs. Each formats the row's current value, reads one answer, and stores and checks it
// through the row's own callbacks.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// The answer of a one-row prompt when nothing was typed: the current setting stays.
inline constexpr uint32_t kPromptKept = 44;

/// Asks row `row` of `table` as "%s [%s] :" with `label` and its current value from `record`.
/// 0 when a valid value is now pending, and also for an empty line (the row then holds nothing);
/// 100 at the end of input, or for a refused answer after "HBA parameter value %s invalid for
/// %s.\n" with the typed text and `name`, the row then cleared; the formatter's failure.
uint32_t HBAFW_ReadIPParam(uint32_t row, paramEntry_t* table, void* record, const char* label,
                           const char* name);

/// Asks row `row` of `table` with the caller's prompt format, which receives the current value
/// from `record` (for example "Use iSNS[%s]: "). 0 when a valid value is now pending; 44 for an
/// empty line (the current setting stays); 100 at the end of input (nothing stored), or for a
/// refused answer after "HBA parameter value %s invalid for %s.\n" (an error, naming the row by
/// its option name), the row then cleared; the formatter's failure.
uint32_t HBA_readParam(void* record, paramEntry_t* table, uint32_t row, const char* format);
