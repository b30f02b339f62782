// The flash layout table of a converged adapter: the region codes sought in it, its cache, and the
// region addresses that other code asks of it.
#include "access/flash_layout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "access/device_table.h"
#include "base/bytes.h"
#include "base/firmware_records.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"

// The standard table and the one of Y623 and Y734 differ at indexes 6, 8, 10, 14, 15 and 44 to 50.
const uint8_t g_Gen2RegionNumbers[kFltEntries] = {
    0x65, 0x6E, 0x69, 0x6A, 0x63, 0x6F, 0x74, 0x75, 0x07, 0x4F, 0x2E, 0x83, 0x82,
    0x76, 0x14, 0x16, 0x15, 0x17, 0x29, 0x2A, 0x81, 0x26, 0x77, 0x2B, 0x70, 0x71,
    0x91, 0x72, 0x8E, 0x73, 0x93, 0x85, 0xA7, 0xA8, 0x1A, 0x1B, 0x1C, 0x80, 0x18,
    0x51, 0x52, 0x53, 0x58, 0x84, 0x97, 0x98, 0x00, 0x00, 0x00, 0x00, 0x00, kFltEndCode,
};

const uint8_t g_BrisaRegionNumbers[kFltEntries] = {
    0x65, 0x6E, 0x69, 0x6A, 0x63, 0x6F, 0x97, 0x75, 0x2E, 0x4F, 0xA2, 0x83, 0x82,
    0x76, 0x00, 0x00, 0x15, 0x17, 0x29, 0x2A, 0x81, 0x26, 0x77, 0x2B, 0x70, 0x71,
    0x91, 0x72, 0x8E, 0x73, 0x93, 0x85, 0xA7, 0xA8, 0x1A, 0x1B, 0x1C, 0x80, 0x18,
    0x51, 0x52, 0x53, 0x58, 0x84, 0x00, 0x98, 0x07, 0xA4, 0x01, 0x14, 0x16, kFltEndCode,
};

Gen2FlashLayoutEntry g_Gen2FlashLayoutTable[kDeviceSlots][kFltEntries];

namespace {

namespace fe = FltEntryField;

const uint8_t* regionNumbersOf(int32_t model) {
  return model == kModelY623 || model == kModelY734 ? g_BrisaRegionNumbers : g_Gen2RegionNumbers;
}

bool isLoaded(RVXGT_HANDLE device) { return g_Gen2FlashLayoutTable[device][0].start != 0; }

bool isConvergedPort(RVXGT_HANDLE device) {
  return oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0;
}

RVXGT_STATUS readRawFlash(RVXGT_HANDLE device, uint32_t address, MutableBytes into) {
  return RVGetDataPassthru(device, passthruType(kPassthruRawFlash), uint32_t(into.size()), 0,
                           address, into.data());
}

/// Loads the table unless it is loaded and no refresh is asked.
RVXGT_STATUS ensureLoaded(RVXGT_HANDLE device, uint32_t refresh) {
  if (refresh == 0 && isLoaded(device)) return RVXGT_NONE;
  return updateGen2FlashLayoutTable(device);
}

}  // namespace

RVXGT_STATUS fltListSize(Bytes header, uint32_t* size) {
  ByteReader reader(header);
  const uint16_t version = reader.le16(fe::kHeaderVersion);
  const uint32_t bytes = uint32_t{reader.le16(fe::kHeaderLength)} * kFltWordSize;
  if (!reader.ok() || version < kFltVersionMin || version > kFltVersionMax) {
    DEV_ERROR("updateGen2FlashLayoutTable: Error in Flash Layout Table Header Version=0x%x\n",
              version);
    return kFltMalformed;
  }
  if (bytes < sizeof(Gen2FlashLayoutEntry)) {
    DEV_ERROR("updateGen2FlashLayoutTable: Flash Layout Table holds no entry, length=0x%x\n",
              bytes);
    return kFltMalformed;
  }
  *size = bytes;
  return RVXGT_NONE;
}

