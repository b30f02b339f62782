// The flash layout table of a converged adapter, the region codes sought in it, and the reads and
// writes of flash by region (converged) or by area (first generation). None of these takes the
// access lock; their callers hold it.
#pragma once

#include <cstddef>
#include <cstdint>

#include <functional>

#include "access/passthru.h"
#include "base/bytes.h"
#include "base/status.h"

/// Where the table lies in raw flash: an 8-byte header, then the entries.
inline constexpr uint32_t kFltHeaderAddress = 0x3F1000;
inline constexpr uint32_t kFltEntriesAddress = 0x3F1008;
inline constexpr uint32_t kFltHeaderSize = 8;
inline constexpr uint16_t kFltVersionMin = 1;
inline constexpr uint16_t kFltVersionMax = 255;
/// The header counts the entry list in words of this size.
inline constexpr uint32_t kFltWordSize = 4;
/// Layout indexes 0 to 51; 51 ends the tables and means "not found".
inline constexpr uint32_t kFltEntries = 52;
inline constexpr uint32_t kFltLastIndex = 50;
inline constexpr uint32_t kFltNotFound = 51;
inline constexpr uint8_t kFltEndCode = 0xFF;
/// -1: the table's header version is out of range, the header announces no entry, or an entry
/// sought lies outside the flash.
inline constexpr RVXGT_STATUS kFltMalformed = 0xFFFFFFFF;
/// Raw flash addresses are the low 24 bits of a pass-through's type word.
inline constexpr uint64_t kRawFlashAddressSpace = uint64_t{1} << 24;

/// The layout table in flash: the header's fields and those of each 16-byte entry.
namespace FltEntryField {
enum Offset : uint32_t {
  kHeaderVersion = 0,
  kHeaderLength = 2,  ///< in kFltWordSize words
  kCode = 0,
  kThird = 2,
  kLength = 4,
  kStart = 8,
  kEnd = 12,
};
}  // namespace FltEntryField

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

/// The entry's first word: the code in the low byte, the third byte in bits 16 to 23.
inline uint32_t fltCodeWord(const Gen2FlashLayoutEntry& entry) {
  return uint32_t{entry.code} | uint32_t{entry.third} << 16;
}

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

/// The size in bytes of the entry list that the 8-byte `header` announces; kFltMalformed (traced)
/// for a version outside kFltVersionMin to kFltVersionMax or a list shorter than one entry.
RVXGT_STATUS fltListSize(Bytes header, uint32_t* size);

/// Lays the entries of `list` that the model's region-number table seeks over `entries`
/// (kFltEntries of them): the first list entry with each index's code. Indexes whose code the list
/// lacks keep their entries. kFltMalformed, with `entries` unchanged, when an entry found lies
/// outside the raw flash address space.
RVXGT_STATUS applyFlashLayout(Bytes list, int32_t model, Gen2FlashLayoutEntry* entries);

/// Loads the device's cache from flash. 0, kFltMalformed, or the status of a failed read; the
/// cache is unchanged after a failure.
RVXGT_STATUS updateGen2FlashLayoutTable(RVXGT_HANDLE device);

/// Copies the cached table (loading it first when asked or not loaded) into the cleared `buffer`
/// of `size` bytes; `count` (may be null) gets the whole entries copied. A failed load is returned.
RVXGT_STATUS GetGen2FlashLayoutTable(RVXGT_HANDLE device, uint32_t size, uint8_t* buffer,
                                     uint32_t* count, uint32_t refresh);

/// Copies entry `index` (0 to kFltLastIndex); `RVXGT_INVALID_PARAMETER` for a null entry or an
/// index out of range, the load's status when it failed. An absent region gives 0 and length 0.
RVXGT_STATUS GetGen2FlashLayoutEntryByIndex(RVXGT_HANDLE device, uint32_t index,
                                            Gen2FlashLayoutEntry* entry, uint32_t refresh);

/// The first cached index 0 to 50 with that code byte and a length, else kFltNotFound: a region
/// the adapter lacks (length 0) is never found.
uint32_t getRegionIndex(RVXGT_HANDLE device, uint8_t code);

/// The code of `index` in the standard table, and in the Y623/Y734 table.
RVXGT_STATUS getGen2FLTRegionNumberFromIndex(uint32_t index, uint8_t* code);
RVXGT_STATUS getGen2BrisaFLTRegionNumberFromIndex(uint32_t index, uint8_t* code);

/// The code word and the entry of `index` as the device's table has them; either out may be null.
RVXGT_STATUS oxutil_GetFLT_RegionCodeFromRegionIndex(RVXGT_HANDLE device, uint32_t index,
                                                     uint32_t* codeWord,
                                                     Gen2FlashLayoutEntry* entry);

