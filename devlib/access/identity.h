// The readers of a port's identity: portal and chip properties, chip type, model, address control
// block, target entries in firmware RAM, the SCSI pass-through entry, and the API feature masks.
// Each takes the access lock (nesting inside a caller's hold) unless it says otherwise.
#pragma once

#include <cstdint>

#include "access/scsi.h"
#include "base/api_records.h"
#include "base/status.h"
#include "osdep/driver_nodes.h"

/// The API feature masks the application sets at start-up.
struct IRVApiFeatures {
  uint32_t bitmask1;
  uint32_t bitmask2;
};
extern IRVApiFeatures g_IRVApiFeatures;

// Bits of bitmask1.
inline constexpr uint32_t kM1FlashDdbMode3 = 0x1;
inline constexpr uint32_t kM1PersistentDdbViaLibrary = 0x2;
inline constexpr uint32_t kM1UseClosedLibrary = 0x4;
inline constexpr uint32_t kM1RelativeFlashDdb = 0x8;
inline constexpr uint32_t kM1LibraryExtras = 0x10;  ///< current address, mini dump, events, iSNS
inline constexpr uint32_t kM1JxxxViaLibrary = 0x20;
inline constexpr uint32_t IRVXAPI_FEATURE_M1_DISABLE_OPXAPI_DRIVER_FEATURE_MASK = 0x40;
// Bits of bitmask2.
inline constexpr uint32_t kM2AcceptY734 = 0x1;
inline constexpr uint32_t kM2UpdateY512 = 0x2;
inline constexpr uint32_t kM2UpdateY623 = 0x4;
inline constexpr uint32_t kM2UpdateY734 = 0x8;
inline constexpr uint32_t kM2FullChapRead = 0x10;
inline constexpr uint32_t kM2EveryFlashChunk = 0x20;
inline constexpr uint32_t kM2NoChunkPause = 0x40;
inline constexpr uint32_t kM2ChapByPassthru = 0x80;
inline constexpr uint32_t kM2NoIsnsSubnetCheck = 0x100;
inline constexpr uint32_t kM2NoIsnsStateCheck = 0x200;
inline constexpr uint32_t kM2NoFirmwareLevelCheck = 0x400;

/// The driver's portal reply (692 bytes).
namespace PortalReply {
enum Offset : uint32_t {
  kIPAddr = 0,
  kAddressType = 16,
  kMac = 20,
  kManufacturer = 32,  ///< 128 characters each
  kModel = 160,
  kDriverVersion = 288,
  kFWVersion = 416,
  kOptRomVersion = 544,
  kType = 674,
  kDriverAttr = 676,
  kFWAttr = 680,
  kDiscTargetCount = 684,
};
inline constexpr uint32_t kSize = 692;
inline constexpr uint32_t kTextSize = 128;
}  // namespace PortalReply

/// The raw chip record (80 bytes) of the driver and of the closed library.
namespace ChipReply {
enum Offset : uint32_t {
  kVendorID = 0,
  kDeviceID = 2,
  kSubVendorID = 4,
  kSubSystemID = 6,
  kBoardId = 8,
  kChipRevision = 10,
};
inline constexpr uint32_t kSize = 80;
/// Set in the revision word when its low byte is a valid revision.
inline constexpr uint16_t kRevisionValid = 0x4000;
}  // namespace ChipReply

/// The driver's node reply (452 bytes), also the closed library's node record.
namespace NodeReply {
enum Offset : uint32_t {
  kDeviceName = 0,  ///< 128 characters
  kPortNumber = 128,
  kIPAddr = 130,
  kAddressType = 146,
  kISCSIName = 150,  ///< 256
  kAlias = 406,      ///< 32
  kPortalCount = 438,
};
inline constexpr uint32_t kSize = 452;
}  // namespace NodeReply

/// The firmware system information of a first-generation adapter (356 bytes).
namespace FwSysInfo {
inline constexpr uint32_t kSize = 356;
inline constexpr uint32_t kSerialNumber = 336;
inline constexpr uint32_t kSerialSize = 16;  ///< the last byte is forced to 0
}  // namespace FwSysInfo

