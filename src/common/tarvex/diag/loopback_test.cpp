// The loopback test of a port: the dialogue of the diagnostic menu and the worker of -lb.
#include "diag/loopback_test.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "api/diag_api.h"
#include "base/api_records.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "diag/diag_questions.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

int32_t isJorlFennicK7K(uint32_t instance) {
  return hba_isK7Kdapter(instance) != 0 && hba_isJorlFennicAdapter(instance) != 0 ? 1 : 0;
}

bool isInternal(uint32_t mode) { return (mode & ~kLoopbackWrapPlug) == kLoopbackInternal; }

/// The first row that matches the port and withdraws the kind of `mode`, or null; `pausing`
/// selects the row after whose refusal the worker pauses, or the others.
const LoopbackWithdrawal* withdrawnKind(uint32_t instance, uint32_t mode, bool pausing) {
  for (const LoopbackWithdrawal& row : kLoopbackWithdrawals) {
    if (row.pausesInWorker != pausing || row.applies(instance) == 0) continue;
    if ((isInternal(mode) ? row.internal() : row.external()) != 0) return &row;
  }
  return nullptr;
}

void printNotAvailable(uint32_t mode, const hbaEntry_t& hba) {
  if (isInternal(mode)) {
    PRINT("Internal loopback test not available for this adapter %s\n", hba.BoardType);
  } else {
    PRINT("External loopback test not available for this adapter %s\n", hba.BoardType);
  }
}

void pauseUnlessOff() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// Runs the test and prints its two counter lines; the run's result.
uint32_t runAndReport(const hbaEntry_t& hba, uint32_t mode, uint32_t stopOnError, int32_t count) {
  PRINT("Performing LoopBack Test...\n");
  loopbackResult_t counters{};
  const int32_t result = do_loopbackTest(hba.device, mode, stopOnError, count, &counters);
  PRINT("LoopBack Failures: %u\n", counters.failures);
  PRINT("LoopBack Success : %u\n", counters.successes);
  return static_cast<uint32_t>(result);
}

/// Older boards test copper media internally only.
bool copperInternalOnly(const hbaEntry_t& hba) {
  if (hba.PortalInfo.Type == kMediaNotCopper) return false;
  const auto model = static_cast<int32_t>(hba.hbaModel);
  if (model == kModelJ327 &&
      hbaVersionCheck_FWSupports(hba.PortalInfo.FWVersion, kJ327CopperExternalFirmware) == 0) {
    return false;
  }
  return model != kModelJ339 && CORE_IsiSCSIGen2ChipSupported(model) == 0;
}

/// The kind question and, for an external test on copper, the wrap-plug question; false for
/// invalid input. Returns 100 in `*refused` (after the message and pause) when the kind is
/// withdrawn.
bool chooseMode(uint32_t instance, const hbaEntry_t& hba, uint32_t* mode, uint32_t* refused) {
  char answer[kDiagAnswerSize];
  if (copperInternalOnly(hba)) {
    PRINT(
        "Only internal loopback is supported for copper media\non this HBA type and firmware "
        "version.\n");
    *mode = kLoopbackInternal;
    return true;
  }
  PRINT("(1)Internal LoopBack Test\n");
  PRINT("(2)External LoopBack Test\n");
  PRINT("LoopBack Test Type:");
  uint32_t kind = 0;
  if (!diagReadNumber(answer, &kind) || (kind != 1 && kind != 2)) return false;
  *mode = kind == 1 ? kLoopbackInternal : kLoopbackExternal;
  for (const LoopbackWithdrawal& row : kLoopbackWithdrawals) {
    if (row.applies(instance) == 0) continue;
    if ((*mode == kLoopbackInternal ? row.internal() : row.external()) != 0) {
      printNotAvailable(*mode, hba);
      pauseUnlessOff();
      *refused = CORE_ERR_INV;
      return true;
    }
  }
  // Every board left here is one that runs the external test on copper.
  if (*mode == kLoopbackExternal && hba.PortalInfo.Type == kMediaCopper) {
    PRINT("(1) Wrap Plug\n");
    PRINT("(2) Media Convert\n");
    PRINT("Copper External Loopback Type:");
    // Any number but 1 is a media converter, however many digits it has.
    if (ui_readUserInput(answer, kDiagAnswerSize) != 0 || CORE_verifyNumStr(answer) != 0)
      return false;
    if (strtoul(answer, nullptr, 10) == 1) *mode += kLoopbackWrapPlug;
  }
  return true;
}

}  // namespace

