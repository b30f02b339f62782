// The two discovery files of the program directory, a scratch folder here: the bytes before the
// first NUL are sendTargets.cfg, those after it discoTargets.cfg (without a NUL both files hold
// the whole input). A port reads its send targets and discovered targets from them, and the
// lines it would write back are built in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "core/trace.h"
#include "ports/port_record.h"
#include "scratch_folder.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/send_targets.h"

namespace {

/// The MAC of the port whose block is read: key "MAC.02-7a-52-01-00-00".
constexpr uint8_t kPortMac[] = {0x02, 0x7a, 0x52, 0x01, 0x00, 0x00};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFolder folder;
  setTarvexPath(folder.path());
  const auto* split = static_cast<const uint8_t*>(memchr(data, 0, size));
  const size_t sendSize = split ? static_cast<size_t>(split - data) : size;
  const uint8_t* disco = split ? split + 1 : data;
  const size_t discoSize = split ? size - sendSize - 1 : size;
  if (!folder.write(kSendTargetsFile, data, sendSize) ||
      !folder.write(kDiscoTargetsFile, disco, discoSize)) {
    return 0;
  }

  auto hba = std::make_unique<hbaEntry_t>();
  memcpy(hba->PortalInfo.MacAddr, kPortMac, sizeof kPortMac);
  hba->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  set_send_target_info(hba.get());
  set_disco_target_info(hba.get());
  std::string lines;
  save_send_target_info(hba.get(), lines);
  save_disco_target_info(hba.get(), lines);
  freeDiscoTargets(hba.get());
  return 0;
}
