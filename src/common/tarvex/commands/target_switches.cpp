// The target and LUN switches: target displays from RAM, the persistent, all and bootable target
// lists, LUN lists, and the binding and unbinding of targets, each written at once.
#include "commands/target_switches.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/borrowed_table.h"
#include "targets/lun_display.h"
#include "targets/target_commit.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

// Handlers that need both words compare for equality with this count; portAndTarget also uses it
// as its upper limit.
constexpr uint32_t kPortAndTarget = 2;
constexpr uint32_t kAtMostOnePort = 1;
/// -tc: the port, the target, then whole name/value pairs, at least one.
constexpr uint32_t kFirstPairArgument = 2;
// The port, the target and one name/value pair. Further pairs add two words each, so a valid count
// is even.
constexpr uint32_t kFewestSetArguments = 4;
/// A target parameter's name begins with this prefix, in any case, and has more after it.
constexpr const char* kTgtPrefix = "tgt";
// Three characters of prefix and at least one more: "TGT" alone is refused, "TGTPORT" passes.
constexpr size_t kShortestTgtName = 4;

/// -pa: the characters of the -PORT number handed to the target's port row.
constexpr size_t kPortTextChars = 14;
/// The notice of a boot target edited while boot is enabled: the change goes to flash only.
constexpr const char* kBootTargetEditNotice =
    "The target being configured is a boot target and\nFCode boot is enabled. The new "
    "parameters will\nnot take effect nor appear in the displayed\nconfiguration until the HBA "
    "is reset. If FCode\nboot is currently active HBA reset should only be\ndone with a system "
    "restart.\n";

constexpr const char* kGetTargetTrace =
    "OPXAPI RELATED: Get Target Details feature suppressed at OPXAPI level.\n";
constexpr const char* kSetTargetTrace =
    "OPXAPI RELATED: Set Target Details feature suppressed at OPXAPI level.\n";

// True means that the switch has to stop without doing anything. The callers then return
// CORE_STATUS_GOOD, so a suppressed feature does not count as a failed command.
bool getTargetRefused() {
  return cl_featureRefused(hba_isGetTargetFeatureSupportedAtOPXAPILevel, kGetTargetTrace);
}

bool setTargetRefused() {
  return cl_featureRefused(hba_isSetTargetFeatureSupportedAtOPXAPILevel, kSetTargetTrace);
}

// These two ask whether the option passes its check, which is more than being present. Code that
// must tell a missing option from a refused one looks at the option's value pointer instead.
bool portGiven() { return paramTable[kOptInstance].check() == kParamOk; }
bool targetGiven() { return paramTable[kOptTarget].check() == kParamOk; }
// The number is read without a check, so the option has to be verified first, by portGiven or by
// the switch's parameter handler.
uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }
uint32_t commandTarget() { return static_cast<uint32_t>(optionNumber(kOptTarget)); }

/// The -I port's record, or null.
hbaEntry_t* commandPort() {
  if (!portGiven()) return nullptr;
  return HBA_getHBA(static_cast<int32_t>(commandInstance()));
}

void printHeading(const char* title, uint32_t instance) {
  PRINT("\ninst %d *** %s ***\n", instance, title);
}

/// Every present port in slot order, made current after its heading; the port current before
/// stays current. The number of ports visited.
template <typename Visit>
uint32_t forEveryPort(const char* title, Visit visit) {
  CurrentPortScope restore;
  uint32_t visited = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    // The instance number comes from the record, not from the loop index, and is the one used for
    // the heading, the current port and the visit.
    const auto instance = static_cast<uint32_t>(hba->tableInst);
    if (title != nullptr) printHeading(title, instance);
    // Made current before the visit, because a visit may call functions that take no port
    // argument.
    HBA_setCurrentInstance(instance);
    visit(instance);
    ++visited;
  }
  return visited;
}

uint32_t noPorts() {
  PRINT("No HBAs Detected in system\n\n");
  return CORE_ERR_NO_HBAS;
}

/// The port's table, loaded from RAM when the port has none yet; null when it cannot be.
TGTENTRY* loadedTable(hbaEntry_t& hba) {
  // The load's own result is not looked at; a failure shows as a table that is still null, which
  // callers have to test before they index it.
  if (!hba.TgtTbl) HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam);
  return hba.TgtTbl.get();
}

