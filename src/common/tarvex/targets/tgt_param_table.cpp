// The target parameter table: its rows and the callbacks that tie each row to a target entry.
#include "targets/tgt_param_table.h"

#include <cstdio>
#include <cstring>

#include "base/api_records.h"
#include "base/ids.h"
#include "base/target_records.h"
#include "core/core_errors.h"
#include "core/hex_text.h"
#include "core/trace.h"
#include "params/hba_param_callbacks.h"
#include "params/option_bits.h"
#include "params/param_descriptors.h"
#include "ports/port_record.h"
#include "ports/port_table.h"
#include "support/address_text.h"

namespace {

/// The result without a current port.
constexpr uint32_t kNoPortResult = 103;
/// Characters of a target name: the field keeps 224, a valid name is shorter.
constexpr uint32_t kNameFieldChars = 224;
constexpr uint32_t kIsidBytes = 6;
constexpr uint32_t kFlowLabelBits = 20;
constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kHexPrefixChars = 2;
constexpr uint16_t kTimerScaleShift = 1;
/// The get of a row that has nothing to show as a number.
constexpr uint32_t kNoNumber = 0xFFFFFFFF;
/// The parser's protocol word for IPv4 and then IPv6.
constexpr uint32_t kEitherFamily = 0;
constexpr uint32_t kFlowLabelBytes = 3;
constexpr uint32_t kHexBits = 4;
constexpr uint8_t kLowNibble = 0x0F;
constexpr uint32_t kDecimalBase = 10;

/// The value of one hex digit of either case, -1 for another character.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + static_cast<int>(kDecimalBase);
  if (c >= 'A' && c <= 'F') return c - 'A' + static_cast<int>(kDecimalBase);
  return -1;
}

using Entry = DEVICEENTRYISCSI;

Entry* entryOf(void* record) { return static_cast<Entry*>(record); }
bool isIPv6(const Entry& entry) { return (entry.Options & kEntryIPv6) != 0; }

const int32_t* number(uint32_t row) { return static_cast<const int32_t*>(TgtParam[row].value); }
const char* text(uint32_t row) { return static_cast<const char*>(TgtParam[row].value); }

/// Stores by the row's kind; a refused text leaves the row without a value, so that its check
/// refuses it and no zeroed value is applied.
uint32_t store(uint32_t row, const char* value, uint32_t kind) {
  paramEntry_t& entry = TgtParam[row];
  const uint32_t result = FW_SetParam(value, kind, &entry.value);
  if (result != kParamOk) FW_clearParam(TgtParam, row);
  return result;
}

// Generic callbacks over a row index.

uint32_t readApplies() { return kParamOk; }

template <uint32_t kRow>
uint32_t setByKind(const char* value) {
  return store(kRow, value, TgtParam[kRow].kind);
}

uint32_t storeNothing(const char* /*value*/) { return kParamOk; }

template <uint32_t kRow>
uint32_t checkValue() {
  return TgtParam[kRow].value != nullptr ? kParamOk : kParamInvalid;
}

uint32_t checkAlways() { return kParamOk; }

template <uint32_t kRow, int32_t kMin, int32_t kMax>
uint32_t checkRange() {
  const int32_t* value = number(kRow);
  return value != nullptr && *value >= kMin && *value <= kMax ? kParamOk : kParamInvalid;
}

template <uint32_t kRow>
uint32_t checkBool() {
  return tgt_checkBOOL(kRow);
}

uint32_t writeNothing(void* /*record*/, uint32_t /*mode*/) { return kParamOk; }

// Words and fields of the entry's family.

uint16_t& tcpWord(Entry& entry) {
  return isIPv6(entry) ? entry.DeviceInfo.IPv6TCPOptions : entry.DeviceInfo.TCPOptions;
}
uint16_t& ipWord(Entry& entry) {
  return isIPv6(entry) ? entry.DeviceInfo.IPv6Options : entry.DeviceInfo.IPOptions;
}
uint16_t& portField(Entry& entry) {
  return isIPv6(entry) ? entry.DeviceInfo.IPv6PortNumber : entry.DeviceInfo.portNumber;
}
uint8_t& rxScale(Entry& entry) {
  return isIPv6(entry) ? entry.DeviceInfo.IPv6TCPRxWindowScale
                       : entry.DeviceInfo.TCPRxWindowScaleFactor;
}
uint8_t& txScale(Entry& entry) {
  return isIPv6(entry) ? entry.DeviceInfo.IPv6TCPTxWindowScale
                       : entry.DeviceInfo.TCPTxWindowScaleFactor;
}

using WordOf = uint16_t& (*)(Entry&);
using ByteOf = uint8_t& (*)(Entry&);

/// On when the mask's bit of the family's word is clear (a disable bit).
template <WordOf kWord, uint16_t kMask>
uint32_t getClearBit(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return (kWord(*entryOf(record)) & kMask) == 0 ? 1 : 0;
}

template <WordOf kWord, uint16_t kMask>
uint32_t getSetBit(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return kWord(*entryOf(record)) & kMask;
}

/// The family's TCP word through the shared bit setters: `disable` rows clear the bit for on.
template <uint32_t kRow, uint16_t kMask, bool kDisable>
uint32_t writeTcpBit(void* record, uint32_t /*mode*/) {
  if (record == nullptr) return kParamInvalid;
  DeviceInfo* info = &entryOf(record)->DeviceInfo;
  const void* value = TgtParam[kRow].value;
  if (isIPv6(*entryOf(record))) {
    return kDisable ? setIPv6TCPOptBool_Disable(info, value, kMask)
                    : setIPv6TCPOptBool(info, value, kMask);
  }
  return kDisable ? setTCPOptBool_Disable(info, value, kMask) : setTCPOptBool(info, value, kMask);
}

template <ByteOf kByte>
uint32_t getByte(void* record, char* /*text*/) {
  return record != nullptr ? kByte(*entryOf(record)) : 0;
}

template <uint32_t kRow, ByteOf kByte>
uint32_t writeByte(void* record, uint32_t /*mode*/) {
  const int32_t* value = number(kRow);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  kByte(*entryOf(record)) = static_cast<uint8_t>(*value);
  return kParamOk;
}

/// On sets the mask's bit of `Options`, any other value clears it.
template <uint32_t kRow, uint16_t kMask>
uint32_t writeOptionsBit(void* record, uint32_t /*mode*/) {
  const int32_t* value = number(kRow);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  uint16_t& options = entryOf(record)->Options;
  options = *value == kValueOn ? static_cast<uint16_t>(options | kMask)
                               : static_cast<uint16_t>(options & ~kMask);
  return kParamOk;
}

template <uint16_t kMask>
uint32_t getOptionsBit(void* record, char* /*text*/) {
  return record != nullptr ? entryOf(record)->Options & kMask : 0;
}

// Descriptors of the rows that follow the shared forms.