RVXGT_STATUS applyFlashLayout(Bytes list, int32_t model, Gen2FlashLayoutEntry* entries) {
  const uint8_t* codes = regionNumbersOf(model);
  const size_t count = list.size() / sizeof(Gen2FlashLayoutEntry);
  // Work on a copy, so that a bad entry leaves the cache as it was.
  Gen2FlashLayoutEntry found[kFltEntries];
  std::copy_n(entries, kFltEntries, found);
  for (uint32_t index = 0; index < kFltEntries && codes[index] != kFltEndCode; ++index) {
    for (size_t n = 0; n < count; ++n) {
      ByteReader entry(list.subspan(n * sizeof(Gen2FlashLayoutEntry)));
      if (entry.u8(fe::kCode) != codes[index]) continue;
      Gen2FlashLayoutEntry& slot = found[index];
      slot = Gen2FlashLayoutEntry{};
      slot.code = codes[index];
      slot.third = entry.u8(fe::kThird);
      slot.length = entry.le32(fe::kLength);
      slot.start = entry.le32(fe::kStart);
      slot.end = entry.le32(fe::kEnd);
      if (uint64_t{slot.start} + slot.length > kRawFlashAddressSpace) {
        DEV_ERROR(
            "updateGen2FlashLayoutTable: Region=0x%x StartAddr=0x%x, Length=0x%x lies "
            "outside the flash\n",
            slot.code, slot.start, slot.length);
        return kFltMalformed;
      }
      break;
    }
  }
  std::copy_n(found, kFltEntries, entries);
  return RVXGT_NONE;
}

RVXGT_STATUS updateGen2FlashLayoutTable(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  uint8_t header[kFltHeaderSize] = {};
  RVXGT_STATUS status = readRawFlash(device, kFltHeaderAddress, header);
  if (status != RVXGT_NONE) {
    DEV_ERROR("updateGen2FlashLayoutTable: Error Reading Flash Layout Table Header, status=0x%x\n",
              status);
    return status;
  }
  uint32_t size = 0;
  status = fltListSize(header, &size);
  if (status != RVXGT_NONE) return status;

  const std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[size]());
  if (!list) {
    DEV_ERROR(
        "updateGen2FlashLayoutTable: Error allocating memory for Flash Layout Table, "
        "status=0x%x\n",
        RVXGT_OUT_OF_MEMORY);
    return RVXGT_OUT_OF_MEMORY;
  }
  status = readRawFlash(device, kFltEntriesAddress, MutableBytes(list.get(), size));
  if (status != RVXGT_NONE) {
    DEV_ERROR("updateGen2FlashLayoutTable: Error Reading Flash Layout Table, status=0x%x\n",
              status);
    return status;
  }
  return applyFlashLayout(Bytes(list.get(), size), globalDevice[device].hbaModel,
                          g_Gen2FlashLayoutTable[device]);
}

