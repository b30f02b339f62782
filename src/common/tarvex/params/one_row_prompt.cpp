// The one-row prompts of the network, iSNS, link and target dialogs.
#include "params/one_row_prompt.h"

#include <cstring>

#include "core/trace.h"
#include "framework/menu.h"
#include "params/group_editor.h"

namespace {

/// An answer holds up to 256 characters; the room for one more shows that a line was longer.
constexpr uint32_t kAnswerChars = 256;
constexpr uint32_t kAnswerRoom = kAnswerChars + 2;
/// The refusal shows at most this much of the typed text.
constexpr int kShownAnswerChars = 255;
constexpr const char* kMaskedSecret = "********";

bool isSecret(const paramEntry_t& row) { return (row.kind & kParamSecret) != 0; }

const char* shown(const paramEntry_t& row, const char* text) {
  return isSecret(row) ? kMaskedSecret : text;
}

/// Stores the answer through the row's set callback and, when it took it, runs the row's check.
/// A line longer than an answer holds, or than the row keeps, is refused rather than cut.
uint32_t storeAndCheck(const paramEntry_t& row, const char* answer) {
  const size_t length = strlen(answer);
  if (length > kAnswerChars) return kParamInvalid;
  const uint32_t limit = FW_textLimit(row.kind);
  if (limit > 0 && length > limit) return kParamInvalid;
  if (row.set == nullptr) return kParamInvalid;
  uint32_t result = row.set(answer);
  if (result == kParamOk && row.check != nullptr) result = row.check();
  return result;
}

}  // namespace

uint32_t HBAFW_ReadIPParam(uint32_t row, paramEntry_t* table, void* record, const char* label,
                           const char* name) {
  if (table == nullptr) return kParamInvalid;
  paramEntry_t& entry = table[row];
  char current[kParamGetTextSize] = {};
  const uint32_t formatted = HBA_getCharVal(&entry, record, current);
  if (formatted != kParamOk) return formatted;
  PRINT("%s [%s] :", label != nullptr ? label : "", shown(entry, current));
  char answer[kAnswerRoom];
  if (ui_readUserInput(answer, sizeof answer) != 0) return kParamInvalid;
  if (answer[0] == '\0') return kParamOk;
  if (storeAndCheck(entry, answer) == kParamOk) return kParamOk;
  PRINT("HBA parameter value %.*s invalid for %s.\n", kShownAnswerChars, shown(entry, answer),
        name != nullptr ? name : "");
  FW_clearParam(table, row);
  return kParamInvalid;
}

uint32_t HBA_readParam(void* record, paramEntry_t* table, uint32_t row, const char* format) {
  if (table == nullptr || format == nullptr) return kParamInvalid;
  paramEntry_t& entry = table[row];
  char current[kParamGetTextSize] = {};
  const uint32_t formatted = HBA_getCharVal(&entry, record, current);
  if (formatted != kParamOk) return formatted;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  PRINT(format, shown(entry, current));
#pragma GCC diagnostic pop
  // The end of input is no answer: the dialog ends and nothing is stored for the row.
  char answer[kAnswerRoom];
  if (ui_readUserInput(answer, sizeof answer) != 0) return kParamInvalid;
  if (answer[0] == '\0') return kPromptKept;
  if (storeAndCheck(entry, answer) == kParamOk) return kParamOk;
  LOG_ERROR("HBA parameter value %.*s invalid for %s.\n", kShownAnswerChars, shown(entry, answer),
            entry.optionName != nullptr ? entry.optionName : "");
  FW_clearParam(table, row);
  return kParamInvalid;
}
