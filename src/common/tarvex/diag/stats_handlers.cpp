// The statistics items of the diagnostic menus, on the current port.
#include "diag/stats_handlers.h"

#include "base/status.h"
#include "core/trace.h"
#include "diag/stats_baseline.h"
#include "diag/stats_display.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

constexpr uint32_t kWithBaseline = 1;
constexpr uint32_t kPortLevel = 1;
constexpr uint32_t kHbaLevel = 0;

/// The texts of one reset item.
struct ResetTexts {
  const char* done;
  const char* unsupported;  ///< level 400
  const char* failed;
};

constexpr ResetTexts kResetTexts{"Reset statistics counters complete.\n",
                                 "Reset statistics feature not supported for this release.\n",
                                 "Reset statistics counters failed.\n"};
constexpr ResetTexts kResetPortTexts{
    "Reset Port statistics counters complete.\n",
    "Reset Port statistics feature not suppport for this distro.\n",
    "Reset Port statistics counters failed.\n"};

uint32_t currentInstance() { return static_cast<uint32_t>(HBA_getCurrentInstance()); }

// A zero from checkPause means that the pause was asked for.
void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

// The result is taken before the pause and returned after it, so a failed display pauses as well.
uint32_t display(uint32_t portLevel) {
  LOG_ENTER();
  const auto rc =
      static_cast<uint32_t>(stats_displayStatsByInst(currentInstance(), kWithBaseline, portLevel));
  pauseWhenAsked();
  return rc;
}

// Both items that come here save the port-level baseline; `texts` changes only the wording. An
// empty slot, an unreadable record and an unwritable file all print the same failure text, and the
// returned code tells them apart.
uint32_t reset(const ResetTexts& texts) {
  LOG_ENTER();
  const auto rc =
      static_cast<uint32_t>(stats_reset_statistics_implementation(currentInstance(), kPortLevel));
  if (rc == 0) {
    PRINT("%s", texts.done);
  } else if (rc == RVXGT_COMMAND_NOT_SUPPORTED) {
    // Goes to the trace only, so the user sees no message in this case.
    LOG_TRACE("%s", texts.unsupported);
  } else {
    PRINT("%s", texts.failed);
  }
  pauseWhenAsked();
  return rc;
}

}  // namespace

uint32_t hbaDiag_displayStatsPort() { return display(kPortLevel); }
uint32_t hbaDiag_displayStatsHBA() { return display(kHbaLevel); }
// Leaves the HBA-level baseline alone, although its text does not mention a level.
uint32_t hbaDiag_resetStats() { return reset(kResetTexts); }
uint32_t hbaDiag_resetStatsPort() { return reset(kResetPortTexts); }

// Saves the HBA-level baseline, which is separate from the port-level one. It prints no outcome
// itself, so the returned code is the only sign of success or failure.
uint32_t hbaDiag_resetStatsHBA() {
  LOG_ENTER();
  const auto rc =
      static_cast<uint32_t>(stats_reset_statistics_implementation(currentInstance(), kHbaLevel));
  pauseWhenAsked();
  return rc;
}