template <uint32_t kRow>
constexpr ValueRow at() {
  return {TgtParam, kRow};
}

using IscsiBit = OptionBit<Entry, DeviceInfo>;
template <class Field>
using InfoNumber = NumberField<Entry, Field, DeviceInfo>;
template <class Field>
using EntryNumber = NumberField<Entry, Field>;

constexpr IscsiBit kFNK{at<TGTISCSIO_Force_Neg_Main_Keys>(), &DeviceInfo::iSCSIOptions,
                        kTgtIscsiForceNegotiation, Sense::kDirect};
constexpr IscsiBit kSM{at<TGTISCSIO_Send_Markers>(), &DeviceInfo::iSCSIOptions,
                       kTgtIscsiSendMarkers, Sense::kDirect};
constexpr IscsiBit kIHD{at<TGTISCSIO_Header_Digests>(), &DeviceInfo::iSCSIOptions,
                        kTgtIscsiHeaderDigests, Sense::kDirect};
constexpr IscsiBit kIDD{at<TGTISCSIO_Data_Digests>(), &DeviceInfo::iSCSIOptions,
                        kTgtIscsiDataDigests, Sense::kDirect};
constexpr IscsiBit kIID{at<TGTISCSIO_Immediate_Data>(), &DeviceInfo::iSCSIOptions,
                        kTgtIscsiImmediateData, Sense::kDirect};
constexpr IscsiBit kIR2T{at<TGTISCSIO_Initial_R2T>(), &DeviceInfo::iSCSIOptions,
                         kTgtIscsiInitialR2T, Sense::kDirect};
constexpr IscsiBit kDSIO{at<TGTISCSIO_Data_Sequence_In_Order>(), &DeviceInfo::iSCSIOptions,
                         kTgtIscsiDataSeqInOrder, Sense::kDirect};
constexpr IscsiBit kDPIO{at<TGTISCSIO_Data_PDU_In_Order>(), &DeviceInfo::iSCSIOptions,
                         kTgtIscsiDataPduInOrder, Sense::kDirect};
constexpr IscsiBit kCA{at<TGTISCSIO_CHAP_Authentication>(), &DeviceInfo::iSCSIOptions,
                       kIscsiOptionChap, Sense::kDirect};
constexpr IscsiBit kBCA{at<TGTISCSIO_Bidi_CHAP_Authentication>(), &DeviceInfo::iSCSIOptions,
                        kIscsiOptionBidiChap, Sense::kDirect};
constexpr IscsiBit kSNACK{at<TGTISCSIO_Snack>(), &DeviceInfo::iSCSIOptions, kTgtIscsiSnack,
                          Sense::kDirect};
constexpr IscsiBit kLDS{at<TGTISCSIO_Discovery_Logout>(), &DeviceInfo::iSCSIOptions,
                        kTgtIscsiDiscoveryLogout, Sense::kDirect};
constexpr IscsiBit kIS{at<TGTISCSIO_Strict_Login>(), &DeviceInfo::iSCSIOptions,
                       kTgtIscsiStrictLogin, Sense::kDirect};

constexpr EntryNumber<uint32_t> kTID{at<TGT_Target_ID>(), &Entry::TargetID};
constexpr InfoNumber<uint8_t> kRC{at<TGT_RetryCount>(), &DeviceInfo::retryCount};
constexpr InfoNumber<uint8_t> kRD{at<TGT_RetryDelay>(), &DeviceInfo::retryDelay};
constexpr InfoNumber<uint16_t> kDT{at<TGT_DevType>(), &DeviceInfo::deviceType};
constexpr InfoNumber<uint16_t> kET{at<TGT_ExeThrottle>(), &DeviceInfo::exeThrottle};
constexpr InfoNumber<uint16_t> kFB{at<TGT_FirstBurstLen>(), &DeviceInfo::firstBurstSize};
constexpr InfoNumber<uint16_t> kKATO{at<TGT_KeepAliveTimeout>(), &DeviceInfo::keepAliveTimeout};
constexpr InfoNumber<uint16_t> kDTO{at<TGT_DefaultTimeout>(), &DeviceInfo::DefaultTime2Wait};
constexpr InfoNumber<uint16_t> kDT2R{at<TGT_DefaultTime2Retain>(), &DeviceInfo::DefaultTime2Retain};
constexpr InfoNumber<uint16_t> kMB{at<TGT_MaxBurstLen>(), &DeviceInfo::maxBurstSize};
constexpr InfoNumber<uint16_t> kMOR2T{at<TGT_MaxOutstandingR2T>(), &DeviceInfo::maxOutstandingR2T};
constexpr InfoNumber<uint16_t> kMRXDS{at<TGT_MaxRxDataSegmentLen>(),
                                      &DeviceInfo::MaxRxDataSegmentLen};
constexpr InfoNumber<uint16_t> kTMT{at<TGT_TaskManagementTimeout>(),
                                    &DeviceInfo::taskMngmntTimeout};
constexpr EntryNumber<uint16_t> kEC{at<TGT_ExeCount>(), &Entry::exeCount};
constexpr EntryNumber<uint16_t> kTPG{at<TGT_TargetPortalGroupID>(), &Entry::TargetPortalGroupID};
constexpr EntryNumber<uint16_t> kTSID{at<TGT_TargetSessID>(), &Entry::TargetSessID};
constexpr EntryNumber<uint16_t> kMSS{at<TGT_Max_Segment_Size>(), &Entry::MaxSegmentSize};
constexpr EntryNumber<uint16_t> kLOCPORT{at<TGT_Local_TCP_Port>(), &Entry::LocalTCPPort};
constexpr InfoNumber<uint8_t> kTOS{at<TGT_Type_of_Service>(), &DeviceInfo::IPv4TOS};
constexpr InfoNumber<uint8_t> kTC{at<TGT_Traffic_Class>(), &DeviceInfo::IPv6TrafficClass};

// The name (rows 0 and 49 share row 0's value).

uint32_t setName(const char* value) {
  return store(TGT_iSCSI_Name, value, TgtParam[TGT_iSCSI_Name].kind);
}

uint32_t checkName() {
  const char* name = text(TGT_iSCSI_Name);
  return name != nullptr && strnlen(name, kNameFieldChars) < kNameFieldChars ? kParamOk
                                                                             : kParamInvalid;
}

uint32_t nameToDDB(void* record, uint32_t /*mode*/) {
  const char* name = text(TGT_iSCSI_Name);
  if (record == nullptr || name == nullptr) return kParamInvalid;
  uint8_t(&field)[sizeof(EntryInfo::iSCSIName)] = entryOf(record)->EntryInfo.iSCSIName;
  memset(field, 0, sizeof field);
  memcpy(field, name, strnlen(name, kNameFieldChars));
  return kParamOk;
}

