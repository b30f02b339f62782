/*
 * Checks the routines that turn address texts into 16 bytes and back. The IPv6 parsing tests go
 * through parsed(), which calls the parser on a dirtied buffer and hands back all 16 bytes with
 * the result and the family found. For IPv6 the system's inet_pton decides what is right; for
 * IPv4, which takes more forms here, tables give the expected results. A parse returns 0 for
 * success and 136 or 100 for a refusal.
 */
#include "support/address_text.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/trace.h"

namespace {

using Bytes16 = std::vector<uint8_t>;

Bytes16 parsed(const char* text, uint32_t protocol, uint32_t* rc = nullptr,
               int32_t* found = nullptr) {
  uint8_t bytes[kAddressBytes];
  // The filling shows up in any byte the parser leaves alone, so a comparison with zeros proves
  // that a refusal clears the buffer.
  memset(bytes, 0xEE, sizeof bytes);
  int32_t kind = 0;
  const uint32_t result = IPaddStrToUintWithProtType(text, bytes, protocol, &kind);
  if (rc) *rc = result;
  if (found) *found = kind;
  return Bytes16(bytes, bytes + kAddressBytes);
}

Bytes16 tail(std::initializer_list<uint8_t> last) {
  Bytes16 bytes(kAddressBytes, 0);
  std::copy(last.begin(), last.end(), bytes.end() - last.size());
  return bytes;
}

// Wherever the system's own parser takes a text, ours gives the same bytes.
TEST(AddressText, IPv6AgreesWithTheSystemParser) {
  const char* texts[] = {
      "::",
      "::1",
      "1::",
      "fe80::1",
      "FE80::ABCD:12",
      "1:2:3:4:5:6:7:8",
      "1:0:2:0:0:3:0:4",
      "::1:2:3:4:5:6:7",
      "1:2:3:4:5:6:7::",
      "1:2:3::4:5:6:7",
      "2001:db8::100",
      "::1.2.3.4",
      "::ffff:1.2.3.4",
      "::ffff:192.168.1.1",
      "64:ff9b::192.0.2.33",
      "1:2:3:4:5:6:1.2.3.4",
      "1::5:6:255.255.255.255",
      "::0.0.0.0",
      // Refused by both.
      "1:2:3:4:5:6:7",
      "1:2:3:4:5:6:7:8:9",
      "1::2::3",
      "12345::1",
      "::1:2:3:4:5:6:7:8",
      "1:2:3:4:5:6:7:8::",
      "1:2:3:4::5:6:7:8",
      "1:2:3:4:5:6:7:1.2.3.4",
      "::1:2:3:4:5:6:1.2.3.4",
      "::1.2.3",
      "::1.2.3.4.5",
      "::1.2.3.256",
      "1.2.3.4::",
      "::1.2.3.4:5",
      ":1::2",
      "1::2:",
      "1:2:::3",
      "g::1",
      ":::",
      "::::",
      "::.",
      "1::2.3.4.",
      "::eff:63a.fdb.ff.",
  };
  for (const char* text : texts) {
    in6_addr system{};
    const bool systemTakes = inet_pton(AF_INET6, text, &system) == 1;
    uint32_t rc = 0;
    int32_t found = 0;
    const Bytes16 ours = parsed(text, kProtocolIPv6, &rc, &found);
    // Both directions are checked: a text that only one of the two parsers takes fails here, so a
    // new text can be added to the list without saying which group it belongs to.
    EXPECT_EQ(rc == 0, systemTakes) << text;
    if (systemTakes && rc == 0) {
      EXPECT_EQ(ours, Bytes16(system.s6_addr, system.s6_addr + 16)) << text;
      EXPECT_EQ(found, 6) << text;
    } else {
      EXPECT_EQ(ours, Bytes16(kAddressBytes, 0)) << text;
      EXPECT_EQ(rc, 136u) << text;
      EXPECT_EQ(found, -1) << text;
    }
  }
}

TEST(AddressText, MixedNotationFillsTheLastFourBytes) {
  EXPECT_EQ(parsed("::1.2.3.4", 6), tail({1, 2, 3, 4}));
  EXPECT_EQ(parsed("::ffff:1.2.3.4", 6), tail({0xff, 0xff, 1, 2, 3, 4}));
  EXPECT_EQ(parsed("::192.168.1.1", 6), tail({192, 168, 1, 1}));
}

TEST(AddressText, PrefixLengthIsDroppedAndNoGroup) {
  EXPECT_EQ(parsed("fe80::1/64", 6), parsed("fe80::1", 6));
  EXPECT_EQ(parsed("1:2:3:4:5:6:7:8/64", 6), parsed("1:2:3:4:5:6:7:8", 6));
  EXPECT_EQ(parsed("1:2:3:4:5:6:1.2.3.4/96", 6), parsed("1:2:3:4:5:6:1.2.3.4", 6));
  uint32_t rc = 0;
  // The prefix length does not hide a wrong group count: eight groups with /64 pass above, and
  // nine groups with /64 are still one too many.
  parsed("1:2:3:4:5:6:7:8:9/64", 6, &rc);
  EXPECT_EQ(rc, 136u);
  parsed("::1:2:3:4:5:6:7:8/64", 6, &rc);
  EXPECT_EQ(rc, 136u);
  parsed("fe80::1/", 6, &rc);
  EXPECT_EQ(rc, 136u);
  parsed("fe80::1/6/4", 6, &rc);
  EXPECT_EQ(rc, 136u);
}

TEST(AddressText, ProtocolChoosesTheParsers) {
  uint32_t rc = 0;
  int32_t found = 0;
  // Protocol 0 tries both families. An IPv4 address fills the first four bytes and the rest are 0,
  // unlike the mixed notation, which uses the last four.
  EXPECT_EQ(parsed("192.0.2.10", 0, &rc, &found),
            Bytes16({192, 0, 2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rc, 0u);
  EXPECT_EQ(found, 4);
  parsed("2001:db8::100", 0, &rc, &found);
  EXPECT_EQ(found, 6);
  parsed("2001:db8::100", 4, &rc, &found);
  EXPECT_NE(rc, 0u);
  EXPECT_EQ(found, -1);
  parsed("1.2.3.4", 6, &rc, &found);
  EXPECT_EQ(rc, 136u);
  EXPECT_STREQ(ipv6addr_get_error_msg(), "Unable to find : in IPv6 address string");
  parsed("1.2.3.x", 4, &rc);
  EXPECT_EQ(rc, 100u);
  parsed("1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", 4, &rc);
  EXPECT_EQ(rc, 136u);  // dotted decimal of sixteen bytes is no IPv4 address
  parsed(std::string(130, '1').c_str(), 0, &rc);
  EXPECT_EQ(rc, 136u);
  uint8_t bytes[kAddressBytes];
  EXPECT_EQ(IPaddStrToUint(nullptr, bytes, 0), 100u);
  EXPECT_EQ(IPaddStrToUint("10.0.0.1", bytes, 0), 0u);
}

TEST(AddressText, FailureLogsTheReason) {
  // The trace is set up first, because the reason is read from stderr, where the trace writes it.
  cfg_init_trace_cfg_values();
  trace_init_glob_vars();
  testing::internal::CaptureStderr();
  uint32_t rc = 0;
  parsed("1::2::3", 0, &rc);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 136u);
  EXPECT_NE(logged.find("Unexpected pattern of tokenizing characters"), std::string::npos)
      << logged;
}

TEST(AddressText, IPv4Parser) {
  struct Case {
    const char* text;
    uint32_t rc;
  };
  // In these cases 100 means that only the last part was not a number; a bad part further forward
  // gives 136, as 1.x.3.4 does.
  const Case cases[] = {
      {"1.2.3.4", 0},
      {"1.2.3", 136},
      {"1.2.3.4.5", 136},
      {"256.1.1.1", 136},
      {"1", 136},
      {"", 136},
      {"1.2.3.x", 100},
      {"1.2.3.", 100},
      {"1.x.3.4", 136},
      {"1..2.3", 136},
      {"a.b.c.d", 136},
      {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", 0},
      {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", 136},
  };
  for (const Case& c : cases) {
    uint8_t bytes[kAddressBytes] = {};
    EXPECT_EQ(IPv4addStrToUint(c.text, bytes), c.rc) << c.text;
  }
  uint8_t bytes[kAddressBytes] = {};
  ASSERT_EQ(IPv4addStrToUint("1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", bytes), 0u);
  EXPECT_EQ(bytes[15], 16);
  // Cut after 255 characters, this text would read 1.2.3.0.
  const std::string longText = "1.2.3." + std::string(249, '0') + "5";
  // The text has 6 + 249 + 1 = 256 characters. Its last part is 249 zeros and a 5, so a copy cut
  // at 255 would lose just the 5 and still look valid; the parser has to refuse the text instead.
  EXPECT_EQ(IPv4addStrToUint(longText.c_str(), bytes), 136u);
}

TEST(AddressText, IPv4Validation) {
  struct Case {
    const char* text;
    int32_t valid;
    int32_t error;
  };
  // The error number names the reason and, for a number over 255, the place: 5 for the first part
  // and 6 for the second.
  const Case cases[] = {
      {"1.2.3.4", 1, 0},   {"1.2.3", 0, 3},  {"1.2.3.4.5", 0, 3}, {"256.1.1.1", 0, 5},
      {"1.256.1.1", 0, 6}, {"1..2.3", 0, 7}, {"1.2.3.a", 0, 2},   {"1.2.3.1234567890", 0, 4},
      {nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    int32_t error = -1;
    EXPECT_EQ(ipv6addr_IsIPv4Address(c.text, &error), c.valid) << (c.text ? c.text : "NULL");
    EXPECT_EQ(error, c.error) << (c.text ? c.text : "NULL");
  }
}

TEST(AddressText, AddressToText) {
  char text[kIPv6TextSize];
  const uint8_t v4[kAddressBytes] = {192, 0, 2, 10};
  IPaddToStr(v4, text, 0);
  EXPECT_STREQ(text, "192.0.2.10");
  IPaddToStr(v4, text, 6);
  EXPECT_STREQ(text, "c000:20a::");
  uint8_t v6[kAddressBytes] = {0x20, 0x01, 0x0d, 0xb8};
  v6[14] = 0x01;
  // Protocol 0 goes by the content: byte 14 is set, so these bytes cannot be an IPv4 address with
  // zeros behind it.
  IPaddToStr(v6, text, 0);
  EXPECT_STREQ(text, "2001:db8::100");
  IPaddToStr(v6, text, 4);
  EXPECT_STREQ(text, "32.1.13.184");
  IPaddToStr(nullptr, text, 4);
  HBA_IPAdd2Str(v4, text);
  EXPECT_STREQ(text, "192.0.2.10");
}

TEST(AddressText, TargetEntryFlag) {
  EXPECT_EQ(determine_DDB_v6ddbFlag("192.0.2.100"), 0);
  EXPECT_EQ(determine_DDB_v6ddbFlag("2001:db8::100"), 1);
  EXPECT_EQ(determine_DDB_v6ddbFlag("portal"), -1);
  EXPECT_EQ(determine_DDB_v6ddbFlag(nullptr), -1);
}

TEST(AddressText, TextComparison) {
  // The array has one entry per address byte, and only bytes with a nonzero entry are compared.
  // Equal is exactly 1: a text that does not parse gives 136 and an array with nothing chosen
  // gives -1, so a test for nonzero would take both for equal.
  uint32_t all[kAddressBytes];
  for (uint32_t& entry : all) entry = 1;
  EXPECT_EQ(ipv6addr_str_equal("2001:db8::1", "2001:0db8:0:0::1", all, 0), 1);
  EXPECT_EQ(ipv6addr_str_equal("2001:db8::1", "2001:db8::2", all, 0), 0);
  EXPECT_EQ(ipv6addr_str_equal("2001:db8::1", "bad", all, 0), 136);
  uint32_t none[kAddressBytes] = {};
  EXPECT_EQ(ipv6addr_str_equal("::1", "::1", none, 0), -1);
  // The two addresses differ in the last byte alone, which is outside the eight chosen bytes, so
  // they count as equal.
  uint32_t firstHalf[kAddressBytes] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(ipv6addr_str_equal("2001:db8::1", "2001:db8::2", firstHalf, 0), 1);
}

}  // namespace
