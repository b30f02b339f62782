// The flash layout table of a converged adapter, the region codes sought in it, and the reads and
// writes of flash by region (converged) or by area (first generation). None of these takes the
// access lock; their callers hold it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "access/passthru.h"
#include "base/status.h"

/// Where the table lies in raw flash: an 8-byte header, then the entries.
inline constexpr uint32_t kFltHeaderAddress = 0x3F1000;
inline constexpr uint32_t kFltEntriesAddress = 0x3F1008;
inline constexpr uint32_t kFltHeaderSize = 8;
inline constexpr uint16_t kFltVersionMin = 1;
inline constexpr uint16_t kFltVersionMax = 255;
/// Layout indexes 0 to 51; 51 ends the tables and means "not found".
inline constexpr uint32_t kFltEntries = 52;
inline constexpr uint32_t kFltLastIndex = 50;
inline constexpr uint32_t kFltNotFound = 51;
inline constexpr uint8_t kFltEndCode = 0xFF;

/// One entry, as cached and as flash holds it (bytes 1 and 3 are not read).
struct Gen2FlashLayoutEntry {
  uint8_t code;
  uint8_t Reserved0;
  uint8_t third;  ///< copied as read
  uint8_t Reserved1;
  uint32_t length;  ///< 0 for a region the adapter lacks
  uint32_t start;
  uint32_t end;
};
static_assert(sizeof(Gen2FlashLayoutEntry) == 16);
static_assert(offsetof(Gen2FlashLayoutEntry, length) == 4);
static_assert(offsetof(Gen2FlashLayoutEntry, start) == 8);
static_assert(offsetof(Gen2FlashLayoutEntry, end) == 12);

/// Layout indexes with a fixed use.
enum FlashLayoutIndex : uint32_t {
  kFltPortParameters = 0,
  kFltInitFw = 2,
  kFltTargets = 3,
  kFltChap = 4,
  kFltFirmware = 6,
  kFltIscsiBoot = 9,
  kFltDcbxPort0 = 13,
  kFltVpd = 20,
  kFltBoardInfo = 25,
  kFltDcbxPort1 = 31,
  kFltDcbxPort2 = 32,
  kFltDcbxPort3 = 33,
  kFltFirmware2 = 44,
};

/// The region code sought at each layout index: the standard table, and the one of Y623 and Y734.
extern const uint8_t g_Gen2RegionNumbers[kFltEntries];
extern const uint8_t g_BrisaRegionNumbers[kFltEntries];

/// The cache: kDeviceSlots devices of kFltEntries entries. A device's table counts as loaded when
/// the start of its entry 0 is not 0.
extern Gen2FlashLayoutEntry g_Gen2FlashLayoutTable[128][kFltEntries];

/// Loads the device's cache from flash. 0, -1 for a bad header version, or the read's status; a
/// short or malformed table fails and leaves no entry half-read.
RVXGT_STATUS updateGen2FlashLayoutTable(RVXGT_HANDLE device);

/// Copies the cached table (loading it first when asked or not loaded) into the cleared `buffer`
/// of `size` bytes; `count` gets the entries copied. A failed load is returned.
RVXGT_STATUS GetGen2FlashLayoutTable(RVXGT_HANDLE device, uint32_t size, uint8_t* buffer,
                                     uint32_t* count, uint32_t refresh);

/// Copies entry `index` (0 to kFltLastIndex); `RVXGT_INVALID_PARAMETER` for a null entry or an
/// index out of range, the load's status when it failed. An absent region gives 0 and length 0.
RVXGT_STATUS GetGen2FlashLayoutEntryByIndex(RVXGT_HANDLE device, uint32_t index,
                                            Gen2FlashLayoutEntry* entry, uint32_t refresh);

/// The first cached index 0 to 50 with that code byte, else kFltNotFound.
uint32_t getRegionIndex(RVXGT_HANDLE device, uint8_t code);

/// The code of `index` in the standard table, and in the Y623/Y734 table.
RVXGT_STATUS getGen2FLTRegionNumberFromIndex(uint32_t index, uint8_t* code);
RVXGT_STATUS getGen2BrisaFLTRegionNumberFromIndex(uint32_t index, uint8_t* code);

/// The code word and the entry of `index` as the device's table has them; either out may be null.
RVXGT_STATUS oxutil_GetFLT_RegionCodeFromRegionIndex(RVXGT_HANDLE device, uint32_t index,
                                                     uint32_t* codeWord,
                                                     Gen2FlashLayoutEntry* entry);

/// The raw flash address of the port's initialise-firmware block.
RVXGT_STATUS oxutil_GetInitFWRawAddress(RVXGT_HANDLE device, uint32_t* address);

/// The DCBX region of the device's physical port.
RVXGT_STATUS oxutil_GetDCBXPortRegion(RVXGT_HANDLE device, uint32_t* codeWord, uint32_t* length,
                                      uint32_t* start);

/// First-generation flash areas.
enum RawFlashArea : uint32_t {
  kAreaFirmware1 = 1,
  kAreaFirmware2 = 2,
  kAreaFour = 4,
  kAreaInitFw = 5,
  kAreaInitFwType = 0x07000000,  ///< J327 and J339
};
/// The raw flash address of `offset` in `area`; refuses an area the model lacks.
RVXGT_STATUS oxutil_GetDevRawFlashOffset(RVXGT_HANDLE device, uint32_t area, uint32_t offset,
                                         uint32_t* address);

/// Reads a first-generation flash area into the pass-through record.
RVXGT_STATUS oxutil_GetFLASH(RVXGT_HANDLE device, DataPassthru* record);

inline constexpr uint32_t kFlashImageDataSize = 131072;

/// One chunk of a flash image write.
struct FlashImageRequest {
  uint32_t kind;
  uint32_t length;
  uint32_t typeAndOffset;
  uint8_t data[kFlashImageDataSize];
  uint32_t options;  ///< kImageFirstChunk, kImageMiddleChunk or kImageLastChunk
};

inline constexpr uint32_t kImageMiddleChunk = 0;
inline constexpr uint32_t kImageFirstChunk = 1;
inline constexpr uint32_t kImageLastChunk = 2;

/// Writes one chunk of a flash image, staged through `record`.
RVXGT_STATUS oxutil_setFlashImage(RVXGT_HANDLE device, DataPassthru* record,
                                  const FlashImageRequest* request);

/// Reads `size` bytes at `offset` of the region with `code`. Reading past the region's end, or a
/// region the adapter lacks, fails. `verbose` adds trace lines.
RVXGT_STATUS oxutil_GetFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, uint8_t* buffer);
RVXGT_STATUS oxutil_GetFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   uint8_t* buffer);
RVXGT_STATUS oxutil_GetFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, uint8_t* buffer);

/// Writes `size` bytes at `offset` of the region with `code`, with the same bounds.
RVXGT_STATUS oxutil_setFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, const uint8_t* buffer);
RVXGT_STATUS oxutil_setFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   const uint8_t* buffer);
RVXGT_STATUS oxutil_setFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, const uint8_t* buffer);
