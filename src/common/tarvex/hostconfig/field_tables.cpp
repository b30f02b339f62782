// The rows of every section of the host-configuration file, in the file's order.
#include <array>
#include <cstddef>
#include <cstring>

#include "hostconfig/field_table.h"

namespace {

// The runs that one row carries across several fields lie side by side.
static_assert(offsetof(FW, Reserved3) + sizeof(FW::Reserved3) == offsetof(FW, EphemeralPortMin));
// Together with the line above and the next one this fixes the run behind InitFW's 10-byte
// Reserved row: 6 reserved bytes, 2 of EphemeralPortMin and 2 of EphemeralPortMax.
static_assert(offsetof(FW, EphemeralPortMin) + 2 == offsetof(FW, EphemeralPortMax));
// The run ends exactly where TargPortalGrp begins, so a 10-byte store from Reserved3 cannot touch
// that field.
static_assert(offsetof(FW, Reserved3) + 10 == offsetof(FW, TargPortalGrp));
// The 64-byte Reserved0 row of the device entry goes on into SetDDBRAMOnlyFlag, which works only
// with no gap between the two.
static_assert(offsetof(DEVICEENTRYISCSI, Reserved0) + sizeof(DEVICEENTRYISCSI::Reserved0) ==
              offsetof(DEVICEENTRYISCSI, SetDDBRAMOnlyFlag));
// The 8-byte Reserved2 row takes its last two bytes from the start of Reserved3, so those two must
// follow directly.
static_assert(offsetof(BootcodeDhcpData, Reserved2) + sizeof(BootcodeDhcpData::Reserved2) ==
              offsetof(BootcodeDhcpData, Reserved3));
// Fields that a row reads in part or at a fixed width.
static_assert(sizeof(HBAISCSIPORTAL::SerialNum) >= 16);
// The row takes two bytes as a number and leaves the rest of the field out of the file, so only a
// minimum is asked for.
static_assert(sizeof(HBAISCSINODE::Reserved) >= 2);
static_assert(sizeof(DeviceInfo::IPv6FlowLabel) >= 2);
// An exact size, because the row stores two bytes but writes four: the last two come out as zeros,
// not from whatever follows the field.
static_assert(sizeof(RVX_ISNS_CONFIG::Reserved2) == 2);
static_assert(sizeof(HbaParms::Alias) == 65);
// Matches the literal 12 in the programVersion row; the two have to change together.
static_assert(sizeof(HBA_PARAMS::ProgramVersion) == 12);
// The reader's room for a secret is the whole field, so a smaller array would let a stored secret
// run into its neighbour.
static_assert(sizeof(ChapEntry::ChapSecret) == kChapSecretSize);
// The row handles the LUN as one 8-byte number.
static_assert(sizeof(BootcodeData::PriLUN) == 8);

/// The bytes a reader stores of an address: the 16 address bytes, never the type word.
constexpr uint16_t kAddressRoom = 16;

// One width serves both ways, as bytes written and as room to store. It must not exceed the field
// unless the row means to run on into the next one, as the file's order of bytes is then the
// record's.
constexpr XmlField number(const char* name, uint16_t width, FieldLocator at, uint16_t flags = 0) {
  return {name, kXmlNumber, flags, width, width, at, nullptr};
}
// The width is that of the whole field with its terminating zero, so a 32-byte Alias holds at most
// 31 characters.
constexpr XmlField text(const char* name, uint16_t width, FieldLocator at) {
  return {name, kXmlText, 0, width, width, at, nullptr};
}
// For arrays whose written and stored sizes agree. Rows where they differ, such as the iSNS
// Reserved2, are spelled out as plain initialisers.
constexpr XmlField array(const char* name, uint16_t width, FieldLocator at, uint16_t flags = 0) {
  return {name, kXmlArray, flags, width, width, at, nullptr};
}
// The written width is 0 because the record's type word decides it at run time, while the stored
// room is fixed. The locator gives the start of the ISCSIIPADDR, not of its address bytes.
constexpr XmlField address(const char* name, FieldLocator at) {
  return {name, kXmlArray, kFieldAddress, 0, kAddressRoom, at, nullptr};
}
// The type is only a filler here, since section rows do not use it. The child is kept by address,
// so its layout must be a defined object before the row; that is why the tables below are built
// from the innermost section outwards.
constexpr XmlField section(const char* name, const XmlSection& child, FieldLocator at) {
  return {name, kXmlNumber, kFieldSection, 0, 0, at, &child};
}
// One row stands for many entries, so there is no single address to give. The locator is null, and
// the flag has to be tested before `at` is called.
constexpr XmlField repeated(const char* name, const XmlSection& child) {
  return {name, kXmlNumber, kFieldSection | kFieldRepeated, 0, 0, nullptr, &child};
}
// No field lies behind this row, so its locator is null too; the number tells which entry of the
// table the section describes.
constexpr XmlField indexRow(const char* name, uint16_t width) {
  return {name, kXmlNumber, kFieldIndex, width, width, nullptr, nullptr};
}

/// The port section stands in the hba section and shares its record.
uint8_t* samePort(void* record) { return static_cast<uint8_t*>(record); }

// Goes from the port record through the separately owned HBA_PARAMS block to its inner hbaParms
// and then the member. Without that block the walk stops at the null pointer and returns null.
template <auto Member>
constexpr FieldLocator adapterLevel =
    &fieldAt<&hbaEntry_t::hbaParms, &HBA_PARAMS::hbaParms, Member>;
// For fields lying directly in the firmware image. Deeper ones, such as the address inside
// PrimaryDNS, spell out the whole path with fieldAt.
template <auto Member>
constexpr FieldLocator image = &fieldAt<&hbaIFW_t::IFW_image, Member>;
// One step from the port record. For an owning member such as IFW or TgtTbl the result is the
// object it owns, or null when it is empty, never the address of the pointer itself.
template <auto Member>
constexpr FieldLocator port = &fieldAt<Member>;

// ---- DeviceInfo, in its two forms ----

constexpr std::array<XmlField, 28> deviceInfoFields(XmlValueType flowLabel) {
  // Both forms share these rows and differ in the flow label's type alone, which makes the element
  // aIPv6FlowLabel or bIPv6FlowLabel. The array size counts the rows: one too many does not
  // compile, but a row removed without lowering the 28 leaves a zeroed row at the end, whose null
  // name findXmlField would hand to strcmp.
  return {{
      number("deviceType", 2, &fieldAt<&DeviceInfo::deviceType>),
      number("exeThrottle", 2, &fieldAt<&DeviceInfo::exeThrottle>),
      number("TCPTxWindowScaleFactor", 1, &fieldAt<&DeviceInfo::TCPTxWindowScaleFactor>),
      number("TCPRxWindowScaleFactor", 1, &fieldAt<&DeviceInfo::TCPRxWindowScaleFactor>),
      number("retryCount", 1, &fieldAt<&DeviceInfo::retryCount>),
      number("retryDelay", 1, &fieldAt<&DeviceInfo::retryDelay>),
      number("iSCSIOptions", 2, &fieldAt<&DeviceInfo::iSCSIOptions>),
      number("TCPOptions", 2, &fieldAt<&DeviceInfo::TCPOptions>),
      number("IPOptions", 2, &fieldAt<&DeviceInfo::IPOptions>),
      number("MaxRxDataSegmentLen", 2, &fieldAt<&DeviceInfo::MaxRxDataSegmentLen>),
      number("firstBurstSize", 2, &fieldAt<&DeviceInfo::firstBurstSize>),
      number("DefaultTime2Wait", 2, &fieldAt<&DeviceInfo::DefaultTime2Wait>),
      number("DefaultTime2Retain", 2, &fieldAt<&DeviceInfo::DefaultTime2Retain>),
      number("maxOutstandingR2T", 2, &fieldAt<&DeviceInfo::maxOutstandingR2T>),
      number("keepAliveTimeout", 2, &fieldAt<&DeviceInfo::keepAliveTimeout>),
      number("portNumber", 2, &fieldAt<&DeviceInfo::portNumber>),
      number("maxBurstSize", 2, &fieldAt<&DeviceInfo::maxBurstSize>),
      number("taskMngmntTimeout", 2, &fieldAt<&DeviceInfo::taskMngmntTimeout>),
      array("targetAddr", 32, &fieldAt<&DeviceInfo::targetAddr>),
      number("IPv6PortNumber", 2, &fieldAt<&DeviceInfo::IPv6PortNumber>),
      number("IPv4TOS", 1, &fieldAt<&DeviceInfo::IPv4TOS>),
      number("IPv4TTL", 1, &fieldAt<&DeviceInfo::IPv4TTL>),
      // Two of the label's three bytes; as a number the second comes first.
      {"IPv6FlowLabel", flowLabel, 0, 2, 2, &fieldAt<&DeviceInfo::IPv6FlowLabel>, nullptr},
      number("IPv6Options", 2, &fieldAt<&DeviceInfo::IPv6Options>),
      number("IPv6TrafficClass", 1, &fieldAt<&DeviceInfo::IPv6TrafficClass>),
      number("IPv6TCPOptions", 2, &fieldAt<&DeviceInfo::IPv6TCPOptions>),
      number("IPv6TCPRxWindowScale", 1, &fieldAt<&DeviceInfo::IPv6TCPRxWindowScale>),
      number("IPv6TCPTxWindowScale", 1, &fieldAt<&DeviceInfo::IPv6TCPTxWindowScale>),
  }};
}
// Kept as named constants because a section only refers to its rows through a span, so the rows
// must live as long as the layout does.
constexpr auto kInitFwDeviceInfoFields = deviceInfoFields(kXmlArray);
constexpr auto kTargetDeviceInfoFields = deviceInfoFields(kXmlNumber);

// ---- iSNSConfig ----

constexpr XmlField kISNSConfigFields[] = {
    number("performiSNSDiscovery", 1, &fieldAt<&RVX_ISNS_CONFIG::performiSNSDiscovery>),
    number("AutomaticiSNSDiscovery", 1, &fieldAt<&RVX_ISNS_CONFIG::AutomaticiSNSDiscovery>),
    text("initiatorName", 256, &fieldAt<&RVX_ISNS_CONFIG::initiatorName>),
    address("IPAddr", &fieldAt<&RVX_ISNS_CONFIG::ipAddr>),
    number("PortNumber", 2, &fieldAt<&RVX_ISNS_CONFIG::PortNumber>),
    // The two reserved bytes, written with two zero bytes after them.
    {"Reserved2", kXmlArray, 0, 4, 2, &fieldAt<&RVX_ISNS_CONFIG::Reserved2>, nullptr},
};

}  // namespace

