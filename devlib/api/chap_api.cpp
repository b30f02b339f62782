// The CHAP table of a port: chunked reads with their early stop, one-entry reads and writes, and
// whole-table writes, through the pass-through or the CHAP flash region.
#include "api/chap_api.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "access/device_call.h"
#include "access/flash_ddb.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/firmware_records.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr uint32_t kChunkBytes = kChapChunkEntries * ChapBlock::kSize;
constexpr uint32_t kTableChunks = kChapTableJxxx / kChapChunkEntries;
constexpr uint32_t kTableBytes = kChapTableJxxx * ChapBlock::kSize;
constexpr uint32_t kChunkPauseMs = 100;
/// The scan ends when this many chunks in a row bring no new entry.
constexpr uint32_t kNoChangeLimit = 1;
constexpr uint32_t kChapType = passthruType(kPassthruChap);

uint16_t markerOf(const uint8_t* slot) {
  return ByteReader(Bytes(slot, ChapBlock::kSize)).le16(ChapBlock::kUseMarker);
}

bool inUse(const uint8_t* slot) { return markerOf(slot) == ChapBlock::kInUse; }

/// The entry's name for a trace line; a name that fills its field ends there.
std::string nameOf(const uint8_t* slot) {
  return stringOf(std::span(slot + ChapBlock::kNameOffset, sizeof ChapEntry::ChapName));
}

/// Whether the port moves its entries by pass-through rather than through the CHAP region.
bool byPassthru(const DeviceCall& call) {
  return !call.isConverged() || (g_IRVApiFeatures.bitmask2 & kM2ChapByPassthru) != 0;
}

/// The CHAP region of a converged port: its code word, where the port's half begins and how long
/// each half is.
struct ChapRegion {
  uint32_t code = 0;
  uint32_t portOffset = 0;
  uint32_t half = 0;
};

RVXGT_STATUS findChapRegion(const DeviceCall& call, ChapRegion* region) {
  Gen2FlashLayoutEntry entry{};
  const RVXGT_STATUS status =
      oxutil_GetFLT_RegionCodeFromRegionIndex(call.device(), kFltChap, &region->code, &entry);
  if (status != RVXGT_NONE) return status;
  // An adapter without a CHAP region has nothing to address: never fall back to address 0.
  if (entry.length == 0) return RVXGT_INVALID_PARAMETER;
  region->half = entry.length / 2;
  region->portOffset = call.port().physicalPortNum != 0 ? region->half : 0;
  return RVXGT_NONE;
}

/// The region offset of `size` bytes at `offset` in the port's half; a range that leaves the half
/// would reach the other port's entries and is refused.
RVXGT_STATUS offsetInHalf(const ChapRegion& region, uint32_t offset, uint32_t size, uint32_t* at) {
  if (uint64_t{offset} + size > region.half) {
    DEV_ERROR("CHAP region half of %u bytes does not hold %u bytes at %u\n", region.half, size,
              offset);
    return RVXGT_INVALID_PARAMETER;
  }
  *at = region.portOffset + offset;
  return RVXGT_NONE;
}

/// The firmware form of `entry` in the adapter's byte order; `keepDefault` keeps entry 0 in use
/// when it holds a secret, the default BIDI entry having no name.
void toFirmwareForm(const ChapEntry& entry, bool keepDefault, uint8_t* slot) {
  memset(slot, 0, ChapBlock::kSize);
  oxutil_rvxToIntCHAPConversion(&entry, slot);
  if (keepDefault && entry.ChapSecret[0] != 0) {
    ByteWriter(MutableBytes(slot, ChapBlock::kSize)).le16(ChapBlock::kUseMarker, ChapBlock::kInUse);
  }
  oxutil_CHAPEndianConversion(slot, ChapBlock::kSize);
}

