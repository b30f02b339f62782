// The read, set and check callbacks of the port settings rows that follow no plain descriptor: the
// model-gated rows, the address parsers and the IPv6 rows gated by the choices pending beside them.
#include "params/hba_param_callbacks.h"

#include <cctype>
#include <cstring>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/hba_param_table.h"
#include "params/param_descriptors.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"

namespace {

// Only suppress_4_Gen2Chip answers with this, to tell a missing port from the 100 of a
// second-generation port. Callers that test for nonzero treat both as a refusal.
constexpr uint32_t kNoCurrentPortResult = 103;
constexpr uint32_t kNotAnAddress = 136;

constexpr uint32_t kProtocolEither = 0;  ///< IPv4 first, then IPv6
constexpr int32_t kFoundIPv6 = 6;

constexpr int32_t kShortMax = 65535;
constexpr int32_t kPriorityMax = 7;
constexpr int32_t kZioMin = 2;
constexpr int32_t kZioMax = 16;
constexpr const char* kAllZeroAddress = "::";
// The link-local prefix fe80::/64: its first byte, the top bits of its second, and its length.
constexpr uint8_t kLinkLocalFirst = 0xFE;
constexpr uint8_t kLinkLocalTopMask = 0xC0;
constexpr uint8_t kLinkLocalTop = 0x80;
constexpr size_t kLinkLocalPrefixBytes = 8;

// Null means that nothing is pending for the row. The cast holds only for rows whose value is kept
// as a 32-bit number; address and text values have to be taken from HBA_PARAM_VALUE directly.
const int32_t* pendingAt(uint32_t row) { return static_cast<const int32_t*>(HBA_PARAM_VALUE(row)); }

// A missing value counts as not on. A missing IPv6 enable therefore closes the rows that depend on
// it, while a missing automatic-address switch leaves the address row open.
bool pendingOn(uint32_t row) {
  const int32_t* value = pendingAt(row);
  return value != nullptr && *value == kValueOn;
}

// Hands back the pending number itself rather than a status, or all bits set when there is none.
// The editor compares a read result only with 100, so neither outcome of a switch hides its row
// there.
uint32_t pendingChoice(uint32_t row) {
  const int32_t* value = pendingAt(row);
  return value != nullptr ? static_cast<uint32_t>(*value) : kParamNotApplicable;
}

// Also false without a current port, so the negated test holds when there is no port at all;
// callers that negate it test for the port as well.
bool currentIsJ327() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && static_cast<int32_t>(hba->hbaModel) == kModelJ327;
}

bool currentIsGen2() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0;
}

/// Stores 16 address bytes as row `row`'s pending value. Address kinds take them through the value
/// store; the text-kind rows hold them followed by zeros. A read-only row refuses with 201.
uint32_t storeAddress(uint32_t row, const uint8_t* bytes) {
  paramEntry_t& entry = HBAParam[row];
  const uint32_t base = entry.kind & kParamKindMask;
  if (base == kParamIPv4 || base == kParamIPv6) {
    // The value store takes a text pointer, but for the address kinds it is given the 16 raw bytes
    // through it. They are not a terminated string.
    return FW_SetParam(reinterpret_cast<const char*>(bytes), entry.kind, &entry.value);
  }
  if (const uint32_t result = FW_GetMem(&entry.value, entry.kind); result != kParamOk) {
    return result;
  }
  memcpy(entry.value, bytes, kAddressBytes);
  return kParamOk;
}

/// Parses `text` by protocol and stores it into `row`; a parse error is returned unchanged.
uint32_t parseAndStore(uint32_t row, const char* text, uint32_t protocol) {
  // Zeroed first, so a byte the parser does not write is stored as zero and not as leftover stack
  // content.
  uint8_t bytes[kAddressBytes] = {};
  if (const uint32_t result = IPaddStrToUint(text, bytes, protocol); result != kParamOk) {
    return result;
  }
  return storeAddress(row, bytes);
}