// The layouts are declared extern in the header, so they stand outside the unnamed namespace,
// which is closed and reopened around them. This form and the next share one section id; the
// parent section decides which of them applies.
constexpr XmlSection kInitFwDeviceInfoLayout{kSectionDeviceInfo, "DeviceInfo",
                                             kInitFwDeviceInfoFields};
constexpr XmlSection kTargetDeviceInfoLayout{kSectionDeviceInfo, "DeviceInfo",
                                             kTargetDeviceInfoFields};
// Defined ahead of the InitFW rows, which take its address.
constexpr XmlSection kISNSConfigLayout{kSectionISNSConfig, "iSNSConfig", kISNSConfigFields};

namespace {

// ---- InitFW ----

constexpr XmlField kInitFwFields[] = {
    number("Version", 1, image<&FW::Version>),
    number("ACBVersion", 1, image<&FW::ACBVersion>),
    number("FWOptions", 2, image<&FW::FWOptions>),
    number("addFWOptions", 2, image<&FW::addFWOptions>),
    number("wakeupThreshold", 2, image<&FW::wakeupThreshold>),
    address("IPAddr", image<&FW::IPAddr>),
    address("SubnetMask", image<&FW::SubnetMask>),
    address("Gateway", image<&FW::Gateway>),
    address("PrimaryDNS", &fieldAt<&hbaIFW_t::IFW_image, &FW::PrimaryDNS, &DnsServer::IPAddr>),
    address("SecondaryDNS", &fieldAt<&hbaIFW_t::IFW_image, &FW::SecondaryDNS, &DnsServer::IPAddr>),
    address("SLPDAAddr", image<&FW::SLPDAAddr>),
    text("Alias", 32, image<&FW::Alias>),
    text("iSCSIName", 256, image<&FW::iSCSIName>),
    section("DeviceInfo", kInitFwDeviceInfoLayout, image<&FW::DeviceInfo>),
    number("EthernetMTU", 2, image<&FW::EthernetMTU>),
    number("TCI", 2, image<&FW::TCI>),
    number("ZIO", 1, image<&FW::ZIO>),
    number("TCPWindowScaleFactor", 1, image<&FW::TCPWindowScaleFactor>),
    number("IPv6AddOptions", 2, image<&FW::IPv6AddOptions>),
    address("IPv6Address0", image<&FW::IPv6Address0>),
    address("IPv6Address1", image<&FW::IPv6Address1>),
    address("IPv6DefaultRouterIPAddr", image<&FW::IPv6DefaultRouterIPAddr>),
    address("IPv6iSNSServerIPAddr", image<&FW::IPv6iSNSServerIPAddr>),
    number("IPv6DadCount", 1, image<&FW::IPv6DadCount>),
    number("IPv6HopLimit", 1, image<&FW::IPv6HopLimit>),
    array("IPv6InterfaceID", 8, image<&FW::IPv6InterfaceID>),
    // The traffic class of DeviceInfo once more; its DeviceInfo row is the one read.
    number("IPv6TrafficClass", 1,
           &fieldAt<&hbaIFW_t::IFW_image, &FW::DeviceInfo, &DeviceInfo::IPv6TrafficClass>,
           kFieldWriteOnly),
    number("IPv6VLANTagControlInfo", 2, image<&FW::IPv6VLANTagControlInfo>),
    // The six reserved bytes, then EphemeralPortMin and EphemeralPortMax.
    array("Reserved", 10, image<&FW::Reserved3>),
    section("iSNSConfig", kISNSConfigLayout, &fieldAt<&hbaIFW_t::iSNSInfo>),
};

// ---- PortalInfo ----

constexpr XmlField kPortalInfoFields[] = {
    address("IPAddr", &fieldAt<&HBAISCSIPORTAL::IPAddr>),
    array("SerialNum", 16, &fieldAt<&HBAISCSIPORTAL::SerialNum>),
    array("MacAddr", 6, &fieldAt<&HBAISCSIPORTAL::MacAddr>),
    text("Manufacturer", 128, &fieldAt<&HBAISCSIPORTAL::Manufacturer>),
    text("Model", 128, &fieldAt<&HBAISCSIPORTAL::Model>),
    text("DriverVersion", 128, &fieldAt<&HBAISCSIPORTAL::DriverVersion>),
    text("FWVersion", 128, &fieldAt<&HBAISCSIPORTAL::FWVersion>),
    text("OptRomVersion", 128, &fieldAt<&HBAISCSIPORTAL::OptRomVersion>),
    number("State", 2, &fieldAt<&HBAISCSIPORTAL::State>),
    number("Type", 2, &fieldAt<&HBAISCSIPORTAL::Type>),
    number("DiscTargetCount", 2, &fieldAt<&HBAISCSIPORTAL::DiscTargetCount>),
    number("DriverAttr", 4, &fieldAt<&HBAISCSIPORTAL::DriverAttr>),
    number("FWAttr", 4, &fieldAt<&HBAISCSIPORTAL::FWAttr>),
    array("iscsiVersion", 4, &fieldAt<&HBAISCSIPORTAL::iscsiVersion>),
    number("dhcpState", 2, &fieldAt<&HBAISCSIPORTAL::dhcpState>),
    number("linkStatus", 2, &fieldAt<&HBAISCSIPORTAL::linkStatus>),
    number("flowControlDuplexLinkSpeed", 2, &fieldAt<&HBAISCSIPORTAL::flowControlDuplexLinkSpeed>),
    array("Reserved", 12, &fieldAt<&HBAISCSIPORTAL::Reserved>),
};

// ---- NodeInfoISCSI, in its two forms ----

constexpr XmlField kNodeInfoISCSIFields[] = {
    address("IPAddr", &fieldAt<&EntryInfo::IPAddr>),
    text("Alias", 32, &fieldAt<&EntryInfo::Alias>),
    number("PortalCount", 2, &fieldAt<&EntryInfo::PortalCount>),
    array("Reserved", 10, &fieldAt<&EntryInfo::Reserved>),
};
// The same rows as above plus iSCSIName between Alias and PortalCount. Under NodeInfo a lookup of
// iSCSIName therefore finds nothing, while under a device entry it finds this row.
constexpr XmlField kEntryInfoFields[] = {
    address("IPAddr", &fieldAt<&EntryInfo::IPAddr>),
    text("Alias", 32, &fieldAt<&EntryInfo::Alias>),
    text("iSCSIName", 256, &fieldAt<&EntryInfo::iSCSIName>),
    number("PortalCount", 2, &fieldAt<&EntryInfo::PortalCount>),
    array("Reserved", 10, &fieldAt<&EntryInfo::Reserved>),
};

}  // namespace