uint32_t allTargetsFromRam(uint32_t instance) {
  return static_cast<uint32_t>(HBATGT_DispAllTgtParams(instance, kTgtLoadRam));
}

/// A slot of the bind switches moved (or unbound) and the port's target changes written.
uint32_t reIndexAndSave(hbaEntry_t& hba, uint32_t slot, uint32_t mode) {
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const int32_t moved = HBATGT_ReIndexTgt(instance, slot, kReIndexAnySlot, mode);
  // The flash write follows only a successful move, so a refused slot leaves the flash unwritten
  // and its own code is returned.
  if (moved != CORE_STATUS_GOOD) return static_cast<uint32_t>(moved);
  return static_cast<uint32_t>(hbaTgt_saveTgtsByHBA(&hba, hba.device, instance));
}

/// The targets of the port, or the -TGT one, with their settings as the port's flash holds them.
uint32_t targetsFromFlash(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  // Constructed before the flash load and alive until the function returns, so it spans the load,
  // the display and the early return after a failed load. Moving it below the load or into an
  // inner block would break that span.
  const BorrowedTable borrowed(*hba);
  const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, kTgtLoadFlash);
  if (loaded != RVXGT_NONE) return loaded;
  // -TGT narrows the display to one slot; without a valid one all targets are shown. The load
  // above is the same in both cases.
  if (targetGiven())
    return static_cast<uint32_t>(HBATGT_DispTgtParams(instance, commandTarget(), kTgtLoadFlash));
  return static_cast<uint32_t>(HBATGT_DispAllTgtParams(instance, kTgtLoadFlash));
}

/// The port's table re-read from flash or RAM and listed; a failed read is the result.
uint32_t listFrom(uint32_t instance, uint8_t mode) {
  return static_cast<uint32_t>(HBATGT_display_target_invo_v2(instance, mode));
}
// These one-argument forms fix the source, so that they can be handed to cl_displayEveryPort as
// the operation for a port.
uint32_t listFromFlash(uint32_t instance) { return listFrom(instance, kTgtLoadFlash); }
uint32_t listFromRam(uint32_t instance) { return listFrom(instance, kTgtLoadRam); }

/// Whether the text is decimal digits only.
bool decimalText(const char* text) {
  // Null and empty text are not numbers. Signs and blanks are refused too, so "12" passes while
  // "-1", "+1" and " 1" do not.
  if (text == nullptr || *text == '\0') return false;
  for (const char* c = text; *c != '\0'; ++c) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for characters outside ASCII.
    if (isdigit(static_cast<unsigned char>(*c)) == 0) return false;
  }
  return true;
}

/// The argument checks of -pdt and -pet, their messages at `level`.
uint32_t portAndTarget(uint32_t count, char** arguments, int32_t level) {
  // The missing port and the missing target have different codes, so the counts are tested one by
  // one. What passes all three tests is exactly two words, which makes the target required
  // although the shared handler called at the end treats it as optional.
  if (count == 0) {
    LOG_AT(level, "No HBA was specified.\n");
    return CORE_ERR_NO_HBA;
  }
  if (count == 1) {
    LOG_AT(level, "No TargetID was specified.\n");
    return CORE_ERR_INV;
  }
  if (count > kPortAndTarget) {
    LOG_AT(level, "Number of parameters (%d) out of range.\n", count);
    return CORE_ERR_INV;
  }
  return cl_ReqHbaOptTgt(count, arguments);
}

/// One name/value pair of -tc into the target parameter table.
uint32_t storePair(const char* name, const char* value) {
  // The length is tested along with the prefix so that a bare "tgt" with nothing after it is
  // refused. The name is passed on with its prefix, as cl_AddTarget does with "TGTPORT".
  if (std::strlen(name) < kShortestTgtName || strncasecmp(name, kTgtPrefix, 3) != 0) {
    LOG_WARNING("Suspected parameter name (no TGT prefix): %s\n", name);
    return CORE_ERR_INV;
  }
  return cl_setTgtParam(name, value);
}

}  // namespace

