// Image files moved into flash in pass-through chunks: the first-generation areas through flash
// image writes, a converged adapter's raw flash with a read-back of every chunk, the option ROM,
// and the copy of one first-generation firmware image over the other.
#include <algorithm>
#include <memory>
#include <new>

#include "access/boot_code.h"
#include "access/device_request.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/image_file.h"
#include "access/passthru.h"
#include "api/firmware_update.h"
#include "base/scoped.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

/// Raw flash bytes that the read-back expects a write to have left when it ran out of data.
constexpr uint8_t kErasedByte = 0xFF;
constexpr uint32_t kErasedRun = 3;

bool isConvergedPort(RVXGT_HANDLE device) {
  return isDeviceHandle(device) && oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel);
}

/// Whether `length` bytes from `offset` stay below kChunkOffsetLimit, so that no chunk's offset
/// runs into the data type above it.
bool offsetsFit(uint64_t offset, uint64_t length) {
  return offset < kChunkOffsetLimit && length <= kChunkOffsetLimit - offset;
}

/// The commit option of a first-generation chunk: 1 on the first (also when it is the only one),
/// 2 on the last, 0 between.
uint32_t imageChunkOption(uint32_t chunk, bool last) {
  if (chunk == 0) return kImageFirstChunk;
  return last ? kImageLastChunk : kImageMiddleChunk;
}

void traceChunk(uint32_t chunk, uint32_t size, uint32_t commit, uint64_t left, uint32_t offset,
                RVXGT_HANDLE device) {
  DEV_TRACE(
      "ChunkNum=%d, ChunkSize=0x%x, CommitOpt=%d, bytesYetToSend=0x%x, offSet=0x%x, "
      "Device=%d\n",
      chunk, size, commit, uint32_t(left), offset, device);
}

/// The comparison of a converged write with the file: 0, a failed read's status, 1 for a file that
/// cannot be read, RVXGT_PERSISTENT_STORAGE_ERROR for differences. Only the first chunk is
/// compared after a failed write pass.
RVXGT_STATUS readBack(RVXGT_HANDLE device, const char* path, uint32_t base, uint64_t fileOffset,
                      uint64_t length, bool firstChunkOnly) {
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("oxutil_UpdateFlash: bad filename = %s\n", path);
    return RVXGT_BAD_FILENAME;
  }
  DEV_TRACE("\n*****\n***** Comparing Image Now *****\n*****\n");
  ByteBuffer expected;
  ByteBuffer flash;
  if (!makeZeroedBuffer(expected, kChunkSize) || !makeZeroedBuffer(flash, kChunkSize)) {
    return RVXGT_OUT_OF_MEMORY;
  }
  RVXGT_STATUS result = RVXGT_NONE;
  uint32_t differences = 0;
  uint32_t chunk = 0;
  for (uint64_t done = 0; done < length; done += kChunkSize, ++chunk) {
    const uint32_t size = uint32_t(std::min<uint64_t>(kChunkSize, length - done));
    const uint32_t padded = uint32_t(rawWriteLength(size));
    const uint32_t offset = uint32_t(done);
    if (!readImageBytes(file, fileOffset + done, MutableBytes(expected.data(), size))) {
      DEV_ERROR("Error reading %s !\n", path);
      result = kImageReadFailed;
      break;
    }
    const RVXGT_STATUS status = RVGetDataPassthru(device, passthruType(kPassthruRawFlash), padded,
                                                  0, base + offset, flash.data());
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_UpdateFlash: read back failed at 0x%x, rc = %x\n", base + offset, status);
      return status;
    }
    OSD_SleepMillis(kChunkPauseMs);
    for (uint32_t n = 0; n < size; ++n) {
      if (expected[n] == flash[n]) continue;
      ++differences;
      if (differences <= kLoggedDifferences) {
        DEV_ERROR("Flash & File Different,Num=%d *** file=0x%x : flash=0x%x *** ", differences,
                  expected[n], flash[n]);
        traceChunk(chunk, size, 0, length - done, base + offset + n, device);
      }
      if (n + 1 >= kErasedRun &&
          allBytesAre(Bytes(flash.data() + n + 1 - kErasedRun, kErasedRun), kErasedByte)) {
        DEV_ERROR("End of Data Written??");
      }
    }
    if (firstChunkOnly) break;
  }
  DEV_ERROR("\n\n**** Differences Found In Flash Write=%d\n\n", differences);
  if (differences == 0) {
    DEV_TRACE("\n** Successfully Flashed K7K FW ** \n\n");
  } else {
    keepFirstFailure(result, RVXGT_PERSISTENT_STORAGE_ERROR);
  }
  return result;
}

}  // namespace

