// The save-path decisions that the adapter model asks of the settings menus: the ZIO consistency
// check, the image's pending marks, the no-reset switch of a save without question and the reset
// decision after a flash update.
#include "adapter/save_actions.h"

#include <strings.h>
#include <cstdint>

#include "adapter/commit.h"
#include "adapter/reset.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/param_entry.h"
#include "params/hba_param_callbacks.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

constexpr uint16_t kFwOptionZioMode = 0x4000;
constexpr uint8_t kZioCountMin = 2;

constexpr const char kResetWord[] = "reset";
constexpr const char kNoResetWord[] = "noreset";

// One value for the whole process, not one per port, so whoever raises it must put the earlier
// value back, as HBAFW_SaveResetHBA_nq does around its commit.
uint32_t g_force_NORESET = 0;

}  // namespace

uint32_t HBAFW_CheckZIO() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  // The save handlers refuse only on a result of 1, so this error lets a save go on for a port
  // where ZIO does not apply.
  if (hba == nullptr || hba->IFW == nullptr || checkIfZIOSupported() != 0) return CORE_ERR_HBAINV;
  const FW& image = hba->IFW->IFW_image;
  // The count is tested before the mode: a count of 2 passes whatever the options say, while a
  // count of 1 gives 1 with bit 0x4000 set and 0 with it clear.
  if (image.ZIO >= kZioCountMin) return 0;
  return (image.FWOptions & kFwOptionZioMode) != 0 ? 1 : 0;
}

int32_t HBAFW_checkHBAIFWChanges(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->IFW == nullptr) return 0;
  return hba->IFW->modified != IFW_MOD_NONE || hba->IFW->isnsModified != 0 ? 1 : 0;
}

uint32_t HBAFW_get_force_NORESET() { return g_force_NORESET; }
void HBAFW_set_force_NORESET(uint32_t value) { g_force_NORESET = value; }

// HBAFW_FWUpd calls this before it writes the image, so the question comes ahead of the update and
// the answer is acted on only once the update succeeds. The boot check comes first so that neither
// an answer nor the option can override it.
resetDecision_t HBAFW_get_reset_value(uint32_t instance) {
  if (HBA_canReset(instance) == 0) {
    LOG_TRACE("boot enabled on the adapter; reset=%d\n", kResetSkipped);
    return kResetSkipped;
  }
  if (hba_suppress_ResetWhileFlashingForBrisa(instance) == 1) {
    LOG_TRACE("reset after flash update switched off; reset=%d\n", kResetSkipped);
    return kResetSkipped;
  }
  if (in_interactive_mode()) {
    if (HBA_askDefaultYes("Activate flash update when update complete (card reset) [Yes]?") == 1) {
      LOG_TRACE("interactive mode; user decided to reset; reset=%d\n", kResetAdapter);
      return kResetAdapter;
    }
    LOG_TRACE("interactive mode; user decided not to reset; reset=%d\n", kResetDeclined);
    return kResetDeclined;
  }
  // Without a value, or with a word other than "noreset", the decision falls through to a reset;
  // case is ignored.
  const char* preference = static_cast<const char*>(paramTable[kOptResetNoReset].value);
  if (preference != nullptr && strcasecmp(preference, kNoResetWord) == 0) {
    LOG_TRACE("non-interactive mode; option says no reset; reset=%d\n", kResetDeclined);
    return kResetDeclined;
  }
  if (preference != nullptr && strcasecmp(preference, kResetWord) == 0) {
    LOG_TRACE("non-interactive mode; option says reset; reset=%d\n", kResetAdapter);
  }
  LOG_TRACE("non-interactive mode; reset=%d\n", kResetAdapter);
  return kResetAdapter;
}
