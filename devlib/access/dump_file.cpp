// The dump of a port's NVRAM and flash into one file.
#include "access/dump_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/mailbox.h"
#include "access/passthru.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"
#include "osdep/driver_nodes.h"
#include "osdep/private_file.h"

static_assert(kDumpFileMode == kPrivateFileMode);

const DumpZone imageZonesJ315[] = {
    {passthruType(kPassthruBootCode), 131072, 0},   {passthruType(kPassthruRom), 65536, 65536},
    {passthruType(kPassthruInitFwFlash), 65536, 0}, {passthruType(kPassthruFlashDdb), 32768, 32768},
    {passthruType(kPassthruChap), 65536, 65536},    {passthruType(kPassthruFirmware1), 786432, 0},
    {passthruType(kPassthruFirmware2), 786432, 0},  {kZoneEnd, 0, 0},
};

const DumpZone imageZonesJ327[] = {
    {passthruType(kPassthruBootCode), 131072, 393216},
    {passthruType(kPassthruRom), 65536, 65536},
    {passthruType(kPassthruInitFwFlash), 32768, 0},
    {kZoneInitFwPort1, 32768, 0},
    {passthruType(kPassthruFlashDdb), 32768, 0},
    {kZoneDdbPort1, 32768, 0},
    {passthruType(kPassthruFirmware1), 524288, 0},
    {passthruType(kPassthruFirmware2), 786432, 0},
    {kZoneEnd, 0, 0},
};

namespace {

constexpr uint32_t kNvramBufferSize = 32768;
constexpr uint32_t kZeroBlockSize = 393216;
constexpr uint32_t kConvergedChunks = 512;
constexpr uint32_t kWordMask = ~uint32_t{3};

using Buffer = std::unique_ptr<uint8_t[]>;
Buffer newBuffer(size_t size) { return Buffer(new (std::nothrow) uint8_t[size]()); }

/// The open dump: its file, its path for the trace, and the first failure to write it.
struct DumpFile {
  UniqueFd fd;
  const char* path;
  RVXGT_STATUS status = RVXGT_NONE;

