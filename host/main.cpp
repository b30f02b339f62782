// tarvex: the command-line program. With arguments it runs one command line through the library,
// without them the library's menus; it adds no command of its own.
//
// Standard output holds only the command's own output, so that scripts can read it: whatever
// start-up and clean-up print goes to standard error. The exit status is the command's result when
// that is 0 to 255, else 255, so that no failure exits as 0; a failure also gets one line on
// standard error with its code and description.
#include <malloc.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "tarv/tarv.h"

namespace {

constexpr int kLargestExitStatus = 255;
/// The exit status of a line without a command: a parameter was invalid.
constexpr int kUsageStatus = 100;
/// The main menu's result when standard input ends before its Exit item.
constexpr TARV_STATUS kMenuInputEnded = 100;
/// Freed memory that the heap keeps at its top. Loading a port allocates and frees tables of some
/// hundred KiB (targets, CHAP entries); without the pad each port's load gives them back to the
/// system and faults them in again.
constexpr int kHeapTopPad = 1 << 20;

/// Points descriptor 1 at standard error until the scope ends.
class StdoutToStderr {
 public:
  StdoutToStderr() : saved_(dup(STDOUT_FILENO)) {
    fflush(stdout);
    if (saved_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  StdoutToStderr(const StdoutToStderr&) = delete;
  StdoutToStderr& operator=(const StdoutToStderr&) = delete;
  ~StdoutToStderr() {
    fflush(stdout);
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

int exitStatusOf(TARV_STATUS result) {
  return result >= 0 && result <= kLargestExitStatus ? static_cast<int>(result)
                                                     : kLargestExitStatus;
}

int fail(const char* what, TARV_STATUS result) {
  fprintf(stderr, "tarvex: %s failed with %" PRId64 " (0x%" PRIx64 "): %s\n", what, result,
          static_cast<uint64_t>(result), tarv_GetStatusDescription(result));
  return exitStatusOf(result);
}

/// The switch that repairs a stuck access lock: it must run without touching an adapter.
constexpr const char kKillSemaphoreSwitch[] = "-killsem";

bool needsAdapters(int argc, char** argv) {
  for (int at = 1; at < argc; ++at) {
    if (strcmp(argv[at], kKillSemaphoreSwitch) == 0) return false;
  }
  return true;
}

int runCommandLine(int argc, char** argv) {
  TARV_STATUS result;
  {
    StdoutToStderr startUp;
    TARV_INIT_PARAMS params = {};
    params.programPath = argv[0];
    params.nonInteractive = 1;
    result = tarv_Initialize(&params);
    // A host without adapters still runs the command, which reports that no port is there.
    if (result == TARV_STATUS_SUCCESS && needsAdapters(argc, argv)) tarv_ReLoadAdapters(1);
  }
  if (result == TARV_STATUS_SUCCESS) {
    TARV_OUTPUT console = {};
    console.mode = TARV_OUTPUT_CONSOLE;
    result = tarv_GetNonInteractiveArgsOutput(static_cast<uint32_t>(argc), argv, &console);
    fflush(stdout);
  }
  {
    StdoutToStderr cleanUp;
    tarv_Cleanup();
  }
  if (result == TARV_STATUS_SUCCESS) return 0;
  return fail(tarv_IsInitialized() ? "the command" : "the start-up", result);
}

/// Without arguments: the menus, on the console, until the user leaves them.
int runMenus(char* program) {
  TARV_INIT_PARAMS params = {};
  params.programPath = program;
  TARV_STATUS result = tarv_Initialize(&params);
  if (result == TARV_STATUS_SUCCESS) {
    tarv_ReLoadAdapters(1);
    // Each display waits for the Enter key before the menu is drawn over it.
    TARV_OUTPUT console = {};
    console.mode = TARV_OUTPUT_CONSOLE;
    console.pause = 1;
    tarv_SetOutput(&console);
    result = tarv_RunMainMenu();
    fflush(stdout);
  }
  tarv_Cleanup();
  if (result == TARV_STATUS_SUCCESS) return 0;
  if (result == kMenuInputEnded) {
    fprintf(stderr, "tarvex: input ended before Exit; changes not yet saved were dropped\n");
    return kUsageStatus;
  }
  return fail(tarv_IsInitialized() ? "the menu" : "the start-up", result);
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TOP_PAD, kHeapTopPad);
  if (argc < 2) return runMenus(argv[0]);
  return runCommandLine(argc, argv);
}