// Its record is the hbaIFW_t, not the FW image inside it, because the iSNS block lies beside the
// image and has to be reachable from the same start.
constexpr XmlSection kInitFwLayout{kSectionInitFW, "InitFW", kInitFwFields};
constexpr XmlSection kPortalInfoLayout{kSectionPortalInfo, "PortalInfo", kPortalInfoFields};
// Shares its id and element name with kEntryInfoLayout, so the id alone does not tell which rows
// apply.
constexpr XmlSection kNodeInfoISCSILayout{kSectionNodeInfoISCSI, "NodeInfoISCSI",
                                          kNodeInfoISCSIFields};
constexpr XmlSection kEntryInfoLayout{kSectionNodeInfoISCSI, "NodeInfoISCSI", kEntryInfoFields};

namespace {

// ---- NodeInfo ----

constexpr XmlField kNodeInfoFields[] = {
    text("DeviceName", 128, &fieldAt<&HBAISCSINODE::DeviceName>),
    number("PortNumber", 2, &fieldAt<&HBAISCSINODE::PortNumber>),
    section("NodeInfoISCSI", kNodeInfoISCSILayout, &fieldAt<&HBAISCSINODE::NodeInfoISCSI>),
    number("Reserved", 2, &fieldAt<&HBAISCSINODE::Reserved>),
};

// ---- ChapEntry: the file never carries a secret ----

constexpr XmlField kChapEntryFields[] = {
    indexRow("ChapTableIndex", 2),
    text("ChapName", 256, &fieldAt<&ChapEntry::ChapName>),
    {"ChapSecret", kXmlArray, kFieldSecret, 0, kChapSecretSize, &fieldAt<&ChapEntry::ChapSecret>,
     nullptr},
    {"ChapSecretLength", kXmlNumber, kFieldSecret, 1, 1, &fieldAt<&ChapEntry::ChapSecretLength>,
     nullptr},
    number("Flags", 1, &fieldAt<&ChapEntry::Flags>),
    number("Link", 2, &fieldAt<&ChapEntry::Link>),
};

// ---- BootcodeData and BootcodeDhcpData ----

constexpr XmlField kBootcodeDataFields[] = {
    number("Flags", 2, &fieldAt<&BootcodeData::Flags>),
    number("PriID", 1, &fieldAt<&BootcodeData::PriID>),
    number("PriLUN", 8, &fieldAt<&BootcodeData::PriLUN>),
    number("SecID", 1, &fieldAt<&BootcodeData::SecID>),
    number("SecLUN", 8, &fieldAt<&BootcodeData::SecLUN>),
};

// A one-byte bAltClientID, which older files hold in place of the length, finds the AltClientID
// row by its name and is stored into the first byte of the ID.
constexpr XmlField kBootcodeDhcpDataFields[] = {
    array("VendorID", 12, &fieldAt<&BootcodeDhcpData::VendorID>),
    number("VendorIDLength", 1, &fieldAt<&BootcodeDhcpData::VendorIDLength>),
    array("Reserved", 4, &fieldAt<&BootcodeDhcpData::Reserved>, kFieldWriteOnly),
    array("AltClientID", 12, &fieldAt<&BootcodeDhcpData::AltClientID>),
    number("AltClientIDLength", 1, &fieldAt<&BootcodeDhcpData::AltClientIDLength>),
    array("Reserved1", 4, &fieldAt<&BootcodeDhcpData::Reserved1>, kFieldWriteOnly),
    // The tag keeps the spelling of the files already written.
    number("UserRequireVIDLearnIQN", 2, &fieldAt<&BootcodeDhcpData::UseRequireVIDLearnIQN>),
    number("UseRequireRootPath", 2, &fieldAt<&BootcodeDhcpData::UseRequireRootPath>),
    // Reserved2, then the first two bytes of Reserved3.
    array("Reserved2", 8, &fieldAt<&BootcodeDhcpData::Reserved2>, kFieldWriteOnly),
    array("Reserved3", 16, &fieldAt<&BootcodeDhcpData::Reserved3>, kFieldWriteOnly),
    number("UseRequireVIDLearnIQN", 2, &fieldAt<&BootcodeDhcpData::UseRequireVIDLearnIQN>,
           kFieldReadOnly),
};

// ---- DeviceEntryiSCSI ----

}  // namespace

