// The image layout table of combined images: its bounds, the adapter and chip-revision checks, the
// card types, the sums, the locator, the time stamp refresh and the component copy.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "crafted_image.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

using crafted::Buffer;
using crafted::put16;

// Subsystem device and vendor id of the one adapter that the list of card type 2 names.
constexpr uint16_t kSsdid = 0x1234;
constexpr uint16_t kSsvid = 0x4F58;

// A K7K image of two components, a default list and the list of card type 2.
crafted::Image k7kImage() {
  // The fixed offsets used by the tests below follow from this shape: a 32-byte header, two region
  // entries of 32 bytes, and two lists with one entry each. A further part or entry would shift
  // them.
  crafted::Image image;
  image.parts = {{kRegionBoardConfig, Buffer(64, 0x71)},
                 {kRegionFirmware, crafted::convergedFirmware({5, 4, 12}, 256, 256), {5, 4, 12}}};
  image.lists = {{0, {{kK7KNicDeviceId}}}, {2, {{kK7KIscsiDeviceId, kSsvid, kSsdid}}}};
  return image;
}

// A view and not a copy, so the buffer must outlive it and must not be resized while it is in use.
Bytes bytes(const Buffer& buffer) { return {buffer.data(), buffer.size()}; }

// A named change to a freshly built image, applied before the call under test.
struct Damage {
  const char* name;
  std::function<void(Buffer&)> apply;
};

// The table above: entries at 32 and 64, time stamp at 96, card-type header at 128, list 0 at 136
// (one entry), list 1 at 152 (one entry), table end 168.
const Damage kNone{"whole", [](Buffer&) {}};

TEST(ImageLayout, TableBoundsAreCheckedAgainstTheFile) {
  struct Case {
    Damage damage;
    int valid;
  };
  // The words changed here are the table length at 6, the entry count at 10 and the entry count of
  // list 0 at 138.
  const Case cases[] = {
      {kNone, 1},
      {{"shorter than a header", [](Buffer& b) { b.resize(31); }}, 0},
      {{"no entries", [](Buffer& b) { put16(b, 10, 0); }}, 0},
      {{"257 entries", [](Buffer& b) { put16(b, 10, 257); }}, 0},
      {{"cut in the region entries", [](Buffer& b) { b.resize(80); }}, 0},
      {{"cut in the time stamp", [](Buffer& b) { b.resize(112); }}, 0},
      {{"cut in the card-type header", [](Buffer& b) { b.resize(132); }}, 0},
      {{"cut in a list head", [](Buffer& b) { b.resize(156); }}, 0},
      {{"cut in a list's entries", [](Buffer& b) { b.resize(164); }}, 0},
      {{"1025 entries in a list",
        [](Buffer& b) {
          put16(b, 138, 1025);
          // The file grows by more than the 1025 entries need, so the refusal comes from the limit
          // on the count and not from a lack of bytes.
          b.resize(b.size() + 1025 * 8 + 8);
        }},
       0},
      {{"1024 entries in a list",
        [](Buffer& b) {
          // The largest count that passes. List 1 is now looked for at 136 + 8 + 1024 * 8 = 8336,
          // among the zeros just appended, where it reads as an empty list.
          put16(b, 138, 1024);
          b.resize(b.size() + 1024 * 8 + 8);
        }},
       1},
      {{"tableLength past the end", [](Buffer& b) { put16(b, 6, uint16_t(b.size() + 2)); }}, 0},
      {{"tableLength at the end", [](Buffer& b) { put16(b, 6, uint16_t(b.size())); }}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage.name);
    // Built anew for each case, because the damage changes the bytes and the size.
    Buffer image = crafted::build(k7kImage());
    c.damage.apply(image);
    EXPECT_EQ(oxfuILT_ValidateILTHeader(bytes(image)), c.valid);
  }
  EXPECT_EQ(oxfuILT_ValidateILTHeader({}), 0);
}