uint32_t getName(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const auto* name = reinterpret_cast<const char*>(entryOf(record)->EntryInfo.iSCSIName);
  const size_t length = strnlen(name, kNameFieldChars);
  memcpy(out, name, length);
  out[length] = '\0';
  return kParamOk;
}

// The execution throttle, shut on second-generation ports.

bool throttleShut() { return suppress_4_Gen2Chip() != kParamOk; }

uint32_t readThrottle() { return throttleShut() ? kParamInvalid : kParamOk; }

uint32_t setThrottle(const char* value) {
  if (throttleShut()) return kParamInvalid;
  return setByKind<TGT_ExeThrottle>(value);
}

uint32_t checkThrottle() {
  if (throttleShut()) return kParamInvalid;
  return checkRange<TGT_ExeThrottle, 0, kTgtNumberCheckMax>();
}

uint32_t throttleToDDB(void* record, uint32_t mode) {
  if (throttleShut()) return kParamInvalid;
  return writeNumber<kET>(record, mode);
}

// Bits without a descriptor.

uint32_t getFragmentation(void* record, char* out) {
  return getClearBit<ipWord, kTgtIpFragmentationOff>(record, out);
}

uint32_t errorRecoveryToDDB(void* record, uint32_t /*mode*/) {
  const int32_t* value = number(TGTISCSIO_Error_Recovery_Level);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  uint16_t& word = entryOf(record)->DeviceInfo.iSCSIOptions;
  const uint16_t level = *value >= 1 && *value <= 3 ? static_cast<uint16_t>(*value) : 0;
  word = static_cast<uint16_t>((word & ~kTgtIscsiErrorRecovery) | level);
  return kParamOk;
}

uint32_t getErrorRecovery(void* record, char* /*text*/) {
  return record != nullptr ? entryOf(record)->DeviceInfo.iSCSIOptions & kTgtIscsiErrorRecovery : 0;
}

uint32_t getTimerScale(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return (tcpWord(*entryOf(record)) & kTgtTcpTimerScale) >> kTimerScaleShift;
}

uint16_t& ipv4TcpWord(Entry& entry) { return entry.DeviceInfo.TCPOptions; }

uint32_t timeStampEnableToDDB(void* record, uint32_t /*mode*/) {
  if (record == nullptr) return kParamInvalid;
  return setTCPOptBool(&entryOf(record)->DeviceInfo, TgtParam[TGT_TimeStamp_Enable].value,
                       kTgtTcpTimestampEnable);
}

uint32_t getMaxTxDataSegment(void* /*record*/, char* /*text*/) { return 0; }

// Ports.

uint32_t portToDDB(void* record, uint32_t /*mode*/) {
  const int32_t* value = number(TGT_Port);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  portField(*entryOf(record)) = static_cast<uint16_t>(*value);
  return kParamOk;
}

uint32_t getPort(void* record, char* /*text*/) {
  return record != nullptr ? portField(*entryOf(record)) : 0;
}

uint32_t ipv6PortToDDB(void* record, uint32_t /*mode*/) {
  const int32_t* value = number(TGT_IPv6_Port);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  if (!isIPv6(*entryOf(record))) return kParamOk;
  entryOf(record)->DeviceInfo.IPv6PortNumber = static_cast<uint16_t>(*value);
  return kParamOk;
}

// The initiator session id.

/// The ISID text into its six bytes; 0 or 100.
uint32_t parseIsid(const char* value, uint8_t* bytes) {
  if (value == nullptr) return kParamInvalid;
  return CORE_verifyHexStr(value, bytes, kIsidBytes, kTgtIsidTemplate) == 0 ? kParamOk
                                                                            : kParamInvalid;
}

uint32_t checkIsid() {
  uint8_t bytes[kIsidBytes] = {};
  return parseIsid(text(TGT_InitiatorSessID), bytes);
}

uint32_t isidToDDB(void* record, uint32_t /*mode*/) {
  uint8_t bytes[kIsidBytes] = {};
  if (record == nullptr || parseIsid(text(TGT_InitiatorSessID), bytes) != kParamOk) {
    return kParamInvalid;
  }
  memcpy(entryOf(record)->InitiatorSessID, bytes, sizeof bytes);
  return kParamOk;
}

uint32_t getIsid(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const uint8_t* id = entryOf(record)->InitiatorSessID;
  snprintf(out, kParamGetTextSize, "0x%02x%02x%02x%02x%02x%02x", id[0], id[1], id[2], id[3], id[4],
           id[5]);
  return kParamOk;
}

// Addresses.

/// Parses the text for `protocol` and stores the 16 bytes as the row's value.
uint32_t setAddress(uint32_t row, const char* value, uint32_t protocol) {
  uint8_t bytes[kAddressBytes] = {};
  const uint32_t parsed = IPaddStrToUint(value, bytes, protocol);
  if (parsed != kParamOk) return parsed;
  // The row's whole kind: the store refuses a read-only row.
  return store(row, reinterpret_cast<const char*>(bytes), TgtParam[row].kind);
}

/// The 16 bytes into the entry's address (type word unchanged), or into a send target's.
template <uint32_t kRow>
uint32_t addressToDDB(void* record, uint32_t mode) {
  const void* bytes = TgtParam[kRow].value;
  if (record == nullptr || bytes == nullptr) return kParamInvalid;
  ISCSIIPADDR& address = mode != kTgtToTargetEntry ? static_cast<sendTarget_t*>(record)->address
                                                   : entryOf(record)->EntryInfo.IPAddr;
  memcpy(address.IPAddress, bytes, sizeof address.IPAddress);
  return kParamOk;
}

void addressText(const ISCSIIPADDR& address, bool ipv6, char* out) {
  char shown[kIPv6TextSize] = {};
  IPaddToStr(address.IPAddress, shown, static_cast<int32_t>(ipv6 ? kProtocolIPv6 : kProtocolIPv4));
  snprintf(out, kParamGetTextSize, "%s", shown);
}

uint32_t getTargetAddress(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const ISCSIIPADDR& address = entryOf(record)->EntryInfo.IPAddr;
  addressText(address, address.Type == kAddressIPv6, out);
  return kParamOk;
}

uint32_t setIPv6Address(const char* value) {
  if (value == nullptr) return kParamOk;
  return setAddress(TGT_IPv6_Address, value, kProtocolIPv6);
}

uint32_t getIPv6Address(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  addressText(entryOf(record)->EntryInfo.IPAddr, true, out);
  return kParamOk;
}

/// `IPv6AddrLocal` as IPv6 text while its type word says IPv6; else 100.
uint32_t getLocalAddress(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const ISCSIIPADDR& local = entryOf(record)->IPv6AddrLocal;
  if (local.Type != kAddressIPv6) return kParamInvalid;
  addressText(local, true, out);
  return kParamOk;
}

uint32_t setLocalAddress(const char* value) {
  return setAddress(TGT_Local_IPv6_Address, value, kProtocolIPv6);
}

