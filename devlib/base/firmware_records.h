// The firmware's records as the device API holds them in memory, and the byte layout of their
// device forms. The in-memory records are naturally aligned; the device forms are little-endian
// byte blocks read through base/bytes.h at the offsets named here.
#pragma once

#include <cstddef>
#include <cstdint>

/// The address of every device API record: IPv4 in the first four bytes.
struct ISCSIIPADDR {
  uint8_t IPAddress[16];
  uint16_t Type;  ///< kAddressIPv4 or kAddressIPv6
  uint16_t Reserved;
};
static_assert(sizeof(ISCSIIPADDR) == 20);
static_assert(offsetof(ISCSIIPADDR, Type) == 16);

inline constexpr uint16_t kAddressIPv4 = 0;
inline constexpr uint16_t kAddressIPv6 = 1;
inline constexpr uint32_t kIPv4AddressSize = 4;
inline constexpr uint32_t kIPv6AddressSize = 16;

/// Connection settings shared by `FW` and `DEVICEENTRYISCSI`.
struct DeviceInfo {
  uint16_t deviceType;
  uint16_t exeThrottle;
  uint8_t TCPTxWindowScaleFactor;
  uint8_t TCPRxWindowScaleFactor;
  uint8_t IPv6TCPTxWindowScale;
  uint8_t IPv6TCPRxWindowScale;
  uint8_t Reserved2;
  uint8_t retryCount;
  uint8_t retryDelay;
  uint16_t iSCSIOptions;
  uint16_t TCPOptions;
  uint16_t IPv6TCPOptions;
  uint16_t IPOptions;
  uint16_t IPv6Options;
  uint16_t MaxRxDataSegmentLen;
  uint16_t firstBurstSize;
  uint16_t DefaultTime2Wait;
  uint16_t DefaultTime2Retain;
  uint16_t maxOutstandingR2T;
  uint16_t keepAliveTimeout;
  uint16_t portNumber;
  uint16_t IPv6PortNumber;
  uint16_t maxBurstSize;
  uint16_t taskMngmntTimeout;
  uint8_t targetAddr[32];
  uint8_t IPv4TOS;
  uint8_t IPv4TTL;
  uint8_t IPv6TrafficClass;
  uint8_t Reserved[2];
  uint8_t IPv6FlowLabel[3];
};
static_assert(sizeof(DeviceInfo) == 82);
// The driver's device-information record is copied into these by offset.
static_assert(offsetof(DeviceInfo, retryCount) == 9);
static_assert(offsetof(DeviceInfo, iSCSIOptions) == 12);
static_assert(offsetof(DeviceInfo, TCPOptions) == 14);
static_assert(offsetof(DeviceInfo, IPOptions) == 18);
static_assert(offsetof(DeviceInfo, MaxRxDataSegmentLen) == 22);
static_assert(offsetof(DeviceInfo, portNumber) == 34);
static_assert(offsetof(DeviceInfo, maxBurstSize) == 38);
static_assert(offsetof(DeviceInfo, taskMngmntTimeout) == 40);
static_assert(offsetof(DeviceInfo, targetAddr) == 42);

/// A DNS server: its address and reserved room.
struct DnsServer {
  ISCSIIPADDR IPAddr;
  uint8_t Reserved[132];
};
static_assert(sizeof(DnsServer) == 152);

