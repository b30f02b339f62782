// Conversions of the driver's and the firmware's records into the device API's, the address check
// before a block is written, version texts, and the byte order of firmware records.
#include <cstddef>
#include <cstring>
#include <span>

#include "access/flash_ddb.h"
#include "access/identity.h"
#include "access/opx_entry_points.h"
#include "access/record_translation.h"
#include "base/bytes.h"

namespace {

namespace di = DriverInitFw;

/// One field of the driver's device information and its place in `DeviceInfo`.
struct InfoField {
  uint16_t driver;
  uint16_t api;
  uint16_t size;
};

#define INFO(driverOffset, member) \
  InfoField { driverOffset, uint16_t(offsetof(DeviceInfo, member)), sizeof(DeviceInfo::member) }

constexpr InfoField kDeviceInfoFields[] = {
    INFO(0, deviceType),         INFO(2, exeThrottle),          INFO(6, retryCount),
    INFO(7, retryDelay),         INFO(8, iSCSIOptions),         INFO(10, TCPOptions),
    INFO(12, IPOptions),         INFO(14, MaxRxDataSegmentLen), INFO(16, firstBurstSize),
    INFO(18, DefaultTime2Wait),  INFO(20, DefaultTime2Retain),  INFO(22, maxOutstandingR2T),
    INFO(24, keepAliveTimeout),  INFO(26, portNumber),          INFO(28, maxBurstSize),
    INFO(30, taskMngmntTimeout), INFO(32, targetAddr),
};

#undef INFO

// What the driver's default record lacks.
constexpr uint16_t kDefaultEthernetMTU = 1500;
constexpr uint8_t kDefaultZIO = 8;
constexpr uint16_t kDefaultTaskTimeout = 10;

/// Copies a text field of the driver's record: its characters up to a NUL, at most `size`.
void copyDriverText(uint8_t* to, const uint8_t* from, size_t size) {
  const size_t length = strnlen(reinterpret_cast<const char*>(from), size);
  memcpy(to, from, length);
  memset(to + length, 0, size - length);
}

/// Copies an address and its type word; an IPv6 one (type not 0) has 16 bytes, an IPv4 one 4.
void copyDriverAddress(ISCSIIPADDR* to, ByteReader& from, uint32_t address, uint32_t type) {
  to->Type = from.le16(type);
  const uint32_t size = to->Type != 0 ? kIPv6AddressSize : kIPv4AddressSize;
  copyBytes(MutableBytes(to->IPAddress).first(size), from.bytes(address, size));
}

/// The address check before a block is written: an address of zeros is refused unless the port
/// takes its address from DHCP, in which case it becomes all ones.
RVXGT_STATUS checkAddress(uint8_t* address, uint16_t type, uint16_t tcpOptions) {
  const uint32_t size = type != 0 ? kIPv6AddressSize : kIPv4AddressSize;
  const MutableBytes bytes(address, size);
  if (!allBytesAre(bytes, 0)) return RVXGT_NONE;
  if ((tcpOptions & kTcpOptionDhcp) == 0) return RVXGT_INV_INITFW_DATA;
  memset(address, 0xFF, size);
  return RVXGT_NONE;
}

void swapToHostOrder16(MutableBytes record, std::span<const uint16_t> offsets) {
  for (const uint16_t offset : offsets) {
    const uint16_t value = ByteReader(record).le16(offset);
    copyBytes(record.subspan(offset), bytesOf(value));
  }
}

void swapToHostOrder32(MutableBytes record, std::span<const uint16_t> offsets) {
  for (const uint16_t offset : offsets) {
    const uint32_t value = ByteReader(record).le32(offset);
    copyBytes(record.subspan(offset), bytesOf(value));
  }
}

constexpr uint16_t kDdbWords[] = {2,  4,  8,  10, 12, 14, 16, 18, 22,  24,
                                  26, 28, 30, 38, 40, 42, 44, 46, 448, 450};
constexpr uint16_t kFlashDdbWords[] = {DdbBlock::kUsedMarker, DdbBlock::kEntrySize};
constexpr uint16_t kChapLinkWord[] = {0};
constexpr uint16_t kChapMarkerWord[] = {ChapBlock::kUseMarker};
constexpr uint16_t kConnErrorLongs[] = {0, 4};
constexpr uint16_t kConnErrorWords[] = {8, 10, 14};

}  // namespace

RVXGT_STATUS oxutil_InitFwExtToRvx(const uint8_t* driverRecord, FW* fw) {
  ByteReader from(Bytes(driverRecord, di::kSize));
  fw->FWOptions = from.le16(di::kFWOptions);
  fw->addFWOptions = from.le16(di::kAddFWOptions);
  fw->Version = from.u8(di::kVersion);
  copyDriverText(fw->Alias, driverRecord + di::kAlias, sizeof fw->Alias);
  copyDriverText(fw->iSCSIName, driverRecord + di::kISCSIName, InitFwBlock::kNameSize);
  fw->iSCSIName[InitFwBlock::kNameSize] = 0;
  oxutil_extToRvxDeviceConversion(driverRecord + di::kDeviceInfo, &fw->DeviceInfo);
  copyDriverAddress(&fw->PrimaryDNS.IPAddr, from, di::kPrimaryDNS, di::kPrimaryDNSType);
  copyDriverAddress(&fw->Gateway, from, di::kGateway, di::kGatewayType);
  copyDriverAddress(&fw->SubnetMask, from, di::kSubnetMask, di::kSubnetType);
  copyDriverAddress(&fw->IPAddr, from, di::kIPAddr, di::kIPType);
  fw->EthernetMTU = kDefaultEthernetMTU;
  fw->ZIO = kDefaultZIO;
  fw->TCPWindowScaleFactor = 0;
  fw->DeviceInfo.taskMngmntTimeout = kDefaultTaskTimeout;
  return RVXGT_NONE;
}

