// The answers of the import dialogue: one line from the console, and a choice typed as a number.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "framework/menu.h"

/// The room for one answer line of the import dialogue.
inline constexpr uint32_t kImportAnswerRoom = 256;

/// One answer line; false at the end of input, which is never an answer.
inline bool readImportAnswer(char (&answer)[kImportAnswerRoom]) {
  return ui_readUserInput(answer, sizeof answer) == 0 && ui_inputEnded() == 0;
}

/// The answer as a decimal number of digits alone, or false.
inline bool decimalAnswer(const char* answer, uint32_t& number) {
  if (answer == nullptr || *answer < '0' || *answer > '9') return false;
  char* end = nullptr;
  const unsigned long long value = strtoull(answer, &end, 10);
  if (*end != '\0' || value > UINT32_MAX) return false;
  number = static_cast<uint32_t>(value);
  return true;
}
