// The questions that the run-style diagnostics of the menu (loopback, read/write buffer) ask
// before a run.
#pragma once

#include <cstdint>

/// The size of the answer buffer these questions read into.
constexpr uint32_t kDiagAnswerSize = 64;

/// Warns that the `name` diagnostics need an adapter without outstanding I/O and asks whether to
/// proceed. True only for a yes; the end of input is no.
bool diagConfirmNoActiveIo(const char* name);

/// Reads an answer of digits only (at most nine) into `answer` (kDiagAnswerSize bytes) and
/// `value`; false for any other text or the end of input.
bool diagReadNumber(char* answer, uint32_t* value);

/// Asks whether to stop on the first error: an empty answer or a yes is 1, anything else 0.
/// False at the end of input, when nothing may run.
bool diagReadStopOnError(char* answer, uint32_t* stopOnError);
