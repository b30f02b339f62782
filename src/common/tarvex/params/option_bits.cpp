// The option-bit setters shared by the port and target settings, the iSCSI option comparisons, and
// the to-record and get callbacks of the port settings rows that follow no plain descriptor.
#include "params/option_bits.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/ids.h"
#include "core/trace.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "params/param_descriptors.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"

namespace {

constexpr uint32_t kNoCurrentPortResult = 103;

// Option-word bits with rules of their own.
constexpr uint16_t kDelayedAckDisable = 0x8000;     ///< TCPOptions: delayed ACK off
constexpr uint16_t kJ315DelayedAckDisable = 0x400;  ///< addFWOptions on a J315
constexpr uint16_t kIPv4Enable = 0x8000;            ///< IPOptions
constexpr uint16_t kIPv6Enable = 0x8000;            ///< IPv6Options
constexpr uint16_t kTcpDhcp = 0x200;                ///< TCPOptions
constexpr uint16_t kZioEnable = 0x4000;             ///< FWOptions
constexpr uint16_t kErrorRecoveryBits = 0x3;        ///< iSCSIOptions bits 0-1
constexpr uint32_t kErrorRecoveryMax = 3;

constexpr uint16_t kJumboMtu = 9000;
constexpr uint16_t kStandardMtu = 1500;

// The iSCSI option bits that the comparisons test (the rows' bits of the settings table).
constexpr uint16_t kForceNegotiate = 0x8000;
constexpr uint16_t kSendMarkers = 0x4000;
constexpr uint16_t kHeaderDigests = 0x2000;
constexpr uint16_t kDataDigests = 0x1000;
constexpr uint16_t kImmediateData = 0x800;
constexpr uint16_t kInitialR2T = 0x400;
constexpr uint16_t kDataSeqInOrder = 0x200;
constexpr uint16_t kDataPduInOrder = 0x100;
constexpr uint16_t kChapAuth = 0x80;
constexpr uint16_t kSnack = 0x40;
constexpr uint16_t kDiscoveryLogout = 0x20;
constexpr uint16_t kBidiChapAuth = 0x10;
constexpr uint16_t kStrictLogin = 0x4;

const int32_t* numberAt(const void* value) { return static_cast<const int32_t*>(value); }

uint32_t setBits(uint16_t* word, const void* value, uint16_t mask, Sense sense) {
  if (word == nullptr) return kParamInvalid;
  return applyOptionBit(*word, numberAt(value), mask, sense);
}

FW* imageOf(void* record) { return static_cast<FW*>(record); }

/// The port whose image is being edited: the loaded port that owns `image`, else the current port.
hbaEntry_t* portOfImage(const FW* image) {
  for (const auto& slot : HBA_hbaTable) {
    if (slot && slot->IFW && &slot->IFW->IFW_image == image) return slot.get();
  }
  return HBA_getCurrentHBA();
}

bool isJ327(const hbaEntry_t* hba) { return static_cast<int32_t>(hba->hbaModel) == kModelJ327; }

/// The row's pending number; null when none.
const int32_t* pendingAt(uint32_t row) { return numberAt(HBA_PARAM_VALUE(row)); }

/// One IPv4 enable row: the port being edited must be (`onJ327`) or must not be a J327.
uint32_t writeIPv4Enable(void* record, uint32_t row, bool onJ327, const char* name) {
  FW* image = imageOf(record);
  const hbaEntry_t* hba = image != nullptr ? portOfImage(image) : nullptr;
  const int32_t* value = pendingAt(row);
  if (image == nullptr || hba == nullptr || value == nullptr) return kParamNotApplicable;
  if (isJ327(hba) != onJ327) {
    LOG_TRACE("%s: not for model 0x%x\n", name, hba->hbaModel);
    return kParamNotApplicable;
  }
  return setIPOptBool(&image->DeviceInfo, value, kIPv4Enable);
}

uint32_t readIPv4Enable(void* record, bool onJ327) {
  const FW* image = imageOf(record);
  const hbaEntry_t* hba = image != nullptr ? portOfImage(image) : nullptr;
  if (image == nullptr || hba == nullptr || isJ327(hba) != onJ327) return kParamNotApplicable;
  return image->DeviceInfo.IPOptions & kIPv4Enable;
}

void formatState(uint8_t state, const char* const* names, size_t count, char* text) {
  if (text == nullptr) return;
  if (state < count) {
    snprintf(text, kParamGetTextSize, "%s", names[state]);
  } else {
    snprintf(text, kParamGetTextSize, "%u", state);
  }
}

uint32_t compareRowBit(const FW* image, uint32_t row, uint16_t mask) {
  if (image == nullptr) return kParamInvalid;
  return compareISCSIOptBool(&image->DeviceInfo, HBA_PARAM_VALUE(row), mask);
}

}  // namespace

