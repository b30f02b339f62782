// The adapter-level parameters of a port: the editor over suphbaTable, the appliers that move
// pending values into the port's HBA_PARAMS, and the displays. Nothing here writes the adapter;
// the port's save does.
#include "adapter/adapter_params.h"

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/group_editor.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"

namespace {

/// The option rows that hold the adapter-level pending values.
constexpr uint32_t kPendingRows[] = {kOptHbaAlias, kOptHbaTcpMaxWindow, kOptHbaFragReassTimeout,
                                     kOptHbaReservedTcpConfig, kOptHbaDelayedAck};

// A null record counts as not second generation, so the displays can pass HBA_getCurrentHBA()
// straight in without testing it first.
bool isSecondGeneration(const hbaEntry_t* hba) {
  return hba != nullptr && CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel));
}

/// The J339 and the second-generation models carry the J339's settings.
bool takesJ339Settings(const hbaEntry_t* hba) {
  return hba != nullptr &&
         (hba->hbaModel == static_cast<uint32_t>(kModelJ339) || isSecondGeneration(hba));
}

/// Which option row a row of hbaParamsIndexes keeps its value in, by table row.
uint32_t tableRowOf(int32_t optionRow) {
  // Two-way choice: kOptHbaAlias gives kSupHbaAlias and every other index gives
  // kSupHbaTcpMaxWindow, so a further row in hbaParamsIndexes would need its own case here.
  return optionRow == static_cast<int32_t>(kOptHbaAlias) ? kSupHbaAlias : kSupHbaTcpMaxWindow;
}

/// Applies the rows whose check passes; `skipHidden` leaves rows hidden by their mask alone.
int32_t applyRows(paramEntry_t* table, uint32_t instance, bool skipHidden, const char* failure) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || table == nullptr) return CORE_ERR_NO_HBA;
  // No row count is passed: the walk ends at the row whose id is kParamEndId, so a table handed in
  // must carry that end row.
  for (uint32_t i = 0; table[i].id != kParamEndId; ++i) {
    paramEntry_t& row = table[i];
    // The mask must equal kParamHiddenGroup exactly to count as hidden; a row that has further
    // group bits is still applied.
    if (skipHidden && row.groupMask == kParamHiddenGroup) continue;
    // A check that does not pass is no error, the row is just left out. The null tests come first
    // because a row may lack either function.
    if (row.check == nullptr || row.check() != kParamOk || row.toRecord == nullptr) continue;
    const uint32_t result = row.toRecord(hba, 0);
    // Rows applied before the failure keep their new values in the record, and the mark they
    // raised stays up.
    if (result != 0) {
      LOG_AT(TraceLevel::Low, "%s", failure);
      return static_cast<int32_t>(result);
    }
    // Raised after each applied row rather than once at the end, so a later failure cannot hide
    // changes already made.
    hba->hbaParms->modified = 1;
  }
  return 0;
}

void pauseWhenAsked() {
  if (checkPause() == kParamOk) ui_pause(nullptr);
}

}  // namespace

// One round of editing: the user's answers become pending values, the applier moves them into the
// record, then the pending rows are cleared so that the next group starts without leftovers.
uint32_t HBALevelParam_readGrp(uint64_t group) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return 0;
  HBA_readGrp(group, suphbaTable, hba);
  // The applier walks the whole of suphbaTable, not just `group`, so a row of another group whose
  // check passes is applied too.
  const int32_t result =
      SHBAParamsToHbaParams(suphbaTable, static_cast<uint32_t>(HBA_getCurrentInstance()));
  // The alias mark stays raised until the port's save writes the alias.
  for (uint32_t row : kPendingRows) FW_clearParam(paramTable, row);
  // Returned after the clearing, so a failed apply drops the pending values as well.
  return static_cast<uint32_t>(result);
}

int32_t SHBAParamsToHbaParams(paramEntry_t* table, uint32_t instance) {
  return applyRows(table, instance, true, "DBG:error putting value hba Params\n");
}

int32_t ParamsToHbaParms(paramEntry_t* table, uint32_t instance) {
  return applyRows(table, instance, false, "DBG:error putting value in Params\n");
}

