// Target entries in flash and in firmware RAM, and the conversions between the driver's and the
// firmware's records and the device API's.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

/// A flash read of target entries takes at most this many at once.
inline constexpr uint32_t kFlashDdbsPerRead = 32;
inline constexpr uint32_t kFlashDdbsJxxx = 64;
inline constexpr uint32_t kFlashDdbsConverged = 512;
/// Reply size of mailbox command 0x64 and its register offsets.
inline constexpr uint32_t kGetDdbReplySize = 528;
inline constexpr uint32_t kGetDdbValidOffset = 40;
inline constexpr uint32_t kGetDdbNextOffset = 44;
inline constexpr uint32_t kGetDdbStateOffset = 48;

/// The staging header of a flash write: a word and the data length.
struct FlashWriteHeader {
  uint32_t word;
  uint32_t length;
};

/// The driver's initialise-firmware record (576 bytes) as far as it is read.
namespace DriverInitFw {
enum Offset : uint32_t {
  kVersion = 1,
  kFWOptions = 2,
  kAddFWOptions = 4,
  kIPAddr = 8,
  kIPType = 24,
  kSubnetMask = 28,
  kSubnetType = 44,
  kGateway = 48,
  kGatewayType = 64,
  kPrimaryDNS = 68,
  kPrimaryDNSType = 84,
  kAlias = 220,       ///< 32 characters
  kISCSIName = 252,   ///< 224 characters
  kDeviceInfo = 508,  ///< 64 bytes
};
inline constexpr uint32_t kSize = 576;
inline constexpr uint32_t kDeviceInfoSize = 64;
}  // namespace DriverInitFw

/// The DHCP bit of a TCP options word: the port takes its IPv4 address from DHCP.
inline constexpr uint16_t kTcpOptionDhcp = 0x200;
/// `State` and `dhcpState` of a portal until the firmware state is read.
inline constexpr uint16_t kDefaultPortalState = 4;
inline constexpr uint16_t kDefaultDhcpState = 2;

/// Reads `count` (at most kFlashDdbsPerRead) 512-byte flash entries from `first` in one read.
RVXGT_STATUS oxutil_GetSpecifiedFLASHDDBs(RVXGT_HANDLE device, uint8_t* buffer, uint32_t first,
                                          uint32_t count);
/// Builds the flash form of `entry`: marker, size and translation. Returns 0.
RVXGT_STATUS oxutil_SetFLASHDDBConversion(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry,
                                          uint8_t* flashDdb);
/// Writes one flash entry at `index`: `header->length` bytes of `data`, at most
/// kPassthruDataSize.
RVXGT_STATUS oxutil_SetOneFLASHDDB(RVXGT_HANDLE device, const FlashWriteHeader* header,
                                   const uint8_t* data, uint32_t index);
/// Reads RAM entry `index` through the closed library; `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION`,
/// with nothing read, for a port opened through the driver.
RVXGT_STATUS oxutil_GetDDBEntryIOCTL(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                                     uint32_t* validEntries, uint32_t flag);
/// Reads RAM entry `index` by mailbox on the driver path, else through the closed library. A
/// command that could not be sent gives its status; a failed reply `RVXGT_UNKNOWN`, unless
/// `entry`'s options mark it disabled: then the entry is converted from what came back.
RVXGT_STATUS oxutil_GetDDBEntryPassthru(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry,
                                        uint32_t index, uint32_t* validEntries, uint32_t flag);
/// All flash entries, and a 32768-byte write of them in two halves.
RVXGT_STATUS oxutil_GetFLASHDDB(RVXGT_HANDLE device, uint8_t* buffer);
RVXGT_STATUS oxutil_SetFLASHDDB(RVXGT_HANDLE device, const FlashWriteHeader* header,
                                const uint8_t* data);

/// The driver's default initialise-firmware record into `FW`.
RVXGT_STATUS oxutil_InitFwExtToRvx(const uint8_t* driverRecord, FW* fw);
/// The driver's 64-byte device information into `FW`'s, and back.
void oxutil_extToRvxDeviceConversion(const uint8_t* driverInfo, DeviceInfo* info);
void oxutil_rvxToExtDeviceConversion(const DeviceInfo* info, uint8_t* driverInfo);
/// `ChapEntry` and the 364-byte firmware entry.
void oxutil_rvxToIntCHAPConversion(const ChapEntry* entry, uint8_t* firmwareEntry);
void oxutil_intToRvxCHAPConversion(const uint8_t* firmwareEntry, ChapEntry* entry);
/// Address checks before a write: an address of zeros gives `RVXGT_INV_INITFW_DATA`, unless the
/// TCP options take it from DHCP; then it is set to all ones and passes.
RVXGT_STATUS oxutil_CheckInitFw(RVXGT_HANDLE device, FW* fw);
RVXGT_STATUS oxutil_CheckACB(RVXGT_HANDLE device, ACB* acb);
/// The firmware version text of the driver's portal data; `State` 4 and `dhcpState` 2.
void oxutil_copyVersionInfo(HBAISCSIPORTAL* portal, const uint8_t* portalData);
void oxutil_copyVersionInfoV2(HBAISCSIPORTAL* portal, const uint8_t* portalData);
/// Keeps the leading digits, '.' and '-' and clears the rest up to `length`.
void oxutil_leftTrimVersionNumString(uint32_t length, char* text);
/// Copies the version words of a firmware detail record into a firmware information record
/// (access/identity.h has both layouts).
void oxutil_copyINT_FW_DETAIL_INFO_TO_INT_FW_INFO(const uint8_t* detail, uint8_t* info);

// Byte order of firmware records; nothing changes on a little-endian host.
void oxutil_ddbAllEndianConversion(uint8_t* firmwareDdb);
void oxutil_FlashDDBEndianConversion(uint8_t* flashDdb);
/// `entry` holds `size` bytes: a `ChapEntry`, or the firmware's form with its use marker.
void oxutil_CHAPEndianConversion(uint8_t* entry, uint32_t size);
void oxutil_chgEndianConnErrInfo(uint8_t* entry);
