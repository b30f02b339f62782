/*
 * Runs the command-line switches for send targets and discovered targets. Parameter handlers check
 * the words of a line and store them in option rows; command handlers then read the rows and call
 * the target workers. Some workers are handed the port's record, while others take no port and
 * need it made current first. Where a handler saves a list itself, it does so only after the
 * change succeeded, so the first failure is the result.
 */
#include "commands/discovery_switches.h"

#include "base/scoped.h"
#include "base/text.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/chap_operations.h"
#include "targets/disco_login.h"
#include "targets/discovery_save.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"
#include "targets/tgt_param_table.h"

namespace {

// Indexes into the arguments, with the port at 0. An optional word is present when the count
// exceeds its index.
constexpr uint32_t kAddressArgument = 1;  ///< after the port
constexpr uint32_t kChapArgument = 2;
constexpr uint32_t kBidiArgument = 3;
constexpr uint32_t kAddMinArguments = 2;
constexpr uint32_t kAddMaxArguments = 4;
constexpr uint32_t kNumberArguments = 2;
constexpr uint32_t kNumberArgument = 1;

constexpr const char* kSetTargetGuardTrace =
    "OPXAPI RELATED: Set Target Details feature suppressed at OPXAPI level.\n";
constexpr const char* kGetTargetGuardTrace =
    "OPXAPI RELATED: Get Target Details feature suppressed at OPXAPI level.\n";

uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

// Leaves the current port as it was, which suits workers that are handed the record.
hbaEntry_t* commandPort() { return HBA_getHBA(static_cast<int32_t>(commandInstance())); }

/// Makes the command's port current; its record, or null for an empty slot.
hbaEntry_t* makeCommandPortCurrent() {
  // The instance becomes current even when its slot turns out to be empty, since the lookup comes
  // second.
  HBA_setCurrentInstance(commandInstance());
  return commandPort();
}

/// Port and number into -I and -TGT, exactly two arguments.
uint32_t portAndNumber(uint32_t count, char** arguments) {
  if (count == 0) {
    LOG_ERROR("No HBA was specified.\n");
    return CORE_ERR_NO_HBA;
  }
  if (count == 1) {
    LOG_ERROR("No Target was specified.\n");
    return CORE_ERR_INV;
  }
  if (count > kNumberArguments) {
    LOG_ERROR("Number of parameters (%d) out of range.\n", int32_t(count));
    return CORE_ERR_INV;
  }
  if (const uint32_t port = cl_ReqHba(count, arguments); port != kParamOk) return port;
  const uint32_t stored = setTGT(arguments[kNumberArgument]);
  // A refused store keeps its own code; checkTGT judges the stored value, so it has to come after
  // setTGT.
  return stored != kParamOk ? stored : checkTGT();
}

/// The -CE display number of the line turned into the port's CHAP table index; 0 when the line
/// names none or 0 (no CHAP), 129 for a number that names no entry.
uint32_t translateChapNumber(hbaEntry_t* hba) {
  // A missing -CE and a given 0 end the same way: the row is left as it is and nothing is looked
  // up.
  if (paramTable[kOptChapEntry].value == nullptr) return CORE_STATUS_GOOD;
  const int64_t number = optionNumber(kOptChapEntry);
  if (number == 0) return CORE_STATUS_GOOD;
  uint32_t index = 0;
  const int32_t found = hbaChap_TranslateEntryToIdx(hba, static_cast<uint32_t>(number), &index);
  // Both of these results let the line go on with the index; any other returns before the row is
  // overwritten.
  if (found != kChapFree && found != kChapBootInUse) return CORE_ERR_INV_CHAP;
  // The index replaces the display number in the same row, so this may run only once per line. If
  // entry 3 sits at index 2, the row changes from 3 to 2, and a second pass would look up entry 2.
  return setCHAPEntryParam(cl_getPopulatedBuffer(formatText("%u", index).c_str()));
}

/// After a change of the discovered records: the rewrite of the port's block.
uint32_t saveDiscoveredAfter(hbaEntry_t* hba, uint32_t result) {
  // A failed change keeps its own code and leaves the file alone; without a port there is no block
  // to rewrite.
  if (result != CORE_STATUS_GOOD || hba == nullptr) return result;
  return static_cast<uint32_t>(saveDiscoTargetByHBA(hba));
}

}  // namespace