// NodeInfo holds the short form of NodeInfoISCSI, without the iSCSI name.
constexpr XmlSection kNodeInfoLayout{kSectionNodeInfo, "NodeInfo", kNodeInfoFields};
// The record is a single ChapEntry; the walker of the table has to supply it, since the repeated
// row above it carries no locator.
constexpr XmlSection kChapEntryLayout{kSectionChapEntry, "ChapEntry", kChapEntryFields};
constexpr XmlSection kBootcodeDataLayout{kSectionBootcodeData, "BootcodeData", kBootcodeDataFields};
// UserRequireVIDLearnIQN and UseRequireVIDLearnIQN lead to the same two bytes: the first is
// written and read, the second only read, so files with either spelling load while new ones hold
// the value once.
constexpr XmlSection kBootcodeDhcpDataLayout{kSectionBootcodeDhcpData, "BootcodeDhcpData",
                                             kBootcodeDhcpDataFields};

namespace {

// MaxSegmentSize, LocalTCPPort and IPv6AddrLocal of the entry have no row, so the file does not
// carry them. SetDDBRAMOnlyFlag has none of its own either, as it travels at the end of Reserved0.
constexpr XmlField kDeviceEntryFields[] = {
    number("Options", 2, &fieldAt<&DEVICEENTRYISCSI::Options>),
    number("exeCount", 2, &fieldAt<&DEVICEENTRYISCSI::exeCount>),
    number("TargetSessID", 2, &fieldAt<&DEVICEENTRYISCSI::TargetSessID>),
    array("InitiatorSessID", 6, &fieldAt<&DEVICEENTRYISCSI::InitiatorSessID>),
    // Reserved0, then SetDDBRAMOnlyFlag.
    array("Reserved0", 64, &fieldAt<&DEVICEENTRYISCSI::Reserved0>),
    section("DeviceInfo", kTargetDeviceInfoLayout, &fieldAt<&DEVICEENTRYISCSI::DeviceInfo>),
    section("NodeInfoISCSI", kEntryInfoLayout, &fieldAt<&DEVICEENTRYISCSI::EntryInfo>),
    number("TargetID", 4, &fieldAt<&DEVICEENTRYISCSI::TargetID>),
    number("DeviceState", 4, &fieldAt<&DEVICEENTRYISCSI::DeviceState>),
    number("ReservedFlags", 4, &fieldAt<&DEVICEENTRYISCSI::ReservedFlags>),
    number("NextValid", 4, &fieldAt<&DEVICEENTRYISCSI::NextValid>),
    number("DDBLink", 2, &fieldAt<&DEVICEENTRYISCSI::DDBLink>),
    number("CHAPTableIndex", 2, &fieldAt<&DEVICEENTRYISCSI::CHAPTableIndex>),
    number("MaxTxDataSegmentLen", 2, &fieldAt<&DEVICEENTRYISCSI::MaxTxDataSegmentLen>),
    number("TargetPortalGroupID", 2, &fieldAt<&DEVICEENTRYISCSI::TargetPortalGroupID>),
};

}  // namespace

