// The rows of the iSNS parameter table and their callbacks. An address row keeps the 16 parsed
// address bytes in its text block, followed by zeros; the type word of the record is the to-record
// callback's business.
#include "params/isns_param_table.h"

#include <cstdio>
#include <cstring>

#include "base/firmware_records.h"
#include "base/isns_records.h"
#include "core/trace.h"
#include "params/hba_param_table.h"
#include "params/param_descriptors.h"
#include "support/address_text.h"

namespace {

/// The protocol word of the address parser that tries IPv4 first, then IPv6.
constexpr uint32_t kProtocolEither = 0;
constexpr int32_t kPortMax = 65535;

RVX_ISNS_CONFIG* recordOf(void* record) { return static_cast<RVX_ISNS_CONFIG*>(record); }

const int32_t* numberAt(uint32_t row) { return static_cast<const int32_t*>(ISNSParam[row].value); }

uint32_t storeText(uint32_t row, const char* text) {
  paramEntry_t& entry = ISNSParam[row];
  return FW_SetParam(text, entry.kind, &entry.value);
}

uint32_t present(uint32_t row) {
  return ISNSParam[row].value != nullptr ? kParamOk : kParamInvalid;
}

/// Parses `text` by protocol and keeps the 16 bytes as the row's value; on a parse failure the
/// row keeps what it held.
uint32_t storeAddress(uint32_t row, const char* text, uint32_t protocol) {
  uint8_t bytes[kAddressBytes] = {};
  if (const uint32_t parsed = IPaddStrToUint(text, bytes, protocol); parsed != kParamOk) {
    return parsed;
  }
  paramEntry_t& entry = ISNSParam[row];
  if (const uint32_t result = FW_GetMem(&entry.value, entry.kind); result != kParamOk) {
    return result;
  }
  memcpy(entry.value, bytes, kAddressBytes);
  return kParamOk;
}

/// Copies the row's 16 bytes into the server address; `type` the new type word, or none.
constexpr int32_t kKeepType = -1;
uint32_t writeServer(void* record, uint32_t row, int32_t type) {
  RVX_ISNS_CONFIG* isns = recordOf(record);
  const void* bytes = ISNSParam[row].value;
  if (isns == nullptr || bytes == nullptr) return kParamInvalid;
  memcpy(isns->ipAddr.IPAddress, bytes, sizeof isns->ipAddr.IPAddress);
  if (type != kKeepType) isns->ipAddr.Type = static_cast<uint16_t>(type);
  return kParamOk;
}

uint32_t showServer(void* record, char* text, AddressForm form) {
  const RVX_ISNS_CONFIG* isns = recordOf(record);
  if (isns == nullptr || text == nullptr) return kParamInvalid;
  return formatAddressField(isns->ipAddr, form, text);
}

constexpr paramEntry_t isnsRow(uint32_t id, const char* name, const char* keyword, uint32_t kind,
                               ParamReadFn read, ParamSetFn set, ParamCheckFn check,
                               ParamToRecordFn toRecord, ParamGetFn get) {
  return {id, name, keyword, nullptr, nullptr, kind, 0, read, set, check, toRecord, get, 0, 0, 0};
}

}  // namespace

paramEntry_t ISNSParam[kISNSParamSlots] = {
    isnsRow(ISNS_PAR_ON, "ISNS_SWITCH", "ISNSON", kParamOnOff, readISNSON, setISNSON, checkISNSON,
            ISNSONtoISNS, getISNSON),
    isnsRow(ISNS_PAR_ADDRESS, "ISNS_Address", "ISNSA", kParamText, readISNSA, setISNSA, checkISNSA,
            ISNSAtoISNS, getISNSA),
    isnsRow(ISNS_PAR_ADDRESS_IPV4, "ISNS_Address_IPv4", "ISNSA_IPv4", kParamText, readISNSA_IPv4,
            setISNSA_IPv4, checkISNSA_IPv4, ISNSA_IPv4toISNS, getISNSA_IPv4),
    isnsRow(ISNS_PAR_ADDRESS_IPV6, "ISNS_Address_IPv6", "ISNSA_IPv6", kParamText, readISNSA_IPv6,
            setISNSA_IPv6, checkISNSA_IPv6, ISNSA_IPv6toISNS, getISNSA_IPv6),
    // A second name for the switch: a search by option name finds row 0, the keyword this one.
    isnsRow(ISNS_PAR_IPV6_ON, "ISNS_SWITCH", "ISNSIPv6ON", kParamOnOff, readISNSIPv6ON,
            setISNSIPv6ON, checkISNSIPv6ON, ISNSIPv6ONtoISNS, getISNSIPv6ON),
    isnsRow(ISNS_PAR_PORT, "ISNS_PORT", "ISNSPORT", kParamNumber, readISNS_PORT, setISNS_PORT,
            checkISNS_PORT, ISNS_PORTtoISNS, getISNS_PORT),
    isnsRow(kParamEndId, nullptr, nullptr, kParamExternal, noopRead, noopSet, noopCheck, nooptoIFW,
            noopGet),
};

void ISNSParam_clearAll() { FW_clearParamTbl(ISNSParam); }

// Reads: every row is set by its dialog or switch, never asked by a group.