// Displays.

uint32_t cl_DispTgtProp() {
  // A suppressed feature returns before the heading and before the pause.
  if (getTargetRefused()) return CORE_STATUS_GOOD;
  uint32_t result = CORE_STATUS_GOOD;
  if (portGiven()) {
    const uint32_t instance = commandInstance();
    // The single-port branch prints its heading itself, while the branch for every port hands the
    // title to cl_forPortOrEveryPort.
    printHeading("Target Properties", instance);
    result =
        targetGiven()
            ? static_cast<uint32_t>(HBATGT_DispTgtParams(instance, commandTarget(), kTgtLoadRam))
            : allTargetsFromRam(instance);
  } else {
    // allTargetsFromRam does not look at -TGT, so without a valid port the full target list of
    // each visited port is shown.
    result = cl_forPortOrEveryPort(allTargetsFromRam, "Target Properties");
  }
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_DispTgtPropFromFlash() {
  if (getTargetRefused()) return CORE_STATUS_GOOD;
  uint32_t result = CORE_STATUS_GOOD;
  if (portGiven()) {
    const uint32_t instance = commandInstance();
    // Printed before the load, so the heading appears even when the flash cannot be read.
    printHeading("Target(s) from FLASH", instance);
    result = targetsFromFlash(instance);
  } else if (forEveryPort("Target(s) from FLASH", [&result](uint32_t instance) {
               result = targetsFromFlash(instance);
             }) == 0) {
    // The visits run inside the condition above. A count of 0 means that no port is present, since
    // a visited port is counted whatever its display returned.
    result = noPorts();
  }
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_DispBindTgt() {
  uint32_t result = CORE_STATUS_GOOD;
  if (!portGiven()) {
    // The persistent lists of all instances are written by one call, whose outcome does not enter
    // the result.
    HBATGT_dispAllInstPersistTgts();
  } else if (targetGiven()) {
    const uint32_t instance = commandInstance();
    const auto target = static_cast<int32_t>(commandTarget());
    // The id must name a persistent target before it is displayed. Any failure of that check
    // becomes CORE_ERR_TGT_INV, whatever code the check gave.
    result = HBATGT_checkTGTID(instance, target, kTgtKindPersistent) != 0
                 ? CORE_ERR_TGT_INV
                 : static_cast<uint32_t>(
                       HBATGT_dispTgt(instance, static_cast<uint32_t>(target), kTgtListVerbose));
  } else {
    result =
        static_cast<uint32_t>(HBATGT_genDispPersistTgts(commandInstance(), kTgtListVerbose, 0));
  }
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_DispAllTgt() {
  uint32_t result = CORE_STATUS_GOOD;
  if (!portGiven()) {
    forEveryPort(nullptr, [&result](uint32_t instance) {
      result = static_cast<uint32_t>(cl_DispAllTgts(instance));
    });
    // CORE_ERR_NOCOUNT says that a port has no targets to show. cl_DispAllTgts has already printed
    // that, so the command does not treat it as an error.
    if (result == CORE_ERR_NOCOUNT) result = CORE_STATUS_GOOD;
  } else if (commandPort() == nullptr) {
    LOG_WARNING("No hba for specified hba instance\n");
    result = CORE_ERR_INV;
  } else if (paramTable[kOptTarget].value == nullptr) {
    // Reached when no -TGT was given at all, which asks for the whole list. A target that was
    // given but is invalid goes to the next branch instead.
    result = static_cast<uint32_t>(cl_DispAllTgts(commandInstance()));
    if (result == CORE_ERR_NOCOUNT) result = CORE_STATUS_GOOD;
  } else if (!targetGiven()) {
    // cl_DispAllTgt_params stores the target without checking it, so an id outside the table
    // arrives here and is refused.
    result = CORE_ERR_TGT_INV;
  } else {
    result =
        static_cast<uint32_t>(HBATGT_dispTgt(commandInstance(), commandTarget(), kTgtListVerbose));
  }
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_lunDisp() {
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (!targetGiven()) return CORE_ERR_NO_TGT;
  const uint32_t instance = commandInstance();
  const uint32_t slot = commandTarget();
  // The table must exist before the slot is indexed below. A port whose table cannot be loaded is
  // reported as having no such target.
  if (loadedTable(*hba) == nullptr) return CORE_ERR_NO_TGT;
  // Drops an earlier LUN list, so that the call below starts without one and the display cannot
  // show old entries.
  hba->TgtTbl[slot].LunTbl.reset();
  // The result is kept aside and returned at the end; the display, the clean-up and the pause run
  // whatever it is.
  const int32_t built = HBATGT_LoadTgtLunInfo(instance, slot, 0);
  // A missing -LUN and one that fails its check are treated alike: all LUNs are shown.
  const int32_t lun = paramTable[kOptLun].check() == kParamOk
                          ? static_cast<int32_t>(optionNumber(kOptLun))
                          : kAllLuns;
  HBATGT_DispTgtLunInfo(instance, slot, lun);
  // The list serves this display only and is released again, so nothing built here remains in the
  // port's table.
  hba->TgtTbl[slot].LunTbl.reset();
  cl_pauseAfterCommand();
  return static_cast<uint32_t>(built);
}

uint32_t cl_allluns_display() {
  if (portGiven()) {
    // Only an empty slot is passed on as an error. A port without targets gives CORE_ERR_NOCOUNT,
    // which falls through to 0.
    if (cl_DispAllTgtsWithLUNs(commandInstance()) == CORE_ERR_HBAINV) return CORE_ERR_HBAINV;
    return CORE_STATUS_GOOD;
  }
  const uint32_t visited =
      forEveryPort(nullptr, [](uint32_t instance) { cl_DispAllTgtsWithLUNs(instance); });
  return visited == 0 ? noPorts() : CORE_STATUS_GOOD;
}

uint32_t cl_displayTF() {
  if (!portGiven()) return SHBA_DisplayAllTF();
  const uint32_t instance = commandInstance();
  printHeading("Target(s) from Flash", instance);
  const uint32_t result = listFromFlash(instance);
  if (result != CORE_STATUS_GOOD) PRINT("No HBAs Detected in system\n\n");
  return result;
}

uint32_t cl_displayTR() {
  // Unlike the flash list, this one prints no heading of its own for a single port.
  if (!portGiven()) return SHBA_DisplayAllTR();
  const uint32_t result = listFromRam(commandInstance());
  if (result != CORE_STATUS_GOOD) PRINT("No HBAs Detected in system\n\n");
  return result;
}

uint32_t cl_displayTB() {
  // Without a valid -TGT the value kAllBootableTargets is passed in place of an id, so both
  // branches below can hand on one number.
  const uint32_t target = targetGiven() ? commandTarget() : kAllBootableTargets;
  uint32_t result = CORE_STATUS_GOOD;
  if (portGiven()) {
    const uint32_t instance = commandInstance();
    printHeading("Bootable Target(s)", instance);
    result = static_cast<uint32_t>(cl_DisplayAllBootable(instance, target));
  } else if (forEveryPort("Bootable Target(s)", [target](uint32_t instance) {
               cl_DisplayAllBootable(instance, target);
             }) == 0) {
    result = noPorts();
  }
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_testDS1() { return cl_displayTB(); }

uint32_t cl_display_all_targets() {
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // HBATGT_displayTgts takes no port, so the -I port is made current first. It stays current after
  // the command.
  HBA_setCurrentInstance(commandInstance());
  // This text has no space after the colon, unlike kGetTargetTrace; replacing it by the constant
  // would change the output.
  if (cl_featureRefused(hba_isGetTargetFeatureSupportedAtOPXAPILevel,
                        "OPXAPI RELATED:Get Target Details feature suppressed at OPXAPI level.\n"))
    return CORE_STATUS_GOOD;
  HBATGT_displayTgts();
  return CORE_STATUS_GOOD;
}

// Changes.

uint32_t cl_BindTgt() {
  if (setTargetRefused()) return CORE_STATUS_GOOD;
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto target = static_cast<int32_t>(commandTarget());
  // Binding starts from a dynamic target, so an id that fails the check for that kind is refused
  // before the privilege is asked for.
  if (HBATGT_checkTGTID(commandInstance(), target, kTgtKindDynamic) != 0) return CORE_ERR_INV;
  // Asked after the arguments are known to be good and before the table changes, so a refusal
  // leaves both the table and the flash as they were.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0) return static_cast<uint32_t>(gate);
  return reIndexAndSave(*hba, static_cast<uint32_t>(target), kReIndexBind);
}

uint32_t cl_UnBindTgt() {
  if (setTargetRefused()) return CORE_STATUS_GOOD;
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto target = static_cast<int32_t>(commandTarget());
  // Any kind of target may be named here, while cl_BindTgt accepts dynamic ones. The check also
  // comes before hbaTgt_TgtEditable, which takes the id as a slot number.
  if (HBATGT_checkTGTID(commandInstance(), target, kTgtKindAny) != 0) return CORE_ERR_TGT_INV;
  if (hbaTgt_TgtEditable(static_cast<uint32_t>(target), hba) != kTgtEditable) {
    hbaTgt_PrintDDBNotEditable();
    return CORE_ERR_INV;
  }
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0) return static_cast<uint32_t>(gate);
  return reIndexAndSave(*hba, static_cast<uint32_t>(target), kReIndexUnbind);
}

uint32_t cl_UnBindAllTgts() {
  // Without a valid port nothing is unbound, and the command still ends with 0.
  if (!portGiven()) return CORE_STATUS_GOOD;
  const uint32_t instance = commandInstance();
  bool gatePassed = false;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    // Looked up again for each slot, so that no record pointer is carried over from before the
    // save of the previous slot.
    hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    if (hba == nullptr) return CORE_ERR_NO_HBA;
    if (hbaTgt_TgtEditable(slot, hba) != kTgtEditable) {
      LOG_ERROR("Could not Unbind target %d\n", slot);
      hbaTgt_PrintDDBNotEditable();
      // One slot that may not be edited does not stop the others, and it does not change the
      // command's result.
      continue;
    }
    // Empty slots are passed over before the privilege question. A port with nothing to unbind
    // therefore finishes with 0 without asking for it.
    if (loadedTable(*hba) == nullptr || !hba->TgtTbl[slot].dev) continue;
    if (!gatePassed) {
      // Asked once, before the first slot is marked.
      if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0)
        return static_cast<uint32_t>(gate);
      gatePassed = true;
    }
    const uint32_t result = reIndexAndSave(*hba, slot, kReIndexUnbind);
    // CORE_ERR_INV for one slot is tolerated and the loop goes on. Any other failure ends it, and
    // the slots handled before that stay unbound, since each was saved in its own round.
    if (result != CORE_STATUS_GOOD && result != CORE_ERR_INV) return result;
  }
  return CORE_STATUS_GOOD;
}

uint32_t cl_AddTarget() {
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr) return CORE_ERR_INV;
  const uint32_t instance = commandInstance();
  // The address, the port number and the name are put in one after another. Each later step runs
  // only while the result is still good, so the first refusal is the one returned.
  uint32_t result = tgt_setTGTIPADD(static_cast<const char*>(paramTable[kOptIpAddress].value));
  if (result == CORE_STATUS_GOOD && paramTable[kOptIscsiPort].value != nullptr) {
    char text[kPortTextChars + 1];
    // The number is turned back into text because cl_setTgtParam takes text: 3260 becomes "3260".
    // Anything beyond kPortTextChars characters would be cut.
    snprintf(text, sizeof text, "%lld", static_cast<long long>(optionNumber(kOptIscsiPort)));
    result = cl_setTgtParam("TGTPORT", text);
  }
  if (result == CORE_STATUS_GOOD && paramTable[kOptIscsiName].value != nullptr)
    result = cl_setTgtParam("TGTINAME", static_cast<const char*>(paramTable[kOptIscsiName].value));
  // HBATGT_addTarget is not given a port, so the port has to be current before it is called.
  HBA_setCurrentInstance(instance);
  if (result != CORE_STATUS_GOOD) return result;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0) return static_cast<uint32_t>(gate);
  // The target is added first and written to flash by the save below; a failed add skips that
  // write.
  if (const int32_t added = HBATGT_addTarget(0); added != CORE_STATUS_GOOD)
    return static_cast<uint32_t>(added);
  return static_cast<uint32_t>(hbaTgt_saveTgtsByHBA(hba, hba->device, instance));
}

