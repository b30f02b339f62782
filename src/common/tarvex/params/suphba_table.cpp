// The adapter-level parameter table and its callbacks. The rows keep no value of their own: each
// stores into the option-table row of the same name, so that the command line and the editor
// share one pending value.
#include "params/suphba_table.h"

#include <cstdio>
#include <cstring>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/hex_text.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The option rows that hold the pending values, by suphbaTable row.
constexpr uint32_t kPendingRows[kSupHbaRows] = {kOptHbaAlias, kOptHbaTcpMaxWindow,
                                                kOptHbaFragReassTimeout, kOptHbaReservedTcpConfig,
                                                kOptHbaDelayedAck};

/// The alias mark: one bit for each port whose alias was set and waits for its save.
uint32_t hbaAliasModified = 0;

uint32_t aliasBit(int32_t instance) {
  return instance >= 0 && instance < kMaxPorts ? 1u << instance : 0;
}

const void* pending(uint32_t row) { return paramTable[kPendingRows[row]].value; }
const int32_t* pendingNumber(uint32_t row) { return static_cast<const int32_t*>(pending(row)); }
const char* pendingText(uint32_t row) { return static_cast<const char*>(pending(row)); }

/// The port's adapter-level block, or null without port or block.
HbaParms* parmsOf(void* hba) {
  auto* port = static_cast<hbaEntry_t*>(hba);
  return port != nullptr && port->hbaParms != nullptr ? &port->hbaParms->hbaParms : nullptr;
}

void markModified(void* hba) { static_cast<hbaEntry_t*>(hba)->hbaParms->modified = 1; }

/// The J339 and every second-generation model carry the J339's adapter-level settings.
bool takesJ339Settings(const hbaEntry_t* hba) {
  return hba != nullptr && (hba->hbaModel == static_cast<uint32_t>(kModelJ339) ||
                            CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)));
}

/// 0 for a restricted hex text ("0x" and 1 to 8 digits), its value in `*value`.
uint32_t hexValue(const char* text, uint32_t* value) {
  *value = 0;
  if (text == nullptr) return kParamInvalid;
  return CORE_verifyRestrictedHexStr(text, value) == 0 ? kParamOk : kParamInvalid;
}

bool aliasFits(const char* text) { return text != nullptr && strlen(text) <= kHbaAliasChars; }

constexpr paramEntry_t adapterRow(uint32_t id, const char* name, const char* keyword,
                                  const char* prompt, uint32_t kind, ParamSetFn set,
                                  ParamCheckFn check, ParamToRecordFn toRecord, ParamGetFn get,
                                  uint64_t group) {
  return {id,  name,  keyword,  prompt, nullptr, kind, 0, noopRead,
          set, check, toRecord, get,    group,   0,    0};
}

constexpr paramEntry_t endRow(const char* name) {
  return {kParamEndId, name,    nullptr, nullptr, nullptr,           0, 0, nullptr,
          nullptr,     nullptr, nullptr, nullptr, kParamHiddenGroup, 0, 0};
}

}  // namespace

const int32_t hbaParamsIndexes[3] = {kOptHbaAlias, kOptHbaTcpMaxWindow, -1};

uint32_t getHBAAliasModified() { return hbaAliasModified != 0 ? 1 : 0; }

void setHBAAliasModified(uint32_t value) {
  if (value == 0) {
    hbaAliasModified = 0;
  } else {
    hbaAliasModified |= aliasBit(HBA_getCurrentInstance());
  }
}

uint32_t HBA_aliasModifiedFor(int32_t instance) {
  return (hbaAliasModified & aliasBit(instance)) != 0 ? 1 : 0;
}

void HBA_clearAliasModifiedFor(int32_t instance) { hbaAliasModified &= ~aliasBit(instance); }

void SHBA_clearPendingValues() {
  for (uint32_t row : kPendingRows) FW_clearParam(paramTable, row);
  setHBAAliasModified(0);
}

// Alias.

uint32_t SHBA_getHbaAlias(void* hba, char* text) {
  const HbaParms* parms = parmsOf(hba);
  if (parms == nullptr || text == nullptr) return CORE_ERR_NO_HBA;
  const size_t length = strnlen(parms->Alias, kHbaAliasChars);
  memcpy(text, parms->Alias, length);
  text[length] = '\0';
  return 0;
}