/// The IPv4 rows of the image: IPv4 text only. Their fields keep four bytes of an IPv4 address, so
/// an IPv6 text is refused rather than stored cut.
uint32_t setIPv4Only(uint32_t row, const char* text) {
  if (text == nullptr) return kParamInvalid;
  uint8_t bytes[kAddressBytes] = {};
  int32_t found = kProtocolNone;
  // Both protocols are tried so that a well-formed IPv6 text is recognised and answered with 136,
  // apart from the parser's own error for a text that is no address.
  const uint32_t result = IPaddStrToUintWithProtType(text, bytes, kProtocolEither, &found);
  if (result != kParamOk) return result;
  if (found == kFoundIPv6) return kNotAnAddress;
  return storeAddress(row, bytes);
}

/// The empty text stands for the all-zero address.
uint32_t setOptionalAddress(uint32_t row, const char* text) {
  if (text == nullptr) return kParamInvalid;
  return parseAndStore(row, text[0] == '\0' ? kAllZeroAddress : text, kProtocolEither);
}

// The row's own kind decides how the text is stored, so one helper serves number, on/off and text
// rows. The store gets the address of the value pointer because it fills in the row's pending
// value.
uint32_t storeRow(uint32_t row, const char* text) {
  paramEntry_t& entry = HBAParam[row];
  return FW_SetParam(text, entry.kind, &entry.value);
}

/// All bits without a current port or off the model; 100 without a value; else 0.
uint32_t checkOnModel(uint32_t row, bool modelMatches) {
  // The port is tested here because the caller's condition can hold without one: checkIPVLANEnable
  // passes true, and !currentIsJ327() is true when there is no port.
  if (HBA_getCurrentHBA() == nullptr || !modelMatches) return kParamNotApplicable;
  return HBA_PARAM_VALUE(row) != nullptr ? kParamOk : kParamInvalid;
}

// Both bounds are included and a missing value fails. With the ZIO bounds 2 and 16, the values 2
// and 16 pass while 1 and 17 give 100.
uint32_t inRange(uint32_t row, int32_t minimum, int32_t maximum) {
  const int32_t* value = pendingAt(row);
  return value != nullptr && *value >= minimum && *value <= maximum ? kParamOk : kParamInvalid;
}

/// Parses an IPv6 text into `bytes`.
uint32_t parseIPv6(const char* text, uint8_t* bytes) {
  return IPaddStrToUint(text, bytes, kProtocolIPv6);
}

}  // namespace

// Model tests.

uint32_t suppress_4_Gen2Chip() {
  if (HBA_getCurrentHBA() == nullptr) return kNoCurrentPortResult;
  return currentIsGen2() ? kParamInvalid : kParamOk;
}

uint32_t checkIfZIOSupported() {
  if (HBA_getCurrentHBA() == nullptr || currentIsGen2()) return kParamInvalid;
  return kParamOk;
}

// Reads.

uint32_t readSLPDA() { return pendingChoice(PAR_TCP_SLP_Use_DA); }
uint32_t readSLPUA() { return pendingChoice(PAR_TCP_SLP_UA); }
uint32_t readTCPDHCP() { return pendingChoice(PAR_TCP_DHCP); }
uint32_t readDNSDHCP() { return pendingChoice(PAR_TCP_DNS_Via_DHCP); }
uint32_t readDADHCP() { return pendingChoice(PAR_TCP_SLP_DA_Via_DHCP); }
uint32_t readWinScaleEn() { return pendingChoice(PAR_TCP_Window_Scale_Enable); }
uint32_t readTCPV6SWS() { return pendingChoice(PAR_IPv6_TCP_RxWindowScale); }
uint32_t readENABLE_IPV6() { return pendingChoice(PAR_ENABLE_IPV6); }

// Counterpart of readENABLE_J327IPV4: with a current port, the model lets exactly one of the two
// answer with its pending choice.
uint32_t readENABLE_IPV4() {
  if (HBA_getCurrentHBA() == nullptr || currentIsJ327()) return kParamNotApplicable;
  return pendingChoice(PAR_ENABLE_IPV4);
}

