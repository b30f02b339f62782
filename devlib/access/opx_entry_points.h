// The closed driver-interface library: its 61 entry points and the sizes and offsets of the
// records they exchange. Shared by the device library, which binds the entry points by name at run
// time, and by whatever stands in for the library. It depends on nothing but <cstdint>, so neither
// side can lean on the other's records: each reads and writes these bytes at these offsets.
//
// Every entry point returns a u32 status, 0 for success. A record argument is the caller's buffer
// of the size named below; the library fills or reads it in place and keeps no pointer to it. A
// handle is what OPXOpenDeviceiSCSI returned for the port. Multi-byte fields are in host order
// unless a record says otherwise.
#pragma once

#include <cstdint>

// Statuses of the library.
inline constexpr uint32_t kOpxStatusSuccess = 0;
inline constexpr uint32_t kOpxStatusInvalidParameter = 0x40000064;  // a required pointer is NULL
// the library cannot serve the request
inline constexpr uint32_t kOpxStatusNotSupported = 0x40000066;

// OPXInit: the initialisation record.
inline constexpr uint32_t kOpxInitSize = 104;
inline constexpr uint32_t kOpxInitInstallDirOffset = 8;  // NUL-terminated, ends in '/'
inline constexpr uint32_t kOpxInitInstallDirMax = 79;    // characters, the NUL not counted

// OPXGetAPIFeatures / OPXSetAPIFeatures: five u32 words.
inline constexpr uint32_t kOpxFeaturesSize = 20;
// non-zero: the driver reports what it supports
inline constexpr uint32_t kOpxFeaturesMaskActiveOffset = 0;
inline constexpr uint32_t kOpxFeaturesCommanded1Offset = 4;
inline constexpr uint32_t kOpxFeaturesCommanded2Offset = 8;
// the bits the binding tests, kOpxFeature...
inline constexpr uint32_t kOpxFeaturesSupported1Offset = 12;
inline constexpr uint32_t kOpxFeaturesSupported2Offset = 16;

// Bits of DriverSupported1.
inline constexpr uint32_t kOpxFeatureBasic = 0x1;    // open, close, properties, pass-through
inline constexpr uint32_t kOpxFeatureRawData = 0x2;  // raw flash, NVRAM, reset, factory defaults
inline constexpr uint32_t kOpxFeatureGetAcb = 0x4;
inline constexpr uint32_t kOpxFeatureSetAcb = 0x8;  // also OPXDisableACB
// RAM and persistent reads, target list, default
inline constexpr uint32_t kOpxFeatureGetDdb = 0x10;
inline constexpr uint32_t kOpxFeatureSetDdb = 0x20;  // writes, delete, logout, SendTargets
inline constexpr uint32_t kOpxFeatureConnErrors = 0x40;
inline constexpr uint32_t kOpxFeatureFwDetail = 0x80;
inline constexpr uint32_t kOpxFeaturePing = 0x100;
inline constexpr uint32_t kOpxFeatureStatistics = 0x200;
inline constexpr uint32_t kOpxFeatureIpv6Tables = 0x400;  // caches, routers, prefixes, ARP table
inline constexpr uint32_t kOpxFeatureDiagTest = 0x1000;
inline constexpr uint32_t kOpxFeatureIsnsTargets = 0x2000;
inline constexpr uint32_t kOpxFeatureDcbx = 0x4000;
inline constexpr uint32_t kOpxFeatureDiscProperties = 0x8000;
inline constexpr uint32_t kOpxFeatureCurrentIp = 0x10000;
inline constexpr uint32_t kOpxFeatureDumps = 0x20000;  // core dump and mini-dump
inline constexpr uint32_t kOpxFeatureBootTarget = 0x80000;

// OPXGetVersion: the text buffer length the device open passes.
inline constexpr uint32_t kOpxVersionTextSize = 50;

// OPXOpenDeviceiSCSI: the device information record.
inline constexpr uint32_t kOpxDeviceInfoSize = 388;
inline constexpr uint32_t kOpxDeviceInfoMacOffset = 0;  // 6 bytes; all zero fails the open
inline constexpr uint32_t kOpxDeviceInfoMacSize = 6;
inline constexpr uint32_t kOpxDeviceInfoSerialOffset = 6;
inline constexpr uint32_t kOpxDeviceInfoSerialSize = 16;
inline constexpr uint32_t kOpxDeviceInfoModelOffset = 22;
inline constexpr uint32_t kOpxDeviceInfoModelSize = 32;
inline constexpr uint32_t kOpxDeviceInfoPhysPathOffset = 60;
inline constexpr uint32_t kOpxDeviceInfoPhysPathSize = 256;
inline constexpr uint32_t kOpxDeviceInfoOsNameOffset = 316;  // used when not empty
inline constexpr uint32_t kOpxDeviceInfoOsNameSize = 32;
inline constexpr uint32_t kOpxDeviceInfoInstanceOffset = 348;       // u8 driver instance
inline constexpr uint32_t kOpxDeviceInfoStaleOffset = 349;          // u8
inline constexpr uint32_t kOpxDeviceInfoDriverVersionOffset = 352;  // u32

