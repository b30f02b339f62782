// The help of the command line as tables: one record per switch, the settings that the
// name/value switches take, the options and the tracing note. The printers turn them into lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>

/// The result codes beside 0 that a switch can return, ended by 0.
using SwitchCodes = std::array<uint32_t, 10>;

/// One switch of the command line.
struct SwitchHelp {
  const char* key;         ///< "-c"
  const char* parameters;  ///< "[<hba_port_inst>]"; empty when it takes none.
  const char* text;        ///< The explanation, lines separated by '\n'.
  SwitchCodes codes;
};

/// One setting of a name/value switch: its long name, its keyword and what it accepts.
struct SettingHelp {
  const char* name;
  const char* keyword;
  const char* values;
};

/// A titled group of lines: the options, a settings table, the tracing note.
struct HelpSection {
  const char* title;
  std::span<const SettingHelp> settings;  ///< Either settings...
  const char* text;                       ///< ...or lines separated by '\n'; null when none.
};

/// The lines before the switches: what the program is and how a command line is built.
extern const char* const kHelpUsage;
/// The options that a command line may carry beside its switch.
extern const HelpSection kHelpOptions;
/// The switches, "-h" first and the others in alphabetical order.
std::span<const SwitchHelp> helpSwitches();
/// The sections after the switches, in order: the settings tables and the tracing note.
std::span<const HelpSection> helpSections();
