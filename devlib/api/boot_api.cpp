// A port's boot settings and boot code: the boot parameter block read and written where the
// adapter keeps it, the boot code's kind and version, and the versions of every image in a
// converged adapter's boot region.
#include "api/boot_api.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "access/boot_code.h"
#include "access/device_call.h"
#include "access/flash_layout.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "api/adapter_params_api.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/ext_ioctl.h"
#include "osdep/file.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"

namespace {

constexpr uint32_t kBlockSize = ParamRegion::kSize;
constexpr uint32_t kChecksumOffset = ParamRegion::kChecksum;
constexpr uint32_t kWriteAllOptions = kFlashFirstChunk | kFlashLastChunk;
constexpr uint32_t kBootRegionChunk = kPassthruDataSize;
constexpr uint32_t kInitFwBlockSize = 768;
constexpr uint32_t kInitFwWriteOptions = 2;
constexpr uint32_t kBootAreaChunk = kPassthruDataSize;
constexpr mode_t kDumpFileMode = 0644;

// The mailbox request of a first-generation boot block write: its registers, then the block.
constexpr uint32_t kRegisterCommand = 0;
constexpr uint32_t kRegisterOne = 1;
constexpr uint32_t kRegisterAddress = 3;
constexpr uint32_t kRegisterLength = 4;

// The expansion-ROM image and its PCI data structure.
constexpr uint8_t kRomSignature0 = 0x55;
constexpr uint8_t kRomSignature1 = 0xAA;
constexpr uint32_t kPciDataPointer = 0x18;
constexpr char kPciDataSignature[] = "PCIR";
constexpr uint32_t kPciImageLength = 0x10;
constexpr uint32_t kPciCodeRevision = 0x12;
constexpr uint32_t kPciCodeType = 0x14;
constexpr uint32_t kPciIndicator = 0x15;
constexpr uint8_t kPciLastImage = 0x80;
constexpr uint32_t kPciImageUnit = 512;
constexpr uint8_t kCodeTypeBios = 0;
constexpr uint8_t kCodeTypeFCode = 1;
constexpr uint8_t kCodeTypeEfi = 3;

/// The 20-byte block of the record's first five fields.
void packBlock(const BootcodeData& data, MutableBytes block) {
  ByteWriter write(block);
  write.le16(BootBlock::kFlags, data.Flags);
  write.u8(BootBlock::kPriID, data.PriID);
  write.le64(BootBlock::kPriLUN, data.PriLUN);
  write.u8(BootBlock::kSecID, data.SecID);
  write.le64(BootBlock::kSecLUN, data.SecLUN);
}

/// The offset of the port's block in the 2048-byte parameter block; refuses ports other than 0
/// and 1.
RVXGT_STATUS writerOffset(const GLOBAL_DEVICE& port, bool checkUnset, uint32_t* offset) {
  switch (port.physicalPortNum) {
    case 0:
      *offset = ParamRegion::kBootBlockPort0;
      return RVXGT_NONE;
    case 1:
      *offset = ParamRegion::kBootBlockPort1;
      return RVXGT_NONE;
    default:
      if (checkUnset && port.physicalPortNum == kUnknownWord) {
        DEV_ERROR(
            "Error globalDevice[Device].physicalPortNum not Initialized with "
            "oxutil_GetK7KParams1() data\n");
      } else {
        DEV_ERROR("Error globalDevice[Device].physicalPortNum value is not valid=%d\n",
                  int(port.physicalPortNum));
      }
      return RVXGT_INVALID_PARAMETER;
  }
}

/// A first-generation port on the driver: the block by mailbox into NVRAM.
RVXGT_STATUS writeByMailbox(const DeviceCall& call, const BootcodeData& data) {
  uint8_t request[kBootMailboxRequestSize] = {};
  const bool j315 = call.isJ315();
  ByteWriter write{MutableBytes(request)};
  write.le32(4 * kRegisterCommand, kMailboxWriteNvram);
  write.le32(4 * kRegisterOne, 1);
  write.le32(4 * kRegisterAddress, j315 ? kBootMailboxJ315 : kBootMailboxJxxx);
  write.le32(4 * kRegisterLength, BootBlock::kSize);
  packBlock(data, MutableBytes(request).subspan(kMailboxDataOffset));
  RVXGT_STATUS status = RVSetDataPassthru(call.device(), passthruType(kPassthruMailbox),
                                          sizeof request, 0, 0, request);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVSetBootcodeInfo: set passthru failed, ret = %x.\n", status);
    return status;
  }
  MailboxPassthru reply{};
  status = RVGetDataPassthru(call.device(), passthruType(kPassthruMailbox), sizeof reply, 0, 0,
                             reinterpret_cast<uint8_t*>(&reply));
  if (status != RVXGT_NONE || oxutil_checkPassthruStatus(&reply) != RVXGT_NONE) {
    DEV_ERROR("RVSetBootcodeInfo: get passthru failed, ret = %x.\n", status);
    return RVXGT_FW_MAILBOX;
  }
  return RVXGT_NONE;
}

