/*
 * Lists status codes with their messages by walking the code table to its nameless end row,
 * optionally keeping only the rows that match a text. The listing runs while the parameters are
 * handled, so the command's own handler just returns 0. A filter is matched against the formatted
 * line, so it can hit the code as well as the message.
 */
#include "commands/status_code_switch.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/status.h"
#include "commands/status_code_table.h"
#include "core/core_errors.h"
#include "core/trace.h"

namespace {

/// The filter characters that count and the room of one formatted line.
constexpr size_t kFilterChars = 255;
constexpr size_t kLineSize = 255;

std::string upperCased(const char* text, size_t chars) {
  // strnlen bounds the copy, so a long filter is cut instead of refused.
  std::string upper(text, strnlen(text, chars));
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

uint32_t cl_RVXrc_Implementation(const char* filter) {
  const std::string wanted = filter != nullptr ? upperCased(filter, kFilterChars) : std::string();
  for (const ReturnCodeName* row = RVGetReturnCodeDescription(); row->name != nullptr; ++row) {
    const char* message = RVGetErrorStringiSCSI(row->code);
    if (filter != nullptr) {
      char line[kLineSize] = {};
      snprintf(line, sizeof line, "0x%x -> %s\n", row->code, message);
      // Both sides are upper-cased, so "0x1f" and "0X1F" select the same rows. An empty filter is
      // found in every line and lists all of them.
      if (upperCased(line, sizeof line).find(wanted) == std::string::npos) continue;
    }
    // Prints from the row itself, so a message too long for the comparison buffer is still shown
    // in full.
    PRINT("0x%x -> %s\n", row->code, message);
  }
  return CORE_STATUS_GOOD;
}

uint32_t cl_RVXrc_params(uint32_t count, char** arguments) {
  if (count > 1) return CORE_ERR_INV;
  return cl_RVXrc_Implementation(count == 1 ? arguments[0] : nullptr);
}

uint32_t cl_RVXrc() { return CORE_STATUS_GOOD; }