const std::array<LoopbackWithdrawal, 4> kLoopbackWithdrawals{{
    {"K7K", hba_isK7Kdapter, hba_suppressInternalLoopbackTest_for_K7K,
     hba_suppressExternalLoopbackTest_for_K7K, false},
    {"Brisa", hba_isBrisaAdapter, hba_suppress_internal_loopback_test_for_Brisa,
     hba_suppress_external_loopback_test_for_Brisa, false},
    {"Corra", hba_isCorraAdapter, hba_suppress_internal_loopback_test_for_Corra,
     hba_suppress_external_loopback_test_for_Corra, false},
    {"Jorl Fennic", isJorlFennicK7K, hba_suppress_internal_loopback_for_K7K_Jorl_Fennic,
     hba_suppress_external_loopback_for_K7K_Jorl_Fennic, true},
}};

int32_t do_loopbackTest(RVXGT_HANDLE device, uint32_t mode, uint32_t stopOnError, int32_t count,
                        loopbackResult_t* result) {
  *result = loopbackResult_t{};
  int32_t outcome = CORE_STATUS_GOOD;
  for (int32_t run = 0; run < count; ++run) {
    if (RVPerformLoopBackTest(device, mode) != RVXGT_NONE) {
      ++result->failures;
      outcome = CORE_ERR_RUNNING_LB;
      if (stopOnError == 1) break;
    } else {
      ++result->successes;
    }
  }
  return outcome;
}

uint32_t hbaDiag_loopbackTestWithAll(uint32_t instance, uint32_t mode, uint32_t stopOnError,
                                     uint32_t count) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (withdrawnKind(instance, mode, false) != nullptr) {
    printNotAvailable(mode, *hba);
    return CORE_ERR_INV;
  }
  if (withdrawnKind(instance, mode, true) != nullptr) {
    printNotAvailable(mode, *hba);
    pauseUnlessOff();
    return CORE_ERR_INV;
  }
  // A count beyond the run's counter range is cut to it rather than read as negative.
  const auto runs = static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
  return runAndReport(*hba, mode, stopOnError, runs);
}

uint32_t hbaDiag_loopbackTestByInst(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  for (const LoopbackWithdrawal& row : kLoopbackWithdrawals) {
    if (row.applies(instance) != 0 && row.internal() != 0 && row.external() != 0) {
      PRINT("External/Internal Loopback Tests are not available for this adapter %s\n",
            hba->BoardType);
      pauseUnlessOff();
      return CORE_ERR_INV;
    }
  }
  if (!diagConfirmNoActiveIo("Loopback")) return CORE_STATUS_GOOD;
  char answer[kDiagAnswerSize];
  PRINT("Number of LoopBack Tests to perform:");
  uint32_t count = 0;
  bool valid = diagReadNumber(answer, &count);
  uint32_t mode = kLoopbackInternal;
  if (valid) {
    uint32_t refused = 0;
    valid = chooseMode(instance, *hba, &mode, &refused);
    if (refused != 0) return refused;
  }
  uint32_t stopOnError = 0;
  if (valid) {
    valid = diagReadStopOnError(answer, &stopOnError);
  }
  uint32_t result = CORE_ERR_INV;
  if (valid) {
    result = runAndReport(*hba, mode, stopOnError, static_cast<int32_t>(count));
  } else {
    LOG_ERROR("Invalid input.\n");
  }
  pauseUnlessOff();
  return result;
}

uint32_t hbaDiag_loopbackTest() {
  return hbaDiag_loopbackTestByInst(static_cast<uint32_t>(HBA_getCurrentInstance()));
}