// Holds the device settings with the flow label as a number and the node information with the
// iSCSI name, unlike the forms under InitFW and NodeInfo.
constexpr XmlSection kDeviceEntryiSCSILayout{kSectionDeviceEntryiSCSI, "DeviceEntryiSCSI",
                                             kDeviceEntryFields};

namespace {

// `dev` is an owning pointer, so a slot without a target gives a null record for the section. The
// 2-byte TargetID here is the slot index; the 4-byte TargetID one level down is a field of the
// entry. They do not clash because a lookup stays within one section.
constexpr XmlField kTargetEntryFields[] = {
    indexRow("TargetID", 2),
    section("DeviceEntryiSCSI", kDeviceEntryiSCSILayout, &fieldAt<&TGTENTRY::dev>),
};
// The table's only content is its entries; its modified, entries and need_conv words have no row
// and stay out of the file.
constexpr XmlField kChapTableFields[] = {repeated("ChapEntry", kChapEntryLayout)};

}  // namespace

// Stands for one slot of the target table, with the slot itself as its record.
constexpr XmlSection kTargetEntryLayout{kSectionTargetEntry, "TargetEntry", kTargetEntryFields};
constexpr XmlSection kChapTableLayout{kSectionChapTable, "ChapTable", kChapTableFields};

namespace {

// As with the CHAP table, one row covers every slot, and the index element in each TargetEntry
// says which slot it belongs to.
constexpr XmlField kTgtTblFields[] = {repeated("TargetEntry", kTargetEntryLayout)};
// Both blocks are reached from the HBABOOTCODE record, each with rows of its own.
constexpr XmlField kBootcodeInfoFields[] = {
    section("BootcodeData", kBootcodeDataLayout, &fieldAt<&HBABOOTCODE::BootcodeData>),
    section("BootcodeDhcpData", kBootcodeDhcpDataLayout, &fieldAt<&HBABOOTCODE::BootcodeDhcpData>),
};

}  // namespace

