// Binding a dynamic target as a persistent one and unbinding one or all targets. Both only mark
// slots; the commit writes them.
#include "targets/target_operations.h"

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

constexpr int32_t kEmptyList = 112;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// "Invalid input." for a refused choice, never for an empty list.
void reportRefusedChoice(int32_t result) {
  if (result != kEmptyList) LOG_ERROR("Invalid input.\n");
}

}  // namespace

uint32_t HBATGT_TgtPersist() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  int32_t id = kTgtPrompt;
  const int32_t chosen = HBATGT_readUserTGT(&id, kTgtKindDynamic, hba, 1, 0);
  if (chosen != 0) {
    reportRefusedChoice(chosen);
    pauseWhenAsked();
    return static_cast<uint32_t>(chosen);
  }
  if (hba->TgtTbl == nullptr || hba->TgtTbl[id].dev == nullptr) return CORE_ERR_INV;
  TGTENTRY& slot = hba->TgtTbl[id];
  // An unsaved iSNS entry keeps its slot; any other dynamic target moves to a persistent one.
  // It is marked for the save only once its bind holds: a bind refused for want of a session id
  // leaves nothing to write.
  if (isUnsavedIsnsEntry(*slot.dev)) {
    const int32_t rc = HBATGT_ReIndexTgt(instance, static_cast<uint32_t>(id), id, kReIndexBind);
    if (rc == 0) slot.modified = 1;
    return static_cast<uint32_t>(rc);
  }
  return static_cast<uint32_t>(
      HBATGT_ReIndexTgt(instance, static_cast<uint32_t>(id), kReIndexAnySlot, kReIndexBind));
}

uint32_t HBATGT_TgtDelete() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) {
    LOG_AT(TraceLevel::Step, "Exiting functon because  hba == NULL.\n");
    return CORE_ERR_NO_HBA;
  }
  const int32_t instance = hba->tableInst;
  if (instance == kNoCurrentPort) {
    LOG_AT(TraceLevel::Step, "Exiting functon because  hbaInst == %d.\n", instance);
    return CORE_ERR_NO_HBA;
  }
  const auto unsignedInstance = static_cast<uint32_t>(instance);
  if (hba->TgtTbl == nullptr) {
    LOG_AT(TraceLevel::Step,
           "Attempting to reload adapters because hba->TgtTbl == NULL for hbaInst=%d.\n", instance);
    const auto loaded = static_cast<int32_t>(HBA_LoadDDBs(unsignedInstance, kTgtLoadRam));
    if (loaded != 0) {
      LOG_AT(TraceLevel::Step, "Exiting functon with  rc=%d.\n", loaded);
      return static_cast<uint32_t>(loaded);
    }
  }
  LOG_AT(TraceLevel::Step, "About to read unbind targets for hbaInst=%d.\n", instance);
  int32_t id = kTgtPrompt;
  int32_t rc = HBATGT_readUnBindTgt(&id, hba, "Enter a Target ID or \"ALL\":", 0);
  LOG_AT(TraceLevel::Step,
         "Done with unbind targets for hbaInst=%d HBATGT_readUnBindTgt returned rc=%d.\n", instance,
         rc);
  if (rc == 0) {
    if (HBATGT_validate_tgtId(id) == 0) {
      LOG_AT(TraceLevel::Step, "About to call HBATGT_ReIndexTgt() for hbaInst=%d.\n", instance);
      rc = HBATGT_ReIndexTgt(unsignedInstance, static_cast<uint32_t>(id), kReIndexAnySlot,
                             kReIndexUnbind);
      LOG_AT(TraceLevel::Step, "Done with call HBATGT_ReIndexTgt() for hbaInst=%d rc=%d.\n",
             instance, rc);
      if (rc == 0) {
        LOG_AT(TraceLevel::Step,
               "About to call hbaTgt_FixBootcodeInfoIfBootTgt() for hbaInst=%d rc=%d.\n", instance,
               rc);
        rc = hbaTgt_FixBootcodeInfoIfBootTgt(static_cast<uint32_t>(id), hba);
        LOG_AT(TraceLevel::Step,
               "Done with call hbaTgt_FixBootcodeInfoIfBootTgt() for hbaInst=%d rc=%d.\n", instance,
               rc);
      }
    }
  } else if (rc == kTgtIdAll) {
    LOG_AT(TraceLevel::Step, "About to call HBATGT_RemoveAllTgts() for hbaInst=%d rc=%d.\n",
           instance, rc);
    rc = HBATGT_RemoveAllTgts(unsignedInstance, 0);
    LOG_AT(TraceLevel::Step, "Done with call HBATGT_RemoveAllTgts() for hbaInst=%d rc=%d.\n",
           instance, rc);
    pauseWhenAsked();
  } else {
    reportRefusedChoice(rc);
    pauseWhenAsked();
  }
  LOG_AT(TraceLevel::Step, "Leaving fn HBATGT_TgtDelete for hbaInst=%d.\n", instance);
  return static_cast<uint32_t>(rc);
}

int32_t HBATGT_RemoveAllTgts(uint32_t instance, uint32_t /*unused*/) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // Boot targets stay, and so do the boot settings that name them.
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (hbaTgt_TgtEditable(slot, hba) != kTgtEditable) {
      PRINT("Could not Unbind target %d\n", slot);
      hbaTgt_PrintDDBNotEditable();
      continue;
    }
    const int32_t rc = HBATGT_ReIndexTgt(instance, slot, kReIndexAnySlot, kReIndexUnbind);
    if (rc != 0 && rc != static_cast<int32_t>(CORE_ERR_INV)) return rc;
  }
  return 0;
}