// Option-bit setters.

uint32_t setFWOptBool(FW* image, const void* value, uint16_t mask) {
  return setBits(image ? &image->FWOptions : nullptr, value, mask, Sense::kDirect);
}
uint32_t setFWOptBool_Disable(FW* image, const void* value, uint16_t mask) {
  return setBits(image ? &image->FWOptions : nullptr, value, mask, Sense::kInverted);
}
uint32_t setIPOptBool(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->IPOptions : nullptr, value, mask, Sense::kDirect);
}
uint32_t setIPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->IPOptions : nullptr, value, mask, Sense::kInverted);
}
uint32_t setIPv6OptBool(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->IPv6Options : nullptr, value, mask, Sense::kDirect);
}
uint32_t setIPv6AddOptBool(FW* image, const void* value, uint16_t mask) {
  return setBits(image ? &image->IPv6AddOptions : nullptr, value, mask, Sense::kDirect);
}
uint32_t setTCPOptBool(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->TCPOptions : nullptr, value, mask, Sense::kDirect);
}
uint32_t setTCPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->TCPOptions : nullptr, value, mask, Sense::kInverted);
}
uint32_t setIPv6TCPOptBool(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->IPv6TCPOptions : nullptr, value, mask, Sense::kDirect);
}
uint32_t setIPv6TCPOptBool_Disable(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->IPv6TCPOptions : nullptr, value, mask, Sense::kInverted);
}
uint32_t setISCSIOptBool(DeviceInfo* info, const void* value, uint16_t mask) {
  return setBits(info ? &info->iSCSIOptions : nullptr, value, mask, Sense::kDirect);
}

// Comparisons.

uint32_t compareISCSIOptBool(const DeviceInfo* info, const void* value, uint16_t mask) {
  const int32_t* number = numberAt(value);
  if (info == nullptr || number == nullptr) return kParamInvalid;
  const bool set = (info->iSCSIOptions & mask) != 0;
  const bool differs = (*number == kValueOn && !set) || (*number == kValueOff && set);
  return differs ? 1 : kParamInvalid;
}

uint32_t compareFNK(const FW* image) {
  return compareRowBit(image, PAR_Force_Negotiate_Main_iSCSI_Keys, kForceNegotiate);
}
uint32_t compareISM(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Send_Markers, kSendMarkers);
}
uint32_t compareIHD(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Header_Digests, kHeaderDigests);
}
uint32_t compareIDD(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Data_Digests, kDataDigests);
}
uint32_t compareIID(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Immediate_Data, kImmediateData);
}
uint32_t compareIIR2T(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Initial_R2T, kInitialR2T);
}
uint32_t compareIDSIO(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Data_Seq_In_Order, kDataSeqInOrder);
}
uint32_t compareISDPIO(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Data_PDU_In_Order, kDataPduInOrder);
}
uint32_t compareICA(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_CHAP_Auth, kChapAuth);
}
uint32_t compareIBCA(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Bidi_CHAP_Auth, kBidiChapAuth);
}
uint32_t compareISNACK(const FW* image) { return compareRowBit(image, PAR_iSCSI_Snack, kSnack); }
uint32_t compareIDL(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Discovery_Logout, kDiscoveryLogout);
}
uint32_t compareISL(const FW* image) {
  return compareRowBit(image, PAR_iSCSI_Strict_Login, kStrictLogin);
}

uint32_t exposeIFW(RVXGT_HANDLE device, const FW* image, const char* label) {
  if (label != nullptr) {
    printf("device=0x%lx %s\n", static_cast<unsigned long>(device), label);
  } else {
    printf("device=0x%lx\n", static_cast<unsigned long>(device));
  }
  if (image == nullptr) return 1;
  printf("devid=0x%lx IFW_image->DeviceInfo.IPOptions=0x%x\n", static_cast<unsigned long>(device),
         image->DeviceInfo.IPOptions);
  return 0;
}

void formatAddressState(uint8_t state, char* text) {
  formatState(state, IP_ADDR_STATE_STRING, std::size(IP_ADDR_STATE_STRING), text);
}

void formatRouterState(uint8_t state, char* text) {
  formatState(state, DEFAULT_ROUTER_STATE_STRING, std::size(DEFAULT_ROUTER_STATE_STRING), text);
}

