// The save of the host configuration that the export and the import menu offer: the file written
// as a whole, and the outcome told in one line.
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "hostconfig/host_writer.h"

namespace {

/// A file name of at most 255 characters and its terminator.
constexpr uint32_t kFileNameRoom = 256;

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
  char fileName[kFileNameRoom] = {};
  if (ui_readUserInput(fileName, sizeof fileName) != 0) return CORE_ERR_INV;
  return static_cast<uint32_t>(hbaImport_SaveHostToFile_Implementation(fileName));
}
