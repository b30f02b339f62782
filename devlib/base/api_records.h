// The device API records that the device access core fills or converts into. They are handed to
// the application as they stand, and some are exchanged with the closed library, so their sizes
// and the offsets that others read are fixed here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/firmware_records.h"

/// Name, alias and address of a target or of a port.
struct EntryInfo {
  ISCSIIPADDR IPAddr;
  uint8_t iSCSIName[256];  ///< empty when the first byte is 0
  uint8_t Alias[32];
  uint16_t PortalCount;
  uint8_t Reserved[10];
};
static_assert(sizeof(EntryInfo) == 320);

/// A target entry.
struct DEVICEENTRYISCSI {
  uint16_t Options;  ///< kEntryDisabled, kEntryIPv6
  uint16_t exeCount;
  uint16_t TargetSessID;
  uint8_t InitiatorSessID[6];
  uint8_t Reserved0[63];
  uint8_t SetDDBRAMOnlyFlag;
  struct DeviceInfo DeviceInfo;
  struct EntryInfo EntryInfo;
  uint32_t TargetID;
  uint32_t DeviceState;  ///< DeviceState values
  uint32_t ReservedFlags;
  uint32_t NextValid;
  uint16_t DDBLink;
  uint16_t CHAPTableIndex;
  uint16_t MaxTxDataSegmentLen;
  uint16_t TargetPortalGroupID;
  uint16_t MaxSegmentSize;
  uint16_t LocalTCPPort;
  ISCSIIPADDR IPv6AddrLocal;
};
static_assert(sizeof(DEVICEENTRYISCSI) == 528);
static_assert(offsetof(DEVICEENTRYISCSI, InitiatorSessID) == 6);
static_assert(offsetof(DEVICEENTRYISCSI, DeviceInfo) == 76);
static_assert(offsetof(DEVICEENTRYISCSI, EntryInfo) == 158);
static_assert(offsetof(DEVICEENTRYISCSI, TargetID) == 480);
static_assert(offsetof(DEVICEENTRYISCSI, IPv6AddrLocal) == 508);

inline constexpr uint16_t kEntryDisabled = 0x8;
inline constexpr uint16_t kEntryIPv6 = 0x100;
/// `DDBLink` of an entry that was never saved.
inline constexpr uint16_t kDdbLinkNotSaved = 0xFFFD;

enum DeviceState : uint32_t {
  kDeviceUnassigned = 0,
  kDeviceNoConnection = 1,
  kDeviceDiscovering = 2,
  kDeviceNoSession = 3,
  kDeviceSessionActive = 4,
  kDeviceLoggedOut = 5,
  kDeviceSessionFailed = 6,
};

/// A CHAP entry.
struct ChapEntry {
  uint16_t Link;
  uint8_t Flags;             ///< kChapLocal, kChapBidi
  uint8_t ChapSecretLength;  ///< at most kChapSecretSize
  uint8_t ChapSecret[100];
  uint8_t ChapName[256];  ///< terminated
};
static_assert(sizeof(ChapEntry) == 360);
static_assert(offsetof(ChapEntry, ChapName) == 104);

inline constexpr uint8_t kChapLocal = 0x80;
inline constexpr uint8_t kChapBidi = 0x40;
inline constexpr uint32_t kChapSecretSize = 100;

/// One SendTargets result. The closed library returns the same layout.
struct DISCOVERED_TARGET {
  char Name[256];
  uint16_t TPGID;
  ISCSIIPADDR IPADD;
  uint16_t Port;
  uint16_t CHAPIdx;
  uint8_t Reserved0[2];
  uint32_t bidiCHAP;
  uint8_t InitSess[6];
  uint8_t Reserved1[2];
  uint32_t Flags;  ///< kTargetLoggedIn, kTargetRemoved
  uint32_t Res;
};
static_assert(sizeof(DISCOVERED_TARGET) == 304);
static_assert(offsetof(DISCOVERED_TARGET, TPGID) == 256);
static_assert(offsetof(DISCOVERED_TARGET, IPADD) == 258);
static_assert(offsetof(DISCOVERED_TARGET, IPADD) + offsetof(ISCSIIPADDR, Type) == 274);
static_assert(offsetof(DISCOVERED_TARGET, Port) == 278);
static_assert(offsetof(DISCOVERED_TARGET, CHAPIdx) == 280);
static_assert(offsetof(DISCOVERED_TARGET, bidiCHAP) == 284);
static_assert(offsetof(DISCOVERED_TARGET, InitSess) == 288);
static_assert(offsetof(DISCOVERED_TARGET, Flags) == 296);
static_assert(offsetof(DISCOVERED_TARGET, Res) == 300);

inline constexpr uint32_t kTargetLoggedIn = 0x1;
inline constexpr uint32_t kTargetRemoved = 0x2;

/// One portal of an iSNS result.
struct IsnsPortal {
  ISCSIIPADDR Addr;
  uint16_t Port;
  uint16_t Reserved;
  uint32_t PortalGroupTag;  ///< the tag in the low 16 bits when kPortalGroupValid is set
};
static_assert(sizeof(IsnsPortal) == 28);

inline constexpr uint32_t kPortalGroupValid = 0x10000;
inline constexpr uint32_t kIsnsPortals = 4;

/// One iSNS result.
struct ISNS_DISCOVERED_TARGET {
  uint32_t PortalCount;
  IsnsPortal Portal[kIsnsPortals];
  uint32_t Tag2065Value;  ///< the discovery domain
  char iSCSIName[256];
  char Alias[32];
};
static_assert(sizeof(ISNS_DISCOVERED_TARGET) == 408);
static_assert(offsetof(ISNS_DISCOVERED_TARGET, Tag2065Value) == 116);
static_assert(offsetof(ISNS_DISCOVERED_TARGET, iSCSIName) == 120);

/// The portal properties of a port.
struct HBAISCSIPORTAL {
  ISCSIIPADDR IPAddr;
  char SerialNum[48];
  uint8_t MacAddr[6];
  char Manufacturer[128];
  char Model[128];
  char DriverVersion[128];
  char FWVersion[128];
  char OptRomVersion[128];
  uint16_t State;
  uint16_t Type;  ///< kMediaCopper
  uint16_t DiscTargetCount;
  uint32_t DriverAttr;
  uint32_t FWAttr;
  char iscsiVersion[4];  ///< not terminated
  uint16_t dhcpState;
  uint16_t linkStatus;  ///< kLinkUp
  uint16_t flowControlDuplexLinkSpeed;
  uint8_t Reserved[12];
};
static_assert(sizeof(HBAISCSIPORTAL) == 752);
static_assert(offsetof(HBAISCSIPORTAL, State) == 714);
static_assert(offsetof(HBAISCSIPORTAL, DriverAttr) == 720);

inline constexpr uint16_t kMediaCopper = 1;
inline constexpr uint16_t kLinkUp = 16;

/// The chip properties of a port.
struct CHIPINFO {
  uint16_t VendorID;
  uint16_t DeviceID;
  uint16_t SubVendorID;
  uint16_t SubSystemID;
  char BoardType[64];
  char BoardName[64];
  uint16_t ChipVersion;
  uint16_t boardId;  ///< kBoardIdCopper...
  char ChipModel[6];
  uint8_t ipSecConfig[2];
  uint8_t Reserved[34];
};
static_assert(sizeof(CHIPINFO) == 182);
static_assert(offsetof(CHIPINFO, ChipVersion) == 136);

inline constexpr uint16_t kBoardIdCopper = 4;
inline constexpr uint16_t kBoardIdCopper2 = 24;

/// The node properties of a port.
struct HBAISCSINODE {
  char DeviceName[128];
  uint16_t PortNumber;
  uint16_t PhysicalPortNumber;
  uint16_t PhysicalPortCount;
  uint16_t PciFunctionNumber;
  uint16_t NumIscsiPciFuncs;
  uint8_t Reserved0[6];
  struct EntryInfo NodeInfoISCSI;
  char DevicePath[32];
  char PCI_ID[32];
  uint8_t Reserved[8];
};
static_assert(sizeof(HBAISCSINODE) == 536);
static_assert(offsetof(HBAISCSINODE, NodeInfoISCSI) == 144);

/// The application's copy of a port's boot settings.
struct HBABOOTCODE {
  int32_t modified;
  struct BootcodeData BootcodeData;
  struct BootcodeDhcpData BootcodeDhcpData;
};

/// The driver's and the closed library's API feature words, as `RVOPXGetAPIFeatures` hands them.
struct OPXAPIFeatures {
  uint32_t DriverFeatureMaskActive;
  uint32_t CommandedFeatures1;
  uint32_t CommandedFeatures2;
  uint32_t DriverSupported1;
  uint32_t DriverSupported2;
};
static_assert(sizeof(OPXAPIFeatures) == 20);

/// The firmware's start time.
struct FWBOOTTIME {
  int64_t time;  ///< seconds since the epoch
  uint16_t millitm;
  uint8_t Reserved[6];
};
static_assert(sizeof(FWBOOTTIME) == 16);
