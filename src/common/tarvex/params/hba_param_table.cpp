// The rows of the port settings table. Each row names a descriptor (params/param_descriptors.h)
// of the field and bits it edits; its callbacks are the generic ones over that descriptor unless
// the row has rules of its own (params/option_bits.h, params/hba_param_callbacks.h).
#include "params/hba_param_table.h"

#include "params/hba_param_callbacks.h"
#include "params/option_bits.h"
#include "params/param_descriptors.h"

// Five callbacks that do nothing and report success, so a row can fill each slot with a function
// that may be called. The end row uses all five, and the beaconing row uses the last two because
// its text has no field in the image.
uint32_t noopRead() { return kParamOk; }
uint32_t noopSet(const char* /*text*/) { return kParamOk; }
uint32_t noopCheck() { return kParamOk; }
uint32_t nooptoIFW(void* /*record*/, uint32_t /*mode*/) { return kParamOk; }
// The text is left untouched. HBA_getCharVal passes a zeroed buffer, so a text row with this
// callback is formatted as an empty text.
uint32_t noopGet(void* /*record*/, char* /*text*/) { return kParamOk; }

// Pending values live in this one global table and not with a port, so what was left from one port
// would still be there when another is edited. The rows themselves and their callbacks remain.
void HBAParam_clearAll() { FW_clearParamTbl(HBAParam); }