TEST(ImageLayout, ATableLengthPastTheFileIsRefusedWithItsReason) {
  crafted::Messages messages;
  Buffer image = crafted::build(k7kImage());
  // One byte too many is enough, and the logged text tells this reason apart from the other bounds
  // that give the same status.
  put16(image, 6, uint16_t(image.size() + 1));
  EXPECT_EQ(oxfuValidateILTImageHeader(kK7KIscsiDeviceId, kSsdid, kSsvid, bytes(image)),
            OXFU_STATUS_CORRUPT_ILT);
  EXPECT_TRUE(
      messages.has(kOxfuInfo, "oxfuILT_ValidateILTHeader buffer is too small - tableLength"));
}

TEST(ImageLayout, TheSmallestAndLargestEntryCountsNeedTheirTables) {
  // One entry: no regions, the time stamp at 32 and the card-type header at 64.
  crafted::Image single;
  // The entry count includes the time stamp, so a table without regions has a count of 1. Its size
  // is 32 + 32 for header and stamp, 8 for the card-type header, and 8 + 8 for a list with one
  // entry.
  single.lists = {{0, {{kK7KNicDeviceId}}}};
  const Buffer one = crafted::build(single);
  ASSERT_EQ(one.size(), 88u);
  EXPECT_EQ(oxfuILT_ValidateILTHeader(bytes(one)), 1);
  EXPECT_EQ(oxfuILT_Region_GetTimeStampEntry(bytes(one))->year, 2026);
  EXPECT_EQ(oxfuILT_CardType_Header_GetNumOfCardTypeList(bytes(one)), 1);
  // Entry 0 is the time stamp here, and it is not handed out as a region.
  EXPECT_FALSE(oxfuILT_Region_GetRegionByIndex(bytes(one), 0));

  // 256 entries need 8232 bytes before the first list.
  Buffer many(8232);
  // 8232 is 32 + 256 * 32 + 8. The remaining bytes are zero, so the card-type header announces no
  // lists and nothing is needed behind it.
  memcpy(many.data(), "OXLT", 4);
  put16(many, 10, 256);
  EXPECT_EQ(oxfuILT_ValidateILTHeader(bytes(many)), 1);
  // The missing byte is the last one of the card-type header.
  many.pop_back();
  EXPECT_EQ(oxfuILT_ValidateILTHeader(bytes(many)), 0);
}

TEST(ImageLayout, AccessorsFindEntriesAndListsByIndexOnly) {
  crafted::Messages messages;
  const Buffer image = crafted::build(k7kImage());
  EXPECT_EQ(oxfuILT_Region_GetRegionByIndex(bytes(image), 1)->RegionType, kRegionFirmware);
  EXPECT_EQ(iltRegionSize(*oxfuILT_Region_GetRegionByIndex(bytes(image), 1)), 256u);
  // Index 2 is within the entry count of 3, but that entry is the time stamp, so it is refused as
  // a region.
  EXPECT_FALSE(oxfuILT_Region_GetRegionByIndex(bytes(image), 2));
  EXPECT_FALSE(oxfuILT_Region_GetRegionByIndex(bytes(image), -1));
  EXPECT_TRUE(messages.has(kOxfuDetail, "oxfuILT_Region_GetRegionByIndex: invalid index 2"));
  EXPECT_EQ(oxfuILT_CardTypeList_GetCardTypeListByIndex(bytes(image), 1)->head.cardType, 2);
  EXPECT_EQ(oxfuILT_CardTypeList_GetCardTypeListByIndex(bytes(image), 1)->offset, 152u);
  EXPECT_FALSE(oxfuILT_CardTypeList_GetCardTypeListByIndex(bytes(image), 2));

  ILT_Header_t header = *oxfuILT_Header_Get(bytes(image));
  // Three times 255 gives the longest version text, 11 characters and the terminator, which the
  // buffer must hold.
  header.imageVerMajor = header.imageVerMinor = header.imageVerSubMinor = 255;
  char text[kImageVersionText];
  EXPECT_STREQ(oxfuILT_Header_GetImageVersion(header, text), "255.255.255");
}