// Records with the size and layout of the driver's reply to the same request.
inline constexpr uint32_t kOpxHbaNodeSize = 452;
inline constexpr uint32_t kOpxHbaPortalSize = 692;
inline constexpr uint32_t kOpxHbaPortalMacOffset = 20;
inline constexpr uint32_t kOpxDiscPortalSize = 154;
inline constexpr uint32_t kOpxDiscNodeSize = 344;
inline constexpr uint32_t kOpxDriverInfoSize = 200;
inline constexpr uint32_t kOpxSysInfoSize = 64;     // converged adapters
inline constexpr uint32_t kOpxFwSysInfoSize = 356;  // first generation; serial at 336, 16 bytes
inline constexpr uint32_t kOpxChipInfoSize = 80;    // the driver's raw chip record
inline constexpr uint32_t kOpxIpStateSize = 32;
inline constexpr uint32_t kOpxInitFwSize = 768;
inline constexpr uint32_t kOpxAcbSize = 768;
inline constexpr uint32_t kOpxRamDdbSize = 552;
inline constexpr uint32_t kOpxCurrentDdbIpSize = 32;
inline constexpr uint32_t kOpxDeleteDdbSize = 24;  // u32 target id, u32 mode
inline constexpr uint32_t kOpxResetSize = 8;       // u32 reset option first
inline constexpr uint32_t kOpxPingSize = 24;
// the reply's mailbox words land in the same buffer
inline constexpr uint32_t kOpxDiagTestSize = 128;
inline constexpr uint32_t kOpxRestoreDefaultsSize = 32;
inline constexpr uint32_t kOpxCoreDumpHeaderSize = 256;
inline constexpr uint32_t kOpxMinidumpConfigSize = 16;
inline constexpr uint32_t kOpxMinidumpCommandSize = 8;
inline constexpr uint32_t kOpxRegisterAenSize = 16;
inline constexpr uint32_t kOpxIsnsServerSize = 288;
inline constexpr uint32_t kOpxIsnsTargetBufferSize = 16672;
inline constexpr uint32_t kOpxIsnsTargetsV1Size = 12552;
inline constexpr uint32_t kOpxArpEntrySize = 12;
inline constexpr uint32_t kOpxConnErrorTableSize = 2004;  // in the firmware's byte order
inline constexpr uint32_t kOpxConnErrorEntrySize = 20;

// OPXGetDCBXInfo: the record of the driver's DCBX mailbox request, sent and answered in place
// (command registers from byte 0, status registers from byte 32, TLV data from byte 64).
inline constexpr uint32_t kOpxDcbxInfoSize = 320;

// OPXSetDDBBootTgt: makes a valid persistent target entry the port's primary or secondary boot
// target.
inline constexpr uint32_t kOpxBootTargetSize = 8;
inline constexpr uint32_t kOpxBootTargetIdOffset = 0;     // u32 target id, at most 0x7F
inline constexpr uint32_t kOpxBootTargetWhichOffset = 4;  // u32
inline constexpr uint32_t kOpxBootTargetPrimary = 0;
inline constexpr uint32_t kOpxBootTargetSecondary = 1;

// OPXGetFWState: the record OPX_FW_STATE_PROPS, twelve u32 words.
inline constexpr uint32_t kOpxFwStateSize = 48;
inline constexpr uint32_t kOpxFwStateStateOffset = 0;
inline constexpr uint32_t kOpxFwStateDhcpOffset = 4;
inline constexpr uint32_t kOpxFwStateLinkOffset = 8;

// OPXGetFWDetailInfo.
inline constexpr uint32_t kOpxFwDetailSize = 304;
inline constexpr uint32_t kOpxFwDetailUptimeSecOffset = 0;    // u32
inline constexpr uint32_t kOpxFwDetailUptimeMsOffset = 4;     // u32
inline constexpr uint32_t kOpxFwDetailIscsiMajorOffset = 72;  // u16
inline constexpr uint32_t kOpxFwDetailIscsiMinorOffset = 74;  // u16

