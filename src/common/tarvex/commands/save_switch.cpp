// The -save switch: the configuration of every loaded port written into the -SAVEFILE file by the
// writer the export uses, so the file is replaced as a whole or stays as it was.
#include "commands/hostconfig_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "hostconfig/host_writer.h"
#include "params/option_table.h"

namespace {

constexpr uint32_t kFileOnly = 1;

}  // namespace

uint32_t cl_saveHost_params(uint32_t count, char** arguments) {
  if (count != kFileOnly) return CORE_ERR_INV;
  return storeOption<kOptSaveFile>(arguments[0]);
}

uint32_t cl_saveHost() {
  const auto* fileName = static_cast<const char*>(paramTable[kOptSaveFile].value);
  int32_t result = CORE_ERR_INVFILE;
  if (fileName == nullptr) {
    PRINT("Invalid file name: NULL.\n");
  } else {
    result = hbaImport_writeHostFile(fileName);
    if (result == CORE_ERR_INVFILE) PRINT("Unable to open %s for writing.\n", fileName);
  }
  hbaImport_printSaveOutcome(fileName, result);
  return static_cast<uint32_t>(result);
}