/// The initialise-firmware record of a port.
struct FW {
  uint8_t Reserved1;
  uint8_t Version;
  uint8_t ACBVersion;
  uint16_t FWOptions;
  uint16_t addFWOptions;
  uint16_t BlockWord16;  ///< word 16 of the block; the TCP maximum window of converged adapters
  uint16_t wakeupThreshold;
  uint16_t IPv6AddOptions;
  uint8_t Reserved0[2];
  ISCSIIPADDR IPAddr;
  ISCSIIPADDR SubnetMask;
  ISCSIIPADDR Gateway;
  DnsServer PrimaryDNS;
  DnsServer SecondaryDNS;
  ISCSIIPADDR SLPDAAddr;
  uint8_t Alias[32];
  uint8_t iSCSIName[256];
  struct DeviceInfo DeviceInfo;
  uint16_t EthernetMTU;
  uint16_t TCI;
  uint16_t IPv6VLANTagControlInfo;
  uint8_t ZIO;
  uint8_t TCPWindowScaleFactor;
  uint8_t IPv6TCPWindowScale;
  uint8_t HeartBeat;
  uint8_t Instance;
  uint8_t IPv4AddrState;
  uint8_t Reserved3[6];
  uint16_t EphemeralPortMin;
  uint16_t EphemeralPortMax;
  uint16_t TargPortalGrp;
  uint8_t AbortTimer;
  ISCSIIPADDR IPv4iSNSServerIPAddr;
  ISCSIIPADDR IPv6Address0;
  ISCSIIPADDR IPv6Address1;
  ISCSIIPADDR IPv6DefaultRouterIPAddr;
  uint8_t IPv6LinkLocalAddrState;
  uint8_t IPv6Address0State;
  uint8_t IPv6Address1State;
  uint8_t IPv6DefaultRouterState;
  uint8_t IPv6HopLimit;
  uint8_t IPv6InterfaceID[8];
  uint32_t IPv6NDReachableTimeMSec;
  uint32_t IPv6NDRetransTimerMSec;
  uint32_t IPv6NDStaleTimeoutMSec;
  uint8_t IPv6DadCount;
  uint8_t IPv6CacheID;
  ISCSIIPADDR IPv6iSNSServerIPAddr;
  uint32_t IPv6RouterAdvLinkMTU;
};
static_assert(sizeof(FW) == 932);
static_assert(offsetof(FW, IPAddr) == 16);
static_assert(offsetof(FW, Alias) == 400);
static_assert(offsetof(FW, iSCSIName) == 432);
static_assert(offsetof(FW, DeviceInfo) == 688);
static_assert(offsetof(FW, EthernetMTU) == 770);
static_assert(offsetof(FW, IPv4iSNSServerIPAddr) == 796);
static_assert(offsetof(FW, IPv6NDReachableTimeMSec) == 892);
static_assert(offsetof(FW, IPv6RouterAdvLinkMTU) == 928);

/// The address control block of a port; fields mean what the `FW` fields of the same name mean.
struct ACB {
  uint16_t Reserved0;  ///< not used by any translation
  uint16_t IPv6AddOptions;
  ISCSIIPADDR IPAddr;
  ISCSIIPADDR SubnetMask;
  ISCSIIPADDR Gateway;
  uint8_t Alias[32];
  uint8_t iSCSIName[256];
  uint16_t iSCSIOptions;
  uint16_t TCPOptions;
  uint16_t IPv6TCPOptions;
  uint16_t IPOptions;
  uint16_t IPv6Options;
  uint16_t MaxRxDataSegmentLen;
  uint16_t firstBurstSize;
  uint16_t maxOutstandingR2T;
  uint16_t portNumber;
  uint16_t IPv6PortNumber;
  uint16_t maxBurstSize;
  uint16_t taskMngmntTimeout;
  uint8_t IPv4TOS;
  uint8_t IPv4TTL;
  uint8_t IPv6TrafficClass;
  uint8_t IPv6FlowLabel[3];
  uint16_t TCI;
  uint16_t IPv6VLANTagControlInfo;
  uint8_t TCPWindowScaleFactor;
  uint8_t IPv6TCPWindowScale;
  uint8_t IPv4AddrState;
  uint8_t AbortTimer;
  ISCSIIPADDR IPv4iSNSServerIPAddr;
  ISCSIIPADDR IPv6Address0;
  ISCSIIPADDR IPv6Address1;
  ISCSIIPADDR IPv6DefaultRouterIPAddr;
  uint8_t IPv6LinkLocalAddrState;
  uint8_t IPv6Address0State;
  uint8_t IPv6Address1State;
  uint8_t IPv6DefaultRouterState;
  uint8_t IPv6HopLimit;
  uint8_t IPv6InterfaceID[8];
  uint32_t IPv6NDReachableTimeMSec;
  uint32_t IPv6NDRetransTimerMSec;
  uint32_t IPv6NDStaleTimeoutMSec;
  uint8_t IPv6DadCount;
  uint8_t IPv6CacheID;
  ISCSIIPADDR IPv6iSNSServerIPAddr;
  uint32_t IPv6RouterAdvLinkMTU;
};
static_assert(sizeof(ACB) == 524);