uint32_t localAddressToDDB(void* record, uint32_t /*mode*/) {
  const void* bytes = TgtParam[TGT_Local_IPv6_Address].value;
  if (record == nullptr || bytes == nullptr || !isIPv6(*entryOf(record))) return kParamInvalid;
  ISCSIIPADDR& local = entryOf(record)->IPv6AddrLocal;
  memcpy(local.IPAddress, bytes, sizeof local.IPAddress);
  local.Type = kAddressIPv6;
  return kParamOk;
}

// Type of service and traffic class: one family each.

uint32_t typeOfServiceToDDB(void* record, uint32_t mode) {
  const int32_t* value = number(TGT_Type_of_Service);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  Entry& entry = *entryOf(record);
  if (isIPv6(entry)) {
    // The group editor shows IPv6 entries this row too: the value it showed and Enter kept
    // changes nothing, so it must not end the apply.
    return *value == entry.DeviceInfo.IPv4TOS ? kParamOk : kTgtRowWrongFamily;
  }
  writeNumber<kTOS>(record, mode);
  entry.DeviceInfo.IPOptions =
      *value != 0 ? static_cast<uint16_t>(entry.DeviceInfo.IPOptions | kTgtIpTypeOfService)
                  : static_cast<uint16_t>(entry.DeviceInfo.IPOptions & ~kTgtIpTypeOfService);
  return kParamOk;
}

uint32_t trafficClassToDDB(void* record, uint32_t mode) {
  if (record == nullptr || number(TGT_Traffic_Class) == nullptr) return kParamInvalid;
  if (!isIPv6(*entryOf(record))) return kTgtRowWrongFamily;
  return writeNumber<kTC>(record, mode);
}

// The flow label.

uint32_t checkFlowLabel() {
  uint8_t label[kFlowLabelBytes] = {};
  return flowLabelHexStrToBin(text(TGT_IPv6_Flow_Label), label);
}

uint32_t flowLabelToDDB(void* record, uint32_t /*mode*/) {
  const char* value = text(TGT_IPv6_Flow_Label);
  if (record == nullptr || value == nullptr) return kParamInvalid;
  if (!isIPv6(*entryOf(record))) return kTgtRowWrongFamily;
  return flowLabelHexStrToBin(value, entryOf(record)->DeviceInfo.IPv6FlowLabel);
}

uint32_t getFlowLabel(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  if (!isIPv6(*entryOf(record))) return kTgtRowWrongFamily;
  return get_hex_flow_label(entryOf(record)->DeviceInfo.IPv6FlowLabel, out);
}

// Delayed ACK, on J327 ports only.

bool currentIsJ327() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && hba->hbaModel == static_cast<uint32_t>(kModelJ327);
}

uint32_t checkDelayedAck() {
  return currentIsJ327() ? checkValue<TGT_J327_Deleyed_ACK>() : kParamInvalid;
}

uint32_t delayedAckToDDB(void* record, uint32_t /*mode*/) {
  if (!currentIsJ327()) return kParamOk;
  if (record == nullptr) return kParamInvalid;
  return setTCPOptBool_Disable(&entryOf(record)->DeviceInfo, TgtParam[TGT_J327_Deleyed_ACK].value,
                               kTgtTcpDelayedAckOff);
}

uint32_t getDelayedAck(void* record, char* out) {
  if (!currentIsJ327()) return 0;
  return getClearBit<ipv4TcpWord, kTgtTcpDelayedAckOff>(record, out);
}

// The source-address selector: which of the port's IPv6 addresses the entry's local address is.

struct PortAddresses {
  uint8_t linkLocal[kAddressBytes];
  uint8_t routable0[kAddressBytes];
  uint8_t routable1[kAddressBytes];
};

using PortAddressGetter = uint32_t (*)(void* image, char* text);

/// One IPv6 address of the port as its getter writes it, parsed back into 16 bytes; 0, or the
/// getter's or the parser's code.
uint32_t portAddress(PortAddressGetter getter, FW& image, uint8_t* bytes) {
  char shown[kParamGetTextSize] = {};
  const uint32_t formed = getter(&image, shown);
  if (formed != kParamOk) return formed;
  return IPaddStrToUint(shown, bytes, kProtocolIPv6);
}

/// The current port's three IPv6 addresses from its initialise-firmware image; 103 without a
/// port, 100 without an image, or the getter's or the parser's code.
uint32_t portAddresses(PortAddresses& out) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return kNoPortResult;
  if (hba->IFW == nullptr) return kParamInvalid;
  FW& image = hba->IFW->IFW_image;
  struct Wanted {
    PortAddressGetter getter;
    uint8_t* bytes;
  };
  for (const Wanted& wanted :
       {Wanted{getIPv6AD_LLINK, out.linkLocal}, Wanted{getIPv6AD_ROUTABLE0, out.routable0},
        Wanted{getIPv6AD_ROUTABLE1, out.routable1}}) {
    const uint32_t read = portAddress(wanted.getter, image, wanted.bytes);
    if (read != kParamOk) return read;
  }
  return kParamOk;
}

bool sameAddress(const uint8_t* left, const uint8_t* right) {
  return memcmp(left, right, kAddressBytes) == 0;
}

/// Whether the port's address that `getter` writes is `address`; an address that cannot be
/// read matches nothing.
bool isPortAddress(PortAddressGetter getter, FW& image, const uint8_t* address) {
  uint8_t bytes[kAddressBytes] = {};
  return portAddress(getter, image, bytes) == kParamOk && sameAddress(address, bytes);
}

uint32_t getSourceAddress(void* record, char* /*text*/) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (record == nullptr || hba == nullptr) return kNoNumber;
  const ISCSIIPADDR& local = entryOf(record)->IPv6AddrLocal;
  if (local.Type != kAddressIPv6) return kNoNumber;
  static constexpr uint8_t kZero[kAddressBytes] = {};
  if (sameAddress(local.IPAddress, kZero)) return kTgtSourceAny;
  if (hba->IFW == nullptr) return kNoNumber;
  FW& image = hba->IFW->IFW_image;
  if (isPortAddress(getIPv6AD_ROUTABLE0, image, local.IPAddress)) return kTgtSourceRoutable0;
  if (isPortAddress(getIPv6AD_ROUTABLE1, image, local.IPAddress)) return kTgtSourceRoutable1;
  uint8_t linkLocal[kAddressBytes] = {};
  if (portAddress(getIPv6AD_LLINK, image, linkLocal) != kParamOk) return kNoNumber;
  return sameAddress(local.IPAddress, linkLocal) ? kTgtSourceLinkLocal : kTgtSourceAny;
}

uint32_t setSourceAddress(const char* value) {
  if (value == nullptr) return kParamOk;
  return setByKind<TGT_IPv6_Source_Addr_Flg>(value);
}