uint32_t readISNSON() {
  LOG_ENTER();
  return kParamOk;
}
uint32_t readISNSA() {
  LOG_ENTER();
  return kParamOk;
}
uint32_t readISNSA_IPv4() {
  LOG_ENTER();
  return kParamOk;
}
uint32_t readISNSA_IPv6() {
  LOG_ENTER();
  return kParamOk;
}
uint32_t readISNSIPv6ON() {
  LOG_ENTER();
  return kParamOk;
}
uint32_t readISNS_PORT() {
  LOG_ENTER();
  return kParamOk;
}

// Sets.

uint32_t setISNSON(const char* text) {
  LOG_ENTER();
  return storeText(ISNS_PAR_ON, text);
}
uint32_t setISNSA(const char* text) {
  LOG_ENTER();
  return storeAddress(ISNS_PAR_ADDRESS, text, kProtocolEither);
}
uint32_t setISNSA_IPv4(const char* text) {
  LOG_ENTER();
  return storeAddress(ISNS_PAR_ADDRESS_IPV4, text, kProtocolIPv4);
}
uint32_t setISNSA_IPv6(const char* text) {
  LOG_ENTER();
  return storeAddress(ISNS_PAR_ADDRESS_IPV6, text, kProtocolIPv6);
}
uint32_t setISNSIPv6ON(const char* text) {
  LOG_ENTER();
  return storeText(ISNS_PAR_IPV6_ON, text);
}
uint32_t setISNS_PORT(const char* text) {
  LOG_ENTER();
  return storeText(ISNS_PAR_PORT, text);
}

// Checks: presence only, and the port's range.

uint32_t checkISNSON() {
  LOG_ENTER();
  return present(ISNS_PAR_ON);
}
uint32_t checkISNSA() {
  LOG_ENTER();
  return present(ISNS_PAR_ADDRESS);
}
uint32_t checkISNSA_IPv4() {
  LOG_ENTER();
  return present(ISNS_PAR_ADDRESS_IPV4);
}
uint32_t checkISNSA_IPv6() {
  LOG_ENTER();
  return present(ISNS_PAR_ADDRESS_IPV6);
}
uint32_t checkISNSIPv6ON() {
  LOG_ENTER();
  return present(ISNS_PAR_IPV6_ON);
}
uint32_t checkISNS_PORT() {
  LOG_ENTER();
  const int32_t* port = numberAt(ISNS_PAR_PORT);
  return port != nullptr && *port >= 0 && *port <= kPortMax ? kParamOk : kParamInvalid;
}

// Into the record.

uint32_t ISNSONtoISNS(void* record, uint32_t /*mode*/) {
  LOG_ENTER();
  RVX_ISNS_CONFIG* isns = recordOf(record);
  const int32_t* value = numberAt(ISNS_PAR_ON);
  if (isns == nullptr || value == nullptr) return kParamInvalid;
  isns->performiSNSDiscovery = *value == kValueOn ? 1 : 0;
  return kParamOk;
}
uint32_t ISNSAtoISNS(void* record, uint32_t /*mode*/) {
  LOG_ENTER();
  return writeServer(record, ISNS_PAR_ADDRESS, kKeepType);
}
uint32_t ISNSA_IPv4toISNS(void* record, uint32_t /*mode*/) {
  LOG_ENTER();
  return writeServer(record, ISNS_PAR_ADDRESS_IPV4, kAddressIPv4);
}
uint32_t ISNSA_IPv6toISNS(void* record, uint32_t /*mode*/) {
  LOG_ENTER();
  return writeServer(record, ISNS_PAR_ADDRESS_IPV6, kAddressIPv6);
}
uint32_t ISNSIPv6ONtoISNS(void* /*record*/, uint32_t /*mode*/) {
  LOG_ENTER();
  return kParamOk;
}
uint32_t ISNS_PORTtoISNS(void* record, uint32_t /*mode*/) {
  LOG_ENTER();
  RVX_ISNS_CONFIG* isns = recordOf(record);
  const int32_t* port = numberAt(ISNS_PAR_PORT);
  if (isns == nullptr || port == nullptr) return kParamInvalid;
  isns->PortNumber = static_cast<uint16_t>(*port);
  return kParamOk;
}

// Back out of the record.

uint32_t getISNSON(void* record, char* /*text*/) {
  LOG_ENTER();
  const RVX_ISNS_CONFIG* isns = recordOf(record);
  return isns != nullptr ? isns->performiSNSDiscovery : 0;
}
uint32_t getISNSA(void* record, char* text) {
  LOG_ENTER();
  return showServer(record, text, AddressForm::kKeepType);
}
uint32_t getISNSA_IPv4(void* record, char* text) {
  LOG_ENTER();
  return showServer(record, text, AddressForm::kKeepType);
}
uint32_t getISNSA_IPv6(void* record, char* text) {
  LOG_ENTER();
  return showServer(record, text, AddressForm::kIPv6);
}
uint32_t getISNSIPv6ON(void* record, char* /*text*/) {
  LOG_ENTER();
  const RVX_ISNS_CONFIG* isns = recordOf(record);
  return isns != nullptr ? isns->performiSNSDiscovery : 0;
}
uint32_t getISNS_PORT(void* record, char* /*text*/) {
  LOG_ENTER();
  const RVX_ISNS_CONFIG* isns = recordOf(record);
  return isns != nullptr ? isns->PortNumber : 0;
}

int32_t print_ADDR(const uint8_t* address) {
  if (address == nullptr) return 1;
  const uint8_t* a = address;
  fprintf(stdout,
          "IPAddress=(0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x "
          "0x%02x 0x%02x 0x%02x 0x%02x 0x%02x)\n",
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
          a[14], a[15]);
  fflush(stdout);
  return 0;
}