/// Where the second and further ports keep their block in the initialise-firmware region.
inline constexpr uint32_t kInitFwSecondPortOffset = 0x8000;
/// The raw flash address of the port's initialise-firmware block; `RVXGT_DATA_OVERRUN` when the
/// region does not hold the port's block.
RVXGT_STATUS oxutil_GetInitFWRawAddress(RVXGT_HANDLE device, uint32_t* address);

/// The DCBX region of the device's physical port (0 to 3); any output may be null.
RVXGT_STATUS oxutil_GetDCBXPortRegion(RVXGT_HANDLE device, uint32_t* codeWord, uint32_t* length,
                                      uint32_t* start);

/// First-generation flash areas.
enum RawFlashArea : uint32_t {
  kAreaFirmware1 = 1,
  kAreaFirmware2 = 2,
  kAreaThree = 3,
  kAreaFour = 4,
  kAreaInitFw = 5,
  kAreaInitFwType = 0x07000000,  ///< J327 and J339
};
/// The record words that `oxutil_GetFLASH` sends for the initialise-firmware area and for firmware
/// image 2, and the length of the latter's header.
inline constexpr uint32_t kFlashWordInitFw = 2;
inline constexpr uint32_t kFlashWordFirmware2 = 3;
inline constexpr uint32_t kFirmware2HeaderSize = 132;
/// The raw flash address of `offset` in `area`; refuses an area the model lacks.
RVXGT_STATUS oxutil_GetDevRawFlashOffset(RVXGT_HANDLE device, uint32_t area, uint32_t offset,
                                         uint32_t* address);

/// Reads a first-generation flash area into the pass-through record: the caller puts the area in
/// the record's word and the type word in its type-and-offset word. Only areas 1 and 5 succeed;
/// the others give `RVXGT_INVALID_REQUEST`.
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

/// Reads `size` bytes (at most the region's length) at `offset` of the region with `code` into
/// `buffer`, loading the layout table first when it is not. A region the adapter lacks gives
/// `RVXGT_INVALID_PARAMETER`, a read that would pass the region's end `RVXGT_DATA_OVERRUN`; a
/// failed load its status. `verbose` adds trace lines.
RVXGT_STATUS oxutil_GetFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, uint8_t* buffer);
RVXGT_STATUS oxutil_GetFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   uint8_t* buffer);
RVXGT_STATUS oxutil_GetFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, uint8_t* buffer);

/// Reads `size` bytes at `offset` of the region that `entry` describes, in pass-through chunks.
/// `RVXGT_DATA_OVERRUN`, with nothing read, when they pass the region's end; a region the adapter
/// lacks has no bytes.
RVXGT_STATUS readFlashEntryPart(RVXGT_HANDLE device, const Gen2FlashLayoutEntry& entry,
                                uint32_t offset, uint32_t size, uint8_t* buffer);

/// The commit options of raw flash chunk `chunk` of a write: kFlashFirstChunk on the first chunk of
/// each 64 KB sector, kFlashLastChunk on its last one and on the write's last chunk.
uint32_t flashChunkCommit(uint32_t chunk, bool lastOfWrite);

/// Writes `size` bytes at `offset` of the region with `code` in chunks with commit options;
/// `RVXGT_DATA_OVERRUN`, with nothing written, for a region the adapter lacks, a write that would
/// pass its end or a null buffer. Bytes of the region outside the write keep their content.
RVXGT_STATUS oxutil_setFlashInRegionV2(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                       uint32_t offset, uint32_t verbose, const uint8_t* buffer);
RVXGT_STATUS oxutil_setFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                   const uint8_t* buffer);
RVXGT_STATUS oxutil_setFlashInRegion(RVXGT_HANDLE device, uint32_t code, uint32_t size,
                                     uint32_t offset, const uint8_t* buffer);

/// Whether a region rewrite keeps a checksum in the last two bytes of the part it rewrites: the
/// 16-bit word that makes the part's little-endian words, itself included, add up to zero.
enum class RegionChecksum { kNone, kTrailingWord };

/// Changes the current content of a region's part; returns 0 to have it written back, or
/// kRegionUnchanged when it changed nothing.
using RegionEdit = std::function<RVXGT_STATUS(MutableBytes part)>;
/// Not a status of any family: the edit left the part as it was.
inline constexpr RVXGT_STATUS kRegionUnchanged = 0xFFFFFFFE;

/// The one read-modify-write of flash: reads `size` bytes at `offset` of the region with `code`,
/// lets `edit` change them, sets the checksum when asked, and writes the part back. Nothing is
/// written when the read or the edit fails, or for an odd `size` with a checksum; an edit that
/// gives kRegionUnchanged writes nothing and gives 0.
RVXGT_STATUS rewriteFlashRegion(RVXGT_HANDLE device, uint32_t code, uint32_t offset, uint32_t size,
                                RegionChecksum checksum, const RegionEdit& edit);
