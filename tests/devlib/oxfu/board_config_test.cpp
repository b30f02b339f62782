// The board-configuration text and its patchers, on a card of the test's own: items laid bit by
// bit, every bad line refused with its message, and a region either patched whole with a balanced
// checksum or left as the card had it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "card_binding.h"
#include "oxfu/board_config.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

using cardbinding::Buffer;
using cardbinding::Card;

std::vector<BoardConfigItem> parse(const std::string& text, uint32_t* status) {
  std::vector<BoardConfigItem> items(2);
  *status = parseBoardConfigBuffer(uint32_t(text.size() + 1), text.c_str(), &items);
  return items;
}

TEST(BoardConfigText, ItemsAreLaidOneAfterAnotherByTheWidthOfTheirRange) {
  const std::string text =
      "; a comment\n"
      "\n"
      "   ;  another\n"
      "WORD_A  [0-FFFFFFFFh] = 12345678\n"
      "FIVE    [0-1Fh]=1f\n"
      "FOUR    [0-15]  =  a\n"
      "BYTE    [0-255] = 0x80\n"
      "BIT_0 [0-1h]=1\nBIT_1 [0-1h]=1\nBIT_2 [0-1h]=1\nBIT_3 [0-1h]=1\n"
      "BIT_4 [0-1h]=1\nBIT_5 [0-1h]=1\nBIT_6 [0-1h]=1\nBIT_7 [0-1h]=1\n"
      "AFTER [0-7h]=5";
  uint32_t status = 1;
  const std::vector<BoardConfigItem> items = parse(text, &status);
  ASSERT_EQ(status, OXFU_STATUS_SUCCESS);
  ASSERT_EQ(items.size(), 13u);

  struct Expected {
    const char* name;
    const char* range;
    uint32_t width, byteOffset, bitOffset, value;
  };
  const Expected kItems[] = {
      {"WORD_A", "0-FFFFFFFFh", 32, 0, 0, 0x12345678},
      {"FIVE", "0-1Fh", 5, 4, 0, 0x1F},
      {"FOUR", "0-Fh", 4, 4, 5, 0xA},
      // 5 + 4 bits pass the byte: the next item starts over at bit 0 of the byte after.
      {"BYTE", "0-FFh", 8, 5, 0, 0x80},
      {"BIT_0", "0-1h", 1, 6, 0, 1},
      {"BIT_7", "0-1h", 1, 6, 7, 1},
      {"AFTER", "0-7h", 3, 7, 0, 5},
  };
  const size_t kAt[] = {0, 1, 2, 3, 4, 11, 12};
  for (size_t n = 0; n < std::size(kItems); ++n) {
    const BoardConfigItem& item = items[kAt[n]];
    const Expected& e = kItems[n];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(item.name, e.name);
    EXPECT_STREQ(item.range, e.range);
    EXPECT_EQ(item.width, e.width);
    EXPECT_EQ(item.byteOffset, e.byteOffset);
    EXPECT_EQ(item.bitOffset, e.bitOffset);
    EXPECT_EQ(item.value, e.value);
  }
}