uint32_t SHBA_setHbaAlias(const char* text) {
  // A longer alias is refused rather than cut: the field holds 64 characters.
  const uint32_t result = aliasFits(text) ? storeOptionText(kOptHbaAlias, text) : kParamInvalid;
  if (result != kParamOk) FW_clearParam(paramTable, kOptHbaAlias);
  setHBAAliasModified(1);
  return result;
}

uint32_t SHBA_checkHbaAlias() {
  return aliasFits(pendingText(kSupHbaAlias)) ? kParamOk : kParamInvalid;
}

uint32_t SHBA_HbaAliasToHba(void* hba, uint32_t /*mode*/) {
  HbaParms* parms = parmsOf(hba);
  const char* text = pendingText(kSupHbaAlias);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!aliasFits(text)) return kParamInvalid;
  memset(parms->Alias, 0, sizeof parms->Alias);
  memcpy(parms->Alias, text, strlen(text));
  markModified(hba);
  return 0;
}

// TCP maximum window.

uint32_t SHBA_getTCPMaxWindowSize(void* hba, char* /*text*/) {
  const HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  return parms->TCPMaxWindowSize;
}

uint32_t SHBA_setTCPMaxWindowSize(const char* text) {
  return storeOptionText(kOptHbaTcpMaxWindow, text);
}

uint32_t SHBA_checkTCPMaxWindowSize() {
  const int32_t* value = pendingNumber(kSupHbaTcpMaxWindow);
  if (value == nullptr) return kParamInvalid;
  return *value >= kTcpMaxWindowMin && *value <= kTcpMaxWindowMax ? kParamOk : kParamInvalid;
}

uint32_t SHBA_MaxWinSizeToHba(void* hba, uint32_t /*mode*/) {
  const int32_t* value = pendingNumber(kSupHbaTcpMaxWindow);
  if (value == nullptr) return kParamInvalid;
  HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  parms->TCPMaxWindowSize = static_cast<uint16_t>(*value);
  markModified(hba);
  return 0;
}

// Fragment reassembly timeout.

uint32_t SHBA_getFragReassTimeout(void* hba, char* /*text*/) {
  const HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return kParamInvalid;
  return parms->FragReassTimeout;
}

uint32_t SHBA_setFragReassTimeout(const char* text) {
  return storeOptionText(kOptHbaFragReassTimeout, text);
}

uint32_t SHBA_checkFragReassTimeout() {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr) return CORE_ERR_NO_HBA;
  const int32_t* value = pendingNumber(kSupHbaFragReassTimeout);
  if (value == nullptr || !takesJ339Settings(current)) return kParamInvalid;
  // The whole value is compared: 65576 would become 40 in the 16-bit field.
  return *value >= kFragReassTimeoutMin && *value <= kFragReassTimeoutMax ? kParamOk
                                                                          : kParamInvalid;
}

uint32_t SHBA_FragReassTimeoutToHba(void* hba, uint32_t /*mode*/) {
  HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  const int32_t* value = pendingNumber(kSupHbaFragReassTimeout);
  if (value == nullptr || *value < kFragReassTimeoutMin || *value > kFragReassTimeoutMax) {
    return kParamInvalid;
  }
  parms->FragReassTimeout = static_cast<uint16_t>(*value);
  markModified(hba);
  return 0;
}

// Reserved TCP configuration.

uint32_t SHBA_getReservedTCPConfig(void* hba, char* text) {
  const HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  if (text != nullptr) snprintf(text, kParamGetTextSize, "0x%08x", parms->ReservedTCPConfig);
  return 0;
}

uint32_t SHBA_setReservedTCPConfig(const char* text) {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr) return CORE_ERR_NO_HBA;
  if (text == nullptr) return kParamInvalid;
  if (!takesJ339Settings(current)) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  uint32_t value = 0;
  if (hexValue(text, &value) != kParamOk) return kParamInvalid;
  return storeOptionText(kOptHbaReservedTcpConfig, text);
}

