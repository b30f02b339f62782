// The choice of the current port: the one routine that makes a port current and fits the
// settings table to it, and the interactive choice.
#include <cstdio>

#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "params/param_gates.h"
#include "ports/port_table.h"

namespace {

constexpr uint32_t kInstanceTextSize = 16;
/// Room for the one key the user presses after a refused answer.
constexpr uint32_t kKeyBufferSize = 8;

/// The delayed-ACK row is read-only on a port whose firmware does not take it, and settable on
/// every other port.
void fitDelayedAckRow(const hbaEntry_t& hba) {
  uint32_t& kind = HBAParam[PAR_AFW_Delayed_Ack].kind;
  if (OSD_DelayedAckSupported(hba.PortalInfo.FWVersion, static_cast<int32_t>(hba.hbaModel)) != 0) {
    kind |= kParamReadOnly;
  } else {
    kind &= ~kParamReadOnly;
  }
}

/// The n-th occupied slot, n counted from 1; -1 when there is none.
int32_t nthLoadedPort(int64_t n) {
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    if (HBA_getHBA(instance) != nullptr && --n == 0) return instance;
  }
  return kNoCurrentPort;
}

}  // namespace

void selectCurrentPort(uint32_t instance, bool refillBasic) {
  const auto wanted = static_cast<int32_t>(instance);
  const hbaEntry_t* hba = HBA_getHBA(wanted);
  const bool changed = hba != nullptr && wanted != currentHBAInstance;
  currentHBAInstance = wanted;
  if (!changed) return;
  // What was pending belonged to the previous port; the next edit must not write it here.
  HBAParam_clearAll();
  fitDelayedAckRow(*hba);
  hbaVersionCheck_SetHBAParams(hba);
  if (refillBasic && in_interactive_mode() != 0) update_HBAParam_By_Grp(HBAPARAM_GRP_BASIC);
}

void HBA_setCurrentInstance(uint32_t instance) { selectCurrentPort(instance, true); }

uint32_t HBA_readInstParam() {
  char text[kInstanceTextSize];
  snprintf(text, sizeof text, "%d", currentHBAInstance);
  setInstParam(text);
  return 0;
}

int32_t HBA_selectHBAInstance() {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr || current->tableInst == kNoCurrentPort) {
    PRINT("No HBAs Detected in system\n\n");
    if (checkPause() == 0) ui_pause(nullptr);
    return CORE_ERR_NO_HBA;
  }
  for (;;) {
    if (listHBAs() != 0) return 0;
    const uint32_t prompted = readInstParam();
    // End of input answers nothing: the dialog ends instead of asking again.
    if (ui_inputEnded() != 0) return CORE_ERR_INV;
    if (prompted != 0) {
      LOG_ERROR("Invalid input.\n");
      PRINT("Press a key to continue.\n");
      char key[kKeyBufferSize];
      if (ui_readUserInput(key, sizeof key) != 0) return CORE_ERR_INV;
      continue;
    }
    if (paramTable[kOptInstance].value == nullptr) return CORE_ERR_NO_HBA;
    const int64_t typed = optionNumber(kOptInstance);
    const int32_t instance = nthLoadedPort(typed);
    if (instance == kNoCurrentPort) {
      LOG_AT(TraceLevel::Low, "DBG:no port for the entered value %lld\n",
             static_cast<long long>(typed));
      LOG_ERROR("Invalid input.\n");
      continue;
    }
    char text[kInstanceTextSize];
    snprintf(text, sizeof text, "%d", instance);
    storeOptionText(kOptInstance, text);
    selectCurrentPort(static_cast<uint32_t>(instance), false);
    LOG_AT(TraceLevel::Low, "DBG:currentHBAInstance set to %d\n", instance);
    return 0;
  }
}
