// The host-configuration file an import reads, through a file in a scratch folder: the records
// it parses into, and the boards they are grouped into.
#include <cstddef>
#include <cstdint>

#include "core/trace.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/import_sets.h"
#include "scratch_folder.h"

namespace {

constexpr const char* kHostFile = "host.xml";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFolder folder;
  if (!folder.write(kHostFile, data, size)) return 0;
  ParsedPorts records{};
  uint32_t count = 0;
  hbaImport_ImportHbaFromFile(records, &count, folder.file(kHostFile).c_str());
  hbaImport_freeHbas(records);
  return 0;
}