namespace {

/// The read callback of a row that is asked whenever its group is edited.
uint32_t askRow() { return kParamOk; }

// The five function slots of a row, kept apart from its other columns so that a descriptor form
// can supply a whole set and a row can then exchange single slots. The sets are filled by
// position, here and in the braced rows of the table. read and check both take nothing and return
// a number, so swapping those two would still compile.
struct Callbacks {
  ParamReadFn read;
  ParamSetFn set;
  ParamCheckFn check;
  ParamToRecordFn toRecord;
  ParamGetFn get;
};

// Takes the set by value and returns the changed copy, so the helpers nest. For ExeThrottle,
// withWrite(withCheck(withSet(numberRow<kET>(), setET), checkET), ETtoIFW) keeps askRow and
// readNumber from the number form and replaces the three slots between them.
constexpr Callbacks withRead(Callbacks callbacks, ParamReadFn read) {
  callbacks.read = read;
  return callbacks;
}
// The new set decides for itself where the value goes. setIPv6AD_ROUTABLE0, for one, stores into
// PAR_IPv6_Addr_Routable0 whichever row it is called through.
constexpr Callbacks withSet(Callbacks callbacks, ParamSetFn set) {
  callbacks.set = set;
  return callbacks;
}
// Replaces the presence check and does not add to it, so the new check has to deal with a missing
// value itself, as inRange and checkOnModel do.
constexpr Callbacks withCheck(Callbacks callbacks, ParamCheckFn check) {
  callbacks.check = check;
  return callbacks;
}
// After this the descriptor's field and mask no longer decide what is written. The get slot still
// reads through the descriptor unless withGet replaces it too.
constexpr Callbacks withWrite(Callbacks callbacks, ParamToRecordFn toRecord) {
  callbacks.toRecord = toRecord;
  return callbacks;
}
constexpr Callbacks withGet(Callbacks callbacks, ParamGetFn get) {
  callbacks.get = get;
  return callbacks;
}

// The callbacks of each descriptor form: the row's value is stored by its kind and must be present.
template <const auto& kDesc>
constexpr Callbacks bitRow() {
  // The descriptor is a template argument because the callbacks get no row or context: a set
  // receives only the text and a check receives nothing. Each descriptor thus has functions of its
  // own, and a plain pointer to them fits the table.
  return {askRow, storeByKind<kDesc>, checkPresent<kDesc>, writeOptionBit<kDesc>,
          readOptionBit<kDesc>};
}
// Tests only that a value is present. A pending number has 32 bits, so rows over 8-bit and 16-bit
// fields replace the check with a range; 70000, for one, would not fit a 16-bit field.
template <const auto& kDesc>
constexpr Callbacks numberRow() {
  return {askRow, storeByKind<kDesc>, checkPresent<kDesc>, writeNumber<kDesc>, readNumber<kDesc>};
}
// For a number that shares its word with other settings. The descriptor's last mask says which
// bits are wiped before the new value goes in, so it must not reach into a neighbour that has to
// survive.
template <const auto& kDesc>
constexpr Callbacks bitsRow() {
  return {askRow, storeByKind<kDesc>, checkPresent<kDesc>, writeWordBits<kDesc>,
          readWordBits<kDesc>};
}
// Each use below replaces the set with one of the address parsers, because the pending value has
// to be the 16 address bytes and not the typed text.
template <const auto& kDesc>
constexpr Callbacks addressRow() {
  return {askRow, storeByKind<kDesc>, checkPresent<kDesc>, writeAddress<kDesc>, readAddress<kDesc>};
}
// Used for the iSCSI name and alias, whose length limit is part of the descriptor.
template <const auto& kDesc>
constexpr Callbacks textRow() {
  return {askRow, storeByKind<kDesc>, checkPresent<kDesc>, writeText<kDesc>, readText<kDesc>};
}
/// Rows that only show a state of the image.
constexpr Callbacks stateRow(ParamGetFn get) {
  // Set and check succeed without storing anything, so a missing pending value is no error for
  // these rows. They carry the read-only kind as well, so the editor passes over them and only the
  // get callback supplies what is shown.
  return {askRow, noopSet, noopCheck, displayOnlytoIFW, get};
}

// Turns a descriptor and two bounds into a plain function pointer, which is what the check column
// holds. The bounds are fixed at compile time because a check callback takes no arguments and is
// not handed the row's minimum and maximum.
template <const auto& kDesc, int64_t kMin, int64_t kMax>
constexpr ParamCheckFn kSigned = checkSignedRange<kDesc, kMin, kMax>;
// The unsigned form is needed where values above 2147483647 are valid: 0xFFFFFFFF held in a signed
// 32-bit number reads as -1 and would fall below a lower bound of 30000.
template <const auto& kDesc, uint64_t kMin, uint64_t kMax>
constexpr ParamCheckFn kUnsigned = checkUnsignedRange<kDesc, kMin, kMax>;

// The largest value of a 16-bit field. It also serves as a bound of the unsigned check; that
// conversion is accepted because the constant is known at compile time and not negative.
constexpr int64_t kShort = 65535;
// With the largest 32-bit value as maximum, only the lower bound can refuse a value: the reachable
// timer turns down 29999 and takes 30000.
constexpr uint64_t kUnbounded = 0xFFFFFFFF;

// Refers to a row by table and index, so a descriptor finds the pending value at the time of the
// call. Only the address of the table is needed here, which is why constexpr descriptors can name
// it before its definition further down, although its contents change at run time.
constexpr ValueRow at(uint32_t row) { return {HBAParam, row}; }

/// The bit of IPv6AddOptions that switches multicast listener discovery; the automatic-address
/// rows use 0x1, 0x2 and 0x10.
constexpr uint16_t kIPv6AddOptMulticastListenerDiscovery = 0x4;

using FwBit = OptionBit<FW>;
using InfoBit = OptionBit<FW, DeviceInfo>;
// For numbers that are members of FW itself. The field type is deduced by naming it here, so it
// must match the member's declared type or the descriptor does not compile.
template <class Field>
using FwNumber = NumberField<FW, Field>;
// For numbers in the DeviceInfo part of the image. The record handed to the callbacks is still the
// whole FW; the extra template argument tells which structure the member pointer belongs to.
template <class Field>
using InfoNumber = NumberField<FW, Field, DeviceInfo>;
constexpr Sense kOn = Sense::kDirect;
// For bits that are set when the setting is off. With kTCPN, "on" means that 0x20 of TCPOptions is
// clear and "off" that it is set. Exchanging kInv for kOn would reverse both what is shown and
// what is written.
constexpr Sense kInv = Sense::kInverted;

// Firmware options.
constexpr FwBit kFWM{at(PAR_FW_Marker), &FW::FWOptions, 0x400, kInv};
// This bit and its neighbours in FWOptions down to 0x2 belong to read-only rows: they are shown
// with the settings, but the group editor does not ask for them.
constexpr FwBit kFWSA{at(PAR_FW_Stat_Alarm), &FW::FWOptions, 0x200, kOn};
constexpr FwBit kFWAAEN{at(PAR_FW_Accept_AEN), &FW::FWOptions, 0x100, kOn};
constexpr FwBit kFWAC{at(PAR_FW_Access_Control), &FW::FWOptions, 0x80, kOn};
constexpr FwBit kFWSM{at(PAR_FW_Session_Mode), &FW::FWOptions, 0x40, kOn};
constexpr FwBit kFWIM{at(PAR_FW_Initiator_Mode), &FW::FWOptions, 0x20, kOn};
constexpr FwBit kFWTM{at(PAR_FW_Target_Mode), &FW::FWOptions, 0x10, kOn};
constexpr FwBit kFWP{at(PAR_FW_Fast_Posting), &FW::FWOptions, 0x8, kOn};
constexpr FwBit kFWSB{at(PAR_FW_Sense_Buffer_Desc), &FW::FWOptions, 0x2, kOn};
// The one FWOptions bit here whose row can be edited. That row writes through ZIOEtoIFW, so this
// mask serves reading only; a change of the bit has to be made in both places.
constexpr FwBit kZIOE{at(PAR_FW_ZIO_Enable_Mode), &FW::FWOptions, 0x4000, kOn};
constexpr FwBit kAFWDT{at(PAR_AFW_Device_Timeouts), &FW::addFWOptions, 0x8, kInv};
// The row takes only its store from this descriptor. Its check, write and get are named functions
// elsewhere, and they cannot see this constant, which is local to the file. Changing the mask here
// would therefore not change which bit they use.
constexpr InfoBit kAFDACK{at(PAR_AFW_Delayed_Ack), &DeviceInfo::TCPOptions, 0x8000, kInv};
constexpr FwBit kAFWA{at(PAR_AFW_AutoConnect), &FW::addFWOptions, 0x2, kInv};
// Shares addFWOptions with two inverted bits, 0x8 and 0x2, but is itself direct. The row adds
// checkAFWSTM, so it applies on the J327 model only.
constexpr FwBit kAFWSTM{at(PAR_AFW_Serlz_Task_Mngmt), &FW::addFWOptions, 0x400, kOn};
// Mask 0 selects no bit. The row replaces both write and get, so the descriptor only says where
// the pending value is kept for the store and the presence check. Without those replacements the
// row would have no bit to work on.
constexpr InfoBit kLRGFRM{at(PAR_Large_Frames), &DeviceInfo::TCPOptions, 0, kOn};

// Device and connection parameters.
constexpr InfoNumber<uint16_t> kDT{at(PAR_DevType), &DeviceInfo::deviceType};
// Only the get callback still goes through this field: the row replaces set, check and write,
// since the setting is refused on second-generation ports.
constexpr InfoNumber<uint16_t> kET{at(PAR_ExeThrottle), &DeviceInfo::exeThrottle};
constexpr InfoNumber<uint16_t> kFB{at(PAR_FirstBurstLen), &DeviceInfo::firstBurstSize};
constexpr InfoNumber<uint16_t> kKATO{at(PAR_KeepAliveTO), &DeviceInfo::keepAliveTimeout};
constexpr InfoNumber<uint16_t> kDT2R{at(PAR_DefaultTime2Retain), &DeviceInfo::DefaultTime2Retain};
constexpr InfoNumber<uint16_t> kDT2W{at(PAR_DefaultTime2Wait), &DeviceInfo::DefaultTime2Wait};
constexpr InfoNumber<uint16_t> kMBL{at(PAR_MaxBurstLen), &DeviceInfo::maxBurstSize};
constexpr InfoNumber<uint16_t> kMOR2T{at(PAR_MaxOutstandingR2T), &DeviceInfo::maxOutstandingR2T};
constexpr InfoNumber<uint16_t> kMRXDS{at(PAR_MaxRxDataSegmentLen),
                                      &DeviceInfo::MaxRxDataSegmentLen};
constexpr InfoNumber<uint16_t> kPORT{at(PAR_Port), &DeviceInfo::portNumber};

// IPv4 and TCP settings.
constexpr InfoBit kIPF{at(PAR_IP_Fragmentation), &DeviceInfo::IPOptions, 0x10, kInv};
constexpr InfoBit kIPARP{at(PAR_IP_ARP_Redirect), &DeviceInfo::IPOptions, 0x4, kOn};
// The switch is in IPOptions while the VLAN ID and priority share the TCI word, so writing the
// switch leaves both numbers as they are.
constexpr InfoBit kVLAN{at(PAR_VLAN_Enable), &DeviceInfo::IPOptions, 0x2000, kOn};
// The priority keeps the ID, the ID keeps the priority; both clear bit 12.
constexpr WordBits<FW> kVLANUPRIOR{at(PAR_VLAN_User_Priority), &FW::TCI, 0x7, 13, 0xF000};
// The arguments after the member are the value mask, the shift and the bits wiped first. With TCI
// at 0x3064, storing ID 200 wipes 0x1FFF, which leaves 0x2000, and adds 0xC8, giving 0x20C8 with
// priority 1 kept. Storing priority 5 next wipes 0xF000 and adds 5 << 13, which is 0xA000, giving
// 0xA0C8 with the ID kept.
constexpr WordBits<FW> kVLANID{at(PAR_VLAN_ID), &FW::TCI, 0xFFF, 0, 0x1FFF};
constexpr InfoBit kGRARP{at(PAR_Gratuitous_ARP), &DeviceInfo::IPOptions, 0x1000, kOn};
// Serves two rows of the table through kTos. Both work on this one bit, and the pending value is
// the one of PAR_IPv4_TOS_ENABLE.
constexpr InfoBit kTOS_ENABLE{at(PAR_IPv4_TOS_ENABLE), &DeviceInfo::IPOptions, 0x4000, kOn};
constexpr InfoBit kSLPDA{at(PAR_TCP_SLP_Use_DA), &DeviceInfo::TCPOptions, 0x2000, kOn};
constexpr InfoBit kSLPADIS{at(PAR_TCP_Auto_Discovery), &DeviceInfo::TCPOptions, 0x1000, kOn};
constexpr InfoBit kSLPUA{at(PAR_TCP_SLP_UA), &DeviceInfo::TCPOptions, 0x800, kOn};
constexpr InfoBit kSLPSA{at(PAR_TCP_SLP_SA), &DeviceInfo::TCPOptions, 0x400, kOn};
// The row uses TCPDHCPtoIFW and getTCPDHCP, so the mask here takes no part in reading or writing;
// the descriptor serves the store and the presence check.
constexpr InfoBit kTCPDHCP{at(PAR_TCP_DHCP), &DeviceInfo::TCPOptions, 0x200, kOn};
constexpr InfoBit kDNSDHCP{at(PAR_TCP_DNS_Via_DHCP), &DeviceInfo::TCPOptions, 0x100, kOn};
constexpr InfoBit kDADHCP{at(PAR_TCP_SLP_DA_Via_DHCP), &DeviceInfo::TCPOptions, 0x80, kOn};
constexpr InfoBit kTCPN{at(PAR_TCP_Nagle), &DeviceInfo::TCPOptions, 0x20, kInv};
// Three bits that start at bit 1. Value 5 is stored as 5 << 1, which is 0xA, and the wiped bits
// 0xE are exactly the field, so the time-stamp bit 0x1 and the window-scale bit 0x10 on either
// side survive.
constexpr WordBits<FW, DeviceInfo> kTCPTS{at(PAR_TCP_Timer_Scale), &DeviceInfo::TCPOptions, 0x7, 1,
                                          0xE};
constexpr InfoBit kTCPTMS{at(PAR_TCP_Time_Stamp), &DeviceInfo::TCPOptions, 0x1, kOn};
constexpr InfoBit kWINSCALEEN{at(PAR_TCP_Window_Scale_Enable), &DeviceInfo::TCPOptions, 0x10, kInv};
// The factor is a byte of its own in FW, apart from the enable bit above. The row limits it to 0
// through 14, the largest shift that TCP window scaling allows.
constexpr FwNumber<uint8_t> kWINSCALE{at(PAR_TCP_Window_Scale), &FW::TCPWindowScaleFactor};
constexpr AddressField<FW> kIPAD{at(PAR_IP_Address), &FW::IPAddr, AddressForm::kKeepType};
// The mask and gateway rows have the text kind and the IP address row has the IPv4 kind.
// storeAddress therefore copies the 16 bytes into a text buffer for these two and goes through the
// value store for the address.
constexpr AddressField<FW> kIPSM{at(PAR_IP_Subnet_Mask), &FW::SubnetMask, AddressForm::kKeepType};
constexpr AddressField<FW> kIPGW{at(PAR_IP_Gateway), &FW::Gateway, AddressForm::kKeepType};
constexpr AddressField<FW> kSLPA{at(PAR_SLP_Address), &FW::SLPDAAddr, AddressForm::kKeepType};
// The field is one byte, and the row's range of 0 to 255 is exactly what it can hold.
constexpr InfoNumber<uint8_t> kIPV4TOS{at(PAR_IPv4TOS), &DeviceInfo::IPv4TOS};
constexpr InfoNumber<uint8_t> kIPV4TTL{at(PAR_IPv4TTL), &DeviceInfo::IPv4TTL};

// iSCSI settings.
constexpr InfoBit kFNMIK{at(PAR_Force_Negotiate_Main_iSCSI_Keys), &DeviceInfo::iSCSIOptions, 0x8000,
                         kOn};
constexpr InfoBit kISM{at(PAR_iSCSI_Send_Markers), &DeviceInfo::iSCSIOptions, 0x4000, kOn};
constexpr InfoBit kIHD{at(PAR_iSCSI_Header_Digests), &DeviceInfo::iSCSIOptions, 0x2000, kOn};
constexpr InfoBit kIDD{at(PAR_iSCSI_Data_Digests), &DeviceInfo::iSCSIOptions, 0x1000, kOn};
constexpr InfoBit kIID{at(PAR_iSCSI_Immediate_Data), &DeviceInfo::iSCSIOptions, 0x800, kOn};
constexpr InfoBit kIIR2T{at(PAR_iSCSI_Initial_R2T), &DeviceInfo::iSCSIOptions, 0x400, kOn};
constexpr InfoBit kIDSIO{at(PAR_iSCSI_Data_Seq_In_Order), &DeviceInfo::iSCSIOptions, 0x200, kOn};
constexpr InfoBit kISDPIO{at(PAR_iSCSI_Data_PDU_In_Order), &DeviceInfo::iSCSIOptions, 0x100, kOn};
// Both CHAP bits, 0x80 and 0x10, are read-only rows in this table: they are displayed here but not
// asked for by the group editor.
constexpr InfoBit kICA{at(PAR_iSCSI_CHAP_Auth), &DeviceInfo::iSCSIOptions, 0x80, kOn};
constexpr InfoBit kIBCA{at(PAR_iSCSI_Bidi_CHAP_Auth), &DeviceInfo::iSCSIOptions, 0x10, kOn};
constexpr InfoBit kISNACK{at(PAR_iSCSI_Snack), &DeviceInfo::iSCSIOptions, 0x40, kOn};
constexpr InfoBit kID{at(PAR_iSCSI_Discovery_Logout), &DeviceInfo::iSCSIOptions, 0x20, kOn};
constexpr InfoBit kIS{at(PAR_iSCSI_Strict_Login), &DeviceInfo::iSCSIOptions, 0x4, kOn};
// The lowest two bits, unshifted, which gives the levels 0 to 3 that the row's check allows. The
// row writes through IERtoIFW, so the wiped bits given here matter only if the generic write is
// put back.
constexpr WordBits<FW, DeviceInfo> kIER{at(PAR_iSCSI_Error_Recovery_Level),
                                        &DeviceInfo::iSCSIOptions, 0x3, 0, 0x3};
// The limit of 224 characters is the row's maximum and is smaller than the 256-byte field. The two
// have to be changed together, or the table would state another length than the one the text
// callbacks use.
constexpr TextField<FW, uint8_t[256]> kINAME{at(PAR_iSCSI_Name), &FW::iSCSIName, 224};
constexpr TextField<FW, uint8_t[32]> kIALS{at(PAR_iSCSI_Alias), &FW::Alias, 32};

// IPv6 settings.
constexpr InfoBit kEIPV6{at(PAR_ENABLE_IPV6), &DeviceInfo::IPv6Options, 0x8000, kOn};
// The three automatic-address bits share IPv6AddOptions with the listener-discovery bit 0x4, so
// each has to be changed on its own and the word must not be written as a whole.
constexpr FwBit kLOCLA{at(PAR_LOC_LINK_AUTO), &FW::IPv6AddOptions, 0x1, kOn};
constexpr FwBit kRAUTO{at(PAR_ROUTABLE_AUTO), &FW::IPv6AddOptions, 0x2, kOn};
constexpr FwBit kLDRA{at(PAR_LDROUTER_AUTO), &FW::IPv6AddOptions, 0x10, kOn};
constexpr AddressField<FW> kIPR0{at(PAR_IPv6_Addr_Routable0), &FW::IPv6Address0,
                                 AddressForm::kIPv6};
constexpr AddressField<FW> kIPR1{at(PAR_IPv6_Addr_Routable1), &FW::IPv6Address1,
                                 AddressForm::kIPv6};
constexpr AddressField<FW> kIPRR{at(PAR_Default_IPv6_Router), &FW::IPv6DefaultRouterIPAddr,
                                 AddressForm::kIPv6};
// The row has to keep IPLLtoIFW and getIPLL. With addressRow over this descriptor it would read
// and overwrite the default router's address, because that is the field named here.
constexpr AddressField<FW> kIPLL{at(PAR_IPv6_Addr_Local_link), &FW::IPv6DefaultRouterIPAddr,
                                 AddressForm::kIPv6};  // only its value row is used
constexpr InfoNumber<uint16_t> kIPV6PORT{at(PAR_IPv6_Port), &DeviceInfo::IPv6PortNumber};
// The same bit as kIPV6VLANEN, 0x2000 of IPv6Options, under a second row. Each row has a pending
// value of its own, so if both are pending with different choices, the one written last decides
// the bit.
constexpr InfoBit kIPV6VTE{at(PAR_IPv6_VLAN_Tagging_Enable), &DeviceInfo::IPv6Options, 0x2000, kOn};
constexpr InfoBit kIPV6GNAE{at(PAR_IPv6_Gratuitious_Neighbor_Ad_Enable), &DeviceInfo::IPv6Options,
                            0x1000, kOn};
constexpr InfoBit kIPV6RDE{at(PAR_IPv6_Redirect_Enable), &DeviceInfo::IPv6Options, 0x2, kOn};
constexpr InfoNumber<uint8_t> kTCPV6SWS{at(PAR_IPv6_TCP_RxWindowScale),
                                        &DeviceInfo::IPv6TCPRxWindowScale};
// IPv6TCPOptions repeats the low bits of the IPv4 word TCPOptions: 0x20 and 0x10 inverted, the
// timer scale in 0xE and the time stamp in 0x1. A maintainer can compare the two groups line by
// line.
constexpr InfoBit kTCPV6ND{at(PAR_IPv6_Nagle), &DeviceInfo::IPv6TCPOptions, 0x20, kInv};
constexpr InfoBit kTCPV6WSE{at(PAR_IPv6_TCP_Window_Scale_Enable), &DeviceInfo::IPv6TCPOptions, 0x10,
                            kInv};
constexpr WordBits<FW, DeviceInfo> kTCPV6TS{at(PAR_IPV6_TCP_Timer_Scale),
                                            &DeviceInfo::IPv6TCPOptions, 0x7, 1, 0xE};
constexpr InfoBit kTCPV6TST{at(PAR_IPv6_TCP_Time_Stamp), &DeviceInfo::IPv6TCPOptions, 0x1, kOn};
constexpr FwNumber<uint8_t> kIPV6TCPWS{at(PAR_IPv6_TCP_Window_Scale), &FW::IPv6TCPWindowScale};
// Split in the same way as TCI for IPv4: the ID wipes 0x1FFF and keeps the priority, and the
// priority wipes 0xF000 and keeps the ID.
constexpr WordBits<FW> kIPV6VLANID{at(PAR_IPv6_VLAN_ID), &FW::IPv6VLANTagControlInfo, 0xFFF, 0,
                                   0x1FFF};
constexpr WordBits<FW> kIPV6VLANUP{at(PAR_IPv6_VLAN_User_Priority), &FW::IPv6VLANTagControlInfo,
                                   0x7, 13, 0xF000};
constexpr InfoBit kIPV6VLANEN{at(PAR_IPv6_VLAN_Enable), &DeviceInfo::IPv6Options, 0x2000, kOn};
constexpr InfoNumber<uint8_t> kIPV6TC{at(PAR_IPv6_Traffic_Class), &DeviceInfo::IPv6TrafficClass};
constexpr FwNumber<uint8_t> kIPV6HL{at(PAR_IPv6_Hop_Limit), &FW::IPv6HopLimit};
constexpr FwNumber<uint32_t> kIPV6NDRT{at(PAR_IPv6_ND_Reachable_Timer),
                                       &FW::IPv6NDReachableTimeMSec};
// The only check on this row is that a value is present, so 0 is accepted. The reachable timer
// starts at 30000 and the stale timeout at 60000.
constexpr FwNumber<uint32_t> kIPV6NDRET{at(PAR_IPv6_ND_Retransmit_Timer),
                                        &FW::IPv6NDRetransTimerMSec};
constexpr FwNumber<uint32_t> kIPV6STO{at(PAR_IPv6_ND_Stale_Timeout), &FW::IPv6NDStaleTimeoutMSec};
constexpr FwNumber<uint8_t> kIPV6DAD{at(PAR_IPv6_DAD_Count), &FW::IPv6DadCount};
constexpr FwNumber<uint32_t> kIPV6RAMTU{at(PAR_IPv6_Router_Advertised_MTU),
                                        &FW::IPv6RouterAdvLinkMTU};
/// The multicast-listener-discovery switch: a bit of its own beside the automatic-address bits.
constexpr FwBit kIPV6MLDEN{at(PAR_IPv6_MCast_Listnr_Disco_Enable), &FW::IPv6AddOptions,
                           kIPv6AddOptMulticastListenerDiscovery, kOn};

// Link rows (their records are the port's).
constexpr InfoBit kAUTONEG{at(PAR_Auto_neg_Link_Speed), &DeviceInfo::TCPOptions, 0, kOn};
// Like the other two link rows it has mask 0, because nothing of it lies in the image:
// LNKSPDtoPort and getLNKSPD work on the port's record. The descriptor is needed only to store the
// value and to test that it is present.
constexpr InfoBit kLNKSPD{at(PAR_Link_Speed), &DeviceInfo::TCPOptions, 0, kOn};
constexpr InfoBit kDUPLEXFULL{at(PAR_Duplex_Full), &DeviceInfo::TCPOptions, 0, kOn};

// Other rows.
constexpr FwNumber<uint8_t> kZIO{at(PAR_ZIO), &FW::ZIO};
constexpr InfoNumber<uint16_t> kTMTO{at(PAR_Task_Management_Timeout),
                                     &DeviceInfo::taskMngmntTimeout};
// A display row: its write is displayOnlytoIFW, its check always succeeds and its get is getACBV,
// so nothing in the row reads or writes the field through this descriptor.
constexpr FwNumber<uint8_t> kACBV{at(PAR_ACB_Version), &FW::ACBVersion};

// Descriptors of rows whose callbacks are all their own: only their value row is used.
constexpr InfoBit kPDNS{at(PAR_Primary_DNS), &DeviceInfo::TCPOptions, 0, kOn};
// The set of this row is a parser that stores 16 address bytes, and its write copies them with
// writeDnsServer. Only the presence check uses the descriptor, so the member and the zero mask
// have no effect.
constexpr InfoBit kSDNS{at(PAR_Secondary_DNS), &DeviceInfo::TCPOptions, 0, kOn};
constexpr InfoBit kSIPAD{at(PAR_Secondary_IP_Address), &DeviceInfo::TCPOptions, 0, kOn};

/// The DNS servers keep their address inside a larger record; the type word stays.
template <DnsServer FW::*kServer, uint32_t kRow>
uint32_t writeDnsServer(void* record, uint32_t /*mode*/) {
  // The row and the server member are template arguments, so that one body serves both servers and
  // still has the signature of a write callback. A missing value gives 100 and leaves the record
  // as it was.
  const void* bytes = HBA_PARAM_VALUE(kRow);
  if (record == nullptr || bytes == nullptr) return kParamInvalid;
  // The cast requires the record to be an FW image. The link rows, whose records belong to the
  // port, could not use this function.
  ISCSIIPADDR& address = (static_cast<FW*>(record)->*kServer).IPAddr;
  // The length is taken from the field in the record and not from the pending value, so the field
  // must not be larger than the buffer that holds that value.
  memcpy(address.IPAddress, bytes, sizeof address.IPAddress);
  return kParamOk;
}

// Kinds.
constexpr uint32_t kNum = kParamNumber;
constexpr uint32_t kBool = kParamOnOff;
constexpr uint32_t kText = kParamText;
constexpr uint32_t kAddr = kParamIPv4;
constexpr uint32_t kAddr6 = kParamIPv6;
// Formatted with %u where kNum uses %d. In a full 32-bit field, 3000000000 is shown as such and
// not as -1294967296, which is why the neighbour-discovery timers use this kind.
constexpr uint32_t kUnsignedNum = kParamUnsigned;
// The read-only flag is added to a base kind. HBA_getCharVal masks it off, so the value is
// formatted as usual, while the group editor skips the row and the settings line marks it with
// "(*)".
constexpr uint32_t kRoNum = kParamNumber | kParamReadOnly;
constexpr uint32_t kRoText = kParamText | kParamReadOnly;
constexpr uint32_t kRoBool = kParamOnOff | kParamReadOnly;
/// A name longer than the value store's plain text is refused rather than cut.
constexpr uint32_t kNameText = kParamText | kParamIscsiName;

// Group masks.
constexpr uint64_t kFirmware = 0x200810;
// A row is in a group when it has all bits of the group asked for. Asking for 0x80 finds these
// rows and not the firmware rows, whose mask is 0x200810; asking for 0x800 finds both, since both
// masks contain that bit.
constexpr uint64_t kDevice = 0x200880;
constexpr uint64_t kIscsi = 0x100804;
constexpr uint64_t kHidden = HBAPARAM_GRP_NOT_SETTABLE;
// Asking for 0x820000 finds these rows but not IPv4_Address_State: its mask 0x420800 shares only
// 0x20000 with the request, and a partial match is not enough.
constexpr uint64_t kIPv6Extra = 0x820800;

/// ACB flags.
constexpr uint32_t kAcb = 1;
constexpr uint32_t kInitFw = 0;

// Builds one table entry at compile time, so the table needs no start-up code and is ready before
// other static objects use it. The minimum and maximum are only columns here: the limits a value
// is tested against are those in the check callback, and a change of range has to be made in both.
constexpr paramEntry_t row(uint32_t id, const char* name, const char* keyword, uint32_t kind,
                           uint32_t acb, uint64_t groups, int32_t minimum, int32_t maximum,
                           Callbacks callbacks) {
  // The order must follow the fields of paramEntry_t. Neighbours of one type, such as name and
  // keyword or minimum and maximum, could be exchanged without an error from the compiler. The two
  // null pointers mean that a row starts with nothing pending.
  return {id,
          name,
          keyword,
          nullptr,
          nullptr,
          kind,
          acb,
          callbacks.read,
          callbacks.set,
          callbacks.check,
          callbacks.toRecord,
          callbacks.get,
          groups,
          minimum,
          maximum};
}

// Used by IPv6_Addr_Routable0 and by IPv6_Routable_Addr_1, which offer the same address under two
// names and different group masks. The set stores into PAR_IPv6_Addr_Routable0 in both cases, so
// the pending address is found there and not in the row that was asked.
constexpr Callbacks kRoutable0 =
    withSet(withRead(addressRow<kIPR0>(), readIPv6AD_ROUTABLE0), setIPv6AD_ROUTABLE0);
// The numbers in the two names differ by one: IPv6_Routable_Addr_2 is the same address as
// IPv6_Addr_Routable1.
constexpr Callbacks kRoutable1 =
    withSet(withRead(addressRow<kIPR1>(), readIPv6AD_ROUTABLE1), setIPv6AD_ROUTABLE1);
// Used by VLAN_User_Priority and 802.1pPriority. Through either row, checkVLANUPRIOR looks at the
// value of PAR_VLAN_User_Priority and accepts 0 to 7; without a current port it answers all bits
// set.
constexpr Callbacks kPriority = withCheck(bitsRow<kVLANUPRIOR>(), checkVLANUPRIOR);
// Lets Enable_Type_of_Service and IPv4_TOS_ENABLE share one set of callbacks, so the two names
// cannot come to act on different bits.
constexpr Callbacks kTos = bitRow<kTOS_ENABLE>();

}  // namespace