uint32_t cl_add_send_target_params(uint32_t count, char** arguments) {
  // A refused line leaves no CHAP entry behind for the next one.
  bool accepted = false;
  // Runs at every return below and reads the flag by reference at that moment, so early refusals
  // clear the row while an accepted line keeps it for the command.
  const ScopeExit forgetChap([&accepted] {
    if (!accepted) FW_clearParam(paramTable, kOptChapEntry);
  });
  if (count == 0) {
    PRINT("No HBA was specified.\n");
    return CORE_ERR_NO_HBA;
  }
  if (count < kAddMinArguments) {
    PRINT("No IPAddress was specified.\n");
    return CORE_ERR_INV;
  }
  if (count > kAddMaxArguments) {
    PRINT("Number of parameters (%d) out of range.\n", int32_t(count));
    return CORE_ERR_INV;
  }
  // Each step runs only while the result is still good, so the first refusal is what the caller
  // gets.
  uint32_t result = cl_ReqHba(count, arguments);
  // The address is stored twice, by setIPADDR and by tgt_setTGTIPADD; the check that follows is
  // that of the TgtParam row.
  if (result == kParamOk) result = setIPADDR(arguments[kAddressArgument]);
  if (result == kParamOk) result = tgt_setTGTIPADD(arguments[kAddressArgument]);
  if (result == kParamOk) result = TgtParam[TGT_TargetIPAddress].check();
  // Three words bring the entry only (3 > 2 but not 3 > 3); four bring BIDI too.
  if (result == kParamOk && count > kChapArgument) {
    result = setCHAPEntryParam(arguments[kChapArgument]);
    if (result == kParamOk) result = checkCHAPEntryParam();
  }
  if (result == kParamOk && count > kBidiArgument) {
    result = tgt_setTGTBCA(arguments[kBidiArgument]);
    if (result == kParamOk) result = TgtParam[TGTISCSIO_Bidi_CHAP_Authentication].check();
  }
  accepted = result == kParamOk;
  return result;
}

uint32_t cl_add_send_target() {
  // The entry belongs to this line only.
  const ScopeExit forgetChap([] { FW_clearParam(paramTable, kOptChapEntry); });
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (cl_featureRefused(hba_isSetTargetFeatureSupportedAtOPXAPILevel, kSetTargetGuardTrace)) {
    return 0;
  }
  uint32_t result = translateChapNumber(hba);
  if (result == CORE_STATUS_GOOD) {
    // The add takes no port argument, so the port is made current here, once the CHAP number has
    // been accepted.
    HBA_setCurrentInstance(commandInstance());
    result = static_cast<uint32_t>(hbaTgtDisco_AddSendTgt_impl(0));
  }
  if (result == CORE_STATUS_GOOD) result = static_cast<uint32_t>(hbaTgtDisco_saveSendTargets(hba));
  // One message covers translation, add and save, so a failed save alone also prints the failure
  // line. An empty slot or a refused feature has returned earlier without it.
  PRINT(result == CORE_STATUS_GOOD ? "Successfully added a send target.\n"
                                   : "Failed to add a send target.\n");
  return result;
}

uint32_t cl_display_send_targets() {
  // The port stays current even when the guard below refuses and the command returns 0.
  makeCommandPortCurrent();
  if (cl_featureRefused(hba_isGetTargetFeatureSupportedAtOPXAPILevel, kGetTargetGuardTrace)) {
    return 0;
  }
  return hbaTgtDisco_displaySendTbl();
}

uint32_t cl_rem_send_target() {
  return static_cast<uint32_t>(hbaTgtDisco_RemSendTgtByHBA(commandPort()));
}

