#include "framework/error_report.h"

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"

namespace {

constexpr const char kDefaultPausePrompt[] = "Press the Enter key to continue.";
constexpr const char kShortInvalidText[] = "A parameter was invalid.";
/// The answer to a pause is read into a buffer of this size; a longer one is drained.
constexpr uint32_t kPauseAnswerSize = 32;

void printNoMessage(uint32_t code) {
  LOG_ERROR("%s\n", CORE_findErr(CORE_UNKNOWN_ERR_MSG)->text);
  LOG_ERROR("rc=%d (0x%x)\n", code, code);
}

}  // namespace

void CORE_printErr(uint32_t code) {
  if (code == CORE_ERR_EXT) {
    if (const char* stored = CORE_getExtErrStr()) {
      LOG_WARNING("%s\n", stored);
      CORE_setExtErrStr(nullptr);
    } else {
      printNoMessage(code);
    }
    return;
  }
  const CoreErrEntry* entry = CORE_findErr(code);
  if (!entry) {
    printNoMessage(code);
    return;
  }
  // At a prompt the usage hint of the command line would mislead.
  const bool shortText = code == CORE_ERR_INV && in_interactive_mode();
  LOG_ERROR("%s\n", shortText ? kShortInvalidText : entry->text);
  LOG_ERROR("rc=%d (0x%x)\n", code, code);
}

void CORE_pause(const char* prompt) {
  PRINT("%s\n", prompt ? prompt : kDefaultPausePrompt);
  char answer[kPauseAnswerSize];
  ui_readUserInput(answer, sizeof answer);
}