uint32_t readENABLE_J327IPV4() {
  if (!currentIsJ327()) return kParamNotApplicable;
  return pendingChoice(PAR_ENABLE_J327IPV4);
}

// The three automatic-address switches follow the IPv6 enable that is pending, not the one in the
// port's image. ENABLE_IPV6 must therefore be answered first, which its earlier place in the table
// brings about when the editor walks the rows in order.
uint32_t readLOC_LINK_AUTO() {
  return pendingOn(PAR_ENABLE_IPV6) ? pendingChoice(PAR_LOC_LINK_AUTO) : kParamInvalid;
}
uint32_t readROUTABLE_AUTO() {
  return pendingOn(PAR_ENABLE_IPV6) ? pendingChoice(PAR_ROUTABLE_AUTO) : kParamInvalid;
}
uint32_t readLDROUTER_AUTO() {
  return pendingOn(PAR_ENABLE_IPV6) ? pendingChoice(PAR_LDROUTER_AUTO) : kParamInvalid;
}

// Asked for only while IPv6 is on and the address is not automatic: with LOC_LINK_AUTO on the
// answer is 100, with it off or not pending it is 0.
uint32_t readIPv6AD_LLINK() {
  if (!pendingOn(PAR_ENABLE_IPV6) || pendingOn(PAR_LOC_LINK_AUTO)) return kParamInvalid;
  return kParamOk;
}

uint32_t readIPv6AD_ROUTABLE0() {
  if (!pendingOn(PAR_ENABLE_IPV6) || pendingOn(PAR_ROUTABLE_AUTO)) return kParamInvalid;
  return kParamOk;
}

// One switch, ROUTABLE_AUTO, governs both routable addresses.
uint32_t readIPv6AD_ROUTABLE1() { return readIPv6AD_ROUTABLE0(); }

uint32_t readDEFAULT_IPv6_ROUTER() {
  if (!pendingOn(PAR_ENABLE_IPV6) || pendingOn(PAR_LDROUTER_AUTO)) return kParamInvalid;
  // An address has no number to answer with, and its first bytes could read as 100 (skip).
  return HBA_PARAM_VALUE(PAR_Default_IPv6_Router) != nullptr ? kParamOk : kParamNotApplicable;
}

uint32_t readAFWDACK() { return kParamOk; }

// Sets.

uint32_t setIPAD(const char* text) { return setIPv4Only(PAR_IP_Address, text); }
uint32_t setIPSM(const char* text) { return setIPv4Only(PAR_IP_Subnet_Mask, text); }
uint32_t setIPGW(const char* text) { return setIPv4Only(PAR_IP_Gateway, text); }
// An empty text goes to the parser as it is; only the two optional addresses below turn it into
// the zero address.
uint32_t setPDNS(const char* text) { return parseAndStore(PAR_Primary_DNS, text, kProtocolEither); }
uint32_t setSLPA(const char* text) { return parseAndStore(PAR_SLP_Address, text, kProtocolEither); }
uint32_t setSDNS(const char* text) { return setOptionalAddress(PAR_Secondary_DNS, text); }
uint32_t setSIPAD(const char* text) { return setOptionalAddress(PAR_Secondary_IP_Address, text); }

uint32_t setIPv6AD_LLINK(const char* text) {
  uint8_t bytes[kAddressBytes] = {};
  // The validator works from the text and parses it again. Parsing here first yields the bytes to
  // store.
  if (const uint32_t result = parseIPv6(text, bytes); result != kParamOk) return result;
  if (validate8BytesOfLLAddress(text) != kParamOk) return kParamInvalid;
  return storeAddress(PAR_IPv6_Addr_Local_link, bytes);
}

