#include "core/hex_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HexText, BytesToAsciiInBothOrders) {
  const uint8_t bytes[] = {0x01, 0x02, 0x03, 0xab};
  char out[3 * sizeof bytes];
  EXPECT_STREQ(CoreBytesToAscii(bytes, 4, out), "ab,03,02,01");
  EXPECT_STREQ(CoreBytesToAsciiNoEndian(bytes, 4, out), "01,02,03,ab");
  EXPECT_STREQ(CoreBytesToAscii(bytes, 0, out), "");
}

TEST(HexText, FixedWidthParsers) {
  uint32_t error = 0;
  EXPECT_EQ(CORE_hex_to_bin_uint32("1G", &error), 0x10u);  // G counts as 0
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(CORE_hex_to_bin_uint32("FFFFFFFF", &error), 0xFFFFFFFFu);
  EXPECT_EQ(CORE_hex_to_bin_uint32("123456789", &error), 0u);
  EXPECT_EQ(error, 1u);
  error = 0;
  EXPECT_EQ(bit8_hex_to_bin("a", &error), 0x0A);
  EXPECT_EQ(bit8_hex_to_bin("Ab", &error), 0xAB);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(bit8_hex_to_bin("abc", &error), 0);
  EXPECT_EQ(error, 1u);
}

TEST(HexText, RestrictedHexTakesPrefixAndOneToEightDigits) {
  struct Case {
    const char* text;
    uint32_t rc;
    uint32_t value;
  };
  for (const Case& c : std::vector<Case>{{"0x1", 0, 1},
                                         {"0xFFFFFFFF", 0, 0xFFFFFFFF},
                                         {"0XAB", 0, 0xAB},
                                         {"0x", 100, 0},
                                         {"0x123456789", 100, 0},
                                         {"1x12", 100, 0},
                                         {"0z12", 100, 0},
                                         {"0x12G4", 100, 0},
                                         {"", 100, 0}}) {
    uint32_t value = 77;
    EXPECT_EQ(CORE_verifyRestrictedHexStr(c.text, &value), c.rc) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  uint32_t value = 77;
  EXPECT_EQ(CORE_verifyRestrictedHexStr(nullptr, &value), 100u);
}

TEST(HexText, FlowLabelIsTwentyBitsInThreeBytes) {
  uint8_t label[3] = {9, 9, 9};
  EXPECT_EQ(CORE_verifyFlowLabelHexStr("0xABCDE", label), 0u);
  EXPECT_EQ(std::vector<uint8_t>(label, label + 3), (std::vector<uint8_t>{0x0A, 0xBC, 0xDE}));
  EXPECT_EQ(CORE_verifyFlowLabelHexStr("0x1", label), 0u);
  EXPECT_EQ(std::vector<uint8_t>(label, label + 3), (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(CORE_verifyFlowLabelHexStr("0x123456", label), 100u);
  EXPECT_EQ(CORE_verifyFlowLabelHexStr("0x12z", label), 100u);
}

TEST(HexText, GeneralHexFollowsItsTemplateAndWritesNothingOnFailure) {
  uint8_t mac[6] = {};
  EXPECT_EQ(CORE_verifyHexStr("0x00c0dd0A0B0C", mac, 6, "0x123456123456"), 0u);
  EXPECT_EQ(std::vector<uint8_t>(mac, mac + 6),
            (std::vector<uint8_t>{0x00, 0xc0, 0xdd, 0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(CORE_verifyHexStr("0x1", mac, 6, "0x123456123456"), 0u);
  EXPECT_EQ(std::vector<uint8_t>(mac, mac + 6), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1}));

  uint8_t kept[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(CORE_verifyHexStr("0x1234561234567", kept, 6, "0x123456123456"), 100u);
  EXPECT_EQ(CORE_verifyHexStr("0x12345g", kept, 6, "0x123456123456"), 100u);
  EXPECT_EQ(CORE_verifyHexStr("0x12", kept, 4, "0x123456123456"), 100u);  // size mismatch
  EXPECT_EQ(std::vector<uint8_t>(kept, kept + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