uint32_t cl_SETTGT() {
  if (!portGiven()) return CORE_ERR_HBAINV;
  // The check's own code is returned here, while a missing port or table gives CORE_ERR_HBAINV.
  if (const uint32_t target = paramTable[kOptTargetInstance].check(); target != kParamOk)
    return target;
  hbaEntry_t* hba = commandPort();
  if (hba == nullptr || loadedTable(*hba) == nullptr) return CORE_ERR_HBAINV;
  const auto slot = static_cast<uint32_t>(optionNumber(kOptTargetInstance));
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0) return static_cast<uint32_t>(gate);
  // Valid because the slot passed its option check and the table was loaded above. All edits below
  // go through this reference into the port's live table.
  TGTENTRY& target = hba->TgtTbl[slot];
  // A slot without a device entry cannot be edited, and the copy below would otherwise dereference
  // null.
  if (!target.dev) return CORE_ERR_INV;
  // A failed apply leaves the slot as it was, so that no later save writes half of the pairs.
  const DEVICEENTRYISCSI entryBefore = *target.dev;
  // The change mark and the action flags are restored together with the entry. Restoring the entry
  // alone would leave the slot marked as changed.
  const int32_t modifiedBefore = target.modified;
  const uint32_t actionsBefore = target.ActionFlags;
  // The disk the host runs from keeps its session: the change goes to flash only and takes
  // effect with the next reset.
  if (hbaTgt_TgtEditable(slot, hba) == kTgtBootEnabled) {
    PRINT("%s", kBootTargetEditNotice);
    // Set before the parameters are applied and after the flags were copied, so a failed apply
    // takes this flag back as well.
    target.ActionFlags |= kTgtActionBootEdited;
  }
  const int32_t applied = ParamsToDDB(TgtParam, hba, slot);
  // Cleared whether or not the apply succeeded, so that the pairs of this command do not carry
  // over into a later one. It has to follow the apply, which reads them.
  FW_clearParamTbl(TgtParam);
  if (applied != CORE_STATUS_GOOD) {
    *target.dev = entryBefore;
    target.modified = modifiedBefore;
    target.ActionFlags = actionsBefore;
    return static_cast<uint32_t>(applied);
  }
  // Shows the edited settings before they are written. Neither this call nor the save takes a
  // port; cl_SETTGT_params has made the -I port current.
  HBATGT_displayTgtPropForTgtID(slot);
  return hbaTgt_saveToFlash();
}