/// The DHCP boot settings, kept in the initialise-firmware block.
struct BootcodeDhcpData {
  char VendorID[12];
  uint8_t Reserved[4];
  char AltClientID[12];
  uint8_t Reserved1[4];
  uint8_t VendorIDLength;
  uint16_t UseRequireVIDLearnIQN;
  uint8_t AltClientIDLength;
  uint16_t UseRequireRootPath;
  uint8_t Reserved2[6];
  uint8_t Reserved3[16];
};
static_assert(sizeof(BootcodeDhcpData) == 62);

/// The boot settings and boot-code identity of a port.
struct BootcodeData {
  uint16_t Flags;
  uint8_t PriID;  ///< bit 7: configured; bits 0-6: slot in the target table
  uint64_t PriLUN;
  uint8_t SecID;
  uint64_t SecLUN;
  uint8_t MajorVer;
  uint8_t MinorVer;
  char FullVersion[80];
  uint8_t BootcodeValid;
  uint8_t FCoEBootPorts;
  uint8_t Reserved[12];
};
static_assert(sizeof(BootcodeData) == 128);

/// The device form of the first five fields of `BootcodeData`: 20 bytes, packed.
namespace BootBlock {
enum Offset : uint32_t { kFlags = 0, kPriID = 2, kPriLUN = 3, kSecID = 11, kSecLUN = 12 };
inline constexpr uint32_t kSize = 20;
inline constexpr uint16_t kNeverWritten = 0xFFFF;
}  // namespace BootBlock

/// The initialise-firmware block in the device's form (768 bytes). Two words are big-endian; the
/// offsets from kIPv6PortNumber on are used on IPv6-capable models only.
namespace InitFwBlock {
enum Offset : uint32_t {
  kVersion = 0,
  kFWOptions = 2,
  kExeThrottle = 4,
  kZIO = 6,
  kEthernetMTU = 8,
  kAddFWOptions = 10,
  kBlockWord16 = 16,
  kISCSIOptions = 48,
  kTCPOptions = 50,
  kIPOptions = 52,
  kMaxRxDataSegmentLen = 54,
  kIPv4TOS = 56,
  kIPv4TTL = 57,
  kACBVersion = 58,
  kTaskMngmntTimeout = 60,
  kFirstBurstSize = 62,
  kDefaultTime2Wait = 64,
  kDefaultTime2Retain = 66,
  kMaxOutstandingR2T = 68,
  kKeepAliveTimeout = 70,
  kPortNumber = 72,
  kMaxBurstSize = 74,
  kIPAddr = 80,  ///< 4 bytes
  kTCI = 84,     ///< big-endian
  kIPv4AddrState = 86,
  kSubnetMask = 96,
  kGateway = 112,
  kAlias = 144,  ///< 32 bytes
  kAbortTimer = 200,
  kTCPWindowScaleFactor = 201,
  kDhcpVendorIdLength = 212,
  kDhcpVendorId = 213,  ///< 11 bytes
  kIPv4iSNSServer = 224,
  kDhcpAltClientIdLength = 244,  ///< counts the type byte
  kDhcpAltClientIdType = 245,    ///< 0 when an ID is set, 1 when none
  kDhcpAltClientId = 246,        ///< 10 bytes
  kISCSIName = 256,              ///< 224 bytes
  kMarker = 512,
  kIPv6PortNumber = 516,
  kIPv6Options = 518,
  kIPv6AddOptions = 520,
  kIPv6TCPOptions = 522,
  kIPv6TCPWindowScale = 524,
  kIPv6FlowLabel = 525,  ///< 3 bytes
  kIPv6DefaultRouter = 528,
  kIPv6VLANTagControlInfo = 544,  ///< big-endian
  kIPv6LinkLocalAddrState = 546,
  kIPv6Address0State = 547,
  kIPv6Address1State = 548,
  kIPv6DefaultRouterState = 549,
  kIPv6TrafficClass = 550,
  kIPv6HopLimit = 551,
  kIPv6InterfaceID = 552,  ///< 8 bytes
  kIPv6Address0 = 560,
  kIPv6Address1 = 576,
  kIPv6NDReachableTimeMSec = 592,
  kIPv6NDRetransTimerMSec = 596,
  kIPv6NDStaleTimeoutMSec = 600,
  kIPv6DadCount = 604,
  kIPv6CacheID = 605,
  kIPv6iSNSServer = 608,
  kIPv6RouterAdvLinkMTU = 624,
};
inline constexpr uint32_t kSize = 768;
inline constexpr uint32_t kAliasSize = 32;
inline constexpr uint32_t kNameSize = 224;
inline constexpr uint32_t kDhcpVendorIdSize = 11;
inline constexpr uint32_t kDhcpAltClientIdSize = 10;
/// Written at kMarker by every translation into the block.
inline constexpr uint32_t kMarkerValue = 0x11BEAD5A;
/// Bits of the IP options word that carry DHCP boot settings.
inline constexpr uint16_t kDhcpRootPathBits = 0x00C0;
inline constexpr uint16_t kDhcpVendorIdBits = 0x0700;
inline constexpr uint16_t kDhcpAltClientIdBit = 0x0800;
/// The alternate client ID's type byte.
inline constexpr uint8_t kDhcpAltClientIdSet = 0;
inline constexpr uint8_t kDhcpAltClientIdNone = 1;
}  // namespace InitFwBlock