uint32_t formatAddressField(const ISCSIIPADDR& field, AddressForm form, char* text) {
  char shown[kIPv6TextSize] = {};
  const bool ipv6 = form == AddressForm::kIPv6 || field.Type == kAddressIPv6;
  IPaddToStr(field.IPAddress, shown, static_cast<int32_t>(ipv6 ? kProtocolIPv6 : kProtocolIPv4));
  snprintf(text, kParamGetTextSize, "%s", shown);
  return kParamOk;
}

// Link rows.

namespace {
constexpr LinkBits kAutoNegRow{{HBAParam, PAR_Auto_neg_Link_Speed},
                               kLinkAutoNegotiation | kLinkAutoNegBits,
                               kLinkAutoNegotiation | kLinkAutoNegBits,
                               kLinkNoAutoNegBit,
                               kLinkAutoNegotiation};
constexpr LinkBits kFlowControlRow{
    {HBAParam, PAR_Duplex_Full}, kLinkFlowControl, kLinkFlowControl, 0, kLinkFlowControl};

struct SpeedCode {
  int32_t code;
  uint16_t bits;
};
// Written by code; read back in this order (the first bit set wins), so "all" reads as 10000.
constexpr SpeedCode kSpeedCodes[] = {{kLinkCode10000, kLinkSpeed10000},
                                     {kLinkCode1000, kLinkSpeed1000},
                                     {kLinkCode100, kLinkSpeed100},
                                     {kLinkCode10, kLinkSpeed10}};
}  // namespace

uint32_t AUTONEGtoPort(void* hba, uint32_t mode) { return writeLinkBits<kAutoNegRow>(hba, mode); }
uint32_t getAUTONEG(void* hba, char* text) { return readLinkBits<kAutoNegRow>(hba, text); }
uint32_t FLOWCONTROLtoPort(void* hba, uint32_t mode) {
  return writeLinkBits<kFlowControlRow>(hba, mode);
}
uint32_t getFLOWCONTROL(void* hba, char* text) { return readLinkBits<kFlowControlRow>(hba, text); }

uint32_t LNKSPDtoPort(void* hba, uint32_t /*mode*/) {
  const int32_t* code = pendingAt(PAR_Link_Speed);
  // Without a code the speed bits would be cleared and none set: leave the word alone.
  if (hba == nullptr || code == nullptr) return kParamInvalid;
  hbaPortConfig_t& link = static_cast<hbaEntry_t*>(hba)->portConfigParams;
  uint16_t bits = 0;
  if (*code == kLinkCodeAll) bits = kLinkSpeedAll;
  for (const SpeedCode& speed : kSpeedCodes) {
    if (speed.code == *code) bits = speed.bits;
  }
  link.linkConfig = static_cast<uint16_t>((link.linkConfig & ~kLinkSpeedMask) | bits);
  link.linkConfigModified = 1;
  return kParamOk;
}

uint32_t getLNKSPD(void* hba, char* /*text*/) {
  if (hba == nullptr) return 0;
  const uint16_t word = static_cast<hbaEntry_t*>(hba)->portConfigParams.linkConfig;
  for (const SpeedCode& speed : kSpeedCodes) {
    if (word & speed.bits) return static_cast<uint32_t>(speed.code);
  }
  return 0;
}

// Callbacks with rules of their own.

uint32_t ENABLE_IPV4toIFW(void* image, uint32_t /*mode*/) {
  return writeIPv4Enable(image, PAR_ENABLE_IPV4, false, "ENABLE_IPV4toIFW");
}

uint32_t getENABLE_IPV4(void* image, char* /*text*/) {
  const uint32_t value = readIPv4Enable(image, false);
  LOG_TRACE("getENABLE_IPV4: Value in val is %d\n", static_cast<int32_t>(value));
  return value;
}

uint32_t ENABLE_J327IPV4toIFW(void* image, uint32_t /*mode*/) {
  return writeIPv4Enable(image, PAR_ENABLE_J327IPV4, true, "ENABLE_J327IPV4toIFW");
}

uint32_t getENABLE_J327IPV4(void* image, char* /*text*/) { return readIPv4Enable(image, true); }

uint32_t getENABLE_IPV6(void* image, char* /*text*/) {
  if (image == nullptr) return 0;
  return imageOf(image)->DeviceInfo.IPv6Options & kIPv6Enable;
}