// OPXLogOutDDB: the same 12 bytes as the driver's logout record.
inline constexpr uint32_t kOpxLogoutSize = 12;
inline constexpr uint32_t kOpxLogoutTargetOffset = 0;     // u16
inline constexpr uint32_t kOpxLogoutSecondOffset = 2;     // u16
inline constexpr uint32_t kOpxLogoutOptionOffset = 4;     // u16
inline constexpr uint32_t kOpxLogoutNewTargetOffset = 8;  // u32
inline constexpr uint32_t kOpxLogoutOptionSession = 2;    // for a caller's 0x8000
inline constexpr uint32_t kOpxLogoutOptionOther = 4;

// OPXSendSCSIPassThru: a 306-byte header followed by the data.
inline constexpr uint32_t kOpxScsiHeaderSize = 306;
inline constexpr uint32_t kOpxScsiBusOffset = 0;
inline constexpr uint32_t kOpxScsiTargetOffset = 2;
inline constexpr uint32_t kOpxScsiLunOffset = 4;
inline constexpr uint32_t kOpxScsiDirectionOffset = 16;  // 1 data in, 2 data out
inline constexpr uint32_t kOpxScsiCdbLengthOffset = 17;
inline constexpr uint32_t kOpxScsiCdbOffset = 18;
inline constexpr uint32_t kOpxScsiCdbSize = 32;
inline constexpr uint32_t kOpxScsiSenseOffset = 50;
inline constexpr uint32_t kOpxScsiSenseSize = 256;

// OPXSetInteractiveSendTarget: the result buffer holds records of this size when the state is 1.
inline constexpr uint32_t kOpxSendtargetsStateDone = 1;
inline constexpr uint32_t kOpxSendtargetsStateNone = 255;
inline constexpr uint32_t kOpxDiscoveredTargetSize = 304;
inline constexpr uint32_t kOpxDiscoveredTargetNameOffset = 0;           // 256 characters
inline constexpr uint32_t kOpxDiscoveredTargetAddressOffset = 258;      // 20-byte address
inline constexpr uint32_t kOpxDiscoveredTargetAddressTypeOffset = 274;  // u16: 0 IPv4, 1 IPv6

// The entry points in the binding's table order, X(slot, name): feeds the slot numbers and the
// name table below, and lets a binding declare one pointer of each entry point's own type.
#define OPX_ENTRY_POINTS(X)          \
  X(0, OPXInit)                      \
  X(1, OPXCleanUp)                   \
  X(2, OPXOpenDeviceiSCSI)           \
  X(3, OPXCloseDeviceiSCSI)          \
  X(4, OPXGetAPIFeatures)            \
  X(5, OPXSetAPIFeatures)            \
  X(6, OPXGetVersion)                \
  X(7, OPXGetRawFlashData)           \
  X(8, OPXSetRawFlashData)           \
  X(9, OPXGetJxxxNVRamData)          \
  X(10, OPXSetJxxxNVRamData)         \
  X(11, OPXHBAReset)                 \
  X(12, OPXGetISCSIHBANode)          \
  X(13, OPXHBAGetSysInfo)            \
  X(14, OPXGetFWSysInfo)             \
  X(15, OPXGetFWState)               \
  X(16, OPXGetFWDetailInfo)          \
  X(17, OPXGetISCSIHBAPortal)        \
  X(18, OPXGetDriverInfo)            \
  X(19, OPXGetChipInfo)              \
  X(20, OPXGetIPState)               \
  X(21, OPXGetDCBXInfo)              \
  X(22, OPXGetStatistics)            \
  X(23, OPXGetRamInitFW)             \
  X(24, OPXDisableACB)               \
  X(25, OPXSetACB)                   \
  X(26, OPXGetACB)                   \
  X(27, OPXGetRamDDB)                \
  X(28, OPXSetRamDDB)                \
  X(29, OPXGetPersistDDB)            \
  X(30, OPXSetPersistDDB)            \
  X(31, OPXSetDDBBootTgt)            \
  X(32, OPXDeleteDDB)                \
  X(33, OPXGetTargetList)            \
  X(34, OPXGetDefaultDDB)            \
  X(35, OPXSetInteractiveSendTarget) \
  X(36, OPXLogOutDDB)                \
  X(37, OPXGetCurrentDDBIP)          \
  X(38, OPXGetISCSIHBADiscPortal)    \
  X(39, OPXGetISCSIDiscNode)         \
  X(40, OPXSendSCSIPassThru)         \
  X(41, OPXRefreshCHAP)              \
  X(42, OPXDiagPing)                 \
  X(43, OPXDiagTest)                 \
  X(44, OPXGetCoreDump)              \
  X(45, OPXGetMiniDumpConfig)        \
  X(46, OPXSetMiniDumpConfig)        \
  X(47, OPXCmdMiniDump)              \
  X(48, OPXRestoreFactorDefaults)    \
  X(49, OPXGetNeighborCache)         \
  X(50, OPXGetDestinationCache)      \
  X(51, OPXGetDefaultRouter)         \
  X(52, OPXGetLocalPrefixList)       \
  X(53, OPXGetConnErrorTable)        \
  X(54, OPXGetARPTable)              \
  X(55, OPXRegisterAEN)              \
  X(56, OPXGetAEN)                   \
  X(57, OPXSetISNSServer)            \
  X(58, OPXGetISNSServer)            \
  X(59, OPXGetISNSTargetBuffer)      \
  X(60, OPXGetISNSDiscoveredTargetsV1)