/// A target entry in the firmware's form (512 bytes): the flash copy, and the RAM copy at byte 40
/// of the 552-byte RAM record. An IPv6 entry keeps its IPv6 settings in the IPv4 places.
namespace DdbBlock {
enum Offset : uint32_t {
  kOptions = 0,
  kExeThrottle = 2,
  kExeCount = 4,
  kRetryCount = 6,
  kRetryDelay = 7,
  kISCSIOptions = 8,
  kTCPOptions = 10,
  kIPOptions = 12,
  kMaxRxDataSegmentLen = 14,
  kMaxTxDataSegmentLen = 20,
  kFirstBurstSize = 22,
  kDefaultTime2Wait = 24,
  kDefaultTime2Retain = 26,
  kMaxOutstandingR2T = 28,
  kKeepAliveTimeout = 30,
  kInitiatorSessID = 32,  ///< 6 bytes, reversed against the API field
  kTargetSessID = 38,
  kPortNumber = 40,
  kMaxBurstSize = 42,
  kTaskMngmntTimeout = 44,
  kFlags = 46,
  kIPAddr = 48,      ///< 16 bytes
  kAlias = 64,       ///< 32 bytes
  kTargetAddr = 96,  ///< 32 bytes
  kMaxSegmentSize = 128,
  kLocalTCPPort = 132,
  kTOS = 134,  ///< IPv4 type of service or IPv6 traffic class
  kIPv6FlowLabel = 135,
  kISCSIName = 192,  ///< 224 bytes
  kIPv6AddrLocal = 416,
  kDDBLink = 448,
  kCHAPTableIndex = 450,
  kTargetPortalGroupID = 452,
  kTxWindowScale = 454,
  kRxWindowScale = 455,
  kUsedMarker = 508,  ///< flash entries only
  kEntrySize = 510,   ///< flash entries only
};
inline constexpr uint32_t kSize = 512;
inline constexpr uint32_t kNameSize = 224;
inline constexpr uint16_t kOptionIPv6 = 0x100;
inline constexpr uint16_t kUsedMarkerValue = 0x9034;
}  // namespace DdbBlock

/// The RAM target-entry record of the driver and of the closed library (552 bytes).
namespace RamDdbRecord {
enum Offset : uint32_t {
  kTargetId = 0,
  kValidEntries = 4,
  kNextValid = 8,
  kDeviceState = 12,
  kEntry = 40,
};
inline constexpr uint32_t kSize = 552;
}  // namespace RamDdbRecord

/// A CHAP entry in the firmware's form (364 bytes): the API entry and a use marker.
namespace ChapBlock {
inline constexpr uint32_t kSize = 364;
inline constexpr uint32_t kApiPart = 360;
inline constexpr uint32_t kNameOffset = 104;
inline constexpr uint32_t kUseMarker = 362;
inline constexpr uint16_t kInUse = 0x4092;
inline constexpr uint16_t kFree = 0xFFEE;
}  // namespace ChapBlock
