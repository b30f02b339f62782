// The questions that the run-style diagnostics of the menu share.
#include "diag/diag_questions.h"

#include <cstdlib>
#include <cstring>

#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"

namespace {

/// Counts typed beyond this many digits no longer fit the run's count.
constexpr size_t kCountDigitsMax = 9;

}  // namespace

bool diagConfirmNoActiveIo(const char* name) {
  char answer[kDiagAnswerSize];
  PRINT(
      "The %s Diagnostics require that the adapter have\nno outstanding I/O operations.  Please "
      "make sure there is no active I/O\nbefore starting the diagnostic\nDo you wish to proceed? ",
      name);
  // The read result is tested first because `answer` is uninitialised until a read succeeds.
  return ui_readUserInput(answer, kDiagAnswerSize) == 0 && utils_theAnswerIsYES(answer) != 0;
}

bool diagReadNumber(char* answer, uint32_t* value) {
  if (ui_readUserInput(answer, kDiagAnswerSize) != 0) return false;
  // Nine digits give at most 999,999,999, which fits in 32 bits, while ten might not. On any
  // refusal `value` keeps its old content.
  if (CORE_verifyNumStr(answer) != 0 || strlen(answer) > kCountDigitsMax) return false;
  *value = static_cast<uint32_t>(strtoul(answer, nullptr, 10));
  return true;
}

bool diagReadStopOnError(char* answer, uint32_t* stopOnError) {
  PRINT("Stop on error[Y]?");
  if (ui_readUserInput(answer, kDiagAnswerSize) != 0) return false;
  // The caller's buffer is changed to upper case before the answer is compared, so the typed case
  // is lost. Only the first character is tested for an empty answer.
  ui_strToUpper(answer);
  *stopOnError = answer[0] == '\0' || utils_theAnswerIsYES(answer) != 0 ? 1 : 0;
  return true;
}