/// Reads the first-generation table's 128 slots into `table`, host order; the first failure.
RVXGT_STATUS readJxxxTable(RVXGT_HANDLE device, std::vector<uint8_t>& table) {
  table.assign(kTableBytes, 0);
  for (uint32_t chunk = 0; chunk < kTableChunks; ++chunk) {
    uint8_t* at = table.data() + chunk * kChunkBytes;
    const RVXGT_STATUS status =
        RVGetDataPassthru(device, kChapType, kChunkBytes, 0, chunk * kChapChunkEntries, at);
    if (status != RVXGT_NONE) return status;
  }
  for (uint32_t slot = 0; slot < kChapTableJxxx; ++slot) {
    oxutil_CHAPEndianConversion(table.data() + slot * ChapBlock::kSize, ChapBlock::kSize);
  }
  return RVXGT_NONE;
}

bool refusedOnLibrary(RVXGT_HANDLE device, const char* line) {
  if (!isOpenPort(device) || globalDevice[device].isOPXAPIMode == 0) return false;
  DEV_LOG_FOR(device, kDevTrace, "%s", line);
  return true;
}

/// The closed library keeps its own copy of the table: have it read the table again.
void refreshLibraryCopy(const DeviceCall& call) {
  if (call.viaLibrary()) IFOPXRefreshCHAP(static_cast<uint32_t>(call.port().OPXHandle));
}

/// The refusal lines of a whole-table write, each with the call's own name.
struct TableWriteLines {
  const char* badName;
  const char* badSecret;
  const char* badCount;
};
constexpr TableWriteLines kSetTableLines{"RVSetCHAPTable: Invalid CHAPNAME len! %x\n",
                                         "RVSetCHAPTable: Invalid CHAPSECRET len! %x\n",
                                         "RVSetCHAPTable: Invalid CHAP num! %x\n"};
constexpr TableWriteLines kSetTableModLines{"RVSetCHAPTableMod: Invalid CHAPNAME len! %x\n",
                                            "RVSetCHAPTableMod: Invalid CHAPSECRET len! %x\n",
                                            "RVSetCHAPTableMod: Invalid CHAP num! %x\n"};