TEST(BoardConfigText, EveryBadLineIsRefusedWithItsMessageAndNothingIsKept) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case kCases[] = {
      {"NO_RANGE 0-1h = 1",
       "parseBoardConfigBuffer() - missing '[' marker for item 'NO_RANGE 0-1h = 1'"},
      {"[0-1h]=1", "parseBoardConfigBuffer() - missing missing ID"},
      {"   [0-1h]=1", "parseBoardConfigBuffer() - blank ID"},
      {"A [0-1h]=1", "parseBoardConfigBuffer() - blank ID"},
      {"OPEN [0-1h =1", "parseBoardConfigBuffer() - missing ']' marker for item 'OPEN'"},
      {"LOW [1-1h]=1", "parseBoardConfigBuffer() - invalid range, expected 0-xxxxx for item 'LOW'"},
      {"TWO [0-2Fh]=1",
       "parseBoardConfigBuffer() - unexpected char in upper range [2] for item 'TWO'"},
      {"TEN [0-16]=1",
       "parseBoardConfigBuffer() - unexpected char in upper range [0] for item 'TEN'"},
      {"WORD [0-1x]=1",
       "parseBoardConfigBuffer() - unexpected char in upper range [x] for item 'WORD'"},
      {"NONE [0-h]=1",
       "parseBoardConfigBuffer() - unexpected char in upper range [h] for item 'NONE'"},
      {"EQ [0-1h] 1", "parseBoardConfigBuffer() - missing '=' marker for item 'EQ'"},
      {"VAL [0-1h] =  ", "parseBoardConfigBuffer() - missing VALUE for item 'VAL'"},
  };
  Card card;
  cardbinding::bind(kK7KIscsiDeviceId, &card);
  oxfuFindDeviceEntry(kK7KIscsiDeviceId);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    card.log.clear();
    uint32_t status = 0;
    EXPECT_TRUE(parse(std::string("GOOD [0-FFh]=1\n") + c.line, &status).empty());
    EXPECT_EQ(status, OXFU_STATUS_VALIDATE_FLASH_IMAGE);
    ASSERT_EQ(card.log.size(), 1u);
    EXPECT_EQ(card.log[0].first, uint32_t(kOxfuError));
    EXPECT_EQ(card.log[0].second, c.message);
  }

  // The text's last byte counts as its terminator.
  const char text[] = "ITEM [0-FFh] = A";
  std::vector<BoardConfigItem> items;
  EXPECT_EQ(parseBoardConfigBuffer(sizeof text - 1, text, &items),
            OXFU_STATUS_VALIDATE_FLASH_IMAGE);
  ASSERT_EQ(parseBoardConfigBuffer(sizeof text, text, &items), OXFU_STATUS_SUCCESS);
  EXPECT_EQ(items.at(0).value, 0xAu);
  EXPECT_EQ(parseBoardConfigBuffer(sizeof text, nullptr, &items),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(parseBoardConfigBuffer(sizeof text, text, nullptr),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);
}

constexpr uint32_t kRegionSize = 32;
constexpr uint8_t kFill = 0xC3;

// The identity items take their places but are never stored.
const std::string kIdentity =
    "SUBVEND_SUBDEV_ [0-FFFFFFFFh] = 4F581234\n"
    "DEVICE_ID_      [0-FFFFh]     = 6102\n"
    "MAC_ADDRESS_0   [0-FFFFh]     = BEEF\n";
const std::string kItems =
    "WORD   [0-FFFFFFFFh] = 11223344\n"
    "HALF   [0-FFFFh]     = 5566\n"
    "BYTE   [0-FFh]       = 77\n"
    "LOW    [0-3h]        = 2\n"
    "MIDDLE [0-7h]        = 0\n"
    "HIGH   [0-7h]        = 7\n"
    "CHECKSUM_0 [0-FFFFFFFFh] = 12345678\n";

/// A K7K iSCSI function whose board configuration is 32 bytes of kFill.
class BoardConfigPatch : public testing::Test {
 protected:
  void SetUp() override {
    card_.regions = {{kRegionVpd, Buffer(16, 0)}, {kRegionBoardConfig, Buffer(kRegionSize, kFill)}};
    cardbinding::bind(kK7KIscsiDeviceId, &card_);
    oxfuFindDeviceEntry(kK7KIscsiDeviceId);  // the card's log stays installed after a miss
  }

  uint32_t update(const std::string& text, uint32_t deviceId = kK7KIscsiDeviceId) {
    return oxfuUpdateBoardConfigData(&card_, deviceId, 0x4F58, 0x1234, uint32_t(text.size() + 1),
                                     text.c_str());
  }

  const Buffer& region() { return card_.region(kRegionBoardConfig); }

  Card card_;
};

uint32_t wordSum(const Buffer& bytes) {
  uint32_t sum = 0;
  for (size_t n = 0; n + 4 <= bytes.size(); n += 4) {
    uint32_t word;
    memcpy(&word, &bytes[n], 4);
    sum += word;
  }
  return sum;
}

