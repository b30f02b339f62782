// Handlers of the statistics switches: -statport and -stathba show a port's counters relative to
// its baseline, -sreset and -sresethba save the baseline, -sunreset and -sunresethba delete it.
// Each takes an optional port (113 for an empty slot); without one it runs on every port until
// one fails (172 without ports). The statistics guard comes first.
#pragma once

#include <cstdint>

#include "commands/command_frame.h"
#include "framework/menu.h"

inline constexpr MenuParamHandler cl_stat_params = cl_OptHba;
inline constexpr MenuParamHandler cl_display_statistics_params = cl_OptHba;
inline constexpr MenuParamHandler cl_reset_statistics_params = cl_OptHba;
inline constexpr MenuParamHandler cl_resethba_statistics_params = cl_OptHba;
inline constexpr MenuParamHandler cl_UNreset_statistics_params = cl_OptHba;
inline constexpr MenuParamHandler cl_UNresethba_statistics_params = cl_OptHba;

/// -statport: port level, each port headed by an empty line and "inst %d *** Port Statistics
/// ***\n".
uint32_t cl_stat();
/// -stathba: HBA level, headed "inst %d *** Statistics ***\n".
uint32_t cl_display_statistics();
/// -sreset and -sresethba: stats_reset_statistics_implementation at port or HBA level.
uint32_t cl_reset_statistics();
uint32_t cl_resethba_statistics();
/// -sunreset and -sunresethba: stats_UNreset_statistics_implementation at port or HBA level.
uint32_t cl_UNreset_statistics();
uint32_t cl_UNresethba_statistics();