inline constexpr uint32_t kOpxEntryPointCount = 61;

#define OPX_SLOT_ENUM(slot, name) kOpxSlot##name = (slot),
enum OpxSlot : uint32_t { OPX_ENTRY_POINTS(OPX_SLOT_ENUM) };
#undef OPX_SLOT_ENUM

#define OPX_SLOT_NAME(slot, name) #name,
inline constexpr const char* kOpxEntryPointNames[kOpxEntryPointCount] = {
    OPX_ENTRY_POINTS(OPX_SLOT_NAME)};
#undef OPX_SLOT_NAME

extern "C" {

// Start-up and shutdown.
uint32_t OPXInit(void* init);         // kOpxInitSize bytes
uint32_t OPXCleanUp(void* argument);  // passed through unread
uint32_t OPXOpenDeviceiSCSI(uint32_t instance, uint32_t* handle,
                            void* deviceInfo);  // kOpxDeviceInfoSize, filled
uint32_t OPXCloseDeviceiSCSI(uint32_t handle);
uint32_t OPXGetAPIFeatures(void* features);           // kOpxFeaturesSize, filled
uint32_t OPXSetAPIFeatures(void* features);           // kOpxFeaturesSize, read
uint32_t OPXGetVersion(char* text, uint32_t length);  // NUL-terminated within length

// Raw flash and first-generation NVRAM. The data type and offset word is that of a data
// pass-through; raw flash options carry the chunk commit bits (0x1 first, 0x2 last of a sector).
uint32_t OPXGetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                            uint32_t length, uint32_t* bytesReturned, uint8_t* buffer);
uint32_t OPXSetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                            uint32_t length, uint8_t* buffer);
uint32_t OPXGetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset, uint32_t length,
                             uint32_t* bytesReturned, uint8_t* buffer);
uint32_t OPXSetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset, uint32_t length,
                             uint8_t* buffer);
uint32_t OPXHBAReset(uint32_t handle, void* reset);  // kOpxResetSize

// Properties.
uint32_t OPXGetISCSIHBANode(uint32_t handle, void* node);      // kOpxHbaNodeSize
uint32_t OPXHBAGetSysInfo(uint32_t handle, void* sysInfo);     // kOpxSysInfoSize
uint32_t OPXGetFWSysInfo(uint32_t handle, void* sysInfo);      // kOpxFwSysInfoSize
uint32_t OPXGetFWState(uint32_t handle, void* state);          // kOpxFwStateSize
uint32_t OPXGetFWDetailInfo(uint32_t handle, void* detail);    // kOpxFwDetailSize
uint32_t OPXGetISCSIHBAPortal(uint32_t handle, void* portal);  // kOpxHbaPortalSize
uint32_t OPXGetDriverInfo(uint32_t handle, void* driverInfo);  // kOpxDriverInfoSize
uint32_t OPXGetChipInfo(uint32_t handle, void* chipInfo);      // kOpxChipInfoSize
uint32_t OPXGetIPState(uint32_t handle, uint32_t addressIndex,
                       void* ipState);  // kOpxIpStateSize
uint32_t OPXGetDCBXInfo(uint32_t handle, void* dcbx);
uint32_t OPXGetStatistics(uint32_t handle, void* statistics);  // the model's statistics block

// Initialise-firmware and address control blocks.
uint32_t OPXGetRamInitFW(uint32_t handle, void* initFw);  // kOpxInitFwSize
uint32_t OPXDisableACB(uint32_t handle, uint32_t index);
uint32_t OPXSetACB(uint32_t handle, uint32_t index, void* acb);  // kOpxAcbSize
uint32_t OPXGetACB(uint32_t handle, uint32_t index, void* acb);  // kOpxAcbSize