TEST_F(BoardConfigPatch, AnUpdateStoresEveryItemInPlaceAndBalancesTheRegion) {
  ASSERT_EQ(update(kIdentity + kItems), OXFU_STATUS_SUCCESS);
  EXPECT_EQ(card_.writes, 1u);
  const Buffer& bytes = region();
  EXPECT_EQ(Buffer(bytes.begin(), bytes.begin() + 8), Buffer(8, kFill)) << "identity not stored";
  const Buffer stored = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77};
  EXPECT_EQ(Buffer(bytes.begin() + 8, bytes.begin() + 15), stored);
  // Bits 0-1 = 2, bits 2-4 = 0, bits 5-7 = 7 of kFill (1100 0011).
  EXPECT_EQ(bytes[15], 0xE2);
  EXPECT_EQ(wordSum(bytes), 0u);
  EXPECT_EQ(Buffer(bytes.begin() + 20, bytes.end()), Buffer(12, kFill));
  EXPECT_TRUE(card_.logged(kOxfuInfo, "ID                            Range"));
  EXPECT_TRUE(card_.logged(kOxfuInfo, formatText("%-28.28s  %-14.14s  %4u  %10s        0x%1X  %16X",
                                                 "WORD", "0-FFFFFFFFh", 32, "0x8", 0, 0x11223344)));
  EXPECT_TRUE(card_.logged(kOxfuInfo, "oxfuUpdateBoardConfigData() oxfuWriteFlashRegion sucess"));
}