uint32_t AFDACKtoIFW(void* image, uint32_t /*mode*/) {
  if (HBA_getCurrentHBA() == nullptr) return kNoCurrentPortResult;
  if (image == nullptr) return kParamInvalid;
  return setTCPOptBool_Disable(&imageOf(image)->DeviceInfo, pendingAt(PAR_AFW_Delayed_Ack),
                               kDelayedAckDisable);
}

uint32_t getAFDACK(void* image, char* /*text*/) {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return kNoCurrentPortResult;
  const auto model = static_cast<int32_t>(hba->hbaModel);
  if (model == kModelJ339) {
    return hba->hbaParms && (hba->hbaParms->hbaParms.ReservedTCPConfig & kDelayedAckOn) ? 1 : 0;
  }
  if (image == nullptr) return 0;
  const FW* fw = imageOf(image);
  if (model == kModelJ315) return (fw->addFWOptions & kJ315DelayedAckDisable) == 0 ? 1 : 0;
  return (fw->DeviceInfo.TCPOptions & kDelayedAckDisable) == 0 ? 1 : 0;
}

uint32_t ZIOEtoIFW(void* image, uint32_t /*mode*/) {
  if (checkIfZIOSupported() != 0 || image == nullptr) return kParamInvalid;
  return setFWOptBool(imageOf(image), HBA_PARAM_VALUE(PAR_FW_ZIO_Enable_Mode), kZioEnable);
}

uint32_t ZIOtoIFW(void* image, uint32_t /*mode*/) {
  const int32_t* count = pendingAt(PAR_ZIO);
  if (checkIfZIOSupported() != 0 || image == nullptr || count == nullptr) return kParamInvalid;
  imageOf(image)->ZIO = static_cast<uint8_t>(*count);
  return kParamOk;
}

uint32_t ETtoIFW(void* image, uint32_t /*mode*/) {
  const int32_t* throttle = pendingAt(PAR_ExeThrottle);
  if (suppress_4_Gen2Chip() != 0 || image == nullptr || throttle == nullptr) return kParamInvalid;
  imageOf(image)->DeviceInfo.exeThrottle = static_cast<uint16_t>(*throttle);
  return kParamOk;
}

uint32_t K7KWINSIZtoIFW(void* image, uint32_t /*mode*/) {
  if (hba_isK7K(kCurrentPortInstance) == 0) {
    LOG_TRACE("Not an K7K adapter,so exiting the function.\n");
    return kParamInvalid;
  }
  const int32_t* size = pendingAt(PAR_K7K_TCP_Max_Window_Size);
  if (image == nullptr || size == nullptr) {
    LOG_TRACE("HBAParam[PAR_K7K_TCP_Max_Window_Size].value is NULL\n");
    return kParamNotApplicable;
  }
  imageOf(image)->BlockWord16 = static_cast<uint16_t>(*size);
  return kParamOk;
}

uint32_t getK7KWINSIZ(void* image, char* /*text*/) {
  if (hba_isK7K(kCurrentPortInstance) == 0) return kParamInvalid;
  if (image == nullptr) return kParamNotApplicable;
  return imageOf(image)->BlockWord16;
}

uint32_t IERtoIFW(void* image, uint32_t /*mode*/) {
  const int32_t* level = pendingAt(PAR_iSCSI_Error_Recovery_Level);
  if (image == nullptr || level == nullptr) return kParamInvalid;
  uint16_t& word = imageOf(image)->DeviceInfo.iSCSIOptions;
  const uint32_t bits = *level >= 1 && static_cast<uint32_t>(*level) <= kErrorRecoveryMax
                            ? static_cast<uint32_t>(*level)
                            : 0;
  word = static_cast<uint16_t>((word & ~kErrorRecoveryBits) | bits);
  return kParamOk;
}

uint32_t LRGFRMtoIFW(void* image, uint32_t /*mode*/) {
  const int32_t* value = pendingAt(PAR_Large_Frames);
  if (image == nullptr || value == nullptr) return kParamInvalid;
  if (*value == kValueOn) {
    imageOf(image)->EthernetMTU = kJumboMtu;
  } else if (*value == kValueOff) {
    imageOf(image)->EthernetMTU = kStandardMtu;
  } else {
    return kParamInvalid;
  }
  return kParamOk;
}

uint32_t getLRGFRM(void* image, char* /*text*/) {
  if (image == nullptr) return 0;
  return imageOf(image)->EthernetMTU != kStandardMtu ? 1 : 0;
}