// Rows are found by position: HBAParam[PAR_...] and at(PAR_...) index the array directly, so a row
// has to stand at the place of its constant, and its first argument repeats that place. The order
// also steers the editor, which goes from the first row down. ENABLE_IPV6 at 72 comes before the
// switches at 73 to 75, and these before the addresses at 76 to 81, because the later reads test
// the earlier answers. Moving a row needs both orders checked.
paramEntry_t HBAParam[kHBAParamSlots] = {
    // Firmware options.
    row(0, "FW_Marker", "FWM", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWM>()),
    row(1, "FW_Stat_Alarm", "FWSA", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWSA>()),
    row(2, "FW_Accept_AEN", "FWAAEN", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWAAEN>()),
    row(3, "FW_Access_Control", "FWAC", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWAC>()),
    row(4, "FW_Session_Mode", "FWSM", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWSM>()),
    row(5, "FW_Initiator_Mode", "FWIM", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWIM>()),
    row(6, "FW_Target_Mode", "FWTM", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWTM>()),
    row(7, "FW_Fast_Posting", "FWP", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWP>()),
    row(8, "FW_Sense_Buffer_Desc", "FWSB", kRoBool, kInitFw, kFirmware, 0, 1, bitRow<kFWSB>()),
    row(9, "FW_ZIO_Enable_Mode", "ZIOE", kBool, kInitFw, kFirmware, 0, 1,
        withWrite(bitRow<kZIOE>(), ZIOEtoIFW)),
    row(10, "AFW_Device_Timeouts", "AFWDT", kBool, kInitFw, kFirmware, 0, 1, bitRow<kAFWDT>()),
    row(11, "AFW_Delayed_Ack", "AFDACK", kBool, kAcb, 0x400810, 0, 1,
        {readAFWDACK, storeByKind<kAFDACK>, checkAFWDACK, AFDACKtoIFW, getAFDACK}),
    row(12, "AFW_AutoConnect", "AFWA", kBool, kInitFw, kFirmware, 0, 1, bitRow<kAFWA>()),
    row(13, "AFW_Serlz_Task_Mngmt", "AFWSTM", kBool, kInitFw, 0x201000, 0, 1,
        withCheck(bitRow<kAFWSTM>(), checkAFWSTM)),
    row(14, "Large_Frames", "LRGFRM", kBool, kInitFw, 0x201080, 0, 1,
        withGet(withWrite(bitRow<kLRGFRM>(), LRGFRMtoIFW), getLRGFRM)),
    // Device and connection parameters.
    row(15, "DevType", "DT", kRoNum, kInitFw, kDevice, -1, -1,
        withCheck(numberRow<kDT>(), kSigned<kDT, 0, kShort>)),
    row(16, "ExeThrottle", "ET", kNum, kInitFw, kDevice, 0, 65535,
        withWrite(withCheck(withSet(numberRow<kET>(), setET), checkET), ETtoIFW)),
    row(17, "FirstBurstLen", "FB", kNum, kAcb, kDevice, 1, 65535,
        withCheck(numberRow<kFB>(), kSigned<kFB, 0, 32767>)),
    // IPv4 and TCP settings.
    row(18, "IP_Fragmentation", "IPF", kRoBool, kAcb, 0x400800, 0, 1, bitRow<kIPF>()),
    row(19, "IP_ARP_Redirect", "IPARP", kBool, kAcb, 0x400800, 0, 1, bitRow<kIPARP>()),
    row(20, "VLAN_Enable", "VLAN", kBool, kAcb, 0x400800, 0, 1,
        withCheck(bitRow<kVLAN>(), checkIPVLANEnable)),
    row(21, "VLAN_User_Priority", "VLANUPRIOR", kNum, kAcb, 0x800, 0, 7, kPriority),
    row(22, "802.1pPriority", "802.1p", kNum, kAcb, 0x400800, 0, 7, kPriority),
    row(23, "VLAN_ID", "VLANID", kNum, kAcb, 0x400800, 0, 4095,
        withCheck(bitsRow<kVLANID>(), kSigned<kVLANID, 0, 4094>)),
    row(24, "Gratuitous_ARP", "GRARP", kBool, kAcb, 0x400000, 0, 1, bitRow<kGRARP>()),
    row(25, "Enable_Type_of_Service", "TOFS_ENABLE", kBool, kAcb, 0x400000, 0, 1, kTos),
    row(26, "IPv4_TOS_ENABLE", "TOS_ENABLE", kBool, kAcb, 0x800, 0, 1, kTos),
    // iSCSI settings.
    row(27, "Force_Negotiate_Main_iSCSI_Keys", "FNMIK", kBool, kAcb, kIscsi, 0, 1,
        bitRow<kFNMIK>()),
    row(28, "iSCSI_Send_Markers", "ISM", kRoBool, kAcb, kIscsi, 0, 1, bitRow<kISM>()),
    row(29, "iSCSI_Header_Digests", "IHD", kBool, kAcb, kIscsi, 0, 1, bitRow<kIHD>()),
    row(30, "iSCSI_Data_Digests", "IDD", kBool, kAcb, kIscsi, 0, 1, bitRow<kIDD>()),
    row(31, "iSCSI_Immediate_Data", "IID", kBool, kAcb, kIscsi, 0, 1, bitRow<kIID>()),
    row(32, "iSCSI_Initial_R2T", "IIR2T", kBool, kAcb, kIscsi, 0, 1, bitRow<kIIR2T>()),
    row(33, "iSCSI_Data_Seq_In_Order", "IDSIO", kRoBool, kAcb, kIscsi, 0, 1, bitRow<kIDSIO>()),
    row(34, "iSCSI_Data_PDU_In_Order", "ISDPIO", kRoBool, kAcb, kIscsi, 0, 1, bitRow<kISDPIO>()),
    row(35, "iSCSI_CHAP_Auth", "ICA", kRoBool, kAcb, kIscsi, 0, 1, bitRow<kICA>()),
    row(36, "iSCSI_Bidi_CHAP_Auth", "IBCA", kRoBool, kAcb, kIscsi, 0, 1, bitRow<kIBCA>()),
    row(37, "iSCSI_Snack", "ISNACK", kBool, kAcb, 0x100004, 0, 1, bitRow<kISNACK>()),
    row(38, "iSCSI_Discovery_Logout", "ID", kBool, kAcb, 0x100404, 0, 1, bitRow<kID>()),
    row(39, "iSCSI_Strict_Login", "IS", kBool, kAcb, 0x100404, 0, 1, bitRow<kIS>()),
    row(40, "iSCSI_Error_Recovery_Level", "IER", kRoNum, kInitFw, kIscsi, 0, 3,
        withWrite(withCheck(bitsRow<kIER>(), kSigned<kIER, 0, 3>), IERtoIFW)),
    // Device and connection parameters, continued.
    row(41, "KeepAliveTO", "KATO", kNum, kInitFw, kDevice, 0, 65535,
        withCheck(numberRow<kKATO>(), kSigned<kKATO, 0, kShort>)),
    row(42, "DefaultTime2Retain", "DT2R", kRoNum, kInitFw, kDevice, 0, 65535,
        withCheck(numberRow<kDT2R>(), kSigned<kDT2R, 0, kShort>)),
    row(43, "DefaultTime2Wait", "DT2W", kRoNum, kInitFw, kDevice, 0, 65535,
        withCheck(numberRow<kDT2W>(), kSigned<kDT2W, 0, kShort>)),
    row(44, "MaxBurstLen", "MBL", kNum, kAcb, kDevice, 1, 65535,
        withCheck(numberRow<kMBL>(), kSigned<kMBL, 1, kShort>)),
    row(45, "MaxOutstandingR2T", "MOR2T", kNum, kAcb, kDevice, 1, 65535,
        withCheck(numberRow<kMOR2T>(), kSigned<kMOR2T, 1, kShort>)),
    row(46, "MaxRxDataSegmentLen", "MRXDS", kRoNum, kAcb, kDevice, 1, 65535,
        withCheck(numberRow<kMRXDS>(), kSigned<kMRXDS, 1, kShort>)),
    row(47, "Port", "PORT", kRoNum, kAcb, kDevice, 0, 65535,
        withCheck(numberRow<kPORT>(), kSigned<kPORT, 0, kShort>)),
    // IPv4 and TCP settings, continued.
    row(48, "TCP_SLP_Use_DA", "SLPDA", kBool, kAcb, kHidden, 0, 1,
        withRead(bitRow<kSLPDA>(), readSLPDA)),
    row(49, "TCP_Auto_Discovery", "SLPADIS", kBool, kAcb, kHidden, 0, 1, bitRow<kSLPADIS>()),
    row(50, "TCP_SLP_UA", "SLPUA", kBool, kAcb, kHidden, 0, 1,
        withRead(bitRow<kSLPUA>(), readSLPUA)),
    row(51, "TCP_SLP_SA", "SLPSA", kBool, kAcb, kHidden, 0, 1, bitRow<kSLPSA>()),
    row(52, "TCP_DHCP", "TCPDHCP", kBool, kAcb, 0x400402, 0, 1,
        withGet(withWrite(withRead(bitRow<kTCPDHCP>(), readTCPDHCP), TCPDHCPtoIFW), getTCPDHCP)),
    row(53, "TCP_DNS_Via_DHCP", "DNSDHCP", kBool, kAcb, kHidden, 0, 1,
        withRead(bitRow<kDNSDHCP>(), readDNSDHCP)),
    row(54, "TCP_SLP_DA_Via_DHCP", "DADHCP", kBool, kAcb, kHidden, 0, 1,
        withRead(bitRow<kDADHCP>(), readDADHCP)),
    row(55, "TCP_Nagle", "TCPN", kBool, kAcb, 0x400402, 0, 1, bitRow<kTCPN>()),
    row(56, "TCP_Timer_Scale", "TCPTS", kRoNum, kAcb, 0x400802, 0, 7,
        withCheck(bitsRow<kTCPTS>(), kSigned<kTCPTS, 0, 7>)),
    row(57, "TCP_Time_Stamp", "TCPTMS", kBool, kAcb, 0x400802, 0, 7, bitRow<kTCPTMS>()),
    row(58, "TCP_Window_Scale_Enable", "WINSCALEEN", kBool, kAcb, 0x400000, 0, 1,
        withRead(bitRow<kWINSCALEEN>(), readWinScaleEn)),
    row(59, "TCP_Window_Scale", "WINSCALE", kNum, kAcb, 0x400802, 0, 14,
        withCheck(numberRow<kWINSCALE>(), kUnsigned<kWINSCALE, 0, 14>)),
    row(60, "iSCSI_Name", "INAME", kNameText, kAcb, 0x100802, 1, 224, textRow<kINAME>()),
    row(61, "iSCSI_Alias", "IALS", kText, kAcb, 0x100404, 0, 32, textRow<kIALS>()),
    row(62, "IP_Address", "IPAD", kAddr, kAcb, 0x408, 0, 16, withSet(addressRow<kIPAD>(), setIPAD)),
    row(63, "IP_Subnet_Mask", "IPSM", kText, kAcb, 0x408, 0, 4,
        withSet(addressRow<kIPSM>(), setIPSM)),
    row(64, "IP_Gateway", "IPGW", kText, kAcb, 0x408, 0, 4, withSet(addressRow<kIPGW>(), setIPGW)),
    row(65, "Primary_DNS", "PDNS", kText, kInitFw, kHidden, 0, 4,
        {askRow, setPDNS, checkPresent<kPDNS>, writeDnsServer<&FW::PrimaryDNS, PAR_Primary_DNS>,
         getEmptyText}),
    row(66, "Secondary_DNS", "SDNS", kRoText, kInitFw, 0x400440, 0, 4,
        {askRow, setSDNS, checkPresent<kSDNS>, writeDnsServer<&FW::SecondaryDNS, PAR_Secondary_DNS>,
         getEmptyText}),
    row(67, "Secondary_IP_Address", "SIPAD", kRoText, kInitFw, 0x400408, 0, 16,
        {askRow, setSIPAD, checkPresent<kSIPAD>, SIPADtoIFW, getEmptyText}),
    row(68, "SLP_Address", "SLPA", kText, kInitFw, kHidden, 0, 4,
        withSet(addressRow<kSLPA>(), setSLPA)),
    // Other rows.
    row(69, "ZIO", "ZIO", kNum, kInitFw, 0x200800, 2, 16,
        withWrite(withCheck(numberRow<kZIO>(), checkZIO), ZIOtoIFW)),
    row(70, "Task_Management_Timeout", "TMTO", kNum, kAcb, 0x400402, 0, 65535,
        withCheck(numberRow<kTMTO>(), kUnsigned<kTMTO, 0, kShort>)),
    // IPv4 enable, then the IPv6 settings.
    row(71, "ENABLE_IPV4", "EIPV4", kBool, kAcb, 0x402, 0, 1,
        {readENABLE_IPV4, setENABLE_IPV4, checkENABLE_IPV4, ENABLE_IPV4toIFW, getENABLE_IPV4}),
    row(72, "ENABLE_IPV6", "EIPV6", kBool, kAcb, 0x808402, 0, 1,
        withGet(withCheck(withRead(bitRow<kEIPV6>(), readENABLE_IPV6), checkENABLE_IPV6),
                getENABLE_IPV6)),
    row(73, "LOC_LINK_AUTO", "LOCLA", kBool, kAcb, 0x808402, 0, 1,
        withRead(bitRow<kLOCLA>(), readLOC_LINK_AUTO)),
    row(74, "ROUTABLE_AUTO", "RAUTO", kBool, kAcb, 0x808402, 0, 1,
        withRead(bitRow<kRAUTO>(), readROUTABLE_AUTO)),
    row(75, "LDROUTER_AUTO", "LDRA", kBool, kAcb, 0x808402, 0, 1,
        withRead(bitRow<kLDRA>(), readLDROUTER_AUTO)),
    row(76, "IPv6_Addr_Local_link", "IPLL", kAddr6, kAcb, 0x808000, 0, 8,
        {readIPv6AD_LLINK, setIPv6AD_LLINK, checkPresent<kIPLL>, IPLLtoIFW, getIPLL}),
    row(77, "IPv6_Addr_Routable0", "IPR0", kAddr6, kAcb, 0x8000, 0, 16, kRoutable0),
    row(78, "IPv6_Addr_Routable1", "IPR1", kAddr6, kAcb, 0x8000, 0, 16, kRoutable1),
    row(79, "IPv6_Routable_Addr_1", "IP6RT1", kAddr6, kAcb, 0x80a000, 0, 16, kRoutable0),
    row(80, "IPv6_Routable_Addr_2", "IP6RT2", kAddr6, kAcb, 0x80a000, 0, 16, kRoutable1),
    row(81, "Default_IPv6_Router", "IPRR", kAddr6, kAcb, 0x808002, 0, 16,
        withSet(withRead(addressRow<kIPRR>(), readDEFAULT_IPv6_ROUTER), setDEFAULT_IPv6_ROUTER)),
    row(82, "IPv4TOS", "IPV4TOS", kNum, kAcb, 0x400880, 0, 255,
        withCheck(numberRow<kIPV4TOS>(), kSigned<kIPV4TOS, 0, 255>)),
    row(83, "IPv4TTL", "IPV4TTL", kNum, kAcb, 0x400880, 0, 255,
        withCheck(numberRow<kIPV4TTL>(), kSigned<kIPV4TTL, 0, 255>)),
    row(84, "IPv6_Port", "IPV6PORT", kNum, kAcb, 0x808000, 0, 65535,
        withCheck(numberRow<kIPV6PORT>(), kSigned<kIPV6PORT, 0, kShort>)),
    row(85, "IPv6_VLAN_Tagging_Enable", "IPV6VTE", kBool, kAcb, kHidden, 0, 1, bitRow<kIPV6VTE>()),
    row(86, "IPv6_Gratuitious_Neighbor_Ad_Enable", "IPV6GNAE", kBool, kAcb, 0x808000, 0, 1,
        bitRow<kIPV6GNAE>()),
    row(87, "IPv6_Redirect_Enable", "IPV6RDE", kBool, kAcb, 0x808000, 0, 1, bitRow<kIPV6RDE>()),
    row(88, "IPv6_TCP_RxWindowScale", "TCPV6SWS", kNum, kAcb, kHidden, 0, 14,
        withRead(withCheck(numberRow<kTCPV6SWS>(), kUnsigned<kTCPV6SWS, 0, 14>), readTCPV6SWS)),
    row(89, "IPv6_Nagle", "TCPV6ND", kBool, kAcb, 0x810000, 0, 1, bitRow<kTCPV6ND>()),
    row(90, "IPv6_TCP_Window_Scale_Enable", "TCPV6WSE", kRoBool, kAcb, kHidden, 0, 1,
        bitRow<kTCPV6WSE>()),
    row(91, "IPV6_TCP_Timer_Scale", "TCPV6TS", kRoNum, kAcb, 0x810800, 0, 7,
        withCheck(bitsRow<kTCPV6TS>(), kSigned<kTCPV6TS, 0, 7>)),
    row(92, "IPv6_TCP_Time_Stamp", "TCPV6TST", kBool, kAcb, 0x810800, 0, 1, bitRow<kTCPV6TST>()),
    row(93, "IPv6_TCP_Window_Scale", "IPV6TCPWS", kNum, kAcb, kIPv6Extra, 0, 14,
        withCheck(numberRow<kIPV6TCPWS>(), kUnsigned<kIPV6TCPWS, 0, 14>)),
    row(94, "IPv6_VLAN_ID", "IPV6VLANID", kNum, kAcb, kIPv6Extra, 0, 4095,
        withCheck(bitsRow<kIPV6VLANID>(), kSigned<kIPV6VLANID, 0, 4094>)),
    row(95, "IPv6_VLAN_User_Priority", "IPV6VLANUP", kNum, kAcb, kIPv6Extra, 0, 7,
        withCheck(bitsRow<kIPV6VLANUP>(), kSigned<kIPV6VLANUP, 0, 7>)),
    row(96, "IPv6_VLAN_Enable", "IPV6VLANEN", kBool, kAcb, kIPv6Extra, 0, 1, bitRow<kIPV6VLANEN>()),
    row(97, "IPv6_Traffic_Class", "IPV6TC", kNum, kAcb, kIPv6Extra, 0, 255,
        withCheck(numberRow<kIPV6TC>(), kUnsigned<kIPV6TC, 0, 255>)),
    row(98, "IPv6_Hop_Limit", "IPV6HL", kNum, kAcb, kIPv6Extra, 0, 255,
        withCheck(numberRow<kIPV6HL>(), kUnsigned<kIPV6HL, 0, 255>)),
    row(99, "IPv6_ND_Reachable_Timer", "IPV6NDRT", kUnsignedNum, kAcb, kIPv6Extra, 0, -1,
        withCheck(numberRow<kIPV6NDRT>(), kUnsigned<kIPV6NDRT, 30000, kUnbounded>)),
    row(100, "IPv6_ND_Retransmit_Timer", "IPV6NDRET", kUnsignedNum, kAcb, kIPv6Extra, 0, -1,
        numberRow<kIPV6NDRET>()),
    row(101, "IPv6_ND_Stale_Timeout", "IPV6STO", kUnsignedNum, kAcb, kIPv6Extra, 0, -1,
        withCheck(numberRow<kIPV6STO>(), kUnsigned<kIPV6STO, 60000, kUnbounded>)),
    row(102, "IPv6_DAD_Count", "IPV6DAD", kNum, kAcb, kIPv6Extra, 0, 255,
        withCheck(numberRow<kIPV6DAD>(), kUnsigned<kIPV6DAD, 0, 255>)),
    row(103, "IPv6_Router_Advertised_MTU", "IPV6RAMTU", kRoNum, kAcb, kIPv6Extra, 0, -1,
        numberRow<kIPV6RAMTU>()),
    row(104, "IPv4_Address_State", "IPV4IPSTATE", kRoText, kAcb, 0x420800, 0, 255,
        stateRow(getIPV4IPSTATE)),
    row(105, "IPv6_Link_Loc_Address_State", "IPV6LLIPSTATE", kRoText, kAcb, kIPv6Extra, 0, 255,
        stateRow(getIPV6LLIPSTATE)),
    row(106, "IPv6_Address0_State", "IPV6ADDR0STATE", kRoText, kAcb, kIPv6Extra, 0, 255,
        stateRow(getIPV6ADDR0STATE)),
    row(107, "IPv6_Address1_State", "IPV6ADDR1STATE", kRoText, kAcb, kIPv6Extra, 0, 255,
        stateRow(getIPV6ADDR1STATE)),
    row(108, "IPv6_Default_Router_State", "IPV6DRSTATE", kRoText, kAcb, kIPv6Extra, 0, 255,
        stateRow(getIPV6DRSTATE)),
    row(109, "IPv6_MCast_Listnr_Disco_Enable", "IPV6MLDEN", kBool, kAcb, kIPv6Extra, 0, 1,
        bitRow<kIPV6MLDEN>()),
    // Link rows: their records are the port's, and the image appliers pass them over.
    row(110, "Auto-neg_Link_Speed", "AUTONEG", kBool, kAcb, HBAPARAM_GRP_LINK, 0, 1,
        {askRow, storeByKind<kAUTONEG>, checkPresent<kAUTONEG>, AUTONEGtoPort, getAUTONEG}),
    row(111, "Link_Speed", "LNKSPD", kNum, kAcb, HBAPARAM_GRP_LINK, 0, 1,
        {askRow, storeByKind<kLNKSPD>, checkPresent<kLNKSPD>, LNKSPDtoPort, getLNKSPD}),
    row(112, "Duplex_Full", "DUPLEXFULL", kBool, kAcb, HBAPARAM_GRP_LINK, 0, 1,
        {askRow, storeByKind<kDUPLEXFULL>, checkPresent<kDUPLEXFULL>, FLOWCONTROLtoPort,
         getFLOWCONTROL}),
    // Other rows, continued.
    row(113, "ACB_Version", "ACBV", kRoNum, kAcb, 0x200802, 1, 2,
        withWrite(withGet(withCheck(numberRow<kACBV>(), checkACBVERSION), getACBV),
                  displayOnlytoIFW)),
    row(114, "ENABLE_J327IPV4", "EJ327IPV4", kBool, kAcb, 0x200402, 0, 1,
        {readENABLE_J327IPV4, setENABLE_J327IPV4, checkENABLE_J327IPV4, ENABLE_J327IPV4toIFW,
         getENABLE_J327IPV4}),
    row(115, "K7K_TCP_Max_Window_Size", "K7KWINSIZ", kNum, kInitFw, 0x400802, 0, 65535,
        {askRow, setK7KWINSIZ, checkK7KWINSIZ, K7KWINSIZtoIFW, getK7KWINSIZ}),
    row(116, "iSCSI Beaconing Test", "ISCSIBEACONING", kText, kInitFw, kHidden, 0, 1,
        {askRow, set_beacon, check_beacon, nooptoIFW, noopGet}),
    // The end row, then two empty slots.
    row(kParamEndId, nullptr, nullptr, kParamExternal, 0, 0, -1, -1,
        {noopRead, noopSet, noopCheck, nooptoIFW, noopGet}),
};

// Stops the build when a constant is added after the beaconing row, or kHBAParamRows changes,
// without the other following. It compares only these two constants, so the rows listed above
// still have to be kept in step by hand.
static_assert(PORT_ISCSI_BEACONING + 1 == kHBAParamRows);