uint32_t cl_logout_target() {
  if (setTargetRefused()) return CORE_STATUS_GOOD;
  return static_cast<uint32_t>(
      hbaTgt_logoutTgtByInstance(commandInstance(), static_cast<int32_t>(commandTarget())));
}

uint32_t cl_enable_target() {
  if (setTargetRefused()) return CORE_STATUS_GOOD;
  // Tests that both options are present, not that they are valid. cl_logout_target has no such
  // test and takes its numbers from the options directly.
  if (paramTable[kOptInstance].value == nullptr || paramTable[kOptTarget].value == nullptr)
    return CORE_ERR_INV;
  return static_cast<uint32_t>(
      hbaTgt_enableTgtByInstance(commandInstance(), static_cast<int32_t>(commandTarget())));
}

// Parameter handlers.

uint32_t cl_DispTgtProp_params(uint32_t count, char** arguments) {
  return cl_ReqHbaOptTgt_v2(count, arguments);
}
uint32_t cl_DispTgtPropFromFlash_params(uint32_t count, char** arguments) {
  return cl_ReqHbaOptTgt_v2(count, arguments);
}
uint32_t cl_DispBindTgt_params(uint32_t count, char** arguments) {
  return cl_OptHbaAndTgt(count, arguments);
}
uint32_t cl_DispAllTgt_params(uint32_t count, char** arguments) {
  // Any count other than two goes to the shared handler whole. With two words the port is handled
  // alone, by passing a count of 1, and the target is stored separately.
  if (count != kPortAndTarget) return cl_OptHbaAndTgt(count, arguments);
  if (const uint32_t port = cl_OptHbaAndTgt(1, arguments); port != kParamOk) return port;
  // The target is only stored: an id outside the table is the handler's to refuse, with 117.
  return paramTable[kOptTarget].set(arguments[1]);
}
uint32_t cl_lunDisp_params(uint32_t count, char** arguments) {
  return cl_ReqHbaTgtOptLun(count, arguments);
}

