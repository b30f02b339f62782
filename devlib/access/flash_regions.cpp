// Flash moved in pass-through chunks: the regions of a converged adapter, the areas and image
// writes of a first-generation one, and the one read-modify-write of a region.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "access/device_request.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/opx_library.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/ext_ioctl.h"

namespace {

/// A raw flash write commits a 64 KB sector: its first chunk opens it and its last closes it.
constexpr uint32_t kChunksPerSector = 4;
/// The region read traces this many of the bytes it read.
constexpr uint32_t kTracedBytes = 25;

using RecordPtr = std::unique_ptr<DataPassthru>;
RecordPtr newRecord() { return RecordPtr(new (std::nothrow) DataPassthru{}); }

/// Whether the region is the CHAP region, whose secrets are never traced; also when that cannot
/// be told.
bool holdsSecrets(RVXGT_HANDLE device, const Gen2FlashLayoutEntry& region) {
  Gen2FlashLayoutEntry chap{};
  return GetGen2FlashLayoutEntryByIndex(device, kFltChap, &chap, 0) != RVXGT_NONE ||
         chap.code == region.code;
}

bool isConvergedPort(RVXGT_HANDLE device) {
  return oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0;
}

/// Sends one filled record as a write: to the closed library, or to the driver as request only.
RVXGT_STATUS sendWrite(RVXGT_HANDLE device, DataPassthru* record) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (port.isOPXAPIMode) {
    return IFOPXSetRawFlashData(uint32_t(port.OPXHandle), record->options, record->typeAndOffset,
                                record->length, record->data);
  }
  uint32_t bytes = 0;
  return OSD_ioctl(device, INT_CC_SET_DATA, kIntPassthru, record, sizeof *record, nullptr, 0,
                   &bytes, 0, 0, kRequestOnly, nullptr);
}

/// The cached entry of the region with `code`, loading the table when it is not loaded. A region
/// not in the table comes back with start and length 0 and the entry fetch's status.
RVXGT_STATUS findRegion(RVXGT_HANDLE device, uint32_t code, Gen2FlashLayoutEntry* entry) {
  Gen2FlashLayoutEntry first{};
  const RVXGT_STATUS loaded = GetGen2FlashLayoutEntryByIndex(device, 0, &first, 0);
  if (loaded != RVXGT_NONE) return loaded;
  return GetGen2FlashLayoutEntryByIndex(device, getRegionIndex(device, uint8_t(code)), entry, 0);
}

/// Whether `size` bytes at `offset` lie inside a region of `length` bytes. No sum overflows.
bool insideRegion(uint32_t length, uint32_t offset, uint32_t size) {
  return offset <= length && size <= length - offset;
}

}  // namespace

uint32_t flashChunkCommit(uint32_t chunk, bool lastOfWrite) {
  uint32_t commit = 0;
  if (chunk % kChunksPerSector == 0) commit |= kFlashFirstChunk;
  if (lastOfWrite || (chunk + 1) % kChunksPerSector == 0) commit |= kFlashLastChunk;
  return commit;
}