/// Converged and closed-library ports: reads the 2048-byte block, places the port's block with a
/// fresh checksum and writes it back.
RVXGT_STATUS rewriteParameterBlock(const DeviceCall& call, const BootcodeData& data) {
  const GLOBAL_DEVICE& port = call.port();
  const bool converged = call.isConverged();
  Gen2FlashLayoutEntry entry{};
  uint32_t offset = 0;
  RVXGT_STATUS status = RVXGT_NONE;
  if (converged) {
    status = GetGen2FlashLayoutEntryByIndex(call.device(), kFltPortParameters, &entry, 0);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Exit: RVSetBootcodeInfo Error Getting FLT info 0x%x (%s) \n", status,
                RVGetErrorStringiSCSI(status));
      return status;
    }
    status = writerOffset(port, true, &offset);
  } else if (call.isJ315()) {
    // The closed library's reader takes a J315's block at this offset; it is written there too.
    offset = JxxxNvram::kBootBlockJ315;
  } else {
    status = writerOffset(port, false, &offset);
  }
  if (status != RVXGT_NONE) return status;

  uint8_t block[kBlockSize] = {};
  uint32_t returned = 0;
  status = converged ? readFlashEntryPart(call.device(), entry, 0, kBlockSize, block)
                     : IFOPXGetJxxxNVRamData(port.OPXHandle, 0, 0, kBlockSize, &returned, block);
  if (status != RVXGT_NONE) {
    DEV_ERROR(
        "RVSetBootcodeInfo() exit -Error Reading iSCSI Parameters config in Flash, "
        "status=0x%x\n",
        status);
    return status;
  }
  const uint16_t prior = ByteReader(Bytes(block)).le16(kChecksumOffset);
  packBlock(data, MutableBytes(block).subspan(offset, BootBlock::kSize));
  uint16_t checksum = 0;
  status = oxutil_bufferCheckSum(block, kChecksumOffset, &checksum);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Calculating CheckSum for iSCSI Parameters Flash Region, status=0x%x\n",
              status);
    return status;
  }
  DEV_TRACE("iSCSI Params, Prior Cksum=0x%x, New Cksum=0x%x\n", prior, checksum);
  ByteWriter(MutableBytes(block)).le16(kChecksumOffset, checksum);

  status = converged ? RVSetDataPassthru(call.device(), passthruType(kPassthruRawFlash), kBlockSize,
                                         kWriteAllOptions, entry.start, block)
                     : IFOPXSetJxxxNVRamData(port.OPXHandle, 0, 0, kBlockSize, block);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Writing iSCSI Params/Bootcode config in Flash or NVRAM, status=0x%x\n",
              status);
  }
  return status;
}

}  // namespace