uint32_t cl_allluns_display_params(uint32_t count, char** arguments) {
  if (count > kAtMostOnePort) return CORE_ERR_INV;
  return cl_OptHba(count, arguments);
}

uint32_t cl_displayTF_params(uint32_t count, char** arguments) {
  // Returns without touching -I, so a bare switch shows every port only if no valid port was set
  // before.
  if (count == 0) return CORE_STATUS_GOOD;
  if (count > kAtMostOnePort) return CORE_ERR_INV;
  return cl_OptHba(count, arguments);
}
uint32_t cl_displayTR_params(uint32_t count, char** arguments) {
  return cl_displayTF_params(count, arguments);
}
uint32_t cl_displayTB_params(uint32_t count, char** arguments) {
  return cl_ReqHbaOptTgt_v2(count, arguments);
}
uint32_t cl_testDS1_params(uint32_t count, char** arguments) {
  return cl_ReqHbaOptTgt_v2(count, arguments);
}

uint32_t cl_BindTgt_params(uint32_t count, char** arguments) {
  // The shared handler accepts a missing target, so the exact count is enforced here.
  if (count != kPortAndTarget) return CORE_ERR_INV;
  return cl_ReqHbaOptTgt(count, arguments);
}
uint32_t cl_UnBindAllTgts_params(uint32_t count, char** arguments) {
  return cl_ReqHba(count, arguments);
}

