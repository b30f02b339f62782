// The parameter displays of one target, of a target id and of every target of a port.
#include <cstdio>

#include "base/ids.h"
#include "core/trace.h"
#include "params/group_editor.h"
#include "ports/port_table.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

constexpr const char* kReadOnlyNote = "Values noted with (*) are read only.\n";
constexpr const char* kNoTargets = "No targets to display on this hba.\n";
constexpr uint32_t kVerboseListing = 1;
constexpr int32_t kNotShown = 100;

/// The port's table, loaded in `mode` when it has none; null with `*result` set otherwise.
TGTENTRY* loadedTable(uint32_t instance, uint8_t mode, int32_t* result) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    *result = kNotShown;
    return nullptr;
  }
  if (hba->TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, mode);
    if (loaded != 0) {
      *result = static_cast<int32_t>(loaded);
      return nullptr;
    }
  }
  if (hba->TgtTbl == nullptr) *result = kNotShown;
  return hba->TgtTbl.get();
}

bool present(const TGTENTRY& slot) {
  return slot.dev != nullptr && slot.dev->DeviceState != kDeviceUnassigned;
}

/// One row's line; row 59 reads the slot, every other row the entry.
void printRow(uint32_t row, TGTENTRY& slot) {
  const paramEntry_t& entry = TgtParam[row];
  void* record = row == TGT_Redirect_IPAddr ? static_cast<void*>(&slot) : slot.dev.get();
  char text[kParamGetTextSize] = {};
  HBA_getCharVal(&entry, record, text);
  PRINT(kTgtParamLine, entry.optionName, text,
        (entry.kind & kParamReadOnly) != 0 ? kTgtReadOnlyMark : "");
}

}  // namespace

int32_t HBATGT_DispTgtParams(uint32_t instance, uint32_t slot, uint8_t mode) {
  int32_t result = 0;
  TGTENTRY* table = slot < kTargetSlots ? loadedTable(instance, mode, &result) : nullptr;
  if (slot >= kTargetSlots) return kNotShown;
  if (table == nullptr) return result;
  if (!present(table[slot])) return kNotShown;
  HBATGT_dispTgt(instance, slot, kVerboseListing);
  for (uint32_t row = 0; TgtParam[row].id != kParamEndId; ++row) printRow(row, table[slot]);
  PRINT("%s", kReadOnlyNote);
  return 0;
}

int32_t HBATGT_DispAllTgtParams(uint32_t instance, uint8_t mode) {
  uint32_t shown = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (HBATGT_DispTgtParams(instance, slot, mode) == 0) ++shown;
  }
  if (shown == 0) PRINT("%s", kNoTargets);
  return 0;
}

int32_t HBATGT_DispOneTgtParamImp(uint32_t instance, uint32_t slot, uint32_t targetId) {
  int32_t result = 0;
  if (slot >= kTargetSlots) return kNotShown;
  TGTENTRY* table = loadedTable(instance, kTgtLoadRam, &result);
  if (table == nullptr || !present(table[slot]) || table[slot].dev->TargetID != targetId) {
    return kNotShown;
  }
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  TGTENTRY& target = table[slot];
  const bool ipv6Entry = (target.dev->Options & kEntryIPv6) != 0;
  const bool j327 = hba->hbaModel == static_cast<uint32_t>(kModelJ327);
  HBATGT_dispTgt(instance, slot, kVerboseListing);
  for (uint32_t row = 0; TgtParam[row].id != kParamEndId; ++row) {
    if (!ipv6Entry && TgtParam[row].groupMask == kTgtGroupIPv6Entry) continue;
    if (row == TGT_Redirect_IPAddr) continue;
    if (row == TGT_J327_Deleyed_ACK && !j327) continue;
    printRow(row, target);
  }
  if (hba->IPv6Supported == 1) {
    if (target.CurrentIPInfo == nullptr) return kNotShown;
    printRow(TGT_Redirect_IPAddr, target);
    printRow(TGT_Redirect_IPAddr_State, target);
  }
  PRINT("%s", kReadOnlyNote);
  return 0;
}

int32_t HBATGT_DispOneTgtParams(uint32_t instance, uint32_t targetId) {
  uint32_t shown = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (HBATGT_DispOneTgtParamImp(instance, slot, targetId) == 0) ++shown;
  }
  if (shown == 0) PRINT("%s", kNoTargets);
  return 0;
}
