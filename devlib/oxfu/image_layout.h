// The image layout table at the start of a combined flash image: header, one entry per component,
// time stamp, and the card-type lists that name the adapters the image is for. Also the locator of
// the adapter's flash layout table that ends a boot-code region. Every record is read from the
// image through a bounded reader; all fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/bytes.h"

/// Table signatures: "OXFM" goes with version 1 and "OXLT" with version 2, but either is accepted
/// with either version.
extern const char ILT_HEADER[5];
extern const char ILT_HEADER2[5];
inline constexpr uint32_t kIltSignatureSize = 4;
inline constexpr uint16_t kIltVersion1 = 1;
inline constexpr uint16_t kIltVersion2 = 2;
inline constexpr uint32_t kIltEntrySize = 32;
/// The entry count n counts the header; n is 1 to kIltMaxEntries.
inline constexpr uint32_t kIltMaxEntries = 256;
inline constexpr uint32_t kIltMaxListEntries = 1024;
/// The card type of a default list.
inline constexpr uint16_t kDefaultCardType = 0;
/// Bit 15 of a card type or mask is ignored.
inline constexpr uint16_t kCardTypeSwapBit = 0x8000;
/// 0xFFFF in a subsystem field, and the answer "no card type".
inline constexpr uint16_t kAnyId = 0xFFFF;
inline constexpr uint16_t kNoCardType = 0xFFFF;

/// The header, at offset 0.
struct ILT_Header_t {
  char signature[4];
  uint16_t tableVersion;
  uint16_t tableLength;    ///< bytes from offset 0 covered by the checksum; must lie in the image
  uint16_t tableCheckSum;  ///< the tableLength / 2 words from offset 0 sum to zero
  uint16_t numEntries;     ///< n, the header included
  uint8_t Reserved0;
  uint8_t imageVerMajor;
  uint8_t imageVerMinor;
  uint8_t imageVerSubMinor;
  uint8_t Reserved1[16];
};
static_assert(sizeof(ILT_Header_t) == 32);
static_assert(offsetof(ILT_Header_t, tableVersion) == 4);
static_assert(offsetof(ILT_Header_t, tableLength) == 6);
static_assert(offsetof(ILT_Header_t, tableCheckSum) == 8);
static_assert(offsetof(ILT_Header_t, numEntries) == 10);
static_assert(offsetof(ILT_Header_t, imageVerMajor) == 13);

/// Region entry i (1 to n - 1) at 32 × i; the library indexes them from 0.
struct ILT_Region_t {
  uint16_t RegionType;  ///< the region code (oxfu_regions.h)
  uint8_t Reserved0;
  uint8_t regionVerMajor;
  uint8_t regionVerMinor;
  uint8_t regionVerSubMinor;
  uint16_t offsetLow;  ///< offset of the component from the start of the image
  uint16_t offsetHigh;
  uint16_t sizeLow;  ///< size of the component in bytes
  uint16_t sizeHigh;
  uint16_t cardTypeMask;  ///< bits 0 to 14; 0 fits every card type; bit 15 ignored
  uint16_t chipRevision;  ///< 0 for every revision
  uint8_t Reserved1[14];
};
static_assert(sizeof(ILT_Region_t) == 32);
static_assert(offsetof(ILT_Region_t, regionVerMajor) == 3);
static_assert(offsetof(ILT_Region_t, offsetLow) == 6);
static_assert(offsetof(ILT_Region_t, sizeLow) == 10);
static_assert(offsetof(ILT_Region_t, cardTypeMask) == 14);
static_assert(offsetof(ILT_Region_t, chipRevision) == 16);

/// The time stamp entry, at 32 × n.
struct ILT_Timestamp_t {
  uint8_t Reserved0[6];
  uint16_t year;  ///< four digits
  uint8_t month;  ///< 1 to 12
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t zeroByte;  ///< written as kTimestampByte12
  uint8_t fourByte;  ///< written as kTimestampByte13
  uint8_t Reserved1[18];
};
static_assert(sizeof(ILT_Timestamp_t) == 32);
static_assert(offsetof(ILT_Timestamp_t, year) == 6);
static_assert(offsetof(ILT_Timestamp_t, minute) == 11);
static_assert(offsetof(ILT_Timestamp_t, fourByte) == 13);
inline constexpr uint8_t kTimestampByte12 = 0;
inline constexpr uint8_t kTimestampByte13 = 4;

/// The card-type header, at 32 × (n + 1); the first list follows it.
struct ILT_CardTypeHeader_t {
  uint16_t NumberOfCardTypeList;
  uint8_t Reserved[6];
};
static_assert(sizeof(ILT_CardTypeHeader_t) == 8);

