// The help tables turned into the lines that the printers print.
#include <string_view>

#include "base/text.h"
#include "commands/help_printers.h"
#include "commands/help_text.h"
#include "core/core_err_catalogue.h"
#include "framework/cmdline_parser.h"

namespace {

constexpr std::string_view kNotAvailable = "   (not available)";
constexpr std::string_view kComment = "    // ";
constexpr std::string_view kIndent = "    ";
// A plain C string, unlike the views above, because it also goes through %s, which needs a
// terminated string.
constexpr const char* kCodeIndent = "        ";

/// Result codes outside the catalogue that the table lists.
struct OtherCode {
  uint32_t code;
  const char* name;
  const char* text;
};
// These two are not reached by walking Core_err, so statusName tests for them first and
// errorInfoLines adds their rows by hand, as the first and the last.
constexpr OtherCode kSuccess{CORE_STATUS_GOOD, "TARV_STATUS_SUCCESS", "Success"};
constexpr OtherCode kReserved191{191, "TARV_STATUS_CORE_ERR_RESERVED_BY_UXT_191_0xBF_DO_NOT_USE",
                                 "Reserved - Not used"};

using Lines = std::vector<std::string>;

/// Whether a registered command carries the switch.
bool commandAvailable(const char* key) {
  // The item found is not used; only the return value counts, 0 meaning a match.
  menuItem_t* chosen = nullptr;
  return searchCmdTbl(key, &chosen) == 0;
}

std::string availability(const SwitchHelp& entry) {
  // An unavailable switch is still listed, with the mark at the end of its line.
  return commandAvailable(entry.key) ? std::string() : std::string(kNotAvailable);
}

std::string syntaxOf(const SwitchHelp& entry) {
  std::string syntax = entry.key;
  // A switch without parameters gets no trailing blank. Its parameters must be an empty string
  // rather than null, because the first character is read.
  if (entry.parameters[0] != '\0') syntax.append(" ").append(entry.parameters);
  return syntax;
}

/// Appends each line of `text`, after `prefix`; an empty line stays empty.
void appendText(Lines& lines, std::string_view text, std::string_view prefix = {}) {
  // Empty fields are kept so that blank lines survive: "a\n\nb" gives three lines, the middle one
  // without the prefix.
  for (const std::string_view line : splitText(text, "\n", EmptyFields::kKeep)) {
    lines.push_back(line.empty() ? std::string() : std::string(prefix).append(line));
  }
}

void appendSection(Lines& lines, const HelpSection& section) {
  lines.emplace_back(section.title);
  for (const SettingHelp& setting : section.settings) {
    lines.push_back(
        formatText("    %-36s %-15s %s", setting.name, setting.keyword, setting.values));
  }
  // The text is optional and null when absent; the closing blank line is added either way.
  if (section.text != nullptr) appendText(lines, section.text);
  lines.emplace_back();
}

void appendSections(Lines& lines) {
  for (const HelpSection& section : helpSections()) appendSection(lines, section);
}

std::string statusName(uint32_t code) {
  if (code == kSuccess.code) return kSuccess.name;
  if (code == kReserved191.code) return kReserved191.name;
  const CoreErrEntry* entry = CORE_findErr(code);
  // A code that the catalogue lacks shows its own number, so the name column is never left out.
  return entry != nullptr ? entry->statusName : formatText("%u", code);
}

void appendCodeRow(Lines& lines, uint32_t code, const std::string& name, std::string_view text) {
  // The code is padded to 7 and followed by a blank, so the name starts after 8 characters, level
  // with the text that kCodeIndent puts below it.
  lines.push_back(formatText("%-7u %s", code, name.c_str()));
  appendText(lines, text, kCodeIndent);
}

}  // namespace

std::vector<std::string> helpLines() {
  Lines lines;
  appendText(lines, kHelpUsage);
  lines.emplace_back();
  // The options come before the switches here, while helpOldLines puts them after the
  // descriptions.
  appendSection(lines, kHelpOptions);
  lines.emplace_back("Switches:");
  for (const SwitchHelp& entry : helpSwitches()) {
    lines.push_back(syntaxOf(entry) + availability(entry));
    appendText(lines, entry.text, kComment);
    lines.emplace_back();
  }
  appendSections(lines);
  return lines;
}

std::vector<std::string> helpOldLines() {
  Lines lines;
  lines.emplace_back("Syntax:");
  lines.emplace_back("    tarvex");
  lines.emplace_back("    tarvex <switch> [<options>] [<parameters>]");
  lines.emplace_back();
  // The switch table is walked twice, first for the syntax lines and then for the descriptions,
  // and availability is looked up in both.
  for (const SwitchHelp& entry : helpSwitches()) {
    lines.push_back(std::string("    tarvex ") + syntaxOf(entry) + availability(entry));
  }
  lines.emplace_back();
  lines.emplace_back("Description");
  lines.emplace_back();
  for (const SwitchHelp& entry : helpSwitches()) {
    lines.push_back(std::string(entry.key) + ":" + availability(entry));
    appendText(lines, entry.text, kIndent);
    lines.emplace_back();
  }
  appendSection(lines, kHelpOptions);
  appendSections(lines);
  return lines;
}

std::vector<std::string> errorInfoLines() {
  Lines lines;
  lines.emplace_back("Return Codes for non-interactive mode commands");
  lines.emplace_back();
  for (const SwitchHelp& entry : helpSwitches()) {
    lines.push_back(std::string(kIndent) + entry.key + ":" + availability(entry));
    // Success is printed for each switch without standing in its codes, where 0 marks the end.
    lines.push_back(formatText("%s%-7u %s", kCodeIndent, kSuccess.code, kSuccess.name));
    for (const uint32_t code : entry.codes) {
      // The first 0 ends the list: codes of 100, 103, 0 give two rows after the success row.
      if (code == 0) break;
      lines.push_back(formatText("%s%-7u %s", kCodeIndent, code, statusName(code).c_str()));
    }
    lines.emplace_back();
  }
  // From here on the full table follows, giving each code once with its text, where the part above
  // gives only names per switch.
  lines.emplace_back(kExitCodesStart);
  lines.emplace_back("Code    Name                    Description");
  lines.emplace_back(std::string(72, '-'));
  appendCodeRow(lines, kSuccess.code, kSuccess.name, kSuccess.text);
  for (const CoreErrEntry& entry : Core_err)
    appendCodeRow(lines, entry.code, entry.statusName, entry.text);
  appendCodeRow(lines, kReserved191.code, kReserved191.name, kReserved191.text);
  lines.emplace_back();
  appendText(lines,
             "A command may also return a device status, 0x20000000 plus a number (tarvex -rvxrc\n"
             "lists them). tarvex exits with its result when that is 0 to 255 and with 255 for\n"
             "any other, and names a failure on standard error.");
  return lines;
}