// Target entries.
uint32_t OPXGetRamDDB(uint32_t handle, uint32_t index, void* ddb);  // kOpxRamDdbSize
uint32_t OPXSetRamDDB(uint32_t handle, uint32_t index, void* ddb);  // kOpxRamDdbSize
uint32_t OPXGetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb);
uint32_t OPXSetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb);
uint32_t OPXSetDDBBootTgt(uint32_t handle, void* bootTarget);  // kOpxBootTargetSize
uint32_t OPXDeleteDDB(uint32_t handle, void* request);         // kOpxDeleteDdbSize
uint32_t OPXGetTargetList(uint32_t handle, void* targetList);  // its size word set
uint32_t OPXGetDefaultDDB(uint32_t handle, void* ddb);
uint32_t OPXSetInteractiveSendTarget(uint32_t handle, void* request, uint32_t bufferSize,
                                     uint32_t* bytesReturned, uint32_t* state, uint8_t* buffer);
uint32_t OPXLogOutDDB(uint32_t handle, void* logout);  // kOpxLogoutSize
uint32_t OPXGetCurrentDDBIP(uint32_t handle, uint32_t targetId,
                            void* address);  // kOpxCurrentDdbIpSize
uint32_t OPXGetISCSIHBADiscPortal(uint32_t handle, uint32_t index,
                                  void* portal);                            // kOpxDiscPortalSize
uint32_t OPXGetISCSIDiscNode(uint32_t handle, uint32_t index, void* node);  // kOpxDiscNodeSize

// SCSI pass-through: the record is kOpxScsiHeaderSize plus data; the reply holds the data in.
uint32_t OPXSendSCSIPassThru(uint32_t handle, void* record, uint32_t recordLength, uint8_t* data,
                             uint32_t dataLength, uint32_t* bytesReturned);
uint32_t OPXRefreshCHAP(uint32_t handle);

// Diagnostics and dumps.
uint32_t OPXDiagPing(uint32_t handle, void* ping);  // kOpxPingSize
uint32_t OPXDiagTest(uint32_t handle, void* test);  // kOpxDiagTestSize
uint32_t OPXGetCoreDump(uint32_t handle,
                        void* dump);  // header (kOpxCoreDumpHeaderSize) or block
uint32_t OPXGetMiniDumpConfig(uint32_t handle, void* config);    // kOpxMinidumpConfigSize
uint32_t OPXSetMiniDumpConfig(uint32_t handle, void* config);    // kOpxMinidumpConfigSize
uint32_t OPXCmdMiniDump(uint32_t handle, void* command);         // kOpxMinidumpCommandSize
uint32_t OPXRestoreFactorDefaults(uint32_t handle, void* mask);  // kOpxRestoreDefaultsSize

// Network tables: an 8-byte header followed by the slots, as the driver returns them.
uint32_t OPXGetNeighborCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                             uint8_t* buffer);
uint32_t OPXGetDestinationCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                uint8_t* buffer);
uint32_t OPXGetDefaultRouter(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                             uint8_t* buffer);
uint32_t OPXGetLocalPrefixList(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                               uint8_t* buffer);
uint32_t OPXGetConnErrorTable(uint32_t handle, uint32_t bufferSize, uint32_t* entriesWritten,
                              uint8_t* buffer);
uint32_t OPXGetARPTable(uint32_t handle, uint32_t firstIndex, uint32_t bufferSize, uint8_t* buffer);

// Events and iSNS.
uint32_t OPXRegisterAEN(uint32_t handle, void* registration);  // kOpxRegisterAenSize
uint32_t OPXGetAEN(uint32_t handle, uint32_t bufferSize, uint8_t* buffer, uint32_t* count);
uint32_t OPXSetISNSServer(uint32_t handle, void* server);  // kOpxIsnsServerSize
uint32_t OPXGetISNSServer(uint32_t handle, void* server);  // kOpxIsnsServerSize
uint32_t OPXGetISNSTargetBuffer(uint32_t handle, uint32_t bufferSize, uint32_t* bytesReturned,
                                uint8_t* buffer);
uint32_t OPXGetISNSDiscoveredTargetsV1(uint32_t handle, uint32_t bufferSize,
                                       uint32_t* bytesReturned, uint8_t* buffer);

}  // extern "C"

static_assert(kOpxSlotOPXGetISNSDiscoveredTargetsV1 + 1 == kOpxEntryPointCount);