uint32_t sourceAddressToDDB(void* record, uint32_t /*mode*/) {
  if (HBA_getCurrentHBA() == nullptr) return kNoPortResult;
  if (record == nullptr ||
      checkRange<TGT_IPv6_Source_Addr_Flg, kTgtSourceAny, kTgtSourceAddrMax>() != kParamOk) {
    return kParamInvalid;
  }
  uint8_t chosen[kAddressBytes] = {};
  const int32_t selector = *number(TGT_IPv6_Source_Addr_Flg);
  if (selector != kTgtSourceAny) {
    PortAddresses port{};
    const uint32_t read = portAddresses(port);
    if (read != kParamOk) return read;
    const uint8_t* source = selector == kTgtSourceLinkLocal   ? port.linkLocal
                            : selector == kTgtSourceRoutable0 ? port.routable0
                                                              : port.routable1;
    memcpy(chosen, source, sizeof chosen);
  }
  memcpy(entryOf(record)->IPv6AddrLocal.IPAddress, chosen, sizeof chosen);
  return kParamOk;
}

// Redirection.

/// Row 59 reads a target slot: the address of its current-address record.
uint32_t getRedirectAddress(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const TGTENTRY* slot = static_cast<const TGTENTRY*>(record);
  if (slot->CurrentIPInfo == nullptr) return kParamInvalid;
  const ISCSIIPADDR& address = slot->CurrentIPInfo->Addr;
  addressText(address, address.Type == kAddressIPv6, out);
  return kParamOk;
}

uint32_t getRedirectState(void* record, char* out) {
  if (record == nullptr || out == nullptr) return kParamInvalid;
  const uint16_t options = entryOf(record)->Options;
  const bool permanent = (options & kTgtOptPermRedirect) != 0;
  const bool temporary = (options & kTgtOptTempRedirect) != 0;
  const char* state = permanent && temporary ? "Perm & Temp Redirect"
                      : permanent            ? "Permanent Redirect"
                      : temporary            ? "Temporary Redirect"
                                             : "Not Redirected";
  snprintf(out, kParamGetTextSize, "%s", state);
  return kParamOk;
}

constexpr uint32_t kNum = kParamNumber;
constexpr uint32_t kNumRo = kParamNumber | kParamReadOnly;
constexpr uint32_t kText = kParamText;
constexpr uint32_t kTextRo = kParamText | kParamReadOnly;
constexpr uint32_t kName = kParamText | kParamIscsiName;
constexpr uint32_t kBool = kParamOnOff;
constexpr uint32_t kBoolRo = kParamOnOff | kParamReadOnly;
constexpr uint32_t kAddr = kParamIPv4;
constexpr uint32_t kAddr6 = kParamIPv6;
constexpr uint32_t kAddr6Ro = kParamIPv6 | kParamReadOnly;

constexpr uint64_t kGen = kTgtGroupGeneral;
constexpr uint64_t kGenNew = kTgtGroupGeneral | kTgtGroupNewIPv4;
constexpr uint64_t kV6 = kTgtGroupIPv6Entry;
/// The limits a row carries for displays; -1 when none.
constexpr int32_t kNone = -1;
constexpr int32_t kShortMax = 65535;
constexpr int32_t kIdMax = 256;
constexpr int32_t kTimerScaleMax = 7;
constexpr int32_t kRedirectStateChars = 80;
constexpr int32_t kFlowLabelFieldBytes = 3;

struct Callbacks {
  ParamReadFn read;
  ParamSetFn set;
  ParamCheckFn check;
  ParamToRecordFn toRecord;
  ParamGetFn get;
};

constexpr paramEntry_t tgtRow(uint32_t id, const char* name, const char* keyword, uint32_t kind,
                              uint64_t group, int32_t minimum, int32_t maximum, Callbacks calls) {
  return {id,        name,        keyword,        nullptr,   nullptr, kind,    0,      calls.read,
          calls.set, calls.check, calls.toRecord, calls.get, group,   minimum, maximum};
}

/// A read-only row whose value only the entry gives.
template <uint32_t kRow>
constexpr Callbacks shown(ParamGetFn get) {
  return {readApplies, setByKind<kRow>, checkValue<kRow>, writeNothing, get};
}

/// An on/off row over a bit of iSCSIOptions, checked as on or off.
template <const auto& kBit, uint32_t kRow>
constexpr Callbacks iscsiBit() {
  return {readApplies, setByKind<kRow>, checkBool<kRow>, writeOptionBit<kBit>, readOptionBit<kBit>};
}

/// A number row written into its field, checked against a range.
template <const auto& kField, uint32_t kRow, int32_t kMin, int32_t kMax>
constexpr Callbacks numberRow() {
  return {readApplies, setByKind<kRow>, checkRange<kRow, kMin, kMax>, writeNumber<kField>,
          readNumber<kField>};
}

}  // namespace

