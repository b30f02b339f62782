// Handlers of -minidump_mask (the firmware's mini-dump capture settings), -isready (whether the
// port's firmware is ready) and -btime (since when its firmware runs).
#pragma once

#include <cstdint>

#include "base/port_records.h"
#include "commands/command_frame.h"
#include "framework/menu.h"

/// info|set port|all [on|off [level]]: does the work, since -minidump_mask has nothing to run
/// afterwards. 100 with "Invalid input. Expected values: info|set.\n" for no argument, more than
/// four or another first word; 103 with "Invalid input for instance.\n" for a refused port; for set
/// fewer than three words, another state word or a level that is not 0 to 7 give "Invalid
/// input.\n" and 100. "all" (the default with one word) means every present port, whatever -I
/// holds; each port gets its heading ("\ninst %d *** Mini Dump Capture Mask Info ***\n" or
/// "... Setting ***\n"), becomes current and runs the operation; 100 when any failed, else the
/// one port's result or 0.
uint32_t cl_minidump_mask_params(uint32_t count, char** arguments);
/// -minidump_mask: 0.
uint32_t cl_minidump_mask();

inline constexpr MenuParamHandler cl_is_port_ready_params = cl_OptHba;
inline constexpr MenuParamHandler cl_discplay_boottime_params = cl_OptHba;
/// -isready and -btime: the port or every port until one fails, without headings.
uint32_t cl_is_port_ready();
uint32_t cl_discplay_boottime();

/// The firmware state report of a port: "=== inst %d Port ready\n" or "... NOT ready\n", then the
/// state, DHCP and link words with their texts, the link speed word and the first reserved word.
/// 113 for an empty slot, 102 when the state cannot be read, else 0.
int32_t cl_is_port_ready_implementation(uint32_t instance);
/// The texts of the state words, written into `out` (kFwStateTextSize bytes) and returned: state 0
/// " Ready", else the first set bit of config wait, login, error, DHCP in progress, else
/// " Unknown"; DHCP " Enabled", " DHCP In Progress", " Lease Expired" or " Unknown"; link " Link
/// Down", " Link Up" or " Unknown".
inline constexpr uint32_t kFwStateTextSize = 32;
const char* getFWStateDesc(uint32_t state, char* out);
const char* getDHCPStateDesc(uint32_t state, char* out);
const char* getLinkStatusDesc(uint32_t state, char* out);

/// The boot-time report: "inst %d BOOTTIME: %s\n" and the seconds elapsed since, with the
/// duration in words and the current time. 113 for an empty slot, 0 with the "no ACB support"
/// line on a port without the address control block, 102 when the boot time cannot be read,
/// else 0.
int32_t displayBootTime_Implementation(uint32_t instance);