RVXGT_STATUS oxutil_GetFLASH(RVXGT_HANDLE device, DataPassthru* record) {
  if (!isDeviceHandle(device) || record == nullptr) return RVXGT_INVALID_PARAMETER;
  const uint32_t area = record->word;
  switch (area) {
    case kAreaFirmware1:
      record->length = kPassthruDataSize;
      break;
    case kAreaInitFw:
      record->word = kFlashWordInitFw;
      record->length = kPassthruDataSize;
      break;
    case kAreaFirmware2:
      record->word = kFlashWordFirmware2;
      record->typeAndOffset =
          passthruType(kPassthruSysInfo2) | (record->typeAndOffset & kOffsetMask);
      record->length = kFirmware2HeaderSize;
      break;
    case kAreaThree:
    case kAreaFour:
      return RVXGT_INVALID_REQUEST;
    default:
      DEV_ERROR("oxutil_GetFLASH() failed, invalid area type = 0x%x\n", area);
      return RVXGT_INVALID_REQUEST;
  }

  const GLOBAL_DEVICE& port = globalDevice[device];
  RVXGT_STATUS status;
  if (port.isOPXAPIMode) {
    // The closed library reads raw flash only: the area's address, read into the record's data.
    uint32_t address = 0;
    status =
        oxutil_GetDevRawFlashOffset(device, area, record->typeAndOffset & kOffsetMask, &address);
    if (status == RVXGT_NONE) {
      uint32_t bytes = 0;
      status = IFOPXGetRawFlashData(uint32_t(port.OPXHandle), 0,
                                    passthruType(kPassthruRawFlash) | (address & kOffsetMask),
                                    record->length, &bytes, record->data);
    }
  } else {
    uint32_t bytes = 0;
    status = OSD_ioctl(device, INT_CC_GET_DATA, kIntPassthru, record, sizeof *record, record,
                       sizeof *record, &bytes, 0, 0, kRequestAndResponse, nullptr);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("oxutil_GetFLASH: ioctl failed, rc = %x\n", status);
    return status;
  }
  // Only the firmware image 1 and initialise-firmware areas come back with a word they accept.
  if (record->word != kAreaFirmware1 && record->word != kFlashWordInitFw &&
      record->word != kAreaInitFw) {
    return RVXGT_INVALID_REQUEST;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_setFlashImage(RVXGT_HANDLE device, DataPassthru* record,
                                  const FlashImageRequest* request) {
  if (!isDeviceHandle(device) || record == nullptr || request == nullptr ||
      request->length > kFlashImageDataSize) {
    return RVXGT_INVALID_PARAMETER;
  }
  for (uint32_t written = 0; written < request->length;) {
    const uint32_t chunk = std::min(request->length - written, kPassthruDataSize);
    memcpy(record->data, request->data + written, chunk);
    record->word = request->kind;
    record->length = chunk;
    record->typeAndOffset = request->typeAndOffset + written;
    record->options = request->options;
    const RVXGT_STATUS status = sendWrite(device, record);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_setFlashImage: ioctl failed.\n");
      return status;
    }
    written += chunk;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, uint8_t* buffer) {
  if (!isDeviceHandle(device) || !isConvergedPort(device)) {
    DEV_REFUSAL("Exit: oxutil_GetFlashRegion - NON-VALID Adapter TYPE: ret = 0x%x\n",
                RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  Gen2FlashLayoutEntry region{};
  RVXGT_STATUS status = findRegion(device, code, &region);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Exit: oxutil_GetFlashRegion - Unable to get FLT Entry: ret = 0x%x\n", status);
    return status;
  }
  if (verbose != 0) {
    DEV_TRACE(
        "****iSCSI OXFU-GetFlash Device=%d, Region=0x%x, RegionStartAddress=0x%x, "
        "RegionLength=0x%x, RegionEndAddr=0x%x\n",
        device, code, region.start, region.length, region.end);
    DEV_TRACE(
        "****iSCSI OXFU-GetFlash Device=%d,              WriteStartAddr    =0x%x, WriteLength "
        "=0x%x,  WriteEndAddr=0x%x\n",
        device, region.start + offset, size, region.start + offset + size - 1);
  }
  if (buffer == nullptr) {
    DEV_ERROR("Exit: oxutil_GetFlashRegion, RegionSize=0x%x - buffer is NULL\n", region.length);
    return RVXGT_BUFFER_TOO_SMALL;
  }
  uint32_t length = region.length;
  if (size < length) {
    DEV_ERROR(
        "oxutil_GetFlashRegion, RegionSize=0x%x - buffer too small=0x%x, Limiting the size of "
        "Region Read\n",
        region.length, size);
    length = size;
  }
  if (!insideRegion(region.length, offset, length)) {
    DEV_ERROR(
        "Exit: oxutil_GetFlashRegion - Region=0x%x RegionLength=0x%x has no 0x%x bytes at "
        "0x%x\n",
        code, region.length, length, offset);
    return RVXGT_DATA_OVERRUN;
  }
  memset(buffer, 0, size);
  status = readFlashEntryPart(device, region, offset, length, buffer);
  if (status != RVXGT_NONE) {
    DEV_ERROR("oxutil_GetFlashRegion: Error Reading Flash Data, status=0x%x\n", status);
    return status;
  }
  DEV_TRACE("***Region=0x%x  StartAddr=0x%x; RegionLength=0x%x, RelOffset=0x%x **\n", code,
            region.start, region.length, offset);
  if (!testDoTrace(kDevBulk) && !holdsSecrets(device, region)) {
    for (uint32_t n = 0; n < std::min(kTracedBytes, length); ++n) {
      DEV_BULK("***FlashData=0x%x  **\n", buffer[n]);
    }
  }
  return RVXGT_NONE;
}

RVXGT_STATUS readFlashEntryPart(RVXGT_HANDLE device, const Gen2FlashLayoutEntry& entry,
                                uint32_t offset, uint32_t size, uint8_t* buffer) {
  if (!insideRegion(entry.length, offset, size) || (entry.length == 0 && size == 0)) {
    return RVXGT_DATA_OVERRUN;
  }
  if (buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  const uint32_t first = entry.start + offset;
  for (uint32_t done = 0; done < size;) {
    const uint32_t chunk = std::min(size - done, kPassthruDataSize);
    const RVXGT_STATUS status = RVGetDataPassthru(device, passthruType(kPassthruRawFlash), chunk, 0,
                                                  first + done, buffer + done);
    if (status != RVXGT_NONE) return status;
    done += chunk;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   uint8_t* buffer) {
  return oxutil_GetFlashInRegionV2(device, code, size, 0, 0, buffer);
}

RVXGT_STATUS oxutil_GetFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, uint8_t* buffer) {
  return oxutil_GetFlashInRegionV2(device, code, size, offset, 0, buffer);
}

RVXGT_STATUS oxutil_setFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, const uint8_t* buffer) {
  if (!isDeviceHandle(device) || !isConvergedPort(device)) {
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  const RecordPtr record = newRecord();
  if (!record) return RVXGT_OUT_OF_MEMORY;

  Gen2FlashLayoutEntry first{};
  RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, 0, &first, 0);
  if (status != RVXGT_NONE) return status;
  const uint32_t index = getRegionIndex(device, uint8_t(code));
  Gen2FlashLayoutEntry region{};
  if (index != kFltNotFound) region = g_Gen2FlashLayoutTable[device][index];
  if (verbose != 0) {
    DEV_TRACE(
        "****iSCSI OXFU-SetFlash Device=%d, Region=0x%x, RegionStartAddress=0x%x, "
        "RegionLength=0x%x, RegionEndAddr=0x%x\n",
        device, code, region.start, region.length, region.end);
    DEV_TRACE(
        "****iSCSI OXFU-SetFlash Device=%d,                  WriteStartAddr=0x%x, WriteLength "
        "=0x%x, WriteEndAddr =0x%x\n",
        device, region.start + offset, size, region.start + offset + size - 1);
  }
  DEV_TRACE(
      "*Before Flash Written: Region=0x%x  StartAddr=0x%x; RegionLength=0x%x, Offset=0x%x**\n",
      code, region.start, region.length, offset);
  // A region the adapter lacks has length 0: even an empty write names no place in flash.
  if (region.length == 0 || !insideRegion(region.length, offset, size) || buffer == nullptr) {
    DEV_ERROR("Exit: oxutil_setFlashRegion: ret = %x\n", RVXGT_DATA_OVERRUN);
    return RVXGT_DATA_OVERRUN;
  }

  const uint32_t startAddress = region.start + offset;
  for (uint32_t sent = 0, chunkNum = 0; sent < size; ++chunkNum) {
    const uint32_t chunk = std::min(size - sent, kPassthruDataSize);
    const bool last = sent + chunk == size;
    const uint32_t commit = flashChunkCommit(chunkNum, last);
    DEV_TRACE(
        "ChunkNum=%d, ChunkSize=0x%x, chunksPerSector=%d, CommitOpt=%d, bytesYetToSend=0x%x, "
        "bytesSent=0x%x, offSet=0x%x, Device=%d\n",
        chunkNum, kPassthruDataSize, kChunksPerSector, commit, size - sent, sent, offset, device);
    memcpy(record->data, buffer + sent, chunk);
    record->word = kPassthruWord;
    record->length = chunk;
    record->options = commit;
    record->typeAndOffset = passthruType(kPassthruRawFlash) + startAddress + sent;
    status = sendWrite(device, record.get());
    if (status != RVXGT_NONE) {
      DEV_ERROR("Exit: oxutil_setFlashRegion: ret = %x\n", status);
      return status;
    }
    sent += chunk;
  }
  DEV_TRACE("Exit: oxutil_setFlashRegion: ret = %x\n", RVXGT_NONE);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_setFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   const uint8_t* buffer) {
  return oxutil_setFlashInRegionV2(device, code, size, 0, 0, buffer);
}

RVXGT_STATUS oxutil_setFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, const uint8_t* buffer) {
  return oxutil_setFlashInRegionV2(device, code, size, offset, 0, buffer);
}

RVXGT_STATUS rewriteFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t offset, uint32_t size,
                                RegionChecksum checksum, const RegionEdit& edit) {
  constexpr uint32_t kWord = sizeof(uint16_t);
  if (size == 0 || !edit || (checksum == RegionChecksum::kTrailingWord && size % kWord != 0)) {
    return RVXGT_INVALID_PARAMETER;
  }
  const std::unique_ptr<uint8_t[]> part(new (std::nothrow) uint8_t[size]());
  if (!part) return RVXGT_OUT_OF_MEMORY;
  RVXGT_STATUS status = oxutil_GetFlashInRegion(device, code, size, offset, part.get());
  if (status != RVXGT_NONE) return status;
  const MutableBytes bytes(part.get(), size);
  status = edit(bytes);
  if (status == kRegionUnchanged) return RVXGT_NONE;
  if (status != RVXGT_NONE) return status;
  if (checksum == RegionChecksum::kTrailingWord) {
    ByteWriter writer(bytes);
    writer.le16(size - kWord, 0);
    writer.le16(size - kWord, uint16_t(0 - sumOfWords<uint16_t>(bytes)));
  }
  return oxutil_setFlashInRegion(device, code, size, offset, part.get());
}
