// The save of the host configuration that the export and the import menu offer: the file written
// as a whole, and the outcome told in one line.
#include <cstring>

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "hostconfig/host_writer.h"

namespace {

/// The longest file name the prompt takes.
constexpr size_t kFileNameChars = 255;
/// Room for one character more than a name may hold and a terminator, so that a longer line shows.
constexpr uint32_t kAnswerRoom = kFileNameChars + 2;

}  // namespace

int32_t hbaImport_SaveHostToFile_Implementation(const char* fileName) {
  const int32_t result = hbaImport_writeHostFile(fileName);
  if (result == CORE_ERR_INVFILE) LOG_ERROR("That filename is invalid.\n");
  hbaImport_printSaveOutcome(fileName, result);
  return result;
}

void hbaImport_printSaveOutcome(const char* fileName, int32_t result) {
  if (result == 0) {
    PRINT("Successfully saved Host info to file %s.\n", fileName);
  } else if (fileName != nullptr) {
    PRINT("Failed to save Host info to file %s.\n", fileName);
  } else {
    PRINT("Failed to save Host info to file.\n");
  }
}

uint32_t hbaImport_SaveHostToFile() {
  PRINT("What is the filename you would like to save this Host to? ");
  char fileName[kAnswerRoom] = {};
  if (ui_readUserInput(fileName, sizeof fileName) != 0) return CORE_ERR_INV;
  if (strlen(fileName) > kFileNameChars) {
    // A cut name could replace another file.
    LOG_ERROR("That filename is invalid.\n");
    hbaImport_printSaveOutcome(fileName, CORE_ERR_INVFILE);
    return CORE_ERR_INVFILE;
  }
  return static_cast<uint32_t>(hbaImport_SaveHostToFile_Implementation(fileName));
}