/// The firmware information record `INT_FW_INFO` (256 bytes, pass-through type 0x81).
namespace IntFwInfo {
enum Offset : uint32_t {
  kFirmwareVersion = 0,  ///< four u16
  kWord56 = 56,
  kIscsiMajor = 64,
  kIscsiMinor = 66,
  kOptRomVersion = 68,  ///< four u16
};
inline constexpr uint32_t kSize = 256;
}  // namespace IntFwInfo

/// The closed library's firmware detail record `INT_FW_DETAIL_INFO` (304 bytes).
namespace IntFwDetailInfo {
enum Offset : uint32_t {
  kUptimeSeconds = 0,
  kUptimeMilliseconds = 4,
  kFirmwareVersion = 8,  ///< four u16
  kWord64 = 64,
  kIscsiMajor = 72,
  kIscsiMinor = 74,
  kOptRomVersion = 76,  ///< four u16
};
inline constexpr uint32_t kSize = 304;
}  // namespace IntFwDetailInfo

/// Fills the portal properties. `portal` must not be null; `portalIndex` is not used.
RVXGT_STATUS RVGetHbaDevicePortalPropertyiSCSI(RVXGT_HANDLE device, uint32_t portalIndex,
                                               HBAISCSIPORTAL* portal);

/// Fills the chip properties and the device record's physical identity and `hbaModel`.
/// `RVXGT_INVALID_PARAMETER` for a null record.
RVXGT_STATUS RVGetHbaDeviceChipPropertyiSCSI(RVXGT_HANDLE device, CHIPINFO* chip);

/// The four characters of the chip type (not terminated) from NVRAM byte 0. A failed mailbox
/// command gives `RVXGT_FW_MAILBOX`.
RVXGT_STATUS RVGetChipType(RVXGT_HANDLE device, char type[4]);

/// The device record's model code; `RVXGT_INVALID_HANDLE` while it is unknown. No lock.
RVXGT_STATUS RVGetHBAModel(RVXGT_HANDLE device, uint32_t* model);

/// Stores whether the port lacks an address control block: 0,
/// `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL` or `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION`.
RVXGT_STATUS RVGetACBNotSupported(RVXGT_HANDLE device, uint32_t* flag);

/// Reads the address control block in use.
RVXGT_STATUS RVGetACB(RVXGT_HANDLE device, ACB* acb);

/// The number of target entries in firmware RAM.
RVXGT_STATUS RVGetDDBEntryNum(RVXGT_HANDLE device, uint32_t* count);

/// Reads RAM target entry `index`.
RVXGT_STATUS RVGetDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index);
/// `DDBLink` given to entries 0 and 1 whose link is below 0xFFFF and not kDdbLinkKept.
inline constexpr uint16_t kDdbLinkFirstEntries = 0xFFEE;
inline constexpr uint16_t kDdbLinkKept = 0xFFFE;

/// Sends a CDB to a LUN under the lock; the status of `OSD_RVSendScsiPassThruiSCSI`.
RVXGT_STATUS RVSendScsiPassThruiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                     const uint8_t* cdb, uint32_t cdbLength, const uint8_t* dataOut,
                                     uint32_t dataOutLength, uint8_t* dataIn, uint32_t dataInLength,
                                     uint8_t* sense, uint32_t senseLength);

/// Stores and returns both masks; `RVXGT_INVALID_PARAMETER` for null. No lock.
RVXGT_STATUS RVISetAPIFeatures(const IRVApiFeatures* masks);
RVXGT_STATUS RVIGetAPIFeatures(IRVApiFeatures* masks);

/// Clears `features` and fills it from the closed library; its status.
RVXGT_STATUS RVOPXGetAPIFeatures(OPXAPIFeatures* features);
RVXGT_STATUS RVOPXSetAPIFeatures(OPXAPIFeatures* features);

/// Forwarders to the OS layer, without the lock.
RVXGT_STATUS RVGetSystemBootTime(SystemBootTime* bootTime);
RVXGT_STATUS RVGetDriverVersionNoIoctl(char* text);
/// 0 at once on a host that is not VMware; else `OSD_GetVMWareOSDevName` under the lock.
RVXGT_STATUS RVGetVMWareOSDevName(RVXGT_HANDLE device, char* name);

inline constexpr uint32_t kTimeTextSize = 25;
/// Writes the 24-character local time text into `text` (at least kTimeTextSize bytes) and the
/// time in seconds into `time`.
RVXGT_STATUS GetLocalTimeStrAndAbsTime(char* text, uint32_t size, uint64_t* time);