paramEntry_t TgtParam[kTgtParamSlots] = {
    tgtRow(TGT_iSCSI_Name, "TGT_iSCSI_Name", "TGTINAME", kName, kGenNew, 0, kNameFieldChars,
           {readApplies, setName, checkName, nameToDDB, getName}),
    tgtRow(TGT_Target_ID, "TGT_Target_ID", "TGTID", kNumRo, kGen, 0, kIdMax,
           shown<TGT_Target_ID>(readNumber<kTID>)),
    tgtRow(TGTO_Active, "TGTO_Active", "TGTACT", kBoolRo, kGen, 0, 1,
           shown<TGTO_Active>(getOptionsBit<kEntryDisabled>)),
    tgtRow(TGTO_Access_Granted, "TGTO_Access_Granted", "TGTACC", kBoolRo, kGen, 0, 1,
           shown<TGTO_Access_Granted>(getOptionsBit<kTgtOptAccessGranted>)),
    tgtRow(TGTO_Target_Entry, "TGTO_Target_Entry", "TGTTE", kBoolRo, kGen, 0, 1,
           shown<TGTO_Target_Entry>(getOptionsBit<kTgtOptTargetEntry>)),
    tgtRow(TGTO_Initiator_Entry, "TGTO_Initiator_Entry", "TGTIE", kBoolRo, kGen, 0, 1,
           shown<TGTO_Initiator_Entry>(getOptionsBit<kTgtOptInitiatorEntry>)),
    tgtRow(TGT_RetryCount, "TGT_RetryCount", "TGTRC", kNumRo, kGen, 0, kTgtByteMax,
           shown<TGT_RetryCount>(readNumber<kRC>)),
    tgtRow(TGT_RetryDelay, "TGT_RetryDelay", "TGTRD", kNumRo, kGen, 0, kTgtByteMax,
           shown<TGT_RetryDelay>(readNumber<kRD>)),
    tgtRow(TGT_DevType, "TGT_DevType", "TGTDT", kNumRo, kGen, kNone, kNone,
           shown<TGT_DevType>(readNumber<kDT>)),
    tgtRow(TGT_ExeThrottle, "TGT_ExeThrottle", "TGTET", kNum, kGen, 0, kShortMax,
           {readThrottle, setThrottle, checkThrottle, throttleToDDB, readNumber<kET>}),
    tgtRow(TGT_FirstBurstLen, "TGT_FirstBurstLen", "TGTFB", kNum, kGen, 1, kShortMax,
           numberRow<kFB, TGT_FirstBurstLen, 1, kTgtNumberCheckMax>()),
    tgtRow(TGTIPO_Fragmentation, "TGTIPO_Fragmentation", "TGTIPF", kBoolRo, kGen, 0, 1,
           shown<TGTIPO_Fragmentation>(getFragmentation)),
    tgtRow(TGTISCSIO_Force_Neg_Main_Keys, "TGTISCSIO_Force_Neg_Main_Keys", "TGTFNK", kBool, kGen, 0,
           1, iscsiBit<kFNK, TGTISCSIO_Force_Neg_Main_Keys>()),
    tgtRow(TGTISCSIO_Send_Markers, "TGTISCSIO_Send_Markers", "TGTSM", kBoolRo, kGen, 0, 1,
           shown<TGTISCSIO_Send_Markers>(readOptionBit<kSM>)),
    tgtRow(TGTISCSIO_Header_Digests, "TGTISCSIO_Header_Digests", "TGTIHD", kBool, kGen, 0, 1,
           iscsiBit<kIHD, TGTISCSIO_Header_Digests>()),
    tgtRow(TGTISCSIO_Data_Digests, "TGTISCSIO_Data_Digests", "TGTIDD", kBool, kGen, 0, 1,
           iscsiBit<kIDD, TGTISCSIO_Data_Digests>()),
    tgtRow(TGTISCSIO_Immediate_Data, "TGTISCSIO_Immediate_Data", "TGTIID", kBool, kGen, 0, 1,
           iscsiBit<kIID, TGTISCSIO_Immediate_Data>()),
    tgtRow(TGTISCSIO_Initial_R2T, "TGTISCSIO_Initial_R2T", "TGTIIR2T", kBool, kGen, 0, 1,
           iscsiBit<kIR2T, TGTISCSIO_Initial_R2T>()),
    tgtRow(TGTISCSIO_Data_Sequence_In_Order, "TGTISCSIO_Data_Sequence_In_Order", "TGTDSIO", kBoolRo,
           kGen, 0, 1, shown<TGTISCSIO_Data_Sequence_In_Order>(readOptionBit<kDSIO>)),
    tgtRow(TGTISCSIO_Data_PDU_In_Order, "TGTISCSIO_Data_PDU_In_Order", "TGTDPIO", kBoolRo, kGen, 0,
           1, shown<TGTISCSIO_Data_PDU_In_Order>(readOptionBit<kDPIO>)),
    tgtRow(TGTISCSIO_CHAP_Authentication, "TGTISCSIO_CHAP_Authentication", "TGTCA", kBool, kGen, 0,
           1,
           {readApplies, setByKind<TGTISCSIO_CHAP_Authentication>,
            checkValue<TGTISCSIO_CHAP_Authentication>, writeOptionBit<kCA>, readOptionBit<kCA>}),
    tgtRow(TGTISCSIO_Bidi_CHAP_Authentication, "TGTISCSIO_Bidi_CHAP_Authentication", "TGTBCA",
           kBool, kGen, 0, 1,
           {readApplies, tgt_setTGTBCA, checkValue<TGTISCSIO_Bidi_CHAP_Authentication>,
            writeOptionBit<kBCA>, readOptionBit<kBCA>}),
    tgtRow(TGTISCSIO_Snack, "TGTISCSIO_Snack", "TGTISNACK", kBool, kGen, 0, 1,
           iscsiBit<kSNACK, TGTISCSIO_Snack>()),
    tgtRow(TGTISCSIO_Discovery_Logout, "TGTISCSIO_Discovery_Logout", "TGTLDS", kBool, kGen, 0, 1,
           iscsiBit<kLDS, TGTISCSIO_Discovery_Logout>()),
    tgtRow(TGTISCSIO_Strict_Login, "TGTISCSIO_Strict_Login", "TGTIS", kBool, kGen, 0, 1,
           iscsiBit<kIS, TGTISCSIO_Strict_Login>()),
    tgtRow(TGTISCSIO_Error_Recovery_Level, "TGTISCSIO_Error_Recovery_Level", "TGTIER", kNumRo, kGen,
           0, 3,
           {readApplies, setByKind<TGTISCSIO_Error_Recovery_Level>,
            checkRange<TGTISCSIO_Error_Recovery_Level, 0, kTgtErrorRecoveryCheckMax>,
            errorRecoveryToDDB, getErrorRecovery}),
    tgtRow(TGT_KeepAliveTimeout, "TGT_KeepAliveTimeout", "TGTKATO", kNum, kGen, 0, kShortMax,
           numberRow<kKATO, TGT_KeepAliveTimeout, 0, kTgtNumberCheckMax>()),
    tgtRow(TGT_DefaultTimeout, "TGT_DefaultTimeout", "TGTDTO", kNum, kGen, 0, kTgtNumberCheckMax,
           numberRow<kDTO, TGT_DefaultTimeout, 0, kTgtNumberCheckMax>()),
    tgtRow(TGT_DefaultTime2Retain, "TGT_DefaultTime2Retain", "TGTDT2R", kNumRo, kGen, 0, kShortMax,
           {readApplies, setByKind<TGT_DefaultTime2Retain>, checkValue<TGT_DefaultTime2Retain>,
            writeNumber<kDT2R>, readNumber<kDT2R>}),
    tgtRow(TGT_MaxBurstLen, "TGT_MaxBurstLen", "TGTMB", kNum, kGen, 1, kShortMax,
           numberRow<kMB, TGT_MaxBurstLen, 1, kTgtNumberCheckMax>()),
    tgtRow(TGT_MaxOutstandingR2T, "TGT_MaxOutstandingR2T", "TGTMOR2T", kNum, kGen, 1, kShortMax,
           numberRow<kMOR2T, TGT_MaxOutstandingR2T, 1, kTgtNumberCheckMax>()),
    tgtRow(TGT_MaxRxDataSegmentLen, "TGT_MaxRxDataSegmentLen", "TGTMRXDS", kNumRo, kGen, 1,
           kShortMax,
           {readApplies, setByKind<TGT_MaxRxDataSegmentLen>,
            checkRange<TGT_MaxRxDataSegmentLen, 1, kTgtNumberCheckMax>, writeNothing,
            readNumber<kMRXDS>}),
    tgtRow(TGT_MaxTxDataSegmentLen, "TGT_MaxTxDataSegmentLen", "TGTMTXDS", kNumRo, kGen, 0,
           kShortMax, shown<TGT_MaxTxDataSegmentLen>(getMaxTxDataSegment)),
    tgtRow(TGT_Port, "TGT_Port", "TGTPORT", kNum, kGenNew, 0, kShortMax,
           {readApplies, setByKind<TGT_Port>, checkRange<TGT_Port, 0, kTgtPortMax>, portToDDB,
            getPort}),
    tgtRow(
        TGTTCPO_Nagle, "TGTTCPO_Nagle", "TGTTCPN", kBool, kGen, 0, 1,
        {readApplies, setByKind<TGTTCPO_Nagle>, checkBool<TGTTCPO_Nagle>,
         writeTcpBit<TGTTCPO_Nagle, kTgtTcpNagleOff, true>, getClearBit<tcpWord, kTgtTcpNagleOff>}),
    tgtRow(TGTTCPO_Timer_Scale, "TGTTCPO_Timer_Scale", "TGTTS", kNumRo, kGen, 0, kTimerScaleMax,
           shown<TGTTCPO_Timer_Scale>(getTimerScale)),
    tgtRow(TGTTCPO_Timestamp, "TGTTCPO_Timestamp", "TGTTMS", kBool, kGen, 0, 1,
           {readApplies, setByKind<TGTTCPO_Timestamp>, checkBool<TGTTCPO_Timestamp>,
            writeTcpBit<TGTTCPO_Timestamp, kTgtTcpTimestamps, false>,
            getSetBit<tcpWord, kTgtTcpTimestamps>}),
    tgtRow(TGT_TaskManagementTimeout, "TGT_TaskManagementTimeout", "TGTTMT", kNum, kGen, 0,
           kShortMax, numberRow<kTMT, TGT_TaskManagementTimeout, 0, kTgtPortMax>()),
    tgtRow(TGT_ExeCount, "TGT_ExeCount", "TGTEC", kNumRo, kGen, kNone, kNone,
           shown<TGT_ExeCount>(readNumber<kEC>)),
    tgtRow(TGT_TargetPortalGroupID, "TGT_TargetPortalGroupID", "TGTTPG", kNumRo, kGen, kNone, kNone,
           shown<TGT_TargetPortalGroupID>(readNumber<kTPG>)),
    tgtRow(TGT_InitiatorSessID, "TGT_InitiatorSessID", "TGTISID", kText, kGen, kNone, kNone,
           {readApplies, setByKind<TGT_InitiatorSessID>, checkIsid, isidToDDB, getIsid}),
    tgtRow(TGT_TargetSessID, "TGT_TargetSessID", "TGTTSID", kNumRo, kGen, kNone, kNone,
           shown<TGT_TargetSessID>(readNumber<kTSID>)),
    tgtRow(TGT_TargetIPAddress, "TGT_TargetIPAddress", "TGTIPADD", kAddr,
           kGenNew | kTgtGroupSendTargetIPv4, 0, kAddressBytes,
           {readApplies, tgt_setTGTIPADD, checkValue<TGT_TargetIPAddress>,
            addressToDDB<TGT_TargetIPAddress>, getTargetAddress}),
    tgtRow(TGT_Window_Scale_Enable, "TGT_Window_Scale_Enable", "TGTWINSCALEEN", kBool, kGen, 0, 1,
           {readApplies, setByKind<TGT_Window_Scale_Enable>, checkBool<TGT_Window_Scale_Enable>,
            writeTcpBit<TGT_Window_Scale_Enable, kTgtTcpWindowScaleOff, true>,
            getClearBit<tcpWord, kTgtTcpWindowScaleOff>}),
    tgtRow(TGT_Rx_Window_Scale, "TGT_Rx_Window_Scale", "TGTRXWINSCALE", kNum, kGen, 0,
           kTgtWindowScaleMax,
           {readApplies, setByKind<TGT_Rx_Window_Scale>,
            checkRange<TGT_Rx_Window_Scale, 0, kTgtWindowScaleMax>,
            writeByte<TGT_Rx_Window_Scale, rxScale>, getByte<rxScale>}),
    tgtRow(TGT_Tx_Window_Scale, "TGT_Tx_Window_Scale", "TGTTXWINSCALE", kNumRo, kGen, 0,
           kTgtWindowScaleMax,
           {readApplies, setByKind<TGT_Tx_Window_Scale>, checkValue<TGT_Tx_Window_Scale>,
            writeByte<TGT_Tx_Window_Scale, txScale>, getByte<txScale>}),
    tgtRow(TGT_TimeStamp_Enable, "TGT_TimeStamp_Enable", "TGTTIMESTAMPEN", kBoolRo, kGen, 0, 1,
           {readApplies, setByKind<TGT_TimeStamp_Enable>, checkBool<TGT_TimeStamp_Enable>,
            timeStampEnableToDDB, getSetBit<tcpWord, kTgtTcpTimestampEnable>}),
    tgtRow(TGT_DDB_IPv6, "TGT_DDB_IPv6", "TGTIPv6", kBool, kTgtGroupIPv6Switch, 0, 1,
           {readApplies, tgt_setTGT_DDBIPv6, checkBool<TGT_DDB_IPv6>,
            writeOptionsBit<TGT_DDB_IPv6, kEntryIPv6>, getOptionsBit<kEntryIPv6>}),
    tgtRow(TGT_IPv6_Address, "TGT_IPv6_Address", "TGTIPV6A", kAddr6, kV6 | kTgtGroupSendTargetIPv6,
           0, kAddressBytes,
           {readApplies, setIPv6Address, checkValue<TGT_IPv6_Address>,
            addressToDDB<TGT_IPv6_Address>, getIPv6Address}),
    tgtRow(TGT_IPv6_iSCSIName, "TGT_IPv6_iSCSIName", "TGTINAME_IPv6", kName, kV6, 0,
           kNameFieldChars, {readApplies, setName, checkName, nameToDDB, getName}),
    tgtRow(TGT_IPv6_Port, "TGT_IPv6_Port", "TGTPORT_IPv6", kNum, kV6, 0, kShortMax,
           {readApplies, setByKind<TGT_IPv6_Port>, checkRange<TGT_IPv6_Port, 0, kTgtNumberCheckMax>,
            ipv6PortToDDB, getPort}),
    tgtRow(TGT_DIF_Enable, "TGT_DIF_Enable", "TGTDIFEN_IPv6", kBool, kV6, 0, 1,
           {readApplies, setByKind<TGT_DIF_Enable>, checkValue<TGT_DIF_Enable>,
            writeOptionsBit<TGT_DIF_Enable, kTgtOptDifEnable>, getOptionsBit<kTgtOptDifEnable>}),
    tgtRow(TGT_Max_Segment_Size, "TGT_Max_Segment_Size", "TGTMSS", kNum, kV6, 0, kShortMax,
           numberRow<kMSS, TGT_Max_Segment_Size, 0, kTgtPortMax>()),
    tgtRow(TGT_Local_TCP_Port, "TGT_Local_TCP_Port", "TGTLOCPORT", kNumRo, kGen, 0, kShortMax,
           numberRow<kLOCPORT, TGT_Local_TCP_Port, 0, kTgtPortMax>()),
    tgtRow(TGT_Type_of_Service, "TGT_Type_of_Service", "TGTTOS", kNum, kGen, 0, kTgtByteMax,
           {readApplies, setByKind<TGT_Type_of_Service>,
            checkRange<TGT_Type_of_Service, 0, kTgtByteMax>, typeOfServiceToDDB, readNumber<kTOS>}),
    tgtRow(TGT_Traffic_Class, "TGT_Traffic_Class", "TGTTC", kNumRo, kGen, 0, kTgtByteMax,
           {readApplies, setByKind<TGT_Traffic_Class>,
            checkRange<TGT_Traffic_Class, 0, kTgtByteMax>, trafficClassToDDB, readNumber<kTC>}),
    tgtRow(TGT_Local_IPv6_Address, "TGT_Local_IPv6_Address", "TGTLOCIPV6ADDR", kAddr6Ro, 0, 0,
           kAddressBytes,
           {readApplies, setLocalAddress, checkValue<TGT_Local_IPv6_Address>, localAddressToDDB,
            getLocalAddress}),
    tgtRow(TGT_Perm_Redirect_Option, "TGT_Perm_Redirect_Option", "TGTPRD", kBoolRo, kV6, 0, 1,
           {readApplies, setByKind<TGT_Perm_Redirect_Option>, checkValue<TGT_Perm_Redirect_Option>,
            writeOptionsBit<TGT_Perm_Redirect_Option, kTgtOptPermRedirect>,
            getOptionsBit<kTgtOptPermRedirect>}),
    tgtRow(TGT_Temp_Redirect_Option, "TGT_Temp_Redirect_Option", "TGTTRD", kBoolRo, kV6, 0, 1,
           {readApplies, setByKind<TGT_Temp_Redirect_Option>, checkValue<TGT_Temp_Redirect_Option>,
            writeOptionsBit<TGT_Temp_Redirect_Option, kTgtOptTempRedirect>,
            getOptionsBit<kTgtOptTempRedirect>}),
    tgtRow(TGT_Redirect_IPAddr, "TGT_Redirect_IPAddr", "TGTRDIP", kAddr6Ro, kV6, 0, kAddressBytes,
           {readApplies, storeNothing, checkAlways, writeNothing, getRedirectAddress}),
    tgtRow(TGT_Redirect_IPAddr_State, "TGT_Redirect_IPAddr_State", "TGTRDIP", kTextRo, kV6, 0,
           kRedirectStateChars,
           {readApplies, storeNothing, checkAlways, writeNothing, getRedirectState}),
    tgtRow(TGT_IPv6_Flow_Label, "TGT_IPv6_Flow_Label", "TGTFLWLBL", kText, kV6, 0,
           kFlowLabelFieldBytes,
           {readApplies, setByKind<TGT_IPv6_Flow_Label>, checkFlowLabel, flowLabelToDDB,
            getFlowLabel}),
    tgtRow(TGT_J327_Deleyed_ACK, "TGT_J327_Deleyed_ACK", "TGTJ327DACK", kBool, kGen, 0, 1,
           {readApplies, setByKind<TGT_J327_Deleyed_ACK>, checkDelayedAck, delayedAckToDDB,
            getDelayedAck}),
    tgtRow(TGT_IPv6_Source_Addr_Flg, "TGT_IPv6_Source_Addr_Flg", "TGTSRCADDR", kNum, kV6, 0,
           kAddressBytes,
           {readApplies, setSourceAddress,
            checkRange<TGT_IPv6_Source_Addr_Flg, kTgtSourceAny, kTgtSourceAddrMax>,
            sourceAddressToDDB, getSourceAddress}),
    tgtRow(TGT_IPv6_Source_Addr, "TGT_IPv6_Source_Addr", "TGTSRCADDR_CONT", kTextRo, kV6, 0,
           kAddressBytes, {readApplies, storeNothing, checkAlways, writeNothing, getLocalAddress}),
    {kParamEndId, nullptr, nullptr, nullptr, nullptr, kParamExternal, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, 0, 0, 0},
    {},
    {},
};