RVXGT_STATUS RVGetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data) {
  DeviceCall call(device, __func__, kStatusRetLines);
  if (call.failed()) return call.status();
  if (data == nullptr) {
    DEV_REFUSAL("RVGetBootcodeInfo: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *data = BootcodeData{};
  const RVXGT_STATUS status = oxutil_GetBootcodeInfo(device, data);
  if (status == RVXGT_NONE) {
    oxutil_GetBootcodeVersion(device, &data->BootcodeValid, &data->MajorVer, &data->MinorVer,
                              data->FullVersion);
  }
  if (call.isConverged()) {
    oxfuISCSIInit();
    GLOBAL_DEVICE& port = call.port();
    const uint32_t ports =
        port.PhysPortCount > kBootPortsMax ? kBootPortsFallback : port.PhysPortCount;
    uint32_t number = device;
    for (uint32_t physical = 0; physical < ports; ++physical) {
      OXFU_PORT_BOOT_INFO info{};
      if (oxfuGetPortBootInfo(&number, port.DeviceID, physical, &info) == OXFU_STATUS_SUCCESS) {
        data->FCoEBootPorts = uint8_t(data->FCoEBootPorts + info.fcoeBoot * (physical + 1));
      }
    }
  }
  return call.finish(status);
}

RVXGT_STATUS RVGetBIOSInfo(RVXGT_HANDLE device, uint8_t* buffer) {
  static_assert(sizeof(BootcodeData) <= kBiosInfoSize);
  if (buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  BootcodeData data{};
  const RVXGT_STATUS status = RVGetBootcodeInfo(device, &data);
  memcpy(buffer, &data, sizeof data);
  return status;
}

RVXGT_STATUS RVSetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (data == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  BootcodeData current{};
  // A failed read leaves a cleared record, which must not pass for settings already stored.
  const RVXGT_STATUS read = RVGetBootcodeInfo(device, &current);
  if (read != RVXGT_NONE) return call.finish(read);
  if (sameBytes(bytesOf(current), bytesOf(*data))) return RVXGT_NONE;

  if (!call.isConverged() && !call.viaLibrary()) return call.finish(writeByMailbox(call, *data));
  return call.finish(rewriteParameterBlock(call, *data));
}

RVXGT_STATUS RVSetBIOSInfo(RVXGT_HANDLE device, uint8_t* buffer) {
  if (buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  BootcodeData data{};
  memcpy(&data, buffer, sizeof data);
  const RVXGT_STATUS status = RVSetBootcodeInfo(device, &data);
  memcpy(buffer, &data, sizeof data);
  return status;
}

int GetPCIHeaderAndData(const uint8_t* image, uint32_t remaining, const uint8_t** header,
                        const uint8_t** data) {
  if (image == nullptr || remaining < kPciHeaderMin) return 0;
  if (image[0] != kRomSignature0 || image[1] != kRomSignature1) return 0;
  const uint32_t pointer = ByteReader(Bytes(image, remaining)).le16(kPciDataPointer);
  if (uint64_t(remaining) < uint64_t(pointer) + kPciHeaderMin) return 0;
  if (memcmp(image + pointer, kPciDataSignature, sizeof kPciDataSignature - 1) != 0) return 0;
  if (header) *header = image;
  if (data) *data = image + pointer;
  return 1;
}

RVXGT_STATUS RVGetiSCSIBootVersions(RVXGT_HANDLE device, BootVersions* versions) {
  if (versions == nullptr) {
    DEV_REFUSAL("RVGetiSCSIBootVersions: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *versions = BootVersions{};
  for (char* text : {versions->Bios, versions->FCode, versions->Efi}) {
    snprintf(text, kBootVersionText, "%s", kBootVersionNone);
  }
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
  if (!call.isConverged()) {
    DEV_REFUSAL("RVGetiSCSIBootVersions: Wrong API for OXJxxx Series Adapters\n");
    return RVXGT_UNKNOWN;
  }
  Gen2FlashLayoutEntry entry{};
  RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltIscsiBoot, &entry, 0);
  if (status != RVXGT_NONE) return call.finish(status);
  // A region the adapter lacks has no images, and no address to read them at.
  if (entry.length == 0) return call.finish(RVXGT_UNKNOWN);
  const uint32_t length = entry.length < kBootVersionWalkMax ? entry.length : kBootVersionWalkMax;
  const std::unique_ptr<uint8_t[]> region(new (std::nothrow) uint8_t[length]());
  if (!region) {
    DEV_ERROR("Error Allocating Memory for iSCSI Boot Region, status=0x%x\n", RVXGT_OUT_OF_MEMORY);
    return call.finish(RVXGT_OUT_OF_MEMORY);
  }
  for (uint32_t at = 0; at < length; at += kBootRegionChunk) {
    const uint32_t chunk = length - at < kBootRegionChunk ? length - at : kBootRegionChunk;
    status = RVGetDataPassthru(device, passthruType(kPassthruRawFlash), chunk, 0, entry.start + at,
                               region.get() + at);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error Reading iSCSI Boot Region in Flash, status=0x%x\n", status);
      return call.finish(status);
    }
  }

  for (uint32_t at = 0; at < length;) {
    const uint8_t* header = nullptr;
    const uint8_t* pci = nullptr;
    if (GetPCIHeaderAndData(region.get() + at, length - at, &header, &pci) == 0) {
      DEV_ERROR("GetPCIHeaderAndData() failed\n");
      return call.finish(RVXGT_UNKNOWN);
    }
    ByteReader read(Bytes(pci, region.get() + length - pci));
    const uint16_t revision = read.le16(kPciCodeRevision);
    const uint8_t type = read.u8(kPciCodeType);
    char* text = type == kCodeTypeBios    ? versions->Bios
                 : type == kCodeTypeFCode ? versions->FCode
                 : type == kCodeTypeEfi   ? versions->Efi
                                          : nullptr;
    if (text) {
      snprintf(text, kBootVersionText, "%.2d.%.2d", revision >> 8, revision & 0xFF);
    } else {
      DEV_TRACE("PCI Boot codetype [%u] not handled\n", unsigned(type));
    }
    if (read.u8(kPciIndicator) & kPciLastImage) break;
    const uint32_t imageLength = uint32_t(read.le16(kPciImageLength)) * kPciImageUnit;
    // An image of no length would be walked for ever.
    if (imageLength == 0) return call.finish(RVXGT_UNKNOWN);
    at += imageLength;
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetBootcodeDhcp(RVXGT_HANDLE device, BootcodeDhcpData* dhcp) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (dhcp == nullptr) {
    DEV_REFUSAL("Enter: RVGetBootcodeDhcpn");
    return RVXGT_INVALID_PARAMETER;
  }
  uint8_t block[kInitFwBlockSize] = {};
  RVXGT_STATUS status;
  // The library's own read of the block serves converged ports; a first-generation port reads it
  // by pass-through, which the library carries, as the write stores it.
  if (call.viaLibrary() && call.isConverged()) {
    status = oxutil_GetInitFWFlashForOPXAPI(device, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR(
          "Error Reading RVGetInitFWFlash() Flash initFW via OPXAPI raw flash failed "
          "status=0x%x\n",
          status);
    }
  } else {
    status =
        RVGetDataPassthru(device, passthruType(kPassthruInitFwFlash), sizeof block, 0, 0, block);
    if (status != RVXGT_NONE) DEV_ERROR("RVGetBootcodeDhcp: get passthru failed.\n");
  }
  if (status != RVXGT_NONE) return call.finish(status);
  *dhcp = BootcodeDhcpData{};
  translatePassthruBootcodeDHCP(kToApi, dhcp, block);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVSetBootcodeDhcp(RVXGT_HANDLE device, const BootcodeDhcpData* dhcp) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (dhcp == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.port().hbaModel < kModelJ327) {
    DEV_REFUSAL("RVSetBootcodeDhcp: J315 model not allowed.\n");
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }
  uint8_t block[kInitFwBlockSize] = {};
  RVXGT_STATUS status =
      RVGetDataPassthru(device, passthruType(kPassthruInitFwFlash), sizeof block, 0, 0, block);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVSetBootcodeDhcp: get passthru failed, ret = %x.\n", status);
    return status;
  }
  BootcodeDhcpData record = *dhcp;
  translatePassthruBootcodeDHCP(kToDevice, &record, block);
  status = RVSetDataPassthru(device, passthruType(kPassthruInitFwFlash), sizeof block,
                             kInitFwWriteOptions, 0, block);
  return call.finish(status);
}

RVXGT_STATUS RVEraseBootCode(RVXGT_HANDLE device) {
  if (isDeviceHandle(device) && oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel)) {
    DEV_REFUSAL("Exit: RVEraseBootCode - Unsupported HBA Model %x\n",
                unsigned(globalDevice[device].hbaModel));
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  DeviceCall call(device, __func__, kStatusRetLines);
  if (call.failed()) return call.status();
  const std::unique_ptr<DataPassthru> record(new (std::nothrow) DataPassthru{});
  const std::unique_ptr<FlashImageRequest> request(new (std::nothrow) FlashImageRequest{});
  if (!record || !request) return call.finish(RVXGT_OUT_OF_MEMORY);
  RVXGT_STATUS status = RVXGT_NONE;
  for (uint32_t offset = 0; offset < kBootEraseSize; offset += kBootAreaChunk) {
    request->kind = kBootImageKind;
    request->length = kBootAreaChunk;
    request->typeAndOffset = passthruType(kPassthruBootCode) | offset;
    request->options = offset == 0                                 ? kImageFirstChunk
                       : offset + kBootAreaChunk >= kBootEraseSize ? kImageLastChunk
                                                                   : kImageMiddleChunk;
    status = oxutil_setFlashImage(device, record.get(), request.get());
    if (status != RVXGT_NONE) break;
  }
  return call.finish(status);
}

RVXGT_STATUS RVdumpBootcode(RVXGT_HANDLE device) {
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
  char fileName[256];
  snprintf(fileName, sizeof fileName, "%s%d.dl", kBootDumpBase, kBootDumpNumber);
  // The name is fixed and relative: a link planted in its place must not redirect the write.
  UniqueFd file(
      ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kDumpFileMode));
  if (!file) {
    DEV_ERROR("RVdumpBootcode: could not open file %s.\n", fileName);
    return 1;
  }
  uint8_t chunk[kBootAreaChunk];
  for (uint32_t index = 0; index < kBootDumpChunks; ++index) {
    const RVXGT_STATUS status = RVGetDataPassthru(device, passthruType(kPassthruBootCode),
                                                  sizeof chunk, 0, index * kBootAreaChunk, chunk);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVdumpBootcode: get passthru failed.\n");
      return status;
    }
    DEV_TRACE("writing fileName: %s - %d\n", fileName, int(index));
    if (writeAll(file.get(), Bytes(chunk, sizeof chunk)) != 0) return RVXGT_UNKNOWN;
  }
  if (file.close() != 0) return RVXGT_UNKNOWN;
  return call.finish(RVXGT_NONE);
}