void oxutil_extToRvxDeviceConversion(const uint8_t* driverInfo, DeviceInfo* info) {
  const MutableBytes to = mutableBytesOf(*info);
  for (const InfoField& field : kDeviceInfoFields) {
    copyBytes(to.subspan(field.api, field.size), Bytes(driverInfo + field.driver, field.size));
  }
}

void oxutil_rvxToExtDeviceConversion(const DeviceInfo* info, uint8_t* driverInfo) {
  const Bytes from = bytesOf(*info);
  for (const InfoField& field : kDeviceInfoFields) {
    copyBytes(MutableBytes(driverInfo + field.driver, field.size),
              from.subspan(field.api, field.size));
  }
}

void oxutil_rvxToIntCHAPConversion(const ChapEntry* entry, uint8_t* firmwareEntry) {
  memcpy(firmwareEntry, entry, ChapBlock::kApiPart);
  ByteWriter(MutableBytes(firmwareEntry, ChapBlock::kSize))
      .le16(ChapBlock::kUseMarker, entry->ChapName[0] != 0 ? ChapBlock::kInUse : ChapBlock::kFree);
}

void oxutil_intToRvxCHAPConversion(const uint8_t* firmwareEntry, ChapEntry* entry) {
  memcpy(entry, firmwareEntry, ChapBlock::kApiPart);
}

RVXGT_STATUS oxutil_CheckInitFw(RVXGT_HANDLE /*device*/, FW* fw) {
  return checkAddress(fw->IPAddr.IPAddress, fw->IPAddr.Type, fw->DeviceInfo.TCPOptions);
}

RVXGT_STATUS oxutil_CheckACB(RVXGT_HANDLE /*device*/, ACB* acb) {
  return checkAddress(acb->IPAddr.IPAddress, acb->IPAddr.Type, acb->TCPOptions);
}

void oxutil_copyVersionInfo(HBAISCSIPORTAL* portal, const uint8_t* portalData) {
  memcpy(portal->FWVersion, portalData + PortalReply::kFWVersion, sizeof portal->FWVersion);
  portal->State = kDefaultPortalState;
  portal->dhcpState = kDefaultDhcpState;
}

void oxutil_copyVersionInfoV2(HBAISCSIPORTAL* portal, const uint8_t* portalData) {
  oxutil_copyVersionInfo(portal, portalData);
}

void oxutil_leftTrimVersionNumString(uint32_t length, char* text) {
  uint32_t kept = 0;
  while (kept < length &&
         ((text[kept] >= '0' && text[kept] <= '9') || text[kept] == '.' || text[kept] == '-')) {
    ++kept;
  }
  memset(text + kept, 0, length - kept);
}

void oxutil_copyINT_FW_DETAIL_INFO_TO_INT_FW_INFO(const uint8_t* detail, uint8_t* info) {
  struct Move {
    uint16_t from;
    uint16_t to;
    uint16_t size;
  };
  constexpr uint16_t kVersionWords = 4 * sizeof(uint16_t);
  constexpr Move kMoves[] = {
      {IntFwDetailInfo::kFirmwareVersion, IntFwInfo::kFirmwareVersion, kVersionWords},
      {IntFwDetailInfo::kWord64, IntFwInfo::kWord56, sizeof(uint16_t)},
      {IntFwDetailInfo::kIscsiMajor, IntFwInfo::kIscsiMajor, 2 * sizeof(uint16_t)},
      {IntFwDetailInfo::kOptRomVersion, IntFwInfo::kOptRomVersion, kVersionWords},
  };
  for (const Move& move : kMoves) memcpy(info + move.to, detail + move.from, move.size);
}

void oxutil_ddbAllEndianConversion(uint8_t* firmwareDdb) {
  swapToHostOrder16(MutableBytes(firmwareDdb, DdbBlock::kSize), kDdbWords);
}

void oxutil_FlashDDBEndianConversion(uint8_t* flashDdb) {
  oxutil_ddbAllEndianConversion(flashDdb);
  swapToHostOrder16(MutableBytes(flashDdb, DdbBlock::kSize), kFlashDdbWords);
}

void oxutil_CHAPEndianConversion(uint8_t* entry, uint32_t size) {
  const MutableBytes bytes(entry, size);
  swapToHostOrder16(bytes, kChapLinkWord);
  // The use marker belongs to the firmware's form only.
  if (size >= ChapBlock::kSize) swapToHostOrder16(bytes, kChapMarkerWord);
}

void oxutil_chgEndianConnErrInfo(uint8_t* entry) {
  const MutableBytes bytes(entry, kOpxConnErrorEntrySize);
  swapToHostOrder32(bytes, kConnErrorLongs);
  swapToHostOrder16(bytes, kConnErrorWords);
}