TEST_F(BoardConfigPatch, ARefusedPatchWritesNothing) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t deviceId;
    uint32_t status;
    const char* message;
  };
  const Case kCases[] = {
      {"another device ID", kIdentity + kItems, kK7KNicDeviceId, OXFU_STATUS_UNKNOWN_DEVICE,
       "oxfuUpdateFirmwareImage2: deviceID 6100 not found in OXFU"},
      {"the device ID of another function",
       "SUBVEND_SUBDEV_ [0-FFFFFFFFh] = 4F581234\nDEVICE_ID_ [0-FFFFh] = 6100\n" + kItems,
       kK7KIscsiDeviceId, OXFU_STATUS_INCORRECT_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData() ssid/svid/deviceid match failed"},
      {"other subsystem IDs",
       "SUBVEND_SUBDEV_ [0-FFFFFFFFh] = 12344F58\nDEVICE_ID_ [0-FFFFh] = 6102\n" + kItems,
       kK7KIscsiDeviceId, OXFU_STATUS_INCORRECT_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData() ssid/svid/deviceid match failed"},
      {"no identity", kItems, kK7KIscsiDeviceId, OXFU_STATUS_INCORRECT_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData() ssid/svid/deviceid match failed"},
      {"an item past the region",
       kIdentity + kItems + "FILL_0 [0-FFFFFFFFh] = 1\nFILL_1 [0-FFFFFFFFh] = 1\n" +
           "FILL_2 [0-FFFFFFFFh] = 1\nPAST [0-FFh] = 1\n",
       kK7KIscsiDeviceId, OXFU_STATUS_VALIDATE_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData: skip overwrite past end of region buffer"},
      {"an item of five bits", kIdentity + "FIVE [0-1Fh] = 1\n" + kItems, kK7KIscsiDeviceId,
       OXFU_STATUS_VALIDATE_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData: skip overwrite past end of region buffer"},
      {"no checksum", kIdentity + "WORD [0-FFFFFFFFh] = 1\n", kK7KIscsiDeviceId,
       OXFU_STATUS_VALIDATE_FLASH_IMAGE, "oxfuUpdateBoardConfigData: CHECKSUM entry not found"},
      {"a checksum off the word grid", kIdentity + "BYTE [0-FFh] = 1\nCHECKSUM [0-FFFFFFFFh] = 0\n",
       kK7KIscsiDeviceId, OXFU_STATUS_VALIDATE_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData: CHECKSUM at 0x9"},
      {"comments only", "; nothing\n", kK7KIscsiDeviceId, OXFU_STATUS_VALIDATE_FLASH_IMAGE,
       "oxfuUpdateFirmwareImage2: deviceID 6102 not found in OXFU"},
      {"a bad line", kIdentity + "BAD [1-3h] = 1\n", kK7KIscsiDeviceId,
       OXFU_STATUS_VALIDATE_FLASH_IMAGE,
       "oxfuUpdateBoardConfigData() parseBoardConfigBuffer() failed with error 9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    card_.log.clear();
    EXPECT_EQ(update(c.text, c.deviceId), c.status);
    EXPECT_EQ(card_.writes, 0u);
    EXPECT_EQ(region(), Buffer(kRegionSize, kFill));
    EXPECT_TRUE(card_.logged(kOxfuError, c.message));
  }
  EXPECT_EQ(oxfuUpdateBoardConfigData(nullptr, kK7KIscsiDeviceId, 0x4F58, 0x1234, 2, "x"),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);

  card_.failReadOf = kRegionBoardConfig;
  EXPECT_EQ(update(kIdentity + kItems), 1u);
  EXPECT_TRUE(card_.logged(
      kOxfuError, "oxfuUpdateBoardConfigData() oxfuReadFlashRegion( 0x71 ) failed with status=1"));
  card_.failReadOf = 0;
  card_.failWriteOf = kRegionBoardConfig;
  EXPECT_EQ(update(kIdentity + kItems), 1u);
  EXPECT_TRUE(card_.logged(
      kOxfuError, "oxfuUpdateBoardConfigData() oxfuWriteFlashRegion( 0x71 ) failed with status=1"));
  card_.regions.pop_back();
  EXPECT_EQ(update(kIdentity + kItems), OXFU_STATUS_REGION_NOT_FOUND);
}

TEST_F(BoardConfigPatch, AReplacementSkipsTheIdentityCheckAndStoresOnlyWords) {
  const std::string words =
      "MAC_ADDRESS_0 [0-FFFFFFFFh] = 1\nWORD [0-FFFFFFFFh] = A5A5A5A5\n"
      "CHECKSUM [0-FFFFFFFFh] = 0\n";
  ASSERT_EQ(oxfuReplaceBoardConfigData(&card_, kK7KIscsiDeviceId, uint32_t(words.size() + 1),
                                       words.c_str()),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(Buffer(region().begin(), region().begin() + 8),
            Buffer({kFill, kFill, kFill, kFill, 0xA5, 0xA5, 0xA5, 0xA5}));
  EXPECT_EQ(wordSum(region()), 0u);

  const std::string half = "HALF [0-FFFFh] = 1\n" + words;
  const Buffer before = region();
  EXPECT_EQ(oxfuReplaceBoardConfigData(&card_, kK7KIscsiDeviceId, uint32_t(half.size() + 1),
                                       half.c_str()),
            OXFU_STATUS_VALIDATE_FLASH_IMAGE);
  EXPECT_TRUE(card_.logged(kOxfuError,
                           "oxfuReplaceBoardConfigData: skip overwrite past end of region buffer"));
  EXPECT_EQ(region(), before);
  EXPECT_EQ(card_.writes, 1u);
}

TEST(OxfuUtilities, TextComparisonAndRightTrim) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case kCases[] = {
      {"Board", "bOARD", 0}, {"abc", "abcd", -4}, {"abc", "abd", -1}, {nullptr, "a", -1},
      {"a", nullptr, -1},    {"", "a", -2},       {"a", "", -3},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(oxfustriscmp(c.a, c.b), c.result)
        << (c.a ? c.a : "null") << "/" << (c.b ? c.b : "null");
  }
  EXPECT_STREQ(oxfuRightTrim("0123456789", 4).get(), "6789");
  EXPECT_STREQ(oxfuRightTrim("0123456789", 20).get(), "0123456789");
  EXPECT_EQ(oxfuRightTrim("", 4), nullptr);
  EXPECT_EQ(oxfuRightTrim(nullptr, 4), nullptr);
}

}  // namespace
