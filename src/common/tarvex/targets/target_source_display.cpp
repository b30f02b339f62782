// The target displays that choose where the entries come from: a target prompted and shown with
// its settings, one target id, and a port's targets read afresh from RAM or flash. A fresh read
// goes into a table of its own, so that the port's table and its pending marks stay as they were.
#include <cstdint>

#include "base/status.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "targets/borrowed_table.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"

namespace {

constexpr const char* kNoTargets = "No targets to display on this hba.\n";

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The load of a borrowed table in `mode`.
int32_t loadBorrowed(uint32_t instance, uint8_t mode) {
  return static_cast<int32_t>(HBA_LoadDDBs(instance, mode));
}

/// One slot of the port's present table.
int32_t showSlot(uint32_t instance, uint32_t slot, uint8_t mode, uint32_t withParams) {
  if (withParams != 0) return HBATGT_DispTgtParams(instance, slot, mode);
  return HBATGT_dispTgt(instance, slot, kTgtListVerbose) == 0 ? 0
                                                              : static_cast<int32_t>(CORE_ERR_INV);
}

}  // namespace

uint32_t HBATGT_displayTgtProp() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  if (hba_isGetTargetFeatureSupportedAtOPXAPILevel() == RVXGT_COMMAND_NOT_SUPPORTED) {
    PRINT("Get Target Details feature not supported for this release.\n");
    LOG_TRACE("OPXAPI RELATED: Get Target Details feature suppressed at OPXAPI level.\n");
    return 0;
  }
  int32_t id = kTgtPrompt;
  const int32_t chosen = HBATGT_readUserTGT(&id, kTgtKindAny, hba, 0, 0);
  if (chosen != 0) {
    // A refused choice says so; an empty list has said so already.
    if (chosen != static_cast<int32_t>(CORE_ERR_NOCOUNT)) LOG_ERROR("Invalid input.\n");
    pauseWhenAsked();
    return static_cast<uint32_t>(chosen);
  }
  HBATGT_DispOneTgtParams(static_cast<uint32_t>(hba->tableInst), static_cast<uint32_t>(id));
  pauseWhenAsked();
  return 0;
}

int32_t HBATGT_displayTgtPropForTgtID(uint32_t targetId) {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  HBATGT_DispOneTgtParams(static_cast<uint32_t>(hba->tableInst), targetId);
  pauseWhenAsked();
  return 0;
}

int32_t HBATGT_display_target_invo_v2(uint32_t instance, uint8_t mode) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_INV;
  HBA_setCurrentInstance(instance);
  const BorrowedTable borrowed(*hba);
  const int32_t loaded = loadBorrowed(instance, mode);
  uint32_t shown = 0;
  if (loaded == 0) {
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot)
      if (showSlot(instance, slot, mode, 0) == 0) ++shown;
  }
  if (shown == 0) PRINT("%s", kNoTargets);
  return loaded;
}

int32_t HBATGT_DispTgtsFromSrc(uint32_t instance, uint32_t slot, uint8_t mode,
                               uint32_t withParams) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || slot >= kTargetSlots) return CORE_ERR_INV;
  if (hba->TgtTbl != nullptr) return showSlot(instance, slot, mode, withParams);
  // A port without a table keeps none: the entries are read for this display alone.
  const BorrowedTable borrowed(*hba);
  if (loadBorrowed(instance, mode) != 0 || hba->TgtTbl == nullptr) return CORE_ERR_INV;
  return showSlot(instance, slot, mode, withParams);
}
