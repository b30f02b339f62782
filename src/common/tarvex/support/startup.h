// Start-up of the application: the settings, the config file and the trace file.
#pragma once

#include <cstdint>

/// Settings to their defaults, address-validation text cleared, program directory cleared. Returns
/// 0.
int32_t GenInitialize();

/// Reads the config file when `programPath` is not null: fixes the program directory from the
/// running executable (the path text itself is not used), reads tarvex.cfg from the configuration
/// directory and applies it. `show` 1 reports the file used as a result line, 0 as a trace line.
/// A missing file leaves the defaults.
void set_config_info(const char* programPath, int32_t show);

/// Opens the trace file when the settings ask for one: 0, or 1 when it cannot be opened.
int32_t set_trace_vars();

/// Makes the running executable's directory the program directory.
void get_program_path();

/// The directory of the running executable as iutils__get_install_dir gives it ("." when the link
/// cannot be read whole), in a buffer of its own that the next call overwrites. No caller.
const char* nutils_get_install_dir();

/// Prints the arguments on standard output, one line each. No caller.
void show_args(int argc, char** argv);

/// Ends the process with exit status 0. No caller.
[[noreturn]] void test();
