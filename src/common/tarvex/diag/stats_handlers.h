// The statistics items of the diagnostic menus: display and reset of the current port's
// counters at port or HBA level. Each pauses after it unless pauses are off.
#pragma once

#include <cstdint>

/// stats_displayStatsByInst with the baseline, at port level or at HBA level; its result.
uint32_t hbaDiag_displayStatsPort();
uint32_t hbaDiag_displayStatsHBA();
/// The port-level reset: "Reset statistics counters complete.\n", "Reset statistics feature not
/// supported for this release.\n" (level 400, for RVXGT_COMMAND_NOT_SUPPORTED) or "Reset
/// statistics counters failed.\n"; its result.
uint32_t hbaDiag_resetStats();
/// The same with the "Reset Port statistics ..." texts.
uint32_t hbaDiag_resetStatsPort();
/// The HBA-level reset, without a message.
uint32_t hbaDiag_resetStatsHBA();
