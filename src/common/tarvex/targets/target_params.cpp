// Applying the target parameter table to a target slot, and the checks of a new target.
#include "targets/target_params.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

/// The room of a copied name: the compared characters and the terminator.
constexpr size_t kNameRoom = kTgtNameCompareChars + 1;

/// The name copied (never past its field or the compared characters) and trimmed of blanks,
/// tabs and line ends on both sides.
void trimmedName(const char* name, size_t limit, char (&out)[kNameRoom]) {
  const size_t length = strnlen(name, limit < kTgtNameCompareChars ? limit : kTgtNameCompareChars);
  memcpy(out, name, length);
  out[length] = '\0';
  cfg_trim_left(out);
  cfg_trim_right(out);
}

}  // namespace

int32_t ParamsToDDB(paramEntry_t* table, hbaEntry_t* hba, uint32_t slot) {
  if (table == nullptr || hba == nullptr || slot >= kTargetSlots) return kParamInvalid;
  if (hba->TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(static_cast<uint32_t>(hba->tableInst), kTgtLoadRam);
    if (loaded != 0) return static_cast<int32_t>(loaded);
    if (hba->TgtTbl == nullptr) return kParamInvalid;
  }
  TGTENTRY& target = hba->TgtTbl[slot];
  if (target.dev == nullptr) return kParamInvalid;
  for (uint32_t index = 0; table[index].id != kParamEndId; ++index) {
    paramEntry_t& row = table[index];
    if (row.check == nullptr || row.toRecord == nullptr || row.check() != kParamOk) continue;
    LOG_AT(TraceLevel::Low, "on index %d\n", static_cast<int32_t>(row.id));
    const uint32_t result = row.toRecord(target.dev.get(), kTgtToTargetEntry);
    if (result != kParamOk) {
      LOG_AT(TraceLevel::Error, "Error translating value. Entered.\n");
      if (checkPause() == kParamOk) ui_pause(nullptr);
      return static_cast<int32_t>(result);
    }
    target.modified = 1;
  }
  return kParamOk;
}

int32_t checkTargetWithSameName(const char* name, int32_t* found) {
  if (found != nullptr) *found = 0;
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (name == nullptr || found == nullptr || hba == nullptr) return 0;
  if (hba->TgtTbl == nullptr &&
      (HBA_LoadDDBs(static_cast<uint32_t>(hba->tableInst), kTgtLoadRam) != 0 ||
       hba->TgtTbl == nullptr)) {
    return 0;
  }
  char wanted[kNameRoom] = {};
  trimmedName(name, kTgtNameCompareChars, wanted);
  if (wanted[0] == '\0') return 1;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
    if (entry == nullptr || entry->DeviceState == kDeviceUnassigned) continue;
    LOG_AT(TraceLevel::Low, "*** hba_no: %d target_id: %d\n", hba->tableInst,
           static_cast<int32_t>(slot));
    char other[kNameRoom] = {};
    trimmedName(reinterpret_cast<const char*>(entry->EntryInfo.iSCSIName),
                sizeof entry->EntryInfo.iSCSIName, other);
    if (strcmp(wanted, other) != 0) continue;
    *found = 1;
    LOG_AT(TraceLevel::Low, "*** hba_no: %d target_id: %d - NAME ALREADY USED. \n", hba->tableInst,
           static_cast<int32_t>(entry->TargetID));
    return 0;
  }
  return 1;
}

int32_t HBA_CanAddTargetOnPort(const hbaEntry_t* hba, uint32_t ipv6) {
  if (hba == nullptr || hba->IFW == nullptr) return 0;
  if (ipv6 != 0) return 1;
  char address[kIPv4TextSize] = {};
  IPaddToStr(hba->IFW->IFW_image.IPAddr.IPAddress, address, static_cast<int32_t>(kProtocolIPv4));
  return strncmp(address, kNoIPv4Address, strlen(kNoIPv4Address)) != 0 ? 1 : 0;
}

int32_t isIPv6Address(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  int32_t error = 0;
  uint8_t bytes[kAddressBytes] = {};
  return ipv6addr_IsIPv6Address(text, &error, bytes) == 1 && error == 0 ? 1 : 0;
}

int32_t isIPv4Address(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  int32_t error = 0;
  return ipv6addr_IsIPv4Address(text, &error) == 1 && error == 0 ? 1 : 0;
}
