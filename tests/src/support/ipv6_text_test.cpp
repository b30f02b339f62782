/*
 * Checks how IPv6 bytes become text, how a text is validated, and the token routines beside them.
 * compact() packs eight groups into bytes and returns the short form. The validator is tried with
 * bad texts and their expected error numbers, and for good mixed texts its bytes are fed to the
 * mixed-notation builder to get the same text back. The last error message is kept after the call
 * until it is cleared.
 */
#include "support/ipv6_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string compact(std::initializer_list<uint16_t> groups, uint32_t full = 0) {
  uint8_t bytes[kAddressBytes] = {};
  size_t i = 0;
  for (const uint16_t group : groups) {
    bytes[i++] = uint8_t(group >> 8);
    bytes[i++] = uint8_t(group);
  }
  char text[kIPv6TextSize];
  ipv6addr_build_ipv6_str_compact(bytes, full, text);
  return text;
}

TEST(Ipv6Text, ShortenedForm) {
  EXPECT_EQ(compact({0xfe80, 0, 0, 0, 0, 0, 0, 1}), "fe80::1");
  // The longest run is shortened: the two zero groups in the middle, not the single ones around
  // them. The next case shows that a single zero group is shortened too when nothing longer
  // exists.
  EXPECT_EQ(compact({1, 0, 2, 0, 0, 3, 0, 4}), "1:0:2::3:0:4");
  EXPECT_EQ(compact({1, 0, 2, 3, 4, 5, 6, 7}), "1::2:3:4:5:6:7");
  EXPECT_EQ(compact({0, 0, 0, 0, 0, 0, 0, 0}), "::");
  EXPECT_EQ(compact({1, 0, 0, 2, 0, 0, 3, 4}), "1::2:0:0:3:4");  // the leftmost of equal runs
  EXPECT_EQ(compact({1, 2, 3, 4, 5, 6, 7, 0}), "1:2:3:4:5:6:7::");
  EXPECT_EQ(compact({0x0a0b, 0x00c0, 1, 2, 3, 4, 5, 6}), "a0b:c0:1:2:3:4:5:6");
  // The full flag gives four digits per group but still shortens the zeros;
  // ipv6addr_build_ipv6_str below is the one that writes all eight groups.
  EXPECT_EQ(compact({0x0a0b, 0, 1, 2, 3, 4, 5, 6}, 1), "0a0b::0001:0002:0003:0004:0005:0006");
}

TEST(Ipv6Text, FullForm) {
  const uint8_t bytes[kAddressBytes] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0,    0,
                                        0,    0,    0,    0,    0, 0, 0x01, 0x00};
  char text[kIPv6TextSize];
  ipv6addr_build_ipv6_str(bytes, 1, text);
  EXPECT_STREQ(text, "2001:0db8:0000:0000:0000:0000:0000:0100");
  ipv6addr_build_ipv6_str(bytes, 0, text);
  EXPECT_STREQ(text, "2001:db8:0:0:0:0:0:100");
}

TEST(Ipv6Text, MixedNotationReversesTheParser) {
  for (const char* text : {"::192.168.1.1", "::ffff:10.0.0.1"}) {
    uint8_t bytes[kAddressBytes];
    int32_t error = 0;
    ASSERT_EQ(ipv6addr_IsIPv6Address(text, &error, bytes), 1) << text;
    char built[kIPv6TextSize];
    EXPECT_EQ(ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(bytes, built), 1) << text;
    EXPECT_STREQ(built, text);
  }
  uint8_t zero[kAddressBytes] = {};
  EXPECT_EQ(ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(zero, nullptr), 0);
  uint8_t global[kAddressBytes] = {0x20, 0x01};
  // An address with its first group set is not mixed notation, and neither is the all-zero one, so
  // both return 0; the output may then be null.
  global[15] = 1;
  EXPECT_EQ(ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(global, nullptr), 0);
}

TEST(Ipv6Text, ValidationErrorNumbers) {
  struct Case {
    const char* text;
    int32_t error;
  };
  const Case cases[] = {
      {"", 1},
      {"1:2:3:4:5:6:7:8:9:0", 4},
      {"1:2:3:4:5:6:7", 15},
      {"1.2.3.4", 15},
      {"1::2::3", 6},
      {"1::8/1/2", 6},
      {"::1.2", 7},
      {"::1.2.3.4:5", 8},
      {"1::x", 2},
      {"12345::1", 101},
      {"::1.2.3.999", 102},
      {"::1:2:3:4:5:6:7:8", 15},
      {":::", 6},
      {"1::2.3.4.", 8},
  };
  for (const Case& c : cases) {
    int32_t error = -1;
    uint8_t bytes[kAddressBytes];
    EXPECT_EQ(ipv6addr_IsIPv6Address(c.text, &error, bytes), 0) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_NE(ipv6addr_get_error_msg()[0], '\0') << c.text;
  }
  ipv6addr_init_error_msg();
  EXPECT_STREQ(ipv6addr_get_error_msg(), "");
  int32_t error = -1;
  EXPECT_EQ(ipv6addr_IsIPv6Address(std::string(128, 'a').c_str(), &error, nullptr), 0);
  EXPECT_EQ(error, 1);
}

TEST(Ipv6Text, TokenRoutines) {
  int32_t error = -1;
  // Empty tokens are skipped, so the :: counts as one separator and a, b and c are left.
  EXPECT_EQ(get_tokens_cnt("a::b:c", ":", &error), 3);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(get_tokens_cnt("", ":", &error), 0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(contains_pat_in_str_cnt("1::2::3", "::"), 2);
  // Matches do not overlap: after the first two colons only one is left.
  EXPECT_EQ(contains_pat_in_str_cnt(":::", "::"), 1);

  char out[16];
  get_str_before_or_after("fe80::1/64", out, sizeof out, kPartBefore, "/");
  EXPECT_STREQ(out, "fe80::1");
  get_str_before_or_after("fe80::1/64", out, sizeof out, kPartAfter, "/");
  EXPECT_STREQ(out, "64");
  get_str_before_or_after("fe80::1", out, sizeof out, kPartAfter, "/");
  EXPECT_STREQ(out, "");
  get_str_after_chars("a:b:c", out, sizeof out, ":");
  EXPECT_STREQ(out, "c");

  uint16_t value = 0;
  EXPECT_EQ(hex_to_bin("fE0", &value), 0);
  EXPECT_EQ(value, 0x0fe0);
  EXPECT_EQ(hex_to_bin("12345", &value), 1);
  EXPECT_EQ(dec_to_bin("255", &value), 0);
  EXPECT_EQ(dec_to_bin("256", &value), 2);
  EXPECT_EQ(dec_to_bin("2a", &value), 1);
  // Dots are accepted behind the last colon, where the IPv4 part stands; a colon after them is
  // refused, a slash is not.
  EXPECT_EQ(is_dot_loc_ok(":::..."), 1);
  EXPECT_EQ(is_dot_loc_ok(":...:"), 0);
  EXPECT_EQ(is_dot_loc_ok("::.../"), 1);

  char buffer[4];
  mksprintf(buffer, sizeof buffer, "%s", "abcdef");
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace
