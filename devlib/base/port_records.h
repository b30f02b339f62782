// The device API records of a port's own properties: driver, firmware images and state, IP state,
// discovered portals and nodes, the adapter-level parameters and the first-generation VPD. The
// application keeps copies of some of them, so their sizes and the offsets it reads are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/api_records.h"

/// The driver's properties (`RVGetHbaDeviceDriverPropertyiSCSI`). The attribute words are copied
/// from reply bytes 128 to 167 at their widths; their meaning is the driver's.
struct DRIVERPROPS {
  char DriverVersion[128];
  uint16_t Attr16a[4];
  uint32_t Attr32a[2];
  uint16_t Attr16b[2];
  uint32_t Attr32b;
  uint32_t Attr32c[4];
  uint32_t DriverType;  ///< kDriverTypeIoctl or kDriverTypeLibrary
  uint8_t Reserved[28];
};
static_assert(sizeof(DRIVERPROPS) == 200);
static_assert(offsetof(DRIVERPROPS, Attr16a) == 128);
static_assert(offsetof(DRIVERPROPS, Attr32c) + sizeof(DRIVERPROPS::Attr32c) == 168);
static_assert(offsetof(DRIVERPROPS, DriverType) == 168);

inline constexpr uint32_t kDriverTypeIoctl = 0;
inline constexpr uint32_t kDriverTypeLibrary = 1;
/// The reply bytes that are copied into the record.
inline constexpr uint32_t kDriverPropsCopied = 168;

/// The running firmware's state (`RVGetHbaFWStateProps`).
struct FWSTATEPROPS {
  uint16_t State;                       ///< kFwState... bits; 0 ready
  uint16_t dhcpState;                   ///< kFwDhcpStateMask bits as the firmware reports them
  uint16_t linkStatus;                  ///< kLinkUp
  uint16_t flowControlDuplexLinkSpeed;  ///< kFwLinkBits of the state word while the link is up
  uint32_t Reserved[3];                 ///< [0]: the closed library's fifth state word
};
static_assert(sizeof(FWSTATEPROPS) == 20);
static_assert(offsetof(FWSTATEPROPS, Reserved) == 8);

inline constexpr uint16_t kFwStateConfigWait = 0x1;
inline constexpr uint16_t kFwStateLogin = 0x2;
inline constexpr uint16_t kFwStateError = 0x4;
inline constexpr uint16_t kFwStateDhcpInProgress = 0x8;
inline constexpr uint16_t kFwStatePassedThrough = 0x40;
/// The bits of out-mailbox 1 that `State` keeps, and those of out-mailbox 3 the others take.
inline constexpr uint32_t kFwStateMask = 0x4F;
inline constexpr uint32_t kFwDhcpStateMask = 0x0E;
inline constexpr uint32_t kFwLinkUpBit = 0x10;
inline constexpr uint32_t kFwLinkBits = 0x7F00;
inline constexpr uint16_t kFlowControl = 0x4000;
inline constexpr uint16_t kFullDuplex = 0x2000;
inline constexpr uint16_t kHalfDuplex = 0x1000;
inline constexpr uint16_t kLinkSpeedBits = 0x0F00;

/// The versions of the two firmware images in flash (`RVGetHbaDeviceFirmwarePropertyiSCSI`).
struct FirmwareProps {
  char FWVersion[128];  ///< image 1, or kUnknownVersionText
  uint32_t FWAttr;      ///< 0
  char FWVersion2[128];
  uint32_t FWAttr2;
};
static_assert(sizeof(FirmwareProps) == 264);
static_assert(offsetof(FirmwareProps, FWVersion2) == 132);

inline constexpr const char* kUnknownVersionText = "Unknown";

/// The state of one IP address, as the driver or the closed library returns it (`RVGetIPState`).
struct IpStateRecord {
  uint8_t bytes[32];
};
static_assert(sizeof(IpStateRecord) == 32);

/// A discovered target's portal (`RVGetDiscPortalPropertyiSCSI`): the first 152 bytes of the
/// driver's portal reply, with the address bytes and the word after it from the target's entry.
struct DiscPortalProps {
  ISCSIIPADDR IPAddr;  ///< the reserved word is not written
  uint16_t EntryWord;  ///< the word read beside the target's entry
  uint8_t Text[128];
  uint16_t LastWord;
};
static_assert(sizeof(DiscPortalProps) == 152);
static_assert(offsetof(DiscPortalProps, Text) == 22);
static_assert(offsetof(DiscPortalProps, LastWord) == 150);

/// The driver's discovered-portal reply (154 bytes).
namespace DiscPortalReply {
enum Offset : uint32_t {
  kIPAddr = 0,
  kAddressType = 16,
  kWord20 = 20,
  kText = 22,
  kLastWord = 150
};
inline constexpr uint32_t kSize = 154;
}  // namespace DiscPortalReply

/// A discovered target's node (`RVGetDiscNodePropertyiSCSI`).
struct DiscNodeProps {
  uint16_t Leading[3];  ///< reply words 0, 2 and 4, as the driver gives them
  struct EntryInfo EntryInfo;
  uint8_t Reserved[2];
  uint16_t ScsiAddr[3];  ///< bus, target, LUN; kNoScsiAddress without an active session
};
static_assert(sizeof(DiscNodeProps) == 334);
static_assert(offsetof(DiscNodeProps, EntryInfo) == 6);
static_assert(offsetof(DiscNodeProps, ScsiAddr) == 328);

inline constexpr uint16_t kNoScsiAddress = 0xFFFF;

/// The driver's discovered-node reply (344 bytes).
namespace DiscNodeReply {
enum Offset : uint32_t { kLeading = 0, kScsiBus = 326, kScsiTarget = 328, kScsiLun = 330 };
inline constexpr uint32_t kSize = 344;
}  // namespace DiscNodeReply

/// The adapter-level parameters as the device calls take them.
struct HbaParms {
  uint16_t TCPMaxWindowSize;
  uint16_t FragReassTimeout;   ///< J339 only
  uint32_t ReservedTCPConfig;  ///< J339 only; kDelayedAckOn
  char Alias[65];              ///< at most 64 characters and a terminator
  uint8_t Reserved[39];
};
static_assert(sizeof(HbaParms) == 112);
static_assert(offsetof(HbaParms, Alias) == 8);

inline constexpr uint32_t kDelayedAckOn = 0x10000;
inline constexpr uint32_t kHbaAliasSize = 65;

/// The application's copy of the adapter-level parameters: the device part, then its own room.
struct HBA_PARAMS {
  int32_t modified;
  HbaParms hbaParms;
  char ProgramVersion[12];
};
static_assert(sizeof(HBA_PARAMS) == 128);
static_assert(offsetof(HBA_PARAMS, hbaParms) == 4);

/// The converged adapters' iSCSI parameter region: the first kParamRegionSize bytes of flash
/// layout entry 0, adapter-wide (no port offset), ending in a checksum word.
namespace ParamRegion {
enum Offset : uint32_t {
  kAlias = 159,  ///< kHbaAliasSize bytes, zero-filled after the text
  kBootBlockPort0 = 944,
  kBootBlockPort1 = 1968,
  kChecksum = 2046,
};
inline constexpr uint32_t kSize = 2048;
inline constexpr uint32_t kBootBlockStride = 1024;
}  // namespace ParamRegion

/// First-generation NVRAM, byte offsets. The closed library's NVRAM image is its first kImageSize
/// bytes, with the same checksum word as the parameter region.
namespace JxxxNvram {
enum Offset : uint32_t {
  kNetworkMacJ315 = 26,
  kBootBlockJ315 = 128,
  kLinkWordPort0 = 48,
  kLinkWordPort1 = 80,
  kTcpWindowJ315 = 104,
  kFragReassTimeout = 148,   ///< J339
  kTcpWindow = 150,          ///< J327, J339
  kReservedTcpConfig = 154,  ///< J339; stored with its 16-bit halves exchanged
  kAlias = 160,
  kVpdJ315 = 378,
  kNetworkMacPort0 = 494,  ///< J327, J339
  kVpd = 512,              ///< J327, J339
  kBootBlockPort0 = 944,
  kMacPort0 = 1006,  ///< a port with another MAC is physical port 1
  kNetworkMacPort1 = 1518,
  kBootBlockPort1 = 1968,
  kChecksum = 2046,
};
inline constexpr uint32_t kImageSize = 2048;
/// The mailbox address of a negative port selector in `RVGetNetworkMac`.
inline constexpr uint32_t kNetworkMacThisPort = 0x81EE;
inline constexpr uint32_t kNetworkMacRead = 8;
inline constexpr uint32_t kMacSize = 6;
inline constexpr uint32_t kVpdSize = 128;
}  // namespace JxxxNvram

/// Bits of a port's link configuration word.
inline constexpr uint16_t kLinkAutoNegotiation = 0x8000;
inline constexpr uint16_t kLinkFlowControl = 0x4000;
inline constexpr uint16_t kLinkSpeedMask = 0x0F00;

/// The first-generation VPD (`RVGetVPDInfo`).
struct VPDINFO {
  uint32_t Version;  ///< kVpdInfoVersion, set by the caller
  uint32_t Reserved[2];
  uint8_t Data[128];  ///< written only on success
};
static_assert(sizeof(VPDINFO) == 140);
static_assert(offsetof(VPDINFO, Data) == 12);

inline constexpr uint32_t kVpdInfoVersion = 0x02010000;