uint32_t cl_AddTarget_params(uint32_t count, char** arguments) {
  if (count != kPortAndTarget) return CORE_ERR_INV;
  // The count of 1 hides the address from the port handler, which would otherwise be given a
  // second word that is not meant for it.
  if (const uint32_t port = cl_ReqHba(1, arguments); port != kParamOk) return port;
  return setIPADDR(arguments[1]);
}

uint32_t cl_SETTGT_params(uint32_t count, char** arguments) {
  // With port and target in front, whole pairs make the count even: 4 words hold one pair, 6 hold
  // two, and 5 leave a name without a value.
  if (count < kFewestSetArguments || count % 2 != 0) return CORE_ERR_NO_PAIR;
  const char* port = arguments[0];
  // Tested before the word is stored, so text such as "-1" gives CORE_ERR_INV and leaves -I alone,
  // while a well-formed number of no port gives CORE_ERR_NO_HBA.
  if (!decimalText(port)) {
    LOG_WARNING("Suspected hba instance: %s\n", port);
    return CORE_ERR_INV;
  }
  if (setInstParam(port) != kParamOk || checkInstParam() != kParamOk) {
    LOG_WARNING("Suspected hba instance: %s\n", port);
    return CORE_ERR_NO_HBA;
  }
  // Done before the pairs are stored, and cl_SETTGT relies on it later for its display and its
  // save.
  HBA_setCurrentInstance(commandInstance());
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_INV;
  const char* target = arguments[1];
  if (!decimalText(target)) {
    LOG_WARNING("Suspected target instance: %s\n", target);
    return CORE_ERR_INV;
  }
  // The slot goes into the target instance option, which cl_SETTGT reads, and not into the -TGT
  // option that the other switches use.
  if (setTGTINSTANCE(target) != kParamOk || checkTGTINSTANCE() != kParamOk) return CORE_ERR_INV;
  const auto slot = static_cast<uint32_t>(optionNumber(kOptTargetInstance));
  // The slot must answer as a persistent target before any pair is stored. The mode comes before
  // the slot here, the reverse of HBATGT_dispTgt; both are numbers, so swapped arguments may
  // compile unnoticed.
  if (HBATGT_genDispOnePersistTgt(commandInstance(), kTgtListCountOnly, slot) != CORE_STATUS_GOOD)
    return CORE_ERR_INV;
  // Every pair is tried; the first refusal is the result, and the handler then does not run.
  uint32_t result = CORE_STATUS_GOOD;
  // Steps from name to name: with six words it stops at 2 and 4, taking the values at 3 and 5.
  for (uint32_t at = kFirstPairArgument; at + 1 < count; at += 2) {
    const uint32_t stored = storePair(arguments[at], arguments[at + 1]);
    if (result == CORE_STATUS_GOOD) result = stored;
  }
  return result;
}