// Differs from applyRows in its walk: it follows the list hbaParamsIndexes, ended by -1, and loads
// the port's IFW first when the record has none. A failed load ends it before any row is applied.
int32_t ParamsToHbaParms_OLD(paramEntry_t* table, uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || table == nullptr) return CORE_ERR_NO_HBA;
  if (hba->IFW == nullptr) {
    const int32_t read = HBA_getHbaIFW(instance);
    if (read != 0) return read;
  }
  for (const int32_t* index = hbaParamsIndexes; *index != -1; ++index) {
    // The index selects a row of paramTable, where a null value means nothing is pending; the
    // check and the applier then come from the matching row of `table`.
    if (paramTable[*index].value == nullptr) continue;
    paramEntry_t& row = table[tableRowOf(*index)];
    if (row.check == nullptr || row.check() != kParamOk || row.toRecord == nullptr) continue;
    const uint32_t result = row.toRecord(hba, 0);
    if (result != 0) {
      LOG_AT(TraceLevel::Low, "DBG:error putting value in IFW\n");
      return static_cast<int32_t>(result);
    }
    hba->hbaParms->modified = 1;
  }
  return 0;
}

// Asks for the groups in turn and stops at the first failure. A J339 gets all three groups,
// another first-generation model the common and the first-generation ones, and a second-generation
// model the common one alone.
uint32_t SHBA_ConfigureParams() {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr) return CORE_ERR_NO_HBA;
  uint32_t result = HBALevelParam_readGrp(kSupHbaGroupAll);
  // takesJ339Settings also accepts second-generation models, so the extra test narrows this group
  // to the J339 itself.
  if (result == 0 && takesJ339Settings(current) && !isSecondGeneration(current)) {
    result = HBALevelParam_readGrp(kSupHbaGroupJ339);
  }
  if (result != 0) return result;
  if (!isSecondGeneration(current)) result = HBALevelParam_readGrp(kSupHbaGroupFirstGen);
  return result;
}

uint32_t SHBA_DisplayParams() {
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_NO_HBA;
  return static_cast<uint32_t>(
      SHBA_Display_hbaparms_hbaparams(static_cast<uint32_t>(HBA_getCurrentInstance())));
}

int32_t SHBA_display_hbaparams(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // The generation comes from the current port, not from `instance`. The two agree when the
  // displayed port is the current one, which SHBA_DisplayAllHBASet arranges before each port.
  const bool currentIsGen2 = isSecondGeneration(HBA_getCurrentHBA());
  int32_t result = SHBA_DisplayHBAGroupSetting(suphbaTable, hba, kSupHbaGroupAll);
  if (result == 0 && takesJ339Settings(hba) && !currentIsGen2) {
    result = SHBA_DisplayHBAGroupSetting(suphbaTable, hba, kSupHbaGroupJ339);
  }
  if (result == 0 && !currentIsGen2) {
    result = SHBA_DisplayHBAGroupSetting(suphbaTable, hba, kSupHbaGroupFirstGen);
  }
  return result;
}

int32_t SHBA_DisplayHBAGroupSetting(paramEntry_t* table, void* hba, uint64_t group) {
  if (hba == nullptr || table == nullptr) return CORE_ERR_INV;
  for (uint32_t i = 0; table[i].id != kParamEndId; ++i) {
    const paramEntry_t& row = table[i];
    // A row needs every bit of `group`: for group 0x6, a mask of 0x2 gives 0x2 and is skipped,
    // while 0xE gives 0x6 and is shown.
    if (row.groupMask == kParamHiddenGroup || (row.groupMask & group) != group) continue;
    char value[kParamGetTextSize] = {};
    HBA_getCharVal(&row, hba, value);
    HBA_printSettingLine(&row, value);
  }
  return 0;
}

int32_t SHBA_Display_hbaparms_hbaparams(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // The display's own result is dropped, so once the port exists the caller gets 0 and the pause
  // still takes place.
  SHBA_display_hbaparams(static_cast<uint32_t>(hba->tableInst));
  pauseWhenAsked();
  return 0;
}

int32_t SHBA_DisplayInstHBASet(uint32_t instance) {
  // Tested before the heading is printed, so a walk over all slots shows no heading for an empty
  // one.
  if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return 0;
  PRINT("*** hba instance: %d\n", instance);
  SHBA_Display_hbaparms_hbaparams(instance);
  return 0;
}

int32_t SHBA_DisplayAllHBASet() {
  // Must outlive the loop, which changes the current instance on every pass; its destructor puts
  // the caller's port back.
  CurrentPortScope restore;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    HBA_setCurrentInstance(static_cast<uint32_t>(instance));
    SHBA_DisplayInstHBASet(static_cast<uint32_t>(instance));
  }
  return 0;
}
