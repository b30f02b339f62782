/*
 * Carries the maintenance and test switches, most of which succeed at once without touching a port
 * or their arguments. The semaphore switch passes on the result of the lock module's routine, and
 * the console test runs a timed counter on one line. The text comparison at the end stands apart
 * from the handlers and keeps no state.
 */
#include "commands/maintenance_switches.h"

#include <cctype>
#include <cstring>

#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "support/lock_semaphore.h"

namespace {

/// The counting of -rtest: the steps, counted from 0 and each shown against their number, and how
/// long each step stays on the line.
constexpr int32_t kTestSteps = 20;
constexpr uint32_t kTestStepMilliseconds = 500;
/// The blanks that wipe the counting line.
constexpr int32_t kTestLineWidth = 63;

}  // namespace

uint32_t cl_killsem() { return static_cast<uint32_t>(iutils__kill_semafor()); }

uint32_t cl_parity_params(uint32_t, char**) { return CORE_STATUS_GOOD; }
uint32_t cl_parity() { return CORE_STATUS_GOOD; }
uint32_t cl_parityinfo_params(uint32_t, char**) { return CORE_STATUS_GOOD; }
uint32_t cl_parityinfo() { return CORE_STATUS_GOOD; }

uint32_t cl_rtest_params(uint32_t, char**) { return CORE_STATUS_GOOD; }

uint32_t cl_rtest() {
  PRINT("Starting test ...\n");
  for (int32_t step = 0; step < kTestSteps; ++step) {
    // The carriage return without a newline lets each step overwrite the last; 20 steps of 500 ms
    // block the caller for about 10 seconds.
    PRINT("Testing display: %d of %d\r", step, kTestSteps);
    dwix_OSSSleepMilliseconds(kTestStepMilliseconds);
  }
  // Pads an empty text to 63 blanks, more than the 25 characters of "Testing display: 19 of 20".
  PRINT("%*s\r", kTestLineWidth, "");
  PRINT("Ended test.\n");
  return CORE_STATUS_GOOD;
}

uint32_t cl_mytest() { return cl_forPortOrEveryPort(cl_mytest_implementation, nullptr); }
uint32_t cl_mytest_implementation(uint32_t) { return CORE_STATUS_GOOD; }

uint32_t cl_driver_install() { return CORE_STATUS_GOOD; }
uint32_t cl_driver_install_params(uint32_t, char**) { return CORE_STATUS_GOOD; }
uint32_t cl_driver_install_pre_hba() { return CORE_STATUS_GOOD; }
uint32_t cl_driver_install_pre_hba_params(uint32_t, char**) { return CORE_STATUS_GOOD; }
uint32_t get_driver_packgae_flags() { return CORE_STATUS_GOOD; }
uint32_t test_test() { return CORE_STATUS_GOOD; }

// A match gives 1, the reverse of strcmp, where 0 means equal.
int32_t cmp_ignore_case(const char* first, const char* second) {
  if (first == nullptr || second == nullptr) return first == second ? 1 : 0;
  // With equal lengths the loop can stop at the end of first alone and never reads past second.
  if (strlen(first) != strlen(second)) return 0;
  for (size_t i = 0; first[i] != '\0'; ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // become, hence the casts.
    if (tolower(static_cast<unsigned char>(first[i])) !=
        tolower(static_cast<unsigned char>(second[i]))) {
      return 0;
    }
  }
  return 1;
}