uint32_t cl_logout_target_params(uint32_t count, char** arguments) {
  // Logout and enable share their checks and codes and differ in the trace level of the messages.
  return portAndTarget(count, arguments, TraceLevel::None);
}
uint32_t cl_enable_target_params(uint32_t count, char** arguments) {
  return portAndTarget(count, arguments, TraceLevel::Error);
}

// Shared displays.

int32_t cl_DispAllTgtsWithLUNs(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  // In an interactive session with isTarvON set, the heading leaves out the instance number, which
  // then goes to the trace.
  if (paramTable[kOptInteractive].value != nullptr && isTarvON() != 0) {
    LOG_TRACE("inst %d Targets:\n", instance);
    PRINT("Targets:\n");
  } else {
    PRINT("inst %d Targets:\n", instance);
  }
  uint32_t shown = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const int32_t listed = HBATGT_dispTgt(instance, slot, kTgtListVerbose);
    // A slot that cannot be listed is noted at low trace level and skipped, so gaps in the table
    // do not end the listing.
    if (listed != CORE_STATUS_GOOD) {
      LOG_AT(TraceLevel::Low, "HBATGT_dispTgt rc=0x%x (%d)\n", listed, slot);
      continue;
    }
    // Counted before the LUNs are shown, so a target whose LUN display fails still belongs to the
    // total.
    ++shown;
    // The listing may have loaded the table; the LUN display needs it.
    hba = HBA_getHBA(static_cast<int32_t>(instance));
    if (hba == nullptr) break;
    const int32_t luns = HBATGT_DisplayLUN(hba, slot);
    if (luns != CORE_STATUS_GOOD) LOG_AT(TraceLevel::Low, "HBATGT_DisplayLUN rc=0x%x\n", luns);
  }
  if (shown != 0) {
    PRINT("inst %d Number of displayed targets: %d\n", instance, shown);
  } else {
    PRINT("inst %d No targets to display\n", instance);
  }
  cl_pauseAfterCommand();
  // The caller can tell an empty port from an empty slot by the code: CORE_ERR_NOCOUNT here,
  // CORE_ERR_HBAINV at the top.
  return shown != 0 ? CORE_STATUS_GOOD : CORE_ERR_NOCOUNT;
}

int32_t cl_DispAllTgts(uint32_t instance) {
  uint32_t shown = 0;
  int32_t loaded = 0;
  // An empty slot leaves both counters at 0. It is therefore reported like a port without targets
  // and gives CORE_ERR_NOCOUNT.
  if (hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance))) {
    loaded = listEveryTarget(instance, hba, &shown);
  }
  // Printed only when nothing failed, so that a failed load is not presented as an empty list.
  if (loaded == 0 && shown == 0) PRINT("inst %d No targets to display\n", instance);
  cl_pauseAfterCommand();
  // A load failure takes precedence over the count, even when some targets were already shown.
  if (loaded != 0) return loaded;
  return shown != 0 ? CORE_STATUS_GOOD : CORE_ERR_NOCOUNT;
}

uint32_t SHBA_DisplayAllTF() { return cl_displayEveryPort(listFromFlash, "Target(s) from Flash"); }

// The null title leaves out the headings that the flash variant prints.
uint32_t SHBA_DisplayAllTR() { return cl_displayEveryPort(listFromRam, nullptr); }

int32_t cl_DisplayAllBootable(uint32_t instance, uint32_t targetId) {
  // The mode comes before the target id in this call as well, unlike in HBATGT_dispTgt.
  return HBATGT_genDispPersistBootableTgts(instance, kTgtListVerbose, 0,
                                           static_cast<int32_t>(targetId));
}
