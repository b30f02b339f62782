// The printers of the help, the result codes and the internal platform codes.
#include "commands/help_printers.h"

#include <cstdio>

#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"

namespace {

/// The help waits after this many lines while a pause is requested.
constexpr size_t kHelpPageLines = 15;
/// The result-code table waits after this many lines in interactive mode.
constexpr size_t kExitCodesPageLines = 20;

/// The platform code of this build and the table of all of them.
constexpr uint32_t kCurrentInternalCode = 0x20;
struct InternalCode {
  uint32_t code;
  const char* name;
};
constexpr InternalCode kInternalCodes[] = {
    {0x1, "CORE_WIN"},     {0x2, "CORE_LINTEL"},   {0x4, "CORE_SUN"},
    {0x8, "CORE_LIN_2_6"}, {0x10, "CORE_SUN_x86"}, {0x20, "CORE_LIN_2_6_PPC"},
};

void printLine(const std::string& line) { PRINT("%s\n", line.c_str()); }

void printAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) printLine(line);
}

}  // namespace

uint32_t printHelp() {
  LOG_ENTER();
  printAll(helpLines());
  return 0;
}

uint32_t printHelpOld() {
  LOG_ENTER();
  printAll(helpOldLines());
  return 0;
}

uint32_t printHelpInteractive() {
  LOG_ENTER();
  const std::vector<std::string> lines = helpLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    printLine(lines[i]);
    if ((i + 1) % kHelpPageLines == 0 && checkPause() == 0) ui_pause(nullptr);
  }
  return 0;
}

uint32_t printErrorInfo() {
  LOG_ENTER();
  printAll(errorInfoLines());
  return 0;
}

uint32_t printExitCodes() {
  LOG_ENTER();
  const std::vector<std::string> lines = errorInfoLines();
  size_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The whole line, so that the title, which begins with the same word, does not match.
    if (lines[i] == kExitCodesStart) {
      LOG_TRACE("Found the starting entry in errorInfo[findIdx] for Return Code.\n");
      start = i;
      break;
    }
  }
  for (size_t i = start; i < lines.size(); ++i) {
    printLine(lines[i]);
    if ((i - start + 1) % kExitCodesPageLines == 0 && in_interactive_mode()) CORE_pause(nullptr);
  }
  return 0;
}

uint32_t printInternalCode() {
  PRINT("Current IC: %x\n", kCurrentInternalCode);
  for (const InternalCode& entry : kInternalCodes) PRINT("IC: %x -> %s\n", entry.code, entry.name);
  return 0;
}