namespace {
// Nothing is stored until the text has parsed and the link-local range is ruled out, so a refused
// text does not overwrite a pending address.
uint32_t setRoutable(uint32_t row, const char* text) {
  uint8_t bytes[kAddressBytes] = {};
  if (const uint32_t result = parseIPv6(text, bytes); result != kParamOk) return result;
  if (validate10BitsOfRoubableAddresses(text) != kParamOk) return kParamInvalid;
  return storeAddress(row, bytes);
}
}  // namespace

uint32_t setIPv6AD_ROUTABLE0(const char* text) {
  return setRoutable(PAR_IPv6_Addr_Routable0, text);
}
uint32_t setIPv6AD_ROUTABLE1(const char* text) {
  return setRoutable(PAR_IPv6_Addr_Routable1, text);
}

// No prefix test follows the parse, so a link-local router address such as fe80::1 is accepted.
uint32_t setDEFAULT_IPv6_ROUTER(const char* text) {
  return parseAndStore(PAR_Default_IPv6_Router, text, kProtocolIPv6);
}

uint32_t setET(const char* text) {
  if (suppress_4_Gen2Chip() != 0) return kParamInvalid;
  return storeRow(PAR_ExeThrottle, text);
}

uint32_t setENABLE_IPV4(const char* text) {
  if (HBA_getCurrentHBA() == nullptr || currentIsJ327() || text == nullptr) {
    return kParamNotApplicable;
  }
  return storeRow(PAR_ENABLE_IPV4, text);
}

uint32_t setENABLE_J327IPV4(const char* text) {
  if (!currentIsJ327() || text == nullptr) return kParamNotApplicable;
  return storeRow(PAR_ENABLE_J327IPV4, text);
}

uint32_t setK7KWINSIZ(const char* text) {
  // The adapter is tested before the text: another adapter gives 100 even for a missing text, a
  // K7K adapter gives kParamNotApplicable for it.
  if (hba_isK7K(kCurrentPortInstance) == 0) {
    LOG_TRACE("setK7KWINSIZ: HBAParam[PAR_K7K_TCP_Max_Window_Size] is for K7K adapters only\n");
    return kParamInvalid;
  }
  if (text == nullptr) return kParamNotApplicable;
  const uint32_t result = storeRow(PAR_K7K_TCP_Max_Window_Size, text);
  LOG_TRACE("setK7KWINSIZ: HBAParam[PAR_K7K_TCP_Max_Window_Size] stored with %u\n", result);
  return result;
}

// Whether the text is one of the two keywords is not tested here but in check_beacon, so a set
// must be followed by the check.
uint32_t set_beacon(const char* text) {
  if (text == nullptr) return kParamNotApplicable;
  return storeRow(PORT_ISCSI_BEACONING, text);
}

// Checks.

uint32_t checkET() {
  if (suppress_4_Gen2Chip() != 0) return kParamInvalid;
  return inRange(PAR_ExeThrottle, 0, kShortMax);
}

uint32_t checkVLANUPRIOR() {
  if (HBA_getCurrentHBA() == nullptr) return kParamNotApplicable;
  return inRange(PAR_VLAN_User_Priority, 0, kPriorityMax);
}

uint32_t checkIPVLANEnable() { return checkOnModel(PAR_VLAN_Enable, true); }
// Off the J327 model this gives all bits set, which the editor takes as a row to leave out, not as
// a wrong answer.
uint32_t checkAFWSTM() { return checkOnModel(PAR_AFW_Serlz_Task_Mngmt, currentIsJ327()); }
uint32_t checkAFWDACK() { return checkOnModel(PAR_AFW_Delayed_Ack, currentIsJ327()); }
uint32_t checkENABLE_IPV4() { return checkOnModel(PAR_ENABLE_IPV4, !currentIsJ327()); }

// A missing value gives all bits set here, not 100, so on a J327 port the editor offers the row
// only once a value has been loaded into it.
uint32_t checkENABLE_J327IPV4() {
  if (!currentIsJ327() || HBA_PARAM_VALUE(PAR_ENABLE_J327IPV4) == nullptr) {
    return kParamNotApplicable;
  }
  return kParamOk;
}

