// The help of the command line, the result codes per switch and the internal platform codes. Every
// line goes out at the result level, to the console or the caller's capture buffer. A switch that
// no registered command carries is marked "(not available)".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Prints the help. Returns 0.
uint32_t printHelp();
/// Prints the older form of the help: the syntax of every switch, then their descriptions.
uint32_t printHelpOld();
/// Prints the help, waiting after every 15th line while pause after each display is requested.
uint32_t printHelpInteractive();
/// Prints the result codes of every switch, then the table of all result codes.
uint32_t printErrorInfo();
/// Prints the table of all result codes, waiting after every 20th line in interactive mode.
uint32_t printExitCodes();
/// Prints the internal platform codes and the current one. Returns 0.
uint32_t printInternalCode();

/// The lines that the printers print, one string each, without newlines.
std::vector<std::string> helpLines();
std::vector<std::string> helpOldLines();
std::vector<std::string> errorInfoLines();

/// The line of the result-code lines where the table of all codes starts.
inline constexpr const char* kExitCodesStart = "Return";