constexpr XmlSection kTgtTblLayout{kSectionTgtTbl, "TgtTbl", kTgtTblFields};
constexpr XmlSection kBootcodeInfoLayout{kSectionBootcodeInfo, "BootcodeInfo", kBootcodeInfoFields};

namespace {

// ---- port and hba: the port record ----

constexpr XmlField kPortFields[] = {
    text("BoardType", kBoardTypeSize, port<&hbaEntry_t::BoardType>),
    number("hbaModel", 4, port<&hbaEntry_t::hbaModel>),
    number("IPv6Supported", 4, port<&hbaEntry_t::IPv6Supported>),
    section("InitFW", kInitFwLayout, port<&hbaEntry_t::IFW>),
    section("PortalInfo", kPortalInfoLayout, port<&hbaEntry_t::PortalInfo>),
    section("NodeInfo", kNodeInfoLayout, port<&hbaEntry_t::NodeInfo>),
    section("ChapTable", kChapTableLayout, port<&hbaEntry_t::ChapTbl>),
    section("BootcodeInfo", kBootcodeInfoLayout, port<&hbaEntry_t::BootcodeInfo>),
    // A port whose table was never loaded has no slots: its section stays empty.
    section("TgtTbl", kTgtTblLayout, port<&hbaEntry_t::TgtTbl>),
};

}  // namespace