uint32_t tgt_checkBOOL(uint32_t row) {
  if (row >= kTgtParamRows) return kParamInvalid;
  const int32_t* value = number(row);
  return value != nullptr && (*value == kValueOn || *value == kValueOff) ? kParamOk : kParamInvalid;
}

uint32_t tgt_setTGTIPADD(const char* value) {
  return setAddress(TGT_TargetIPAddress, value, kEitherFamily);
}

uint32_t tgt_setTGTBCA(const char* value) {
  return setByKind<TGTISCSIO_Bidi_CHAP_Authentication>(value);
}

uint32_t tgt_setTGT_DDBIPv6(const char* value) { return setByKind<TGT_DDB_IPv6>(value); }

uint32_t flowLabelHexStrToBin(const char* value, uint8_t* label) {
  if (value == nullptr || label == nullptr || strncmp(value, "0x", kHexPrefixChars) != 0) {
    return kParamInvalid;
  }
  const char* digits = value + kHexPrefixChars;
  const size_t count = strlen(digits);
  if (count == 0 || count > kTgtFlowLabelDigits) return kParamInvalid;
  uint32_t bits = 0;
  for (size_t i = 0; i < count; ++i) {
    const int digit = hexDigit(digits[i]);
    if (digit < 0) return kParamInvalid;
    bits = (bits << kHexBits) | static_cast<uint32_t>(digit);
  }
  bits &= (1U << kFlowLabelBits) - 1;
  label[0] = static_cast<uint8_t>(bits >> (2 * kBitsPerByte));
  label[1] = static_cast<uint8_t>(bits >> kBitsPerByte);
  label[2] = static_cast<uint8_t>(bits);
  return kParamOk;
}

uint32_t get_hex_flow_label(const uint8_t* label, char* out) {
  if (label == nullptr || out == nullptr) return kParamInvalid;
  snprintf(out, kParamGetTextSize, "0x%x%02x%02x", label[0] & kLowNibble, label[1], label[2]);
  return kParamOk;
}

void show_HB_TgtParam() {
  for (uint32_t row = 0; TgtParam[row].id != kParamEndId; ++row) {
    const paramEntry_t& entry = TgtParam[row];
    PRINT("ro=%d %-40s %-10s acb=%d\n", (entry.kind & kParamReadOnly) != 0 ? 1 : 0,
          entry.optionName, entry.keyword != nullptr ? entry.keyword : "",
          static_cast<int32_t>(entry.acbFlag));
  }
}

uint32_t tgt_is_Gen2Chip() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return kNoPortResult;
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0 ? kParamOk
                                                                                 : kParamInvalid;
}
