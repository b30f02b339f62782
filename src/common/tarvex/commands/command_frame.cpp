// The frame of the command handlers: the checks of positional arguments, the name/value setters
// and the clearing of pending values after a command line.
#include "commands/command_frame.h"

#include <cstring>

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/chap_param_table.h"
#include "params/hba_param_table.h"
#include "params/isns_param_table.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/current_port_scope.h"
#include "ports/port_index.h"
#include "ports/port_table.h"
#include "targets/tgt_param_table.h"

namespace {

/// The static buffer of cl_getPopulatedBuffer and the characters it keeps.
constexpr size_t kPopulatedBufferSize = 128;
constexpr size_t kPopulatedBufferChars = 126;

/// The instance of an absent port in cl_getMaxMinIndexes.
constexpr uint32_t kNoIndex = 0xFFFFFFFF;

/// Stores `text` in option row `row` through the row's set callback and validates it with the
/// row's check callback; the first failure is the result.
uint32_t storeAndCheck(uint32_t row, const char* text) {
  paramEntry_t& entry = paramTable[row];
  const uint32_t stored = entry.set != nullptr ? entry.set(text) : kParamInvalid;
  if (stored != kParamOk) return stored;
  return entry.check != nullptr ? entry.check() : kParamInvalid;
}

/// The port argument: its set makes the port current, its check wants a loaded port.
uint32_t storePort(const char* text) { return storeAndCheck(kOptInstance, text); }
uint32_t storeTarget(const char* text) { return storeAndCheck(kOptTarget, text); }
uint32_t storeLun(const char* text) { return storeAndCheck(kOptLun, text); }

/// `result`, or `code` when `result` is a failure.
uint32_t orCode(uint32_t result, uint32_t code) { return result == kParamOk ? kParamOk : code; }

/// The port message of cl_OptHba for the refused text.
void printPortIndexMessage(const char* text) {
  uint32_t lowest = kNoIndex, highest = kNoIndex;
  cl_getMaxMinIndexes(&lowest, &highest);
  if (lowest == kNoIndex || highest == kNoIndex) {
    PRINT("Specified Port index: \"%s\" is invalid.\n", text);
  } else if (lowest == highest) {
    PRINT(
        "Specified Port index: \"%s\" is invalid. Expected value: %d (Use -i to view more "
        "details).\n",
        text, static_cast<int32_t>(lowest));
  } else {
    PRINT(
        "Specified Port index: \"%s\" is invalid. Expected values: %d..%d (Use -i to view more "
        "details).\n",
        text, static_cast<int32_t>(lowest), static_cast<int32_t>(highest));
  }
}

}  // namespace

uint32_t cl_validatePortIndex(int32_t index) { return portIndexLoaded(index); }

char* cl_getPopulatedBuffer(const char* text) {
  static char buffer[kPopulatedBufferSize];
  memset(buffer, 0, sizeof buffer);
  if (text != nullptr) strncpy(buffer, text, kPopulatedBufferChars);
  return buffer;
}

int32_t cl_getMaxMinIndexes(uint32_t* lowest, uint32_t* highest) {
  if (lowest == nullptr || highest == nullptr) return CORE_ERR_INV;
  *lowest = kNoIndex;
  *highest = kNoIndex;
  bool first = true;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    const int32_t instance = hba->tableInst;
    if (first) {
      *lowest = *highest = static_cast<uint32_t>(instance);
      first = false;
      continue;
    }
    if (instance < 0) continue;
    if (instance > static_cast<int32_t>(*highest)) *highest = static_cast<uint32_t>(instance);
    if (instance < static_cast<int32_t>(*lowest)) *lowest = static_cast<uint32_t>(instance);
  }
  return 0;
}

uint32_t cl_ReqHba(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  return storePort(arguments[0]);
}

uint32_t cl_OptHba(uint32_t count, char** arguments) {
  if (count == 0) return kParamOk;
  const uint32_t result = storePort(arguments[0]);
  if (result != kParamOk) printPortIndexMessage(arguments[0]);
  return result;
}

uint32_t cl_OptHbaAndTgt(uint32_t count, char** arguments) {
  if (count == 0) return kParamOk;
  if (count >= 3) return kParamInvalid;
  const uint32_t port = storePort(arguments[0]);
  if (port != kParamOk || count < 2) return port;
  return storeTarget(arguments[1]);
}

uint32_t cl_ReqHbaOptTgt(uint32_t count, char** arguments) {
  if (count < 1 || count > 2) return kParamInvalid;
  const uint32_t port = storePort(arguments[0]);
  if (port != kParamOk || count < 2) return port;
  return storeTarget(arguments[1]);
}

uint32_t cl_ReqHbaOptTgt_v2(uint32_t count, char** arguments) {
  return cl_OptHbaAndTgt(count, arguments);
}

uint32_t cl_ReqHbaTgtOptLun(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count >= 4) return kParamInvalid;
  if (storePort(arguments[0]) != kParamOk || count == 1) return CORE_ERR_NO_TGT;
  const uint32_t target = storeTarget(arguments[1]);
  if (target != kParamOk || count < 3) return target;
  return storeLun(arguments[2]);
}

