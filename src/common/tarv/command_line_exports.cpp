// Whole command lines, the help, the list of result codes and interactive mode.
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "commands/command_frame.h"
#include "commands/help_printers.h"
#include "core/trace.h"
#include "export_guard.h"
#include "framework/cmdline_parser.h"
#include "framework/param_entry.h"
#include "interactive_mode.h"
#include "params/option_table.h"
#include "tarv/tarv.h"

namespace {

/// The argument array has this many slots, and one stays empty.
constexpr int32_t kArgumentSlots = 100;
constexpr int32_t kMaxArguments = kArgumentSlots - 1;

/// The one argument list of the process. `record.args` is `slots`, and each held argument is the
/// copy in `copies` at the same index.
struct ArgumentList {
  TARV_ARGS record{};
  std::unique_ptr<char*[]> slots;
  std::array<std::unique_ptr<char[]>, kArgumentSlots> copies;

  void empty() {
    for (auto& copy : copies) copy.reset();
    slots.reset();
    record = {};
  }
};

ArgumentList& argumentList() {
  static ArgumentList list;
  return list;
}

/// Appends a copy of `arg`; false when no memory is left or the list is full.
bool append(ArgumentList& list, const char* arg) {
  if (!list.slots) {
    list.slots.reset(new (std::nothrow) char*[kArgumentSlots]());
    if (!list.slots) return false;
    list.record.args = list.slots.get();
    list.record.capacity = kArgumentSlots;
  }
  if (list.record.count + 1 > kMaxArguments) return false;
  const size_t length = strlen(arg);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return false;
  memcpy(copy.get(), arg, length + 1);
  list.slots[list.record.count] = copy.get();
  list.copies[list.record.count] = std::move(copy);
  ++list.record.count;
  return true;
}

}  // namespace

TARV_ARGS* tarv_GetBuiltArgsList(const char* arg, uint64_t* rc) {
  ArgumentList& list = argumentList();
  if (rc != nullptr) *rc = TARV_STATUS_SUCCESS;
  if (arg == nullptr) {
    list.empty();
    return &list.record;
  }
  if (!append(list, arg)) {
    if (rc != nullptr) *rc = TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY;
    return nullptr;
  }
  return &list.record;
}

TARV_STATUS tarv_GetNonInteractiveArgsOutput(uint32_t count, char** args,
                                             const TARV_OUTPUT* output) {
  if (args == nullptr || output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  if (output->mode == TARV_OUTPUT_BUFFER) return TARV_STATUS_FEATURE_NOT_IMPLEMENTED;
  if (output->mode != TARV_OUTPUT_CONSOLE || interactiveModeOn()) {
    return TARV_STATUS_INVALID_CALL_PARAMETER;
  }
  const TARV_STATUS result = guarded(TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY,
                                     [&] { return parseCmdLine(count, args, paramTable); });
  // What one line left pending, refused or not, must not reach the port of the next line.
  cl_clearCommandPendingValues();
  return result;
}

TARV_STATUS tarv_GetNonInteractiveCommandOutput(const char*, const TARV_OUTPUT*) {
  return TARV_STATUS_FN_NOT_IMPLEMENTED;
}

TARV_STATUS tarv_GetXMLOutput(const TARV_OUTPUT*) { return TARV_STATUS_FN_NOT_IMPLEMENTED; }

TARV_STATUS tarv_ReloadConfigFile(const char*) { return TARV_STATUS_FN_NOT_IMPLEMENTED; }

TARV_STATUS tarv_SetDisplayLevel(int32_t) { return TARV_STATUS_FN_NOT_IMPLEMENTED; }

TARV_STATUS tarv_SetInteractiveMode(uint8_t on) {
  setInteractiveMode(on == 1);
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetInteractiveMode(uint8_t* on) {
  if (on == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  *on = interactiveModeOn() ? 1 : 0;
  return TARV_STATUS_SUCCESS;
}

TARV_STATUS tarv_GetHelp(const TARV_OUTPUT* output) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  if (output->mode == TARV_OUTPUT_BUFFER) return TARV_STATUS_FEATURE_NOT_IMPLEMENTED;
  if (output->mode != TARV_OUTPUT_CONSOLE) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY, [&] {
    if (!interactiveModeOn()) return printHelp();
    if (output->pause == 1) setPause("on");
    const uint32_t rc = printHelpInteractive();
    setPause("off");
    return rc;
  });
}

TARV_STATUS tarv_listAllErrorReturns() {
  return guarded(TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY, [] {
    LOG_TRACE("tarv_listAllErrorReturns\n");
    const uint32_t rc = printExitCodes();
    LOG_TRACE("rc = %d\n", rc);
    return rc;
  });
}