RVXGT_STATUS writeTable(RVXGT_HANDLE device, const ChapEntry* entries, uint32_t* count,
                        bool keepDefault, const char* name, const TableWriteLines& lines) {
  DeviceCall call(device, name, kWriteLines);
  if (call.failed()) return call.status();
  if (entries == nullptr || count == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (memchr(entries[0].ChapName, 0, sizeof entries[0].ChapName) == nullptr) {
    DEV_ERROR(lines.badName, uint32_t(sizeof entries[0].ChapName));
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (entries[0].ChapSecretLength > kChapSecretSize) {
    DEV_ERROR(lines.badSecret, entries[0].ChapSecretLength);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (*count > call.port().maxCHAPEntries || *count > kChapTableJxxx) {
    DEV_ERROR(lines.badCount, *count);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  std::vector<uint8_t> table(kTableBytes, 0);
  for (uint32_t index = 0; index < *count; ++index) {
    toFirmwareForm(entries[index], keepDefault && index == 0,
                   table.data() + index * ChapBlock::kSize);
  }
  RVXGT_STATUS status = RVXGT_NONE;
  for (uint32_t chunk = 0; chunk < kTableChunks && status == RVXGT_NONE; ++chunk) {
    const uint32_t options = chunk == 0                  ? kChapFirstWrite
                             : chunk == kTableChunks - 1 ? kChapLastWrite
                                                         : kChapMiddleWrite;
    status = RVSetDataPassthru(device, kChapType, kChunkBytes, options, chunk * kChapChunkEntries,
                               table.data() + chunk * kChunkBytes);
  }
  refreshLibraryCopy(call);
  return call.finish(status);
}

}  // namespace

RVXGT_STATUS RVGetCHAPTableMod(RVXGT_HANDLE device, ChapEntry* entries, uint32_t* count) {
  DeviceCall call(device, __func__, kRetLines);
  if (call.failed()) return call.status();
  if (entries == nullptr || count == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  const uint32_t capacity = call.port().maxCHAPEntries;
  uint32_t wanted = *count;
  if (wanted > capacity) {
    DEV_TRACE("RVGetCHAPTableMod: asked for %d entries, the port holds %d\n", wanted, capacity);
  }
  if (wanted == 0 || wanted > capacity) wanted = capacity;
  *count = 0;
  const uint32_t chunks = (wanted - 1) / kChapChunkEntries + 1;
  std::vector<uint8_t> work(size_t{chunks} * kChunkBytes, 0);

  ChapRegion region;
  RVXGT_STATUS status = byPassthru(call) ? RVXGT_NONE : findChapRegion(call, &region);
  const bool fullRead = (g_IRVApiFeatures.bitmask2 & kM2FullChapRead) != 0;
  const bool pause = (g_IRVApiFeatures.bitmask2 & kM2NoChunkPause) == 0;
  uint32_t found = 0;
  uint32_t foundBefore = 0;
  uint32_t noChange = 0;
  for (uint32_t chunk = 0; chunk < chunks && status == RVXGT_NONE; ++chunk) {
    uint8_t* at = work.data() + chunk * kChunkBytes;
    if (byPassthru(call)) {
      status = RVGetDataPassthru(device, kChapType, kChunkBytes, 0, chunk * kChapChunkEntries, at);
    } else {
      uint32_t offset = 0;
      status = offsetInHalf(region, chunk * kChunkBytes, kChunkBytes, &offset);
      if (status == RVXGT_NONE) {
        status = oxutil_GetFlashInRegion(device, region.code, kChunkBytes, offset, at);
      }
    }
    if (status != RVXGT_NONE) break;
    for (uint32_t slot = 0; slot < kChapChunkEntries; ++slot) {
      uint8_t* entry = at + slot * ChapBlock::kSize;
      oxutil_CHAPEndianConversion(entry, ChapBlock::kSize);
      if (!inUse(entry)) continue;
      ++found;
      DEV_TRACE("RVGetCHAPTableMod: Index=%d, Num CHAP Found=%d, Name=%s, Flags=0x%x\n",
                chunk * kChapChunkEntries + slot, found, nameOf(entry).c_str(),
                entry[offsetof(ChapEntry, Flags)]);
    }
    if (!fullRead) {
      if (found >= wanted) {
        DEV_TRACE("RVGetCHAPTableMod: Read all CHAP on Port, specifiedToFind=%d, at ReadChunk=%d\n",
                  wanted, chunk);
        break;
      }
      noChange = found == foundBefore ? noChange + 1 : 0;
      foundBefore = found;
      if (noChange > kNoChangeLimit) break;
    }
    // A full read pauses between its chunks as well: the firmware needs the time.
    if (pause && chunk + 1 < chunks) OSD_SleepMillis(kChunkPauseMs);
  }
  if (status != RVXGT_NONE) {
    // A failed read is never handed out as a table without entries.
    DEV_ERROR("RVGetCHAPTableMod: get passthru failed.\n");
    return call.finish(status);
  }

  uint32_t producedAbove = 0;
  bool freeSlotSeen = false;
  uint32_t index = 0;
  for (; index < wanted && producedAbove < found; ++index) {
    const uint8_t* slot = work.data() + index * ChapBlock::kSize;
    if (inUse(slot)) {
      oxutil_intToRvxCHAPConversion(slot, &entries[index]);
      if (index >= kChapReservedEntries) ++producedAbove;
    } else {
      memset(&entries[index], 0, sizeof entries[index]);
      freeSlotSeen = freeSlotSeen || markerOf(slot) == ChapBlock::kFree;
    }
  }
  *count = index;
  if (call.isJ315() && !freeSlotSeen && producedAbove > 1) {
    DEV_WARNING("The CHAP table needs conversion to the new format\n");
    return call.finish(RVXGT_CHAP_NOT_UPDATED);
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetCHAPTable(RVXGT_HANDLE device, ChapEntry* entries, uint32_t* count) {
  if (refusedOnLibrary(device, "Enter/Exit: RVGetCHAPTable not supported by driver\n")) {
    return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (entries == nullptr || count == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (*count > call.port().maxCHAPEntries) {
    DEV_ERROR("RVGetCHAPTable: invalid num chaps = %d\n", *count);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  std::vector<uint8_t> table;
  const RVXGT_STATUS status = readJxxxTable(device, table);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetCHAPTable, getpassthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  uint32_t copied = 0;
  for (uint32_t index = 0; index < kChapTableJxxx && copied < *count; ++index) {
    const uint8_t* slot = table.data() + index * ChapBlock::kSize;
    if (inUse(slot)) oxutil_intToRvxCHAPConversion(slot, &entries[copied++]);
  }
  *count = copied;
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetCHAPTableEntry(RVXGT_HANDLE device, ChapEntry* entry, uint32_t index) {
  if (refusedOnLibrary(device, "Enter/Exit: RVGetCHAPTableEntry not supported by driver\n")) {
    return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (index >= call.port().maxCHAPEntries) {
    DEV_ERROR("RVGetCHAPTableEntry: invalid index = %d\n", index);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  uint8_t slot[ChapBlock::kSize] = {};
  RVXGT_STATUS status = RVXGT_NONE;
  if (byPassthru(call)) {
    status = RVGetDataPassthru(device, kChapType, ChapBlock::kSize, 0, index, slot);
  } else {
    // The port's half of the region, where the one-entry write puts it.
    ChapRegion region;
    uint32_t offset = 0;
    status = findChapRegion(call, &region);
    if (status == RVXGT_NONE) {
      status = offsetInHalf(region, index * ChapBlock::kSize, ChapBlock::kSize, &offset);
    }
    if (status == RVXGT_NONE) {
      status = oxutil_GetFlashInRegion(device, region.code, ChapBlock::kSize, offset, slot);
    }
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetCHAPTableEntry: getpassthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  oxutil_CHAPEndianConversion(slot, ChapBlock::kSize);
  oxutil_intToRvxCHAPConversion(slot, entry);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetCHAPEntryNum(RVXGT_HANDLE device, uint32_t* count) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (count == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  std::vector<uint8_t> table;
  const RVXGT_STATUS status = readJxxxTable(device, table);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetFWPassThru failed!\n");
    DEV_ERROR("RVGetCHAPEntryNum: getpassthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  uint32_t used = 0;
  for (uint32_t index = 0; index < kChapTableJxxx; ++index) {
    if (inUse(table.data() + index * ChapBlock::kSize)) ++used;
  }
  *count = used;
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVSetCHAPTableEntry(RVXGT_HANDLE device, const ChapEntry* entry, uint32_t index) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (entry->ChapSecretLength > kChapSecretSize) {
    DEV_ERROR("RVSetCHAPTableEntry: Invalid CHAPSECRET len! %x\n", entry->ChapSecretLength);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (index >= call.port().maxCHAPEntries) {
    DEV_ERROR("RVSetCHAPTableEntry: Invalid CHAP num! %x\n", index);
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  uint8_t slot[ChapBlock::kSize];
  toFirmwareForm(*entry, index == 0, slot);
  RVXGT_STATUS status = RVXGT_NONE;
  if (!byPassthru(call)) {
    ChapRegion region;
    uint32_t offset = 0;
    status = findChapRegion(call, &region);
    if (status == RVXGT_NONE) {
      status = offsetInHalf(region, index * ChapBlock::kSize, ChapBlock::kSize, &offset);
    }
    if (status == RVXGT_NONE) {
      status = oxutil_setFlashInRegion(device, region.code, ChapBlock::kSize, offset, slot);
    }
  } else {
    status = RVSetDataPassthru(device, kChapType, ChapBlock::kSize, kChapFirstWrite, index, slot);
    if (status == RVXGT_NONE) {
      status = RVSetDataPassthru(device, kChapType, ChapBlock::kSize, kChapLastWrite, index, slot);
    }
  }
  refreshLibraryCopy(call);
  return call.finish(status);
}

RVXGT_STATUS RVSetCHAPTableMod(RVXGT_HANDLE device, const ChapEntry* entries, uint32_t* count) {
  return writeTable(device, entries, count, false, __func__, kSetTableModLines);
}

RVXGT_STATUS RVSetCHAPTable(RVXGT_HANDLE device, const ChapEntry* entries, uint32_t* count) {
  return writeTable(device, entries, count, true, __func__, kSetTableLines);
}