  RVXGT_STATUS append(Bytes bytes) {
    if (status == RVXGT_NONE && writeAll(fd.get(), bytes) != 0) {
      DEV_ERROR("oxutil_DumpNVRAMFlashDetail: could not write file %s.\n", path);
      status = RVXGT_PERSISTENT_STORAGE_ERROR;
    }
    return status;
  }
};

/// The options that make a zone's index an absolute byte offset.
uint32_t zoneOptions(uint32_t type) {
  if (type == passthruType(kPassthruFlashDdb)) return kDdbDirectIndex;
  if (type == passthruType(kPassthruChap)) return kChapDirectIndex;
  return 0;
}

/// Reads one zone of `device` in chunks and appends it.
RVXGT_STATUS appendZone(RVXGT_HANDLE device, uint32_t type, uint32_t size, uint8_t* chunk,
                        DumpFile& file) {
  for (uint32_t offset = 0; offset < size; offset += kDumpChunk) {
    const uint32_t length = std::min(size - offset, kDumpChunk);
    const RVXGT_STATUS status =
        RVGetDataPassthru(device, type, length, zoneOptions(type), offset, chunk);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_DumpNVRAMFlashDetail: get passthru failed.\n");
      return status;
    }
    if (file.append(Bytes(chunk, length)) != RVXGT_NONE) return file.status;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS appendZeros(uint32_t size, const uint8_t* zeros, DumpFile& file) {
  for (uint32_t done = 0; done < size;) {
    const uint32_t length = std::min(size - done, kZeroBlockSize);
    if (file.append(Bytes(zeros, length)) != RVXGT_NONE) return file.status;
    done += length;
  }
  return RVXGT_NONE;
}

bool sameAdapter(RVXGT_HANDLE device, RVXGT_HANDLE other) {
  const std::string_view serial = textOf(globalDevice[device].SerialNum);
  return isOpenPort(other) && !serial.empty() && serial == textOf(globalDevice[other].SerialNum);
}

/// The devices of port 0 and port 1 of a J327 adapter; port 1 may be missing.
struct PortPair {
  RVXGT_HANDLE port0;
  std::optional<RVXGT_HANDLE> port1;
};

PortPair portsOfAdapter(RVXGT_HANDLE device) {
  if (device + 1 < kDeviceSlots && sameAdapter(device, device + 1)) return {device, device + 1};
  if (device > 0 && sameAdapter(device, device - 1)) return {device - 1, device};
  return {device, std::nullopt};
}

RVXGT_STATUS dumpZones(RVXGT_HANDLE device, const DumpZone* zones, uint8_t* chunk,
                       const uint8_t* zeros, DumpFile& file) {
  const bool j327 = zones == imageZonesJ327;
  const PortPair ports = j327 ? portsOfAdapter(device) : PortPair{device, device};
  for (const DumpZone* zone = zones; zone->type != kZoneEnd; ++zone) {
    uint32_t type = zone->type;
    std::optional<RVXGT_HANDLE> source = device;
    if (j327 &&
        (type == passthruType(kPassthruInitFwFlash) || type == passthruType(kPassthruFlashDdb))) {
      source = ports.port0;
    } else if (type == kZoneInitFwPort1 || type == kZoneDdbPort1) {
      source = ports.port1;
      type = type == kZoneInitFwPort1 ? passthruType(kPassthruInitFwFlash)
                                      : passthruType(kPassthruFlashDdb);
    }
    if (!source) {
      if (appendZeros(zone->size, zeros, file) != RVXGT_NONE) return file.status;
      continue;
    }
    const RVXGT_STATUS status = appendZone(*source, type, zone->size, chunk, file);
    if (status != RVXGT_NONE) return status;
    if (appendZeros(zone->zeroFill, zeros, file) != RVXGT_NONE) return file.status;
    DEV_TRACE("oxutil_DumpNVRAMFlashDetail: done writing fileName - dataType: %s - %x\n", file.path,
              zone->type);
  }
  return RVXGT_NONE;
}

RVXGT_STATUS dumpAllFlash(RVXGT_HANDLE device, uint8_t* chunk, DumpFile& file) {
  for (uint32_t n = 0; n < kDumpChunksJ339; ++n) {
    DEV_TRACE("oxutil_DumpNVRAMFlashDetail: writing fileName: %s - %d\n", file.path, n);
    const RVXGT_STATUS status = RVGetDataPassthru(device, passthruType(kPassthruAllFlash),
                                                  kDumpChunk, 0, n * kDumpChunk, chunk);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_DumpNVRAMFlashDetail: get passthru failed.\n");
      return status;
    }
    if (file.append(Bytes(chunk, kDumpChunk)) != RVXGT_NONE) return file.status;
  }
  return RVXGT_NONE;
}

/// The raw flash from `start` in chunks, up to `end` when it is not 0; the lock is given up for a
/// while after every few chunks so that other processes reach the adapter during the long read.
RVXGT_STATUS dumpRawFlash(RVXGT_HANDLE device, uint32_t start, uint32_t end, uint8_t* chunk,
                          std::optional<AccessLock>& lock, DumpFile& file) {
  const uint32_t chunks = start != 0 && end != 0 ? (end - start) / kDumpChunk : kConvergedChunks;
  for (uint32_t n = 0; n < chunks; ++n) {
    const uint64_t address = uint64_t{start} + uint64_t{n} * kDumpChunk;
    uint32_t length = kDumpChunk;
    if (end != 0) {
      // Past the end there is nothing left to read.
      if (address >= end) break;
      if (address + kDumpChunk > end) length = uint32_t(end - address) & kWordMask;
      if (length == 0) break;
    }
    if (address + length > kRawFlashAddressSpace) return RVXGT_INVALID_PARAMETER;
    DEV_TRACE("oxutil_DumpNVRAMFlashDetail: OXEY512 writing fileName: %s - %d\n", file.path, n);
    const RVXGT_STATUS status = RVGetDataPassthru(device, passthruType(kPassthruRawFlash), length,
                                                  0, uint32_t(address), chunk);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_DumpNVRAMFlashDetail OXEY512: get passthru failed.\n");
      return status;
    }
    if (file.append(Bytes(chunk, length)) != RVXGT_NONE) return file.status;
    if ((n + 1) % kDumpChunksPerPause == 0 && n + 1 < chunks) {
      lock.reset();
      OSD_SleepMillis(kDumpPauseMs);
      lock.emplace();
      if (!lock->held()) return RVXGT_CANNOT_RESERVE_MUTEX;
    }
  }
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS oxutil_DumpNVRAMFlashDetail(RVXGT_HANDLE device, const char* path, uint32_t start,
                                         uint32_t end) {
  if (!isDeviceHandle(device) || path == nullptr) return RVXGT_INVALID_PARAMETER;
  const int32_t model = globalDevice[device].hbaModel;
  const bool converged = oxutil_IsiSCSIGen2ChipSupported(model) != 0;
  if (converged && start != 0 && end != 0 && end <= start) return RVXGT_INVALID_PARAMETER;
  const Buffer nvram = newBuffer(kNvramBufferSize);
  const Buffer zeros = newBuffer(kZeroBlockSize);
  if (!nvram || !zeros) return RVXGT_OUT_OF_MEMORY;

  DumpFile file{UniqueFd(), path};
  if (openPrivateFile(path, file.fd) != 0) {
    DEV_REFUSAL("oxutil_DumpNVRAMFlashDetail: could not open file %s.\n", path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  if (!converged) {
    const uint32_t length = model == kModelJ315 ? kDumpNvramJ315 : kDumpNvramOther;
    const RVXGT_STATUS status = oxutil_GetHBA_NVRAM(device, nvram.get(), length, 0);
    if (status != RVXGT_NONE) return status;
    if (file.append(Bytes(nvram.get(), length)) != RVXGT_NONE) return file.status;
  }

  std::optional<AccessLock> lock;
  lock.emplace();
  if (!lock->held()) return RVXGT_CANNOT_RESERVE_MUTEX;
  const Buffer chunk = newBuffer(kDumpChunk);
  if (!chunk) {
    DEV_ERROR("oxutil_DumpNVRAMFlashDetail: Buffer Mem Alloc failed.\n");
    return RVXGT_OUT_OF_MEMORY;
  }

  RVXGT_STATUS status;
  if (converged) {
    status = dumpRawFlash(device, start, end, chunk.get(), lock, file);
  } else if (model == kModelJ315) {
    status = dumpZones(device, imageZonesJ315, chunk.get(), zeros.get(), file);
  } else if (model == kModelJ327) {
    status = dumpZones(device, imageZonesJ327, chunk.get(), zeros.get(), file);
  } else {
    status = dumpAllFlash(device, chunk.get(), file);
  }
  lock.reset();
  if (status != RVXGT_NONE) return status;
  if (file.fd.close() != 0) {
    DEV_ERROR("oxutil_DumpNVRAMFlashDetail: could not write file %s.\n", path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  DEV_TRACE("Exit: oxutil_DumpNVRAMFlashDetail\n");
  return RVXGT_NONE;
}