RVXGT_STATUS GetGen2FlashLayoutTable(RVXGT_HANDLE device, uint32_t size, uint8_t* buffer,
                                     uint32_t* count, uint32_t refresh) {
  if (buffer == nullptr) {
    DEV_ERROR("GetGen2FlashLayoutTable: Invalid Parameter null FLT Entry structure\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (!isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  const RVXGT_STATUS status = ensureLoaded(device, refresh);
  if (status != RVXGT_NONE) return status;
  memset(buffer, 0, size);
  const uint32_t copied = std::min<uint32_t>(size, sizeof g_Gen2FlashLayoutTable[device]);
  memcpy(buffer, g_Gen2FlashLayoutTable[device], copied);
  if (count != nullptr) *count = copied / sizeof(Gen2FlashLayoutEntry);
  return RVXGT_NONE;
}

RVXGT_STATUS GetGen2FlashLayoutEntryByIndex(RVXGT_HANDLE device, uint32_t index,
                                            Gen2FlashLayoutEntry* entry, uint32_t refresh) {
  if (entry == nullptr) {
    DEV_ERROR("GetGen2FlashLayoutEntry: Invalid Parameter null FLT Entry structure\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (index > kFltLastIndex) {
    DEV_ERROR("GetGen2FlashLayoutEntry: Invalid Parameter Region=0x%x\n", index);
    return RVXGT_INVALID_PARAMETER;
  }
  if (!isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  const RVXGT_STATUS status = ensureLoaded(device, refresh);
  if (status != RVXGT_NONE) return status;
  *entry = g_Gen2FlashLayoutTable[device][index];
  return RVXGT_NONE;
}

uint32_t getRegionIndex(RVXGT_HANDLE device, uint8_t code) {
  if (!isDeviceHandle(device)) return kFltNotFound;
  for (uint32_t index = 0; index <= kFltLastIndex; ++index) {
    const Gen2FlashLayoutEntry& entry = g_Gen2FlashLayoutTable[device][index];
    // A region the adapter lacks has length 0; its code must not name another region's slot.
    if (entry.code == code && entry.length != 0) return index;
  }
  return kFltNotFound;
}

namespace {

RVXGT_STATUS codeAtIndex(const uint8_t* codes, uint32_t index, uint8_t* code) {
  if (index > kFltLastIndex || code == nullptr) return RVXGT_INVALID_PARAMETER;
  *code = codes[index];
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS getGen2FLTRegionNumberFromIndex(uint32_t index, uint8_t* code) {
  return codeAtIndex(g_Gen2RegionNumbers, index, code);
}

RVXGT_STATUS getGen2BrisaFLTRegionNumberFromIndex(uint32_t index, uint8_t* code) {
  return codeAtIndex(g_BrisaRegionNumbers, index, code);
}

RVXGT_STATUS oxutil_GetFLT_RegionCodeFromRegionIndex(RVXGT_HANDLE device, uint32_t index,
                                                     uint32_t* codeWord,
                                                     Gen2FlashLayoutEntry* entry) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  if (!isConvergedPort(device)) return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  if (codeWord == nullptr && entry == nullptr) return RVXGT_INVALID_PARAMETER;
  Gen2FlashLayoutEntry found{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, index, &found, 0);
  if (status != RVXGT_NONE) return status;
  if (codeWord != nullptr) *codeWord = fltCodeWord(found);
  if (entry != nullptr) *entry = found;
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetInitFWRawAddress(RVXGT_HANDLE device, uint32_t* address) {
  if (!isDeviceHandle(device) || address == nullptr) return RVXGT_INVALID_PARAMETER;
  if (!isConvergedPort(device)) return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  Gen2FlashLayoutEntry entry{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltInitFw, &entry, 0);
  if (status != RVXGT_NONE) return status;
  const uint32_t offset = globalDevice[device].physicalPortNum != 0 ? kInitFwSecondPortOffset : 0;
  // The block must lie inside the region; an absent region has none.
  if (uint64_t{offset} + InitFwBlock::kSize > entry.length) {
    DEV_ERROR("oxutil_GetInitFWRawAddress: region length 0x%x holds no block at 0x%x\n",
              entry.length, offset);
    return RVXGT_DATA_OVERRUN;
  }
  *address = entry.start + offset;
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetDCBXPortRegion(RVXGT_HANDLE device, uint32_t* codeWord, uint32_t* length,
                                      uint32_t* start) {
  constexpr uint32_t kDcbxIndexes[] = {kFltDcbxPort0, kFltDcbxPort1, kFltDcbxPort2, kFltDcbxPort3};
  if (!isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  if (!isConvergedPort(device)) return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  const uint32_t port = globalDevice[device].physicalPortNum;
  if (port >= std::size(kDcbxIndexes)) return RVXGT_INVALID_PARAMETER;
  Gen2FlashLayoutEntry entry{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kDcbxIndexes[port], &entry, 0);
  if (status != RVXGT_NONE) return status;
  if (codeWord != nullptr) *codeWord = fltCodeWord(entry);
  if (length != nullptr) *length = entry.length;
  if (start != nullptr) *start = entry.start;
  return RVXGT_NONE;
}

namespace {

/// One first-generation flash area: its base on the first physical port and on the others, and
/// the offset from which an offset is already the address.
struct RawArea {
  uint32_t area;
  uint32_t firstPort;
  uint32_t otherPorts;
  uint32_t absoluteFrom = UINT32_MAX;
};

constexpr RawArea kAreasJ315[] = {
    {kAreaFirmware1, 0x80000, 0x80000},
    {kAreaFirmware2, 0x140000, 0x140000, 0xC0000},
    {kAreaFour, 0x50000, 0x50000},
    {kAreaInitFw, 0x40000, 0x40000},
};

constexpr RawArea kAreasJxxx[] = {
    {kAreaFirmware1, 0xC0000, 0xC0000},  {kAreaFirmware2, 0x140000, 0x140000, 0x80000},
    {kAreaFour, 0xB0000, 0xB8000},       {kAreaInitFw, 0xA0000, 0xA8000},
    {kAreaInitFwType, 0xA0000, 0xA8000},
};

}  // namespace

RVXGT_STATUS oxutil_GetDevRawFlashOffset(RVXGT_HANDLE device, uint32_t area, uint32_t offset,
                                         uint32_t* address) {
  if (!isDeviceHandle(device) || address == nullptr) return RVXGT_INVALID_PARAMETER;
  if (isConvergedPort(device)) return RVXGT_NONE;
  const GLOBAL_DEVICE& port = globalDevice[device];
  const std::span<const RawArea> areas =
      port.hbaModel == kModelJ315 ? std::span<const RawArea>(kAreasJ315) : kAreasJxxx;
  for (const RawArea& row : areas) {
    if (row.area != area) continue;
    if (offset >= row.absoluteFrom) {
      *address = offset;
    } else {
      *address = (port.physicalPortNum == 0 ? row.firstPort : row.otherPorts) + offset;
    }
    return RVXGT_NONE;
  }
  DEV_ERROR("oxutil_GetDevRawFlashOffset() failed, invalid area type = 0x%x\n", area);
  return RVXGT_INVALID_REQUEST;
}