RVXGT_STATUS oxutil_UpdateFlash(RVXGT_HANDLE device, const char* path, uint16_t type, uint32_t base,
                                uint32_t fileOffset, uint32_t length, DownloadHeaderCheck check) {
  DEV_ENTER(device, "Enter: oxutil_UpdateFlash\n");
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (type == kImageBootCode && oxutil_ValidateBootcodeHeader(device, path, fileOffset) != 0) {
    DEV_ERROR("oxutil_UpdateFlash: validate bootcode header failed.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("oxutil_UpdateFlash: bad filename = %s\n", path ? path : "");
    return RVXGT_BAD_FILENAME;
  }
  const bool converged = isConvergedPort(device);
  const uint64_t available = file.size > fileOffset ? file.size - fileOffset : 0;
  const uint64_t total = length != 0 ? length : available;
  // Everything that can be known about the file is checked before the first chunk goes out.
  if (total == 0 || total > available) {
    DEV_ERROR("oxutil_UpdateFlash: %s holds no 0x%x bytes to write\n", path, uint32_t(total));
    return RVXGT_INVALID_PARAMETER;
  }
  // A converged base is a raw flash address; a first-generation one carries the area's data type.
  const bool fit =
      converged ? offsetsFit(base, rawWriteLength(total)) : offsetsFit(base & kOffsetMask, total);
  if (!fit) {
    DEV_ERROR("oxutil_UpdateFlash: 0x%x bytes at 0x%x pass the 16 MB of a chunk's offset\n",
              uint32_t(total), base);
    return RVXGT_INVALID_PARAMETER;
  }
  const std::unique_ptr<FlashImageRequest> request(new (std::nothrow) FlashImageRequest{});
  const std::unique_ptr<DataPassthru> record(new (std::nothrow) DataPassthru{});
  if (!request || !record) return RVXGT_OUT_OF_MEMORY;

  RVXGT_STATUS result = RVXGT_NONE;
  uint32_t chunk = 0;
  for (uint64_t done = 0; done < total; done += kChunkSize, ++chunk) {
    const uint32_t size = uint32_t(std::min<uint64_t>(kChunkSize, total - done));
    const bool last = done + size == total;
    const uint32_t offset = uint32_t(done);
    const MutableBytes data(request->data, size);
    if (!readImageBytes(file, fileOffset + done, data)) {
      DEV_ERROR("Error reading %s !\n", path);
      result = kImageReadFailed;
      break;
    }
    if (chunk == 0 && type != kImageBootCode && check != nullptr &&
        check(device, data.data(), size, kHeaderCheckAtStart, nullptr, nullptr) != 0) {
      DEV_ERROR("oxutil_UpdateFlash: validate header failed\n");
      result = RVXGT_INVALID_PARAMETER;
      break;
    }
    uint32_t commit;
    if (converged) {
      commit = flashChunkCommit(chunk, last);
      const uint32_t padded = uint32_t(rawWriteLength(size));
      std::fill(request->data + size, request->data + padded, 0);
      const RVXGT_STATUS status = RVSetDataPassthru(device, passthruType(kPassthruRawFlash), padded,
                                                    commit, base + offset, request->data);
      if (status != RVXGT_NONE) {
        DEV_ERROR("oxutil_UpdateFlash: raw flash write failed at 0x%x, rc = %x\n", base + offset,
                  status);
        return status;
      }
      OSD_SleepMillis(kChunkPauseMs);
    } else {
      commit = imageChunkOption(chunk, last);
      request->kind = type;
      request->length = size;
      request->typeAndOffset = base + offset;
      request->options = commit;
      record->word = type;
      record->length = size;
      const RVXGT_STATUS status = oxutil_setFlashImage(device, record.get(), request.get());
      if (status != RVXGT_NONE) {
        DEV_ERROR("oxutil_UpdateFlash: set flash image failed\n");
        result = status;
        break;
      }
    }
    traceChunk(chunk, size, commit, total - done - size, base + offset, device);
  }
  if (converged) {
    keepFirstFailure(result, readBack(device, path, base, fileOffset, total, result != 0));
  }
  DEV_TRACE("Exit: oxutil_UpdateFlash: ret = %x\n", result);
  return result;
}

RVXGT_STATUS oxutil_UpdateiSCSIROM(RVXGT_HANDLE device, const char* path) {
  DEV_ENTER(device, "Enter: oxutil_UpdateiSCSIROM\n");
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("oxutil_UpdateiSCSIROM: bad filename = %s\n", path ? path : "");
    return kRomFileRefused;
  }
  if (file.size == 0) {
    DEV_ERROR("oxutil_UpdateiSCSIROM: %s rom file has bad length: %d!\n", path, 0);
    return kRomFileRefused;
  }
  if (!offsetsFit(0, file.size)) {
    DEV_ERROR("oxutil_UpdateiSCSIROM: %s rom file has bad length: %d!\n", path, int(file.size));
    return RVXGT_INVALID_PARAMETER;
  }
  uint8_t probe[kRomProbeSize] = {};
  const uint32_t probed = uint32_t(std::min<uint64_t>(file.size, kRomProbeSize));
  if (!readImageBytes(file, 0, MutableBytes(probe, probed))) {
    DEV_ERROR("Error reading %s !\n", path);
    return kImageReadFailed;
  }
  ByteReader reader(probe);
  if (reader.le32(0) != kRomFileMarker &&
      oxutil_ValidateDownloadHeader(device, probe, probed, kHeaderCheckAtRomOffset, nullptr,
                                    nullptr) != 0) {
    DEV_ERROR("oxutil_UpdateiSCSIROM: %s rom file has bad addr value: 0x%x!\n", path,
              reader.be32(0));
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  uint8_t data[kChunkSize];
  uint32_t chunk = 0;
  for (uint64_t done = 0; done < file.size; done += kChunkSize, ++chunk) {
    const uint32_t size = uint32_t(std::min<uint64_t>(kChunkSize, file.size - done));
    if (!readImageBytes(file, done, MutableBytes(data, size))) {
      DEV_ERROR("Error reading %s !\n", path);
      return kImageReadFailed;
    }
    const uint32_t option = imageChunkOption(chunk, done + size == file.size);
    const RVXGT_STATUS status = RVSetDataPassthru(
        device, passthruType(kPassthruRom) | uint32_t(done), size, option, 0, data);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_UpdateiSCSIROM: passthru failed, rc = %x\n", status);
      return RVXGT_PERSISTENT_STORAGE_ERROR;
    }
  }
  DEV_TRACE("Exit: oxutil_UpdateiSCSIROM: ret = %x\n", RVXGT_NONE);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_CopyFLASHFWImage(RVXGT_HANDLE device, const uint32_t* direction) {
  DEV_ENTER(device, "Enter: oxutil_CopyFLASHFWImage\n");
  if (direction == nullptr) return RVXGT_INVALID_PARAMETER;
  uint32_t word = *direction;
  uint32_t bytes = 0;
  const RVXGT_STATUS status = OSD_ioctl(device, INT_CC_COPY_FW_FLASH, 0, &word, sizeof word,
                                        nullptr, 0, &bytes, 0, 0, kRequestOnly, nullptr);
  DEV_TRACE("Exit: oxutil_CopyFLASHFWImage: ret = %x\n", status);
  return status;
}
