// The flash target region of a converged port: entry addresses and the chunked scan.
#include "api/target_flash.h"

#include <cstring>

#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/firmware_records.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"

RVXGT_STATUS flashDdbAddress(RVXGT_HANDLE device, uint32_t index, uint32_t* address) {
  Gen2FlashLayoutEntry region{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltTargets, &region, 0);
  if (status != RVXGT_NONE) return status;
  const GLOBAL_DEVICE& port = globalDevice[device];
  const uint64_t offset =
      (uint64_t{port.physicalPortNum != 0 ? port.maxFlashDDBs : 0} + index) * DdbBlock::kSize;
  if (region.length == 0 || region.start == 0 || offset + DdbBlock::kSize > region.length) {
    DEV_ERROR("flashDdbAddress: no flash target region holds entry %u\n", index);
    return RVXGT_INVALID_PARAMETER;
  }
  *address = static_cast<uint32_t>(region.start + offset);
  return RVXGT_NONE;
}

bool flashDdbValid(const uint8_t* entry) {
  return ByteReader(Bytes(entry, DdbBlock::kSize)).le16(DdbBlock::kUsedMarker) ==
         DdbBlock::kUsedMarkerValue;
}

RVXGT_STATUS readFlashDdbChunk(RVXGT_HANDLE device, uint32_t chunk, uint8_t* buffer) {
  uint32_t address = 0;
  uint32_t last = 0;  // the whole chunk lies in the region
  RVXGT_STATUS status = flashDdbAddress(device, chunk * kDdbChunkEntries, &address);
  if (status == RVXGT_NONE) {
    status = flashDdbAddress(device, (chunk + 1) * kDdbChunkEntries - 1, &last);
  }
  if (status != RVXGT_NONE) return status;
  return RVGetDataPassthru(device, passthruType(kPassthruRawFlash), kDdbChunkBytes, 0, address,
                           buffer);
}

bool continueFlashScan(bool foundValid) {
  if (!foundValid && (g_IRVApiFeatures.bitmask2 & kM2EveryFlashChunk) == 0) return false;
  if ((g_IRVApiFeatures.bitmask2 & kM2NoChunkPause) == 0) OSD_SleepMillis(kFlashChunkPauseMs);
  return true;
}

RVXGT_STATUS scanFlashChunks(RVXGT_HANDLE device, uint32_t chunks, const char* failureLine,
                             void (*visit)(void* context, uint32_t index, const uint8_t* entry),
                             void* context) {
  std::vector<uint8_t> buffer(kDdbChunkBytes);
  for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
    const RVXGT_STATUS status = readFlashDdbChunk(device, chunk, buffer.data());
    if (status != RVXGT_NONE) {
      DEV_ERROR(failureLine, status);
      return status;
    }
    bool foundValid = false;
    for (uint32_t at = 0; at < kDdbChunkEntries; ++at) {
      const uint8_t* entry = buffer.data() + at * DdbBlock::kSize;
      if (!flashDdbValid(entry)) continue;
      foundValid = true;
      visit(context, chunk * kDdbChunkEntries + at, entry);
    }
    if (!continueFlashScan(foundValid)) break;
  }
  return RVXGT_NONE;
}