uint32_t IPLLtoIFW(void* image, uint32_t /*mode*/) {
  const auto* bytes = static_cast<const uint8_t*>(HBA_PARAM_VALUE(PAR_IPv6_Addr_Local_link));
  if (image == nullptr || bytes == nullptr) return kParamInvalid;
  FW* fw = imageOf(image);
  memcpy(fw->IPv6InterfaceID, bytes + kAddressBytes - sizeof fw->IPv6InterfaceID,
         sizeof fw->IPv6InterfaceID);
  return kParamOk;
}

uint32_t getIPLL(void* image, char* text) {
  if (image == nullptr || text == nullptr) return kParamInvalid;
  const FW* fw = imageOf(image);
  uint8_t address[kAddressBytes] = {0xFE, 0x80};
  memcpy(address + kAddressBytes - sizeof fw->IPv6InterfaceID, fw->IPv6InterfaceID,
         sizeof fw->IPv6InterfaceID);
  char shown[kIPv6TextSize] = {};
  IPaddToStr(address, shown, static_cast<int32_t>(kProtocolIPv6));
  snprintf(text, kParamGetTextSize, "%s", shown);
  return kParamOk;
}

uint32_t getIPv6AD_LLINK(void* image, char* text) {
  if (image == nullptr || text == nullptr) return kParamInvalid;
  const FW* fw = imageOf(image);
  uint8_t address[kAddressBytes] = {};
  const uint32_t parsed = IPaddStrToUint("fe80::", address, kProtocolIPv6);
  if (parsed != kParamOk) return parsed;
  memcpy(address + kAddressBytes - sizeof fw->IPv6InterfaceID, fw->IPv6InterfaceID,
         sizeof fw->IPv6InterfaceID);
  IPaddToStr(address, text, static_cast<int32_t>(kProtocolIPv6));
  return kParamOk;
}

uint32_t getIPv6AD_ROUTABLE0(void* image, char* text) {
  if (image == nullptr || text == nullptr) return kParamInvalid;
  IPaddToStr(imageOf(image)->IPv6Address0.IPAddress, text, static_cast<int32_t>(kProtocolIPv6));
  return kParamOk;
}

uint32_t getIPv6AD_ROUTABLE1(void* image, char* text) {
  if (image == nullptr || text == nullptr) return kParamInvalid;
  IPaddToStr(imageOf(image)->IPv6Address1.IPAddress, text, static_cast<int32_t>(kProtocolIPv6));
  return kParamOk;
}

uint32_t SIPADtoIFW(void* /*image*/, uint32_t /*mode*/) { return kParamInvalid; }

uint32_t getEmptyText(void* /*image*/, char* text) {
  if (text != nullptr) text[0] = '\0';
  return kParamOk;
}

uint32_t TCPDHCPtoIFW(void* image, uint32_t /*mode*/) {
  const int32_t* value = pendingAt(PAR_TCP_DHCP);
  if (image == nullptr || value == nullptr) return kParamOk;
  return setTCPOptBool(&imageOf(image)->DeviceInfo, value, kTcpDhcp);
}

uint32_t getTCPDHCP(void* image, char* /*text*/) {
  if (image == nullptr) return 0;
  return imageOf(image)->DeviceInfo.TCPOptions & kTcpDhcp;
}

uint32_t displayOnlytoIFW(void* /*image*/, uint32_t /*mode*/) { return kParamOk; }

namespace {
template <uint8_t FW::*kState, void (*kFormat)(uint8_t, char*)>
uint32_t getState(void* image, char* text) {
  if (image == nullptr || text == nullptr) return kParamInvalid;
  kFormat(imageOf(image)->*kState, text);
  return kParamOk;
}
}  // namespace

uint32_t getIPV4IPSTATE(void* image, char* text) {
  return getState<&FW::IPv4AddrState, formatAddressState>(image, text);
}
uint32_t getIPV6LLIPSTATE(void* image, char* text) {
  return getState<&FW::IPv6LinkLocalAddrState, formatAddressState>(image, text);
}
uint32_t getIPV6ADDR0STATE(void* image, char* text) {
  return getState<&FW::IPv6Address0State, formatAddressState>(image, text);
}
uint32_t getIPV6ADDR1STATE(void* image, char* text) {
  return getState<&FW::IPv6Address1State, formatAddressState>(image, text);
}
uint32_t getIPV6DRSTATE(void* image, char* text) {
  return getState<&FW::IPv6DefaultRouterState, formatRouterState>(image, text);
}

uint32_t getACBV(void* image, char* /*text*/) {
  return image != nullptr ? imageOf(image)->ACBVersion : 0;
}
