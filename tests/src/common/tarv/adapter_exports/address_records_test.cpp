// The address record of the exported interface and its translations.
#include <gtest/gtest.h>

#include <cstring>

#include "tarv/tarv.h"

namespace {

TEST(AddressRecords, TranslateBothWaysByTypeAndClearTheRest) {
  struct Case {
    uint16_t deviceType;
    uint8_t exportedType;
  };
  const Case toExported[] = {{1, TARV_IPADDR_TYPE_IPV6}, {0, TARV_IPADDR_TYPE_IPV4}, {7, 1}};
  for (const Case& c : toExported) {
    TARV_ISCSIIPADDR in{};
    in.address[0] = 192;
    in.address[15] = 9;
    in.type = c.deviceType;
    TARV_IPADDR out;
    memset(&out, 0xAB, sizeof out);
    ASSERT_EQ(tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(&in, &out), 0);
    EXPECT_EQ(out.type, c.exportedType);
    EXPECT_EQ(out.address[0], 192);
    EXPECT_EQ(out.address[15], 9);
    for (uint8_t byte : out.reserved) EXPECT_EQ(byte, 0);
  }
  const Case toDevice[] = {{1, TARV_IPADDR_TYPE_IPV6}, {0, TARV_IPADDR_TYPE_IPV4}, {0, 0}};
  for (const Case& c : toDevice) {
    TARV_IPADDR in{};
    in.address[3] = 10;
    in.type = c.exportedType;
    TARV_ISCSIIPADDR out;
    memset(&out, 0xAB, sizeof out);
    ASSERT_EQ(tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(&in, &out), 0);
    EXPECT_EQ(out.type, c.deviceType);
    EXPECT_EQ(out.address[3], 10);
    EXPECT_EQ(out.reserved, 0);
  }
  TARV_IPADDR exported{};
  TARV_ISCSIIPADDR device{};
  EXPECT_EQ(tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(nullptr, &exported), 502);
  EXPECT_EQ(tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(&device, nullptr), 502);
  EXPECT_EQ(tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(nullptr, &device), 502);
  EXPECT_EQ(tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(&exported, nullptr), 502);
}

}  // namespace