/// A card-type list's head; its entries follow it, and the next list follows them.
struct ILT_CardTypeList_t {
  uint16_t cardType;         ///< kDefaultCardType, or a card-type bit mask (bit 15 ignored)
  uint16_t noEntriesInList;  ///< at most kIltMaxListEntries
  uint8_t Reserved[4];
};
static_assert(sizeof(ILT_CardTypeList_t) == 8);

struct ILT_CardTypeList_Entry_t {
  uint16_t vendorId;  ///< must be kVendorId
  uint16_t deviceId;
  uint16_t subsystemVendorId;  ///< kAnyId matches any
  uint16_t subsystemDeviceId;  ///< kAnyId matches any
};
static_assert(sizeof(ILT_CardTypeList_Entry_t) == 8);

/// The flash layout table locator after the last image of a boot-code region. Its eight words sum
/// to zero.
struct FLTDS {
  char signature[4];  ///< "OXFT"
  uint16_t tableOffsetLow;
  uint16_t tableOffsetHigh;
  uint16_t words[4];  ///< not interpreted; one of them balances the sum
};
static_assert(sizeof(FLTDS) == 16);
static_assert(offsetof(FLTDS, tableOffsetLow) == 4);
extern const char kFltLocatorSignature[5];
/// The position the K7K locator check refuses.
inline constexpr uint32_t kK7KRefusedFltOffset = 0x3F1000;

// Offsets of the table's parts for an entry count n.
constexpr uint64_t iltTimestampOffset(uint32_t n) { return uint64_t{kIltEntrySize} * n; }
constexpr uint64_t iltCardTypeHeaderOffset(uint32_t n) { return uint64_t{kIltEntrySize} * (n + 1); }
constexpr uint64_t iltFirstListOffset(uint32_t n) {
  return iltCardTypeHeaderOffset(n) + sizeof(ILT_CardTypeHeader_t);
}

/// high × 65536 + low.
uint32_t oxfuHLPR_GetDoubleWord(uint16_t low, uint16_t high);
/// A region entry's component offset and size.
inline uint32_t iltRegionOffset(const ILT_Region_t& region) {
  return uint32_t{region.offsetHigh} << 16 | region.offsetLow;
}
inline uint32_t iltRegionSize(const ILT_Region_t& region) {
  return uint32_t{region.sizeHigh} << 16 | region.sizeLow;
}
/// The component's bytes, or none when it does not lie wholly inside the image.
std::optional<Bytes> iltComponent(Bytes image, const ILT_Region_t& region);

// Accessors. The image starts with the table; callers have checked it (oxfuILT_ValidateILTHeader)
// or get none.
uint32_t oxfuILT_Header_GetImageHeaderSize();  ///< 32
std::optional<ILT_Header_t> oxfuILT_Header_Get(Bytes image);
uint16_t oxfuILT_Header_GetTableVersion(Bytes image);
uint16_t oxfuILT_Header_GetTableLength(Bytes image);
uint16_t oxfuILT_Header_GetTableCheckSum(Bytes image);
uint16_t oxfuILT_Header_GetNumOfRegionEntries(Bytes image);  ///< n
std::optional<ILT_Timestamp_t> oxfuILT_Region_GetTimeStampEntry(Bytes image);
/// Entry j + 1 for index j up to n - 2; none otherwise, logged at level 0 as
/// "oxfuILT_Region_GetRegionByIndex: invalid index %d".
std::optional<ILT_Region_t> oxfuILT_Region_GetRegionByIndex(Bytes image, int32_t index);
std::optional<ILT_CardTypeHeader_t> oxfuILT_CardType_Header_GetCardListHeader(Bytes image);
uint16_t oxfuILT_CardType_Header_GetNumOfCardTypeList(Bytes image);

/// Where list `index` lies: its head's offset, the head, and its entries' bytes.
struct IltCardList {
  uint64_t offset;
  ILT_CardTypeList_t head;
  Bytes entries;  ///< noEntriesInList entries
};
/// List 0 directly after the card-type header, list i by skipping i lists; none for an index out
/// of range or a list that leaves the image.
std::optional<IltCardList> oxfuILT_CardTypeList_GetCardTypeListByIndex(Bytes image, uint32_t index);

/// How reading a card-type list ended.
enum class CardListRead : uint8_t {
  kRead,
  kNoHead,          ///< the head leaves the image
  kTooManyEntries,  ///< more than kIltMaxListEntries
  kNoEntries,       ///< the entries leave the image
};
/// The one walk over the card-type lists, in order and each once: `visit` sees list `index` and
/// returns false to stop. The result is kRead when every list was read or the visitor stopped,
/// else how the first unreadable list failed.
CardListRead iltWalkCardLists(Bytes image,
                              const std::function<bool(uint32_t index, const IltCardList&)>& visit);