uint32_t cl_rem_all_send_targets() {
  hbaEntry_t* hba = makeCommandPortCurrent();
  // Removes from the current port, hence the call above; a failure returns before the file is
  // rewritten.
  const auto result = static_cast<uint32_t>(hbaTgtDisco_RemAllSendTgts());
  if (result != CORE_STATUS_GOOD) return result;
  return static_cast<uint32_t>(saveSendTargetByHBA(hba));
}

uint32_t cl_redisco_targets() {
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // Discovery comes before the save, and a failed one returns with its own code and saves nothing.
  const auto result = static_cast<uint32_t>(hbaTgtDisco_DoSendTgtDiscoByHba(hba));
  if (result != CORE_STATUS_GOOD) return result;
  return static_cast<uint32_t>(hbaTgtDisco_saveSendTargets(hba));
}

uint32_t cl_display_disco_targets() {
  makeCommandPortCurrent();
  return hbaTgtDisco_displayDiscoTbl();
}

uint32_t cl_display_all_disco_targets() {
  makeCommandPortCurrent();
  return hbaTgtDisco_displayDiscoTblAll();
}

uint32_t cl_remove_disco_target() {
  return static_cast<uint32_t>(hbaTgtDisco_RemDiscoTgtByHBA(commandPort()));
}

uint32_t cl_remove_all_disco_targets() {
  hbaEntry_t* hba = commandPort();
  // An empty slot has nothing to remove and counts as success, before the privilege is even asked
  // for.
  if (hba == nullptr) return CORE_STATUS_GOOD;
  // The gate must stay ahead of the free, or a refused user would still lose the records in
  // memory.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD)
    return static_cast<uint32_t>(gate);
  freeDiscoTargets(hba);
  return static_cast<uint32_t>(saveDiscoTargetByHBA(hba));
}

uint32_t cl_login_disco_target() {
  hbaEntry_t* hba = makeCommandPortCurrent();
  uint32_t result = hbaTgtDisco_LoginTgt();
  // Two saves follow a login: the port's targets here, then the discovered records. A failure here
  // passes through saveDiscoveredAfter, which then skips the second.
  if (result == CORE_STATUS_GOOD && hba != nullptr) {
    result = static_cast<uint32_t>(
        hbaTgt_saveTgtsByHBA(hba, hba->device, static_cast<uint32_t>(hba->tableInst)));
  }
  return saveDiscoveredAfter(hba, result);
}

uint32_t cl_login_all_disco_targets() {
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_STATUS_GOOD;
  // Asked before the first login, so a refused user starts no session and changes neither file.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD)
    return static_cast<uint32_t>(gate);
  auto result = static_cast<uint32_t>(hbaTgtDisco_loginAllTgts(hba));
  if (result == CORE_STATUS_GOOD) {
    result = static_cast<uint32_t>(
        hbaTgt_saveTgtsByHBA(hba, hba->device, static_cast<uint32_t>(hba->tableInst)));
  }
  return saveDiscoveredAfter(hba, result);
}

uint32_t cl_duplicate_persist_target() {
  hbaEntry_t* hba = commandPort();
  return saveDiscoveredAfter(hba, static_cast<uint32_t>(hbaTgtDisco_DupTgtByHBA(hba)));
}

uint32_t cl_duplicate_disco_target() {
  hbaEntry_t* hba = commandPort();
  // The copy is made while the arguments are evaluated, so its result decides whether the file is
  // rewritten.
  return saveDiscoveredAfter(hba, static_cast<uint32_t>(hbaTgtDisco_DupDiscoTgtByHBA(hba)));
}

uint32_t cl_rem_send_target_params(uint32_t count, char** arguments) {
  return portAndNumber(count, arguments);
}

uint32_t cl_redisco_target_params(uint32_t count, char** arguments) {
  return portAndNumber(count, arguments);
}

uint32_t cl_disco_target_params(uint32_t count, char** arguments) {
  return portAndNumber(count, arguments);
}