uint32_t checkENABLE_IPV6() {
  const int32_t* value = pendingAt(PAR_ENABLE_IPV6);
  if (value == nullptr) return kParamInvalid;
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  // "Off" remains valid on a port with IPv6 suppressed. Without a current port the suppression
  // test is passed over and a pending value is accepted.
  if (hba != nullptr && hba_suppress_IPv6(hba) != 0 && *value != kValueOff) return kParamInvalid;
  return kParamOk;
}

uint32_t checkK7KWINSIZ() {
  if (hba_isK7K(kCurrentPortInstance) == 0) {
    LOG_TRACE("checkK7KWINSIZ: HBAParam[PAR_K7K_TCP_Max_Window_Size] is for K7K adapters only\n");
    return kParamInvalid;
  }
  const int32_t* value = pendingAt(PAR_K7K_TCP_Max_Window_Size);
  if (value == nullptr) return kParamInvalid;
  // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails, while 0 and
  // 65535 pass.
  return static_cast<uint32_t>(*value) <= static_cast<uint32_t>(kShortMax) ? kParamOk
                                                                           : kParamInvalid;
}

uint32_t checkZIO() { return inRange(PAR_ZIO, kZioMin, kZioMax); }

uint32_t check_beacon() {
  // This row keeps text, so it is not read through pendingAt. Case is ignored below: "ON" and
  // "Off" both pass.
  const auto* text = static_cast<const char*>(HBA_PARAM_VALUE(PORT_ISCSI_BEACONING));
  if (text == nullptr) {
    LOG_TRACE("HBAParam[PORT_ISCSI_BEACONING].value is NULL\n");
    return kParamInvalid;
  }
  if (HBA_equal_case_insensitive(text, "on") || HBA_equal_case_insensitive(text, "off")) {
    return kParamOk;
  }
  return kParamInvalid;
}

uint32_t checkACBVERSION() { return kParamOk; }

// Validators.

uint32_t validate8BytesOfLLAddress(const char* text) {
  uint8_t bytes[kAddressBytes] = {};
  if (const uint32_t result = parseIPv6(text, bytes); result != kParamOk) return result;
  // The whole second byte must be 0x80, which is narrower than the ten-bit test further down:
  // febf::1 counts as link-local there but is refused here.
  const bool linkLocal = bytes[0] == kLinkLocalFirst && bytes[1] == kLinkLocalTop;
  const bool unspecified = bytes[0] == 0 && bytes[1] == 0;
  if (!linkLocal && !unspecified) return kParamInvalid;
  // Bytes 2 to 7 must be zero; bytes 8 to 15 are not examined. fe80::1 passes, while fe80:1::1
  // fails at byte 3.
  for (size_t i = 2; i < kLinkLocalPrefixBytes; ++i) {
    if (bytes[i] != 0) return kParamInvalid;
  }
  return kParamOk;
}

uint32_t validate10BitsOfRoubableAddresses(const char* text) {
  uint8_t bytes[kAddressBytes] = {};
  if (const uint32_t result = parseIPv6(text, bytes); result != kParamOk) return result;
  // The mask keeps the top two bits of the second byte, so 0x80 to 0xBF are refused after 0xFE.
  // fec0::1 passes, because 0xC0 & 0xC0 is 0xC0.
  if (bytes[0] == kLinkLocalFirst && (bytes[1] & kLinkLocalTopMask) == kLinkLocalTop) {
    return kParamInvalid;
  }
  return kParamOk;
}

int32_t HBA_equal_case_insensitive(const char* a, const char* b) {
  // Two empty texts are not equal: an empty answer matches no keyword.
  if (a == nullptr || b == nullptr || *a == '\0' || strlen(a) != strlen(b)) return 0;
  for (; *a != '\0'; ++a, ++b) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; the cast avoids that. The equal lengths tested above let the end of one text stop the
    // loop for both.
    if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b))) {
      return 0;
    }
  }
  return 1;
}