uint32_t SHBA_checkReservedTCPConfig() {
  const hbaEntry_t* current = HBA_getCurrentHBA();
  if (current == nullptr) return CORE_ERR_NO_HBA;
  const char* text = pendingText(kSupHbaReservedTcpConfig);
  if (text == nullptr) return kParamInvalid;
  if (!takesJ339Settings(current)) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  uint32_t value = 0;
  return hexValue(text, &value);
}

uint32_t SHBA_ReservedTCPConfigToHba(void* hba, uint32_t /*mode*/) {
  HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  uint32_t value = 0;
  if (hexValue(pendingText(kSupHbaReservedTcpConfig), &value) != kParamOk) return kParamInvalid;
  parms->ReservedTCPConfig = value;
  markModified(hba);
  return 0;
}

// Delayed ACK: one bit of the reserved TCP configuration.

uint32_t SHBA_getHBA_Delayed_ACK(void* hba, char* /*text*/) {
  const HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  return (parms->ReservedTCPConfig & kDelayedAckOn) != 0 ? 1 : 0;
}

uint32_t SHBA_setHBA_Delayed_ACK(const char* text) {
  return storeOptionText(kOptHbaDelayedAck, text);
}

uint32_t SHBA_checkHBA_Delayed_ACK() {
  const int32_t* value = pendingNumber(kSupHbaDelayedAck);
  return value != nullptr && (*value == 1 || *value == 2) ? kParamOk : kParamInvalid;
}

uint32_t SHBA_HBA_Delayed_ACKToHba(void* hba, uint32_t /*mode*/) {
  HbaParms* parms = parmsOf(hba);
  if (parms == nullptr) return CORE_ERR_NO_HBA;
  if (!takesJ339Settings(static_cast<hbaEntry_t*>(hba))) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  const int32_t* value = pendingNumber(kSupHbaDelayedAck);
  if (value == nullptr || (*value != 1 && *value != 2)) return kParamInvalid;
  if (*value == 1) {
    parms->ReservedTCPConfig |= kDelayedAckOn;
  } else {
    parms->ReservedTCPConfig &= ~kDelayedAckOn;
  }
  markModified(hba);
  return 0;
}

paramEntry_t suphbaTable[kSupHbaSlots] = {
    adapterRow(kSupHbaAlias, "HBA_Alias", "HBAALIAS", "HBA Alias (HBA Level Parm)", kParamText,
               SHBA_setHbaAlias, SHBA_checkHbaAlias, SHBA_HbaAliasToHba, SHBA_getHbaAlias,
               kSupHbaGroupAll),
    adapterRow(kSupHbaTcpMaxWindow, "HBA_TCP_Max_Window_Size", "HBATCPMWS",
               "TCPMaxWindowSize (HBA Level Parm)", kParamNumber, SHBA_setTCPMaxWindowSize,
               SHBA_checkTCPMaxWindowSize, SHBA_MaxWinSizeToHba, SHBA_getTCPMaxWindowSize,
               kSupHbaGroupFirstGen),
    adapterRow(kSupHbaFragReassTimeout, "HBA_Default_Fragment_Reass_Timeout", "HBADFRT",
               "Fragmentation Reassembly Timeout (HBA Level Parm)", kParamNumber,
               SHBA_setFragReassTimeout, SHBA_checkFragReassTimeout, SHBA_FragReassTimeoutToHba,
               SHBA_getFragReassTimeout, kSupHbaGroupJ339),
    adapterRow(kSupHbaReservedTcpConfig, "HBA_Reserved_TCP_Config", "HBARTCPC",
               "Reserved TCP Config (HBA Level Parm)", kParamText, SHBA_setReservedTCPConfig,
               SHBA_checkReservedTCPConfig, SHBA_ReservedTCPConfigToHba, SHBA_getReservedTCPConfig,
               kSupHbaGroupJ339),
    adapterRow(kSupHbaDelayedAck, "HBA_Delayed_ACK", "HBADELACK", "Delayed ACK (HBA Level Parm)",
               kParamOnOff, SHBA_setHBA_Delayed_ACK, SHBA_checkHBA_Delayed_ACK,
               SHBA_HBA_Delayed_ACKToHba, SHBA_getHBA_Delayed_ACK, kSupHbaGroupJ339),
    endRow("-y"),
    endRow("-z"),
};