/// 1 when the first four bytes are "OXFM" or "OXLT".
int oxfuILT_Header_CompareSignature(Bytes image);
/// Writes "%02d.%02d.%02d" of the image version into `text` (at least kImageVersionText bytes,
/// room for "255.255.255") and returns it.
inline constexpr uint32_t kImageVersionText = 12;
char* oxfuILT_Header_GetImageVersion(const ILT_Header_t& header, char* text);
/// "%02d%02d%02d" without a terminator (6 characters); no caller.
void oxfuILT_Header_GetImageVersionNoSeparator(const ILT_Header_t& header, char text[6]);

/// 1 when the whole table lies within the image: header, n - 1 entries (n from 1 to 256), time
/// stamp, card-type header, every list head and its entries (at most 1024 each), and the
/// `tableLength` bytes that the checksum covers. Each failure is logged at level 1.
int oxfuILT_ValidateILTHeader(Bytes image);

/// The table check for an adapter: 5 image too small or no matching card type, 6 signature, 25
/// table version or bounds; a wrong checksum is only logged.
uint32_t oxfuValidateILTImageHeader(uint32_t deviceId, uint32_t subsystemDeviceId,
                                    uint32_t subsystemVendorId, Bytes image);

/// 26 when the image holds no firmware region for `chipRevision` (0x74 for 84, 0x97 for every other
/// revision but 0), or is specific to other revisions; 5, 6, 25 as above.
uint32_t oxfuValidateILTChipVersion(uint16_t chipRevision, Bytes image);

/// The firmware region code that suits a chip revision, or 0 for revision 0.
uint8_t firmwareRegionForRevision(uint16_t chipRevision);
/// The one chip revision whose converged firmware lies in region 0x74.
inline constexpr uint16_t kChipRevisionFirmware74 = 84;

// Card-type matching.
/// 1 when the entry matches the adapter: same chip family, the maker's vendor ID, subsystem IDs
/// equal or either side kAnyId.
int oxfuILT_CardTypeList_CompareSignature(const ILT_CardTypeList_Entry_t& entry, uint32_t deviceId,
                                          uint32_t subsystemDeviceId, uint32_t subsystemVendorId);
/// 1 when an entry of a default list matches.
int oxfuILT_CardTypeList_SearchSignatureInDefaultCardList(Bytes image, uint32_t deviceId,
                                                          uint32_t subsystemDeviceId,
                                                          uint32_t subsystemVendorId);
/// The card type of the first list with a matching entry, default lists skipped unless the table
/// holds exactly one list; kNoCardType when none.
uint16_t oxfuILT_CardTypeList_GetMyCardTypeFromCardList(Bytes image, uint32_t deviceId,
                                                        uint32_t subsystemDeviceId,
                                                        uint32_t subsystemVendorId);
/// The same with no list skipped; the card type that governs component selection.
uint16_t oxfuILT_K7KCardTypeList_GetMyCardTypeFromCardList(Bytes image, uint32_t deviceId,
                                                           uint32_t subsystemDeviceId,
                                                           uint32_t subsystemVendorId);
/// 1 when the mask fits the card type (bit 15 cleared on both; mask 0 fits all; else a shared bit).
int oxfuCardTypeCompare(uint16_t mask, uint16_t cardType);
uint16_t oxfuResetSwapBit(uint16_t value);
/// Whether a component applies: its chip revision is 0 or the adapter's, and its mask fits.
bool iltRegionApplies(const ILT_Region_t& region, uint16_t chipRevision, uint16_t cardType);

// Sums.
/// The two's complement of the 16-bit sum of `words` little-endian words (0 for data that sums to
/// zero); the words must lie in `bytes`.
uint16_t oxfuHLPR_Sum16(Bytes bytes, uint32_t words);
/// The plain 16-bit sum.
uint16_t oxfuCalculateChksum(Bytes bytes, uint32_t words);
uint32_t oxfuHLPR_Sum32(Bytes bytes, uint32_t words);

/// 1 for a locator with "OXFT" whose eight words sum to zero.
int oxfuValidateFLTLocator(const FLTDS& locator);
/// The case-blind variant that also refuses kK7KRefusedFltOffset; no caller.
int oxfuValidateK7KFLTLocator(const FLTDS& locator);

/// Copies the source's tableLength bytes to the destination, writes the local time into its time
/// stamp entry and recomputes its checksum; returns 1. Both hold at least tableLength bytes and
/// the time stamp entry (checked by the caller's validation).
int oxfuUdpateTimeStamp(MutableBytes destination, Bytes source);

/// Copies the component to the start of `destination`; -1 when it leaves the image or does not fit
/// the destination, with nothing copied.
int oxfuGetSpecificImageComponentInBuffer(MutableBytes destination, Bytes image,
                                          const ILT_Region_t& region);