// Starts from the same hbaEntry_t as the hba section around it, through samePort, so the path of
// each row here begins at the port record.
constexpr XmlSection kPortLayout{kSectionPort, "port", kPortFields};

namespace {

// The adapter-level values follow the port section; without an adapter-level block they have no
// field and are left out.
constexpr XmlField kHbaFields[] = {
    section("port", kPortLayout, &samePort),
    text("Alias", kHbaAliasSize, adapterLevel<&HbaParms::Alias>),
    number("TCPMaxWindowSize", 2, adapterLevel<&HbaParms::TCPMaxWindowSize>),
    number("FragReassTimeout", 2, adapterLevel<&HbaParms::FragReassTimeout>),
    number("ReservedTCPConfig", 4, adapterLevel<&HbaParms::ReservedTCPConfig>),
    text("programVersion", 12, &fieldAt<&hbaEntry_t::hbaParms, &HBA_PARAMS::ProgramVersion>),
};

}  // namespace

// The top of the tree: every other layout in these tables is reached from here through the child
// pointers. It comes last because each child has to be defined before the row that points to it.
constexpr XmlSection kHbaLayout{kSectionHba, "hba", kHbaFields};

// Returns the first value row with this name, or null for an unknown one. The caller strips the
// type letter first: "Alias" finds the row, "sAlias" does not. Index, write-only, read-only and
// secret rows are returned like the others, so the caller must look at the flags before it stores
// anything or calls the locator.
const XmlField* findXmlField(const XmlSection& section, const char* name) {
  if (name == nullptr) return nullptr;
  for (const XmlField& field : section.fields) {
    // Section rows are passed over, so a value element that bears a section's name, such as
    // DeviceInfo, is not taken for the section.
    if ((field.flags & kFieldSection) == 0 && std::strcmp(field.name, name) == 0) return &field;
  }
  return nullptr;
}

// Looks at direct children only. For kSectionDeviceInfo, kInitFwLayout gives the row whose child
// is kInitFwDeviceInfoLayout, kDeviceEntryiSCSILayout gives the one with kTargetDeviceInfoLayout,
// and kPortLayout gives null.
const XmlField* findXmlChild(const XmlSection& layout, XmlSectionId id) {
  for (const XmlField& field : layout.fields) {
    // The flag is tested first because value rows have a null child, which must not be followed.
    if ((field.flags & kFieldSection) != 0 && field.child->id == id) return &field;
  }
  return nullptr;
}