TEST(ImageLayout, TheAdapterCheckGivesTheStatusOfWhatIsWrong) {
  struct Case {
    Damage damage;
    uint32_t deviceId;
    uint16_t ssdid;
    uint32_t status;
  };
  // The checks have an order: 31 bytes are reported as a wrong image before the signature is
  // looked at, and the signature before the table's bounds. Subsystem 0x9999 would fit the
  // wildcard entry of the default list, but beside the list of type 2 that does not help it.
  const Case cases[] = {
      {kNone, kK7KIscsiDeviceId, kSsdid, OXFU_STATUS_SUCCESS},
      {{"old signature with version 2", [](Buffer& b) { memcpy(b.data(), "OXFM", 4); }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_SUCCESS},
      {{"wrong checksum", [](Buffer& b) { b[8] ^= 1; }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_SUCCESS},
      {{"too small", [](Buffer& b) { b.resize(31); }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {{"signature", [](Buffer& b) { b[3] = 'X'; }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_ILT_SIGNATURE_MISMATCH},
      {{"table version 3", [](Buffer& b) { put16(b, 4, 3); }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_CORRUPT_ILT},
      {{"truncated", [](Buffer& b) { b.resize(150); }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_CORRUPT_ILT},
      {kNone, kCorraIscsiDeviceId, kSsdid, OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {kNone, kK7KIscsiDeviceId, 0x9999, OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {{"another vendor", [](Buffer& b) { put16(b, 144, 0x1234); }},
       kK7KIscsiDeviceId,
       kSsdid,
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.damage.name << " " << std::hex << c.deviceId);
    Buffer image = crafted::build(k7kImage());
    c.damage.apply(image);
    EXPECT_EQ(oxfuValidateILTImageHeader(c.deviceId, c.ssdid, kSsvid, bytes(image)), c.status);
  }
}

TEST(ImageLayout, AWrongTableChecksumIsOnlyLogged) {
  crafted::Messages messages;
  Buffer image = crafted::build(k7kImage());
  // Offset 8 holds the checksum, so the table no longer sums to zero while its contents are
  // intact.
  image[8] ^= 1;
  EXPECT_EQ(oxfuValidateILTImageHeader(kK7KIscsiDeviceId, kSsdid, kSsvid, bytes(image)), 0u);
  EXPECT_TRUE(messages.has(kOxfuDetail, "oxfuValidateILTImageHeader: ILT Buffer Checksum is "));
  // The validation goes on past the bad sum and still finds the card type.
  EXPECT_TRUE(messages.has(kOxfuDetail, "oxfuValidateILTImageHeader: Current card type=0x2"));
}

TEST(ImageLayout, CardTypeMasksIgnoreTheSwapBit) {
  struct Case {
    uint16_t mask, cardType;
    int fits;
  };
  // A mask of 0 fits any card type, and 0x8000 alone counts as 0. Otherwise one shared bit is
  // enough: 1 fits 3, but 4 does not. A card type of 0 fits no mask that names a type.
  const Case cases[] = {{0, 5, 1},           {0x8000, 2, 1},      {0x8000, 0, 1},
                        {0x0001, 0x0003, 1}, {0x0002, 0x0003, 1}, {0x0004, 0x0003, 0},
                        {0x8001, 0x0001, 1}, {0x0001, 0x8002, 0}, {0x0001, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(oxfuCardTypeCompare(c.mask, c.cardType), c.fits) << c.mask << " " << c.cardType;
  }
  // A region applies when both the revision and the mask fit, so each of the two is broken once
  // below.
  ILT_Region_t region{};
  region.cardTypeMask = 1;
  region.chipRevision = 88;
  EXPECT_TRUE(iltRegionApplies(region, 88, 1));
  EXPECT_FALSE(iltRegionApplies(region, 84, 1));
  EXPECT_FALSE(iltRegionApplies(region, 88, 2));
}

TEST(ImageLayout, ListEntriesMatchTheFamilyAndEitherSidesAnySubsystem) {
  struct Case {
    crafted::Entry entry;
    uint32_t deviceId;
    uint32_t ssdid;
    int match;
  };
  // Device ids are compared by family, so the NIC entry fits the iSCSI function, and the Brisa FC
  // id counts as Brisa. A wildcard works from the entry's side and from the adapter's. The vendor
  // must match as well, and an id of no family matches nothing.
  const Case cases[] = {
      {{kK7KNicDeviceId}, kK7KIscsiDeviceId, kSsdid, 1},
      {{kK7KNicDeviceId, kSsvid, kSsdid}, 0x6103, kAnyId, 1},
      {{kK7KNicDeviceId, kSsvid, kSsdid}, kK7KIscsiDeviceId, 0x4321, 0},
      {{kBrisaNicDeviceId}, kK7KIscsiDeviceId, kSsdid, 0},
      {{kDeviceIdBrisaFc}, kBrisaIscsiDeviceId, kSsdid, 1},
      {{kCorraNicDeviceId, kSsvid, kSsdid, 0x1077}, kCorraIscsiDeviceId, kSsdid, 0},
      {{kK7KNicDeviceId}, 0x1234, kSsdid, 0},
  };
  for (const Case& c : cases) {
    // The table stores the vendor id first, while crafted::Entry begins with the device id, so the
    // fields are passed by name.
    const ILT_CardTypeList_Entry_t entry{c.entry.vendorId, c.entry.deviceId,
                                         c.entry.subsystemVendorId, c.entry.subsystemDeviceId};
    EXPECT_EQ(oxfuILT_CardTypeList_CompareSignature(entry, c.deviceId, c.ssdid, kSsvid), c.match)
        << std::hex << c.entry.deviceId << " " << c.deviceId;
  }
}

TEST(ImageLayout, TheCardTypeComesFromTheFirstListThatNamesTheAdapter) {
  using Types = std::pair<uint16_t, uint16_t>;
  // Asks both lookups about the same image. The first value is the general one, the second the K7K
  // variant.
  const auto cardTypes = [](const std::vector<crafted::List>& lists) {
    crafted::Image layout = k7kImage();
    layout.lists = lists;
    const Buffer image = crafted::build(layout);
    return Types{oxfuILT_CardTypeList_GetMyCardTypeFromCardList(bytes(image), kK7KIscsiDeviceId,
                                                                kSsdid, kSsvid),
                 oxfuILT_K7KCardTypeList_GetMyCardTypeFromCardList(bytes(image), kK7KIscsiDeviceId,
                                                                   kSsdid, kSsvid)};
  };
  const crafted::List defaults{0, {{kK7KNicDeviceId}}};
  // The general lookup passes over the default list when there are others and finds type 2. The
  // K7K variant takes the first list that fits, which is the default one, and gives 0.
  EXPECT_EQ(cardTypes({defaults, {2, {{kK7KNicDeviceId, kSsvid, kSsdid}}}}), Types(2, 0));
  EXPECT_EQ(cardTypes({defaults}), Types(0, 0));
  EXPECT_EQ(cardTypes({{4, {{kK7KNicDeviceId}}}}), Types(4, 4));
  // The default list fits the adapter, but the general lookup does not fall back to it and gives
  // kNoCardType. Type 0 would mean that a lone default list had matched.
  EXPECT_EQ(cardTypes({defaults, {2, {{kCorraNicDeviceId}}}}), Types(kNoCardType, 0));

  // A list of 1024 entries is walked to its end.
  crafted::List full{8, std::vector<crafted::Entry>(1023, {kCorraNicDeviceId})};
  // The one entry that fits is the 1024th, so a walk that stops early would give kNoCardType.
  full.entries.push_back({kK7KNicDeviceId});
  EXPECT_EQ(cardTypes({defaults, full}), Types(8, 0));
}

TEST(ImageLayout, TheImageMustHoldFirmwareForTheChipRevision) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, uint16_t>> regions;  // code, chip revision
    uint16_t adapterRevision;
    uint32_t status;
  };
  // Revision 84 needs code 0x74 and the other revisions 0x97. Once an entry names a revision, the
  // adapter's own must be named too: in the last row 0x74 for revision 0 no longer serves 84,
  // because 0x97 names 88. An adapter revision of 0 is refused whatever the image holds.
  const Case cases[] = {
      {"any revision's firmware", {{0x97, 0}}, 80, 0},
      {"revision 84 needs 0x74", {{0x97, 0}}, 84, OXFU_STATUS_INCORRECT_CHIP_VERSION},
      {"revision 84 with 0x74", {{0x74, 0}}, 84, 0},
      {"revision 0", {{0x97, 0}, {0x74, 0}}, 0, OXFU_STATUS_INCORRECT_CHIP_VERSION},
      {"for another revision", {{0x97, 88}}, 80, OXFU_STATUS_INCORRECT_CHIP_VERSION},
      {"for this revision", {{0x97, 88}}, 88, 0},
      {"specific, none for 84", {{0x74, 0}, {0x97, 88}}, 84, OXFU_STATUS_INCORRECT_CHIP_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    crafted::Image layout = k7kImage();
    layout.parts.clear();
    for (auto [code, revision] : c.regions)
      layout.parts.push_back({code, Buffer(16), {}, 0, revision});
    const Buffer image = crafted::build(layout);
    EXPECT_EQ(oxfuValidateILTChipVersion(c.adapterRevision, bytes(image)), c.status);
  }
  // 20 bytes are less than a header and give the status of a wrong image, while 100 bytes end
  // inside the time stamp and give that of a corrupt table.
  Buffer image = crafted::build(k7kImage());
  EXPECT_EQ(oxfuValidateILTChipVersion(80, Bytes(image).first(20)),
            OXFU_STATUS_INCORRECT_FLASH_IMAGE);
  EXPECT_EQ(oxfuValidateILTChipVersion(80, Bytes(image).first(100)), OXFU_STATUS_CORRUPT_ILT);
  image[0] = 'X';
  EXPECT_EQ(oxfuValidateILTChipVersion(80, bytes(image)), OXFU_STATUS_ILT_SIGNATURE_MISMATCH);
}

TEST(ImageLayout, SumsAreTheTwosComplementOfTheWords) {
  const uint8_t words[] = {1, 0, 2, 0, 0xFD, 0xFF, 9};  // 1 + 2 - 3, and an odd byte
  // The words 1, 2 and 0xFFFD add up to 0x10000, which is 0 in 16 bits.
  EXPECT_EQ(oxfuHLPR_Sum16(words, 3), 0);
  // Over 1 and 2 the result is the negated sum, the word that would bring the total to zero.
  // oxfuCalculateChksum gives the plain sum 3 for the same words.
  EXPECT_EQ(oxfuHLPR_Sum16(words, 2), uint16_t(-3));
  EXPECT_EQ(oxfuCalculateChksum(words, 2), 3);
  // The count is cut down to the three whole words that are there, and the odd byte 9 is left out.
  EXPECT_EQ(oxfuHLPR_Sum16(words, 100), 0);  // never past the bytes
  const uint8_t longs[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(oxfuHLPR_Sum32(longs, 2), 0u);
  EXPECT_EQ(oxfuHLPR_Sum32(longs, 1), 0xFFFFFFFFu);
  // The first argument is the low half and the second the high half.
  EXPECT_EQ(oxfuHLPR_GetDoubleWord(0x1000, 0x3f), 0x3f1000u);
}

// Builds a locator whose eight words add up to zero, or to one when it is to be unbalanced.
FLTDS locator(const char* signature, uint32_t tableOffset, bool balanced = true) {
  FLTDS value{};
  memcpy(value.signature, signature, 4);
  value.tableOffsetLow = uint16_t(tableOffset);
  value.tableOffsetHigh = uint16_t(tableOffset >> 16);
  uint16_t sum = 0;
  const auto* words = reinterpret_cast<const uint16_t*>(&value);
  for (int i = 0; i < 8; ++i) sum += words[i];
  // The checksum is word 3. It is still zero while the loop adds up the words, so it does not
  // count itself.
  value.words[3] = uint16_t(-sum + (balanced ? 0 : 1));
  return value;
}

TEST(ImageLayout, LocatorsNeedTheirSignatureAndAZeroSum) {
  struct Case {
    const char* name;
    FLTDS locator;
    int valid;
    int validOnK7K;
  };
  // The two checks differ both ways: K7K also takes the lower-case signature, but refuses one
  // table position that the general check accepts.
  const Case cases[] = {
      {"valid", locator("OXFT", 0x3f0000), 1, 1},
      {"lower case", locator("oxft", 0x3f0000), 0, 1},
      {"sum", locator("OXFT", 0x3f0000, false), 0, 0},
      {"refused position", locator("OXFT", kK7KRefusedFltOffset), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(oxfuValidateFLTLocator(c.locator), c.valid);
    EXPECT_EQ(oxfuValidateK7KFLTLocator(c.locator), c.validOnK7K);
  }
}

TEST(ImageLayout, TheTimeStampRefreshRewritesOnlyTheStampAndTheChecksum) {
  const Buffer source = crafted::build(k7kImage());
  const size_t tableLength = crafted::get16(source, 6);
  // The filler shows which bytes the refresh leaves alone. The last check finds it right behind
  // the table, so nothing past tableLength is written.
  Buffer destination(source.size(), 0xEE);
  const time_t before = time(nullptr);
  EXPECT_EQ(oxfuUdpateTimeStamp(destination, bytes(source)), 1);

  struct tm local {};
  localtime_r(&before, &local);
  constexpr size_t kStamp = 96;
  EXPECT_EQ(crafted::get16(destination, kStamp + 6), local.tm_year + 1900);
  EXPECT_EQ(destination[kStamp + 8], local.tm_mon + 1);
  // Bytes 12 and 13 of the stamp entry get the fixed values 0 and 4, unlike the date before them.
  EXPECT_EQ(destination[kStamp + 12], 0);
  EXPECT_EQ(destination[kStamp + 13], 4);
  // The stamp changes the sum, so the checksum has to be worked out again for the table to come to
  // zero.
  EXPECT_EQ(oxfuHLPR_Sum16(destination, uint32_t(tableLength / 2)), 0);
  for (size_t at = 0; at < tableLength; ++at) {
    // Two ranges may differ from the source: the checksum at 8 and 9, and bytes 6 to 13 of the
    // stamp entry, that is 102 to 109.
    const bool rewritten = (at >= 8 && at < 10) || (at >= kStamp + 6 && at < kStamp + 14);
    if (!rewritten) {
      EXPECT_EQ(destination[at], source[at]) << at;
    }
  }
  EXPECT_EQ(destination[tableLength], 0xEE);
}

TEST(ImageLayout, AComponentIsCopiedOnlyWhenItLiesInTheImageAndFits) {
  const Buffer image = crafted::build(k7kImage());
  // A copy of the entry, so the changes below do not touch the table in the image.
  ILT_Region_t region = *oxfuILT_Region_GetRegionByIndex(bytes(image), 0);
  Buffer destination(64, 0xEE);
  EXPECT_EQ(oxfuGetSpecificImageComponentInBuffer(destination, bytes(image), region), 0);
  EXPECT_EQ(destination, Buffer(64, 0x71));

  std::fill(destination.begin(), destination.end(), 0xEE);
  // One byte more than the destination holds, although the image has enough bytes.
  region.sizeLow = 65;
  EXPECT_EQ(oxfuGetSpecificImageComponentInBuffer(destination, bytes(image), region), -1);
  region.sizeLow = 64;
  // Starting 63 bytes before the end, the 64 bytes run one past the image.
  region.offsetLow = uint16_t(image.size() - 63);
  EXPECT_EQ(oxfuGetSpecificImageComponentInBuffer(destination, bytes(image), region), -1);
  region.offsetLow = 0;
  // The offset becomes 0xFFFF0000, far beyond the image, which checks that the high half is taken
  // into account.
  region.offsetHigh = 0xFFFF;
  EXPECT_EQ(oxfuGetSpecificImageComponentInBuffer(destination, bytes(image), region), -1);
  // The refused calls copied nothing, not even the part that would have fitted.
  EXPECT_EQ(destination, Buffer(64, 0xEE));
}

}  // namespace
