// The file-name prompt of the image update exports.
#include "image_file_prompt.h"

#include <cstring>

#include "core/core_errors.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"

namespace {

/// Room for one character more than a name may hold, so that a longer line shows.
constexpr uint32_t kAnswerRoom = kImageFileNameChars + 2;

/// The library's own firmware prompt, which an empty answer leaves silently.
bool libraryFirmwarePrompt(uint32_t option) {
  return isTarvON() != 0 && option == kOptFirmwareFile;
}

uint32_t refused(uint32_t result) {
  PRINT("That filename is invalid.\n");
  return result;
}

/// Stores and checks a non-empty answer.
uint32_t storeName(const paramEntry_t& row, const char* answer) {
  if (strlen(answer) > kImageFileNameChars || row.set == nullptr) return refused(CORE_ERR_INV);
  uint32_t result = row.set(answer);
  if (result == CORE_STATUS_GOOD && row.check != nullptr) result = row.check();
  return result == CORE_STATUS_GOOD ? result : refused(result);
}

}  // namespace

uint32_t readFilaNameImplForParam(uint32_t option) {
  if (option >= kOptionTableSlots) return CORE_ERR_INV;
  const paramEntry_t& row = paramTable[option];
  if (libraryFirmwarePrompt(option)) {
    PRINT("Enter a file name or Hit <RETURN> to abort: ");
  } else {
    PRINT("Type %s :", row.prompt != nullptr ? row.prompt : "");
  }
  char answer[kAnswerRoom] = {};
  // The end of input is no answer.
  if (ui_readUserInput(answer, sizeof answer) != 0) answer[0] = '\0';
  if (answer[0] == '\0' && libraryFirmwarePrompt(option)) return CORE_ERR_INV;
  const uint32_t result = answer[0] == '\0' ? refused(CORE_ERR_INV) : storeName(row, answer);
  if (checkPause() == kParamOk) ui_pause(nullptr);
  return result;
}