uint32_t cl_OptHbaTgtAndLun(uint32_t count, char** arguments) {
  if (count == 0) return kParamOk;
  if (count >= 4) return kParamInvalid;
  const uint32_t port = storePort(arguments[0]);
  if (port != kParamOk || count < 2) return port;
  const uint32_t target = storeTarget(arguments[1]);
  if (target != kParamOk || count < 3) return target;
  return storeLun(arguments[2]);
}

uint32_t cl_ReqHbaOptTgtLun(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  return cl_OptHbaTgtAndLun(count, arguments);
}

uint32_t cl_ReqHbaTgtLun(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != 3) return kParamInvalid;
  if (storePort(arguments[0]) != kParamOk) return CORE_ERR_HBAINV;
  if (storeTarget(arguments[1]) != kParamOk) return CORE_ERR_TGT_INV;
  return orCode(storeLun(arguments[2]), CORE_ERR_INV_LUN);
}

uint32_t cl_ReqVendorID(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != 2) return kParamInvalid;
  if (storePort(arguments[0]) != kParamOk) return CORE_ERR_HBAINV;
  return orCode(storeAndCheck(kOptVendorId, arguments[1]), CORE_ERR_BOOTCODE_INVALID_VENDORID);
}

uint32_t cl_ReqAltClientID(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != 2) return kParamInvalid;
  if (storePort(arguments[0]) != kParamOk) return CORE_ERR_HBAINV;
  return orCode(storeAndCheck(kOptClientId, arguments[1]), CORE_ERR_BOOTCODE_INVALID_ALTCLIENTID);
}

uint32_t cl_ReqBootcodeMode(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (count != 2) return kParamInvalid;
  const uint32_t port = paramTable[kOptInstance].set(arguments[0]);
  if (port != kParamOk) return port;
  if (paramTable[kOptInstance].check() != kParamOk) return CORE_ERR_HBAINV;
  paramEntry_t& mode = paramTable[kOptBootcodeMode];
  const uint32_t stored = mode.set(arguments[1]);
  if (stored != kParamOk) {
    LOG_WARNING("Suspected __BOOTCODE__ mode parameter.\n");
    return stored;
  }
  return orCode(mode.check(), CORE_ERR_BOOTCODE_MODE_INVALID);
}

uint32_t cl_setParam(const char* name, const char* value) {
  return FW_searchSetParam(HBAParam, name, value);
}

uint32_t cl_setHbaParam(const char* name, const char* value) {
  return FW_searchSetParam(paramTable, name, value);
}

uint32_t cl_setApplHbaParam(const char* name, const char* value) {
  return FW_searchSetParam(paramTable, name, value);
}

uint32_t cl_setSHbaParam(const char* name, const char* value) {
  return FW_searchSetParam(suphbaTable, name, value);
}

uint32_t cl_setCHAPParam(const char* name, const char* value) {
  return FW_searchSetParam(ChapParam, name, value);
}

uint32_t cl_setTgtParam(const char* name, const char* value) {
  return FW_searchSetTgtParam(TgtParam, name, value);
}

void cl_clearCommandPendingValues() {
  // A value given for one port, even on a refused line, must never reach the next command's
  // port.
  FW_clearParamTbl(HBAParam);
  SHBA_clearPendingValues();
  FW_clearParamTbl(ChapParam);
  FW_clearParamTbl(ISNSParam);
  FW_clearParamTbl(TgtParam);
}

namespace {

void printHeading(const char* title, int32_t instance) {
  if (title != nullptr) PRINT("\ninst %d *** %s ***\n", instance, title);
}

uint32_t noPorts() {
  PRINT("No HBAs Detected in system\n\n");
  return CORE_ERR_NO_HBAS;
}

}  // namespace

uint32_t cl_forPortOrEveryPort(PortOperation operation, const char* title) {
  if (paramTable[kOptInstance].value != nullptr) {
    const int64_t instance = optionNumber(kOptInstance);
    if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return CORE_ERR_HBAINV;
    return operation(static_cast<uint32_t>(instance));
  }
  CurrentPortScope restore;
  uint32_t result = kParamOk;
  uint32_t visited = 0;
  for (int32_t slot = 0; slot < kMaxPorts && result == kParamOk; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    printHeading(title, hba->tableInst);
    // The operation may call menu-level routines, which work on the current port.
    HBA_setCurrentInstance(static_cast<uint32_t>(hba->tableInst));
    result |= operation(static_cast<uint32_t>(hba->tableInst));
    ++visited;
  }
  return visited == 0 ? noPorts() : result;
}

uint32_t cl_displayEveryPort(PortOperation display, const char* title) {
  CurrentPortScope restore;
  uint32_t result = kParamOk;
  uint32_t shown = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    printHeading(title, hba->tableInst);
    HBA_setCurrentInstance(static_cast<uint32_t>(hba->tableInst));
    result = display(static_cast<uint32_t>(hba->tableInst));
    if (result == kParamOk) ++shown;
  }
  return shown == 0 ? noPorts() : result;
}

bool cl_featureRefused(RVXGT_STATUS (*guard)(), const char* traceLine) {
  if (guard() != RVXGT_COMMAND_NOT_SUPPORTED) return false;
  PRINT("Feature not supported for this operating system version.\n");
  LOG_TRACE("%s", traceLine);
  return true;
}

void cl_pauseAfterCommand() {
  if (checkPause() == kParamOk) ui_pause(nullptr);
}
