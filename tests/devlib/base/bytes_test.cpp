#include "base/bytes.h"

#include <gtest/gtest.h>

#include "base/text.h"

TEST(Bytes, AReadPastTheEndIsZeroAndRemembered) {
  const uint8_t data[] = {1, 2, 3, 4};
  ByteReader reader(data);
  EXPECT_EQ(reader.le16(2), 0x0403);
  EXPECT_EQ(reader.be32(0), 0x01020304u);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.le16(3), 0);
  EXPECT_TRUE(reader.bytes(UINT64_MAX, 2).empty());
  EXPECT_EQ(reader.u8(0), 1);
  EXPECT_FALSE(reader.ok());
}

TEST(Bytes, AWritePastTheEndChangesNothing) {
  uint8_t data[3] = {};
  ByteWriter writer(data);
  writer.le16(2, 0xFFFF);
  EXPECT_FALSE(writer.ok());
  EXPECT_TRUE(allBytesAre(data, 0));
}

TEST(Text, FixedFieldsAreBoundedBothWays) {
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(textOf(field), "abcd");
  EXPECT_FALSE(copyText(field, "wxyz"));
  EXPECT_STREQ(field, "wxy");
  EXPECT_TRUE(copyText(field, "q"));
  EXPECT_EQ(field[2], 0);
}
