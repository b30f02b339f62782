// The read/write buffer test of a port: the dialogue of the diagnostic menu and the worker that
// picks the target, which -rwt and the exports call as well.
#include <cstdlib>
#include <cstring>

#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "diag/buffer_test.h"
#include "diag/diag_questions.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

/// The target of a run: prompted in interactive mode, else -TGT when it is valid, else 0. 0 with
/// `*targetId`, or the prompt's failure.
int32_t chooseTarget(hbaEntry_t* hba, int32_t* targetId) {
  if (in_interactive_mode() != 0) {
    const int32_t prompted = HBATGT_readUserTGT(targetId, kTgtKindAny, hba, 1, 0);
    // A boot target while boot is enabled may still be tested: the test writes no setting.
    if (prompted != 0 && prompted != kTgtBootEnabled) return prompted;
    return CORE_STATUS_GOOD;
  }
  *targetId = checkTGT() == 0 ? static_cast<int32_t>(optionNumber(kOptTarget)) : 0;
  return CORE_STATUS_GOOD;
}

}  // namespace

int32_t doRWTest(uint32_t instance, uint32_t count, uint32_t stopOnError, uint32_t pattern) {
  LOG_ENTER();
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // The prompt lists the targets, so the table is loaded before the choice.
  if (hba->TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, kTgtLoadRam);
    if (loaded != RVXGT_NONE) return static_cast<int32_t>(loaded);
  }
  int32_t targetId = 0;
  const int32_t chosen = chooseTarget(hba, &targetId);
  if (chosen != 0) return chosen;
  return doRWTestOnTarget(instance, targetId, count, stopOnError, pattern);
}

uint32_t HBADIAG_RWbufferTestByInst(uint32_t instance) {
  LOG_ENTER();
  if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return CORE_ERR_NO_HBA;
  if (!diagConfirmNoActiveIo("Read/Write Buffer")) return CORE_STATUS_GOOD;
  char answer[kDiagAnswerSize];
  PRINT("Number of Read/Write tests to perform: ");
  uint32_t count = 0;
  bool valid = diagReadNumber(answer, &count);
  uint32_t pattern = 0;
  if (valid) {
    PRINT("(1) 8 byte pattern of 0x55 (0101 0101)\n");
    PRINT("(2) 8 byte pattern of 0x5A (0101 1010)\n");
    PRINT("(3) 16 byte pattern of 0xAA (1010 1010)\n");
    PRINT("(4) 16 byte pattern of 0xFF (1111 1111)\n");
    PRINT("Data Pattern to use: ");
    valid = diagReadNumber(answer, &pattern) && pattern >= 1 && pattern <= kRwPatterns.size();
  }
  uint32_t stopOnError = 0;
  if (valid) {
    valid = diagReadStopOnError(answer, &stopOnError);
  }
  uint32_t result = CORE_ERR_INV;
  if (valid) {
    result = static_cast<uint32_t>(doRWTest(instance, count, stopOnError, pattern));
    if (result == kRwInvalidTarget) PRINT("\nThere are no targets to test for this HBA.\n");
  } else {
    LOG_ERROR("Invalid input.\n");
  }
  if (checkPause() == 0) ui_pause(nullptr);
  return result;
}

uint32_t HBADIAG_RWbufferTest() {
  return HBADIAG_RWbufferTestByInst(static_cast<uint32_t>(HBA_getCurrentInstance()));
}
