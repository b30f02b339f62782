// Printing a core result code, and the console pause that always waits.
//
// These sit above the core because the short text of code 100 depends on the interactive mode and
// the pause drains a long answer as the menu engine does.
#pragma once

#include <cstdint>

/// Prints the message of a core result code at the error level, then "rc=%d (0x%x)". Code 99
/// prints, and clears, the text stored with CORE_setExtErrStr as a warning.
void CORE_printErr(uint32_t code);

/// Shows `prompt` (null: "Press the Enter key to continue.") and waits for a line, in library mode
/// too. A long answer is drained.
void CORE_pause(const char* prompt);
