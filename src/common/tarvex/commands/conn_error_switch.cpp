// The -dce switch: the connection error log of a port or of every port, for one target or all,
// on the console and, with -CEFILE, also into a file.
#include "commands/command_frame.h"
#include "commands/diag_switches.h"
#include "diag/conn_error_format.h"
#include "diag/conn_error_log.h"
#include "params/option_table.h"

namespace {

/// The file mode of the next port's export: the first port overwrites the file, the following
/// ports append to it.
uint32_t g_overwriteExport = 1;

uint32_t showLog(uint32_t instance) {
  const uint32_t target = paramTable[kOptTarget].value != nullptr
                              ? static_cast<uint32_t>(optionNumber(kOptTarget))
                              : kAllTargets;
  const auto* file = static_cast<const char*>(paramTable[kOptConnErrFile].value);
  const uint32_t overwrite = g_overwriteExport;
  g_overwriteExport = 0;
  return static_cast<uint32_t>(
      displayConnectionErrors_Implementation(instance, target, file, overwrite));
}

}  // namespace

uint32_t cl_discplay_connections_error_params(uint32_t count, char** arguments) {
  return cl_OptHbaAndTgt(count, arguments);
}

uint32_t cl_discplay_connections_error() {
  g_overwriteExport = 1;
  return cl_forPortOrEveryPort(showLog, nullptr);
}
