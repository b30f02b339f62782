// The SendTargets Text Request and IOCB, the Text Response parser and the address texts it uses,
// on crafted byte buffers: well-formed, malformed, truncated and overfull.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "access/discovery_replies.h"
#include "base/status.h"

namespace {

// The texts below that carry a port use 3260 or a neighbour of it, so a record holding 4000 shows
// that the port came from the caller's default.
constexpr uint16_t kDefaultPort = 4000;
// Not zero, so a byte that was left alone can be told from one that was cleared.
constexpr uint8_t kFill = 0xAA;

// An address that appears in none of the texts, so finding it in a record proves the default was
// used. Type stays zero, as it does in ipv4().
ISCSIIPADDR defaultAddress() {
  ISCSIIPADDR address{};
  const uint8_t bytes[] = {192, 0, 2, 9};
  memcpy(address.IPAddress, bytes, sizeof bytes);
  return address;
}

/// The strings, each followed by its NUL; the last one without it when `terminated` is false.
std::vector<uint8_t> textData(std::initializer_list<std::string_view> strings,
                              bool terminated = true) {
  std::vector<uint8_t> data;
  for (std::string_view text : strings) {
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
  }
  // Drops the NUL just added to the last string. This needs at least one string, since pop_back()
  // on an empty vector is undefined.
  if (!terminated) data.pop_back();
  return data;
}

/// Parses `data` into `capacity` records followed by a guard record that must stay untouched.
struct Parse {
  RVXGT_STATUS status;
  // The count as the parser left it: the records the data calls for, which can exceed the
  // capacity.
  uint32_t count;
  std::vector<DISCOVERED_TARGET> records;
};

// Runs the parser once and checks the guard itself, so each test that calls it also tests for
// writes past the capacity.
Parse parse(const std::vector<uint8_t>& data, uint32_t capacity) {
  std::vector<DISCOVERED_TARGET> records(capacity + 1);
  // The fill covers the usable records too, so the zeros expectRecord() wants have to be written
  // by the parser.
  memset(records.data(), kFill, records.size() * sizeof(DISCOVERED_TARGET));
  // An exact copy, so that a read past the end is one past an allocation.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size()]);
  // An empty vector may return a null data(), which memcpy must not be given even for zero bytes.
  if (!data.empty()) memcpy(exact.get(), data.data(), data.size());
  // Goes in as the capacity and comes back as the number of records needed.
  uint32_t count = capacity;
  const RVXGT_STATUS status =
      oxutil_ParseTextCommandPDU(0, records.data(), exact.get(), uint32_t(data.size()), &count,
                                 kDefaultPort, defaultAddress());
  // A reference into the vector, so it has to be checked before the resize below removes that
  // element.
  const DISCOVERED_TARGET& guard = records[capacity];
  const auto* guardBytes = reinterpret_cast<const uint8_t*>(&guard);
  for (size_t i = 0; i < sizeof guard; ++i) EXPECT_EQ(guardBytes[i], kFill) << "guard byte " << i;
  // With capacity 1 and a count of 2, one record is kept. Without the minimum, the resize would
  // append blank records the parser never wrote.
  records.resize(std::min(capacity, count));
  return {status, count, records};
}

/// The record the parser should produce: everything but these fields zero.
DISCOVERED_TARGET target(std::string_view name, const ISCSIIPADDR& address, uint16_t port,
                         uint16_t tag) {
  // The zeros also end the name, because the copy below brings no NUL. The name must therefore be
  // shorter than the Name array.
  DISCOVERED_TARGET record{};
  memcpy(record.Name, name.data(), name.size());
  record.IPADD = address;
  record.Port = port;
  record.TPGID = tag;
  return record;
}

// The other twelve address bytes stay zero, and expectRecord() compares all sixteen, so leftovers
// behind an IPv4 address are noticed.
ISCSIIPADDR ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  ISCSIIPADDR address{};
  address.IPAddress[0] = a;
  address.IPAddress[1] = b;
  address.IPAddress[2] = c;
  address.IPAddress[3] = d;
  return address;
}

// Takes at most sixteen bytes, as the copy has no bound of its own.
ISCSIIPADDR ipv6(std::initializer_list<uint8_t> bytes) {
  ISCSIIPADDR address{};
  std::copy(bytes.begin(), bytes.end(), address.IPAddress);
  address.Type = kAddressIPv6;
  return address;
}

// The single comparisons come first so that a failure names the field. The comparison of the whole
// record then catches what they pass over, such as fill bytes behind the name's NUL.
void expectRecord(const DISCOVERED_TARGET& actual, const DISCOVERED_TARGET& expected) {
  EXPECT_STREQ(actual.Name, expected.Name);
  EXPECT_EQ(actual.IPADD.Type, expected.IPADD.Type);
  EXPECT_EQ(0, memcmp(actual.IPADD.IPAddress, expected.IPADD.IPAddress, 16));
  EXPECT_EQ(actual.Port, expected.Port);
  EXPECT_EQ(actual.TPGID, expected.TPGID);
  EXPECT_EQ(0, memcmp(&actual, &expected, sizeof actual)) << "other bytes are not zero";
}

const ISCSIIPADDR kFe80Two = ipv6({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});

struct AddressCase {
  // The text after "TargetAddress=", without the key.
  const char* value;
  ISCSIIPADDR address;
  uint16_t port;
  uint16_t tag;
};

TEST(TextResponse, ReadsEveryAddressForm) {
  const AddressCase cases[] = {
      {"10.0.0.5:3260,2", ipv4(10, 0, 0, 5), 3260, 2},
      {"10.0.0.5,2", ipv4(10, 0, 0, 5), kDefaultPort, 2},
      {"10.0.0.5", ipv4(10, 0, 0, 5), kDefaultPort, 0},
      {"10.0.0.5:0,1", ipv4(10, 0, 0, 5), kDefaultPort, 1},
      {"10.0.0.5:3261", ipv4(10, 0, 0, 5), 3261, 0},
      {"10.0.0.5:3260,", ipv4(10, 0, 0, 5), 3260, 0},
      {"[fe80::2]:3261,7", kFe80Two, 3261, 7},
      {"[fe80::2],7", kFe80Two, kDefaultPort, 7},
      {"[fe80::2]", kFe80Two, kDefaultPort, 0},
      {"[::ffff:10.1.2.3]:3260,1", ipv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 1, 2, 3}),
       3260, 1},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.value);
    const Parse result =
        parse(textData({"TargetName=iqn.a", std::string("TargetAddress=") + c.value}), 4);
    EXPECT_EQ(result.status, RVXGT_NONE);
    // The record is read next, and with a count of 0 the vector would be empty.
    ASSERT_EQ(result.count, 1u);
    expectRecord(result.records[0], target("iqn.a", c.address, c.port, c.tag));
  }
}

// A bad address differs from a missing one: iqn.bad gets no record, not even one with the default
// address, and the status is an error. The record finished before it stays valid and counted.
TEST(TextResponse, RefusesAMalformedAddressAndKeepsTheTargetsBeforeIt) {
  // The table below keeps a pointer into this string, so the string has to outlive it.
  const std::string longIpv6 = "[" + std::string(40, '1') + "]";
  const char* values[] = {
      "storage.example:3260,1",  // a host name
      "a.b.c.d:3260,1",          // four parts that are no numbers
      "10.0.0:3260",
      "10.0.0.256",
      "10.0.0.5.6",
      "10.0.0.5:70000",
      "10.0.0.5:32x0,1",
      "10.0.0.5:3260,1x",
      "10.0.0.5;3260",
      "[fe80::2",
      "[1::2::3]:3260",
      "[fe80::2]x",
      "[]",
      longIpv6.c_str(),
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    const Parse result =
        parse(textData({"TargetName=iqn.ok", "TargetAddress=10.0.0.1:3260,1", "TargetName=iqn.bad",
                        std::string("TargetAddress=") + value}),
              4);
    EXPECT_EQ(result.status, RVXGT_UNKNOWN);
    ASSERT_EQ(result.count, 1u);
    expectRecord(result.records[0], target("iqn.ok", ipv4(10, 0, 0, 1), 3260, 1));
  }
}

TEST(TextResponse, RefusesMalformedNamesAndCutsLongOnes) {
  const std::string tooLong = "TargetName=" + std::string(300, 'n');
  // One fault in each: a name of 300 characters, a first key other than TargetName, a name key
  // without '=', an address key without '=', and an empty string after a complete target.
  const std::vector<std::vector<uint8_t>> refused = {
      textData({tooLong, "TargetAddress=10.0.0.5"}),
      textData({"TargetAlias=disk", "TargetAddress=10.0.0.5"}),
      textData({"TargetName", "TargetAddress=10.0.0.5"}),
      textData({"TargetName=iqn.a", "TargetAddress"}),
      textData({"TargetName=iqn.a", "TargetAddress=10.0.0.5", ""}),
  };
  for (const auto& data : refused) {
    EXPECT_EQ(parse(data, 4).status, RVXGT_UNKNOWN);
  }

  // Lies between the two limits: 230 characters are accepted but cut to 223, while the 300 above
  // are refused.
  const std::string name(230, 'n');
  const Parse result = parse(textData({"TargetName=" + name, "TargetAddress=10.0.0.5:3260,1"}), 1);
  ASSERT_EQ(result.count, 1u);
  // Name is read as a C string here, so this also requires a NUL right after character 223.
  EXPECT_EQ(std::string(result.records[0].Name), name.substr(0, 223));
}

TEST(TextResponse, GivesEachAddressARecordAndATargetWithoutOneTheDefault) {
  // Two records for iqn.a, one for iqn.b and one for iqn.c make four, which leaves half of the
  // capacity of eight unused.
  const Parse result = parse(textData({"TargetName=iqn.a", "TargetAddress=10.0.0.5:3260,1",
                                       "TargetAddress=[fe80::2]:3261,2", "TargetName=iqn.b",
                                       "TargetName=iqn.c", "TargetAddress=10.0.0.6"}),
                             8);
  EXPECT_EQ(result.status, RVXGT_NONE);
  ASSERT_EQ(result.count, 4u);
  expectRecord(result.records[0], target("iqn.a", ipv4(10, 0, 0, 5), 3260, 1));
  expectRecord(result.records[1], target("iqn.a", kFe80Two, 3261, 2));
  // A target without an address gets the portal's; the name after it starts the next target.
  expectRecord(result.records[2], target("iqn.b", defaultAddress(), kDefaultPort, 0));
  // Here the address is given and just the port falls back to the default.
  expectRecord(result.records[3], target("iqn.c", ipv4(10, 0, 0, 6), kDefaultPort, 0));
}

// The same TargetAlias key is refused when it is the first string. After a name it is skipped, and
// iqn.a is closed with the default address once the next name arrives.
TEST(TextResponse, PassesOverAnotherKeyAfterANameWithoutAddress) {
  const Parse result = parse(textData({"TargetName=iqn.a", "TargetAlias=x", "TargetName=iqn.b",
                                       "TargetAddress=10.0.0.5:3260,1"}),
                             4);
  EXPECT_EQ(result.status, RVXGT_NONE);
  ASSERT_EQ(result.count, 2u);
  expectRecord(result.records[0], target("iqn.a", defaultAddress(), kDefaultPort, 0));
  expectRecord(result.records[1], target("iqn.b", ipv4(10, 0, 0, 5), 3260, 1));
}

TEST(TextResponse, ReadsAnUnterminatedLastString) {
  // The last digit of the port is the last byte of the allocation, so the parser has to stop by
  // length and not by looking for a NUL.
  Parse result = parse(textData({"TargetName=iqn.a", "TargetAddress=10.0.0.5:3260"}, false), 2);
  ASSERT_EQ(result.count, 1u);
  expectRecord(result.records[0], target("iqn.a", ipv4(10, 0, 0, 5), 3260, 0));
  // The same ending inside a name, which also takes the path that fills in the default address.
  result = parse(textData({"TargetName=iqn.a"}, false), 2);
  ASSERT_EQ(result.count, 1u);
  expectRecord(result.records[0], target("iqn.a", defaultAddress(), kDefaultPort, 0));
}

TEST(TextResponse, CountsWhatDoesNotFit) {
  const auto data = textData({"TargetName=iqn.a", "TargetAddress=10.0.0.5:3260,1",
                              "TargetName=iqn.b", "TargetAddress=10.0.0.6:3260,1"});
  // The first target is written and the second merely counted, so the count of 2 tells a caller
  // how much room to bring next time.
  const Parse result = parse(data, 1);
  EXPECT_EQ(result.status, RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(result.count, 2u);
  expectRecord(result.records[0], target("iqn.a", ipv4(10, 0, 0, 5), 3260, 1));

  // With capacity 0 the guard is the sole record, so parse() checks that nothing at all is
  // written.
  EXPECT_EQ(parse(data, 0).count, 2u);
  // No data means no targets, which is a success and not a malformed response.
  EXPECT_EQ(parse({}, 3).status, RVXGT_NONE);
  EXPECT_EQ(parse({}, 3).count, 0u);
}

TEST(TextResponse, SurvivesEveryTruncationAndRandomDamage) {
  // Whole, this yields four records: two for disk0, the default one for disk1 and one for disk2.
  // The capacity of 2 used below therefore makes the overflow path run as well.
  const auto valid = textData(
      {"TargetName=iqn.2026-01.example.store:disk0", "TargetAddress=192.0.2.100:3260,1",
       "TargetAddress=[2001:db8::100]:3260,1", "TargetName=iqn.2026-01.example.store:disk1",
       "TargetName=iqn.2026-01.example.store:disk2", "TargetAddress=192.0.2.100,1"});
  const auto allowed = [](RVXGT_STATUS status) {
    return status == RVXGT_NONE || status == RVXGT_BUFFER_TOO_SMALL || status == RVXGT_UNKNOWN;
  };
  // Runs through the full length too, so the undamaged text is the last case.
  for (size_t length = 0; length <= valid.size(); ++length) {
    const Parse result = parse(std::vector<uint8_t>(valid.begin(), valid.begin() + length), 2);
    EXPECT_TRUE(allowed(result.status)) << length;
  }
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(2026);
  // Mostly the characters the parser splits on, which reach more of its branches than random bytes
  // would.
  const uint8_t interesting[] = {0, '=', ':', ',', '[', ']', '.', '9', 0xFF};
  for (int round = 0; round < 3000; ++round) {
    // The added 1 lets the prefix be the whole text; a length of 0 is possible as well.
    std::vector<uint8_t> damaged(valid.begin(), valid.begin() + random() % (valid.size() + 1));
    // One to three hits. The test for emptiness also keeps the modulo below from dividing by zero.
    for (int hits = 1 + random() % 3; hits > 0 && !damaged.empty(); --hits) {
      damaged[random() % damaged.size()] = interesting[random() % std::size(interesting)];
    }
    EXPECT_TRUE(allowed(parse(damaged, 2).status));
  }
}

TEST(TextRequest, BuildsTheFirstRequestWithItsDataAndAContinuationWithout) {
  std::array<uint8_t, 64> pdu;
  pdu.fill(kFill);
  // The tag chooses the form: with the first-request tag the 48-byte header is followed by 16
  // bytes of data, 64 together.
  EXPECT_EQ(oxutil_BuildTextCmdPdu(pdu.data(), 0x01020304, kFirstTargetTransferTag), 64u);
  EXPECT_EQ(pdu[0], 0x44);
  EXPECT_EQ(pdu[1], 0x80);
  // Bytes 2, 3 and 32 to 47 are not written by the builder, so their content is whatever the
  // caller's buffer held.
  EXPECT_EQ(pdu[2], kFill);
  EXPECT_EQ(pdu[3], kFill);
  // The length is stored high byte first: 16 is the fifteen characters of "SendTargets=All" and
  // their NUL.
  EXPECT_EQ((std::array<uint8_t, 4>{pdu[4], pdu[5], pdu[6], pdu[7]}),
            (std::array<uint8_t, 4>{0, 0, 0, 16}));
  for (size_t i = 8; i < 16; ++i) EXPECT_EQ(pdu[i], 0) << "LUN byte " << i;
  for (size_t i = 24; i < 32; ++i) EXPECT_EQ(pdu[i], 0) << "sequence byte " << i;
  const uint32_t tag = 0x01020304;
  // Both tags are compared in the host's own byte order, unlike the length above.
  EXPECT_EQ(0, memcmp(pdu.data() + 16, &tag, 4));
  EXPECT_EQ(0, memcmp(pdu.data() + 20, &kFirstTargetTransferTag, 4));
  for (size_t i = 32; i < 48; ++i) EXPECT_EQ(pdu[i], kFill) << i;
  EXPECT_EQ(0, memcmp(pdu.data() + 48, "SendTargets=All", 16));

  // Filled again, as otherwise the data of the first request would still stand at byte 48 and hide
  // whether the second call wrote there.
  pdu.fill(kFill);
  EXPECT_EQ(oxutil_BuildTextCmdPdu(pdu.data(), 7, 0x55), 48u);
  EXPECT_EQ(pdu[7], 0);
  EXPECT_EQ(pdu[20], 0x55);
  EXPECT_EQ(pdu[48], kFill);
}

TEST(TextRequest, BuildsTheIocbWithNothingElseSet) {
  std::array<uint8_t, 64> iocb;
  iocb.fill(kFill);
  // 511 is 0x1FF and needs two bytes, so a lost high byte or a swapped order would show.
  oxutil_buildPTIOCB(iocb.data(), 511, kTextControlContinue, 64, kTextTimeout);
  // Starts from zero while the block was filled with 0xAA, so the builder must clear what it does
  // not set.
  std::array<uint8_t, 64> expected{};
  expected[0] = 0x52;
  expected[3] = 1;
  expected[8] = 0xFF;  // 511
  expected[9] = 0x01;
  expected[10] = 0xFF;  // 511 | 0x300
  expected[11] = 0x03;
  expected[12] = 0x08;  // 0x1208
  expected[13] = 0x12;
  expected[14] = 10;
  expected[24] = 64;
  expected[46] = 15;
  EXPECT_EQ(iocb, expected);
}

TEST(AddressText, SplitsDottedPartsInPlace) {
  // The texts are arrays and not literals, so the routine may write into them.
  char text[] = "1.2.3.4:3260,1";
  uint8_t bytes[4] = {};
  // The last part ends at the colon: "4:3260,1" counts as 4.
  EXPECT_EQ(oxutil_parseIPAddress(text, bytes, 4), 4);
  EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
            (std::array<uint8_t, 4>{1, 2, 3, 4}));
  // Empty parts are skipped, leaving "7", "300" and "x". A part keeps its low byte, so 300 becomes
  // 44, and one without digits becomes 0 yet still counts. The returned count alone does not prove
  // a numeric address.
  char gaps[] = "..7..300.x";
  EXPECT_EQ(oxutil_parseIPAddress(gaps, bytes, 4), 3);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1], 300 & 0xFF);
  EXPECT_EQ(bytes[2], 0);
  char host[] = "storage.example";
  EXPECT_EQ(oxutil_parseIPAddress(host, bytes, 4), 2);
  char many[] = "1.2.3.4.5";
  // The last argument bounds both the parts read and the bytes written.
  EXPECT_EQ(oxutil_parseIPAddress(many, bytes, 2), 2);
  EXPECT_EQ(oxutil_parseIPAddress(nullptr, bytes, 4), 0);
}

TEST(AddressText, ReadsTheIpv6TextForms) {
  struct Case {
    const char* text;
    int32_t result;
    std::array<uint8_t, 16> bytes;
  };
  // In "12345" the group overflows sixteen bits and keeps the low ones, 0x2345. A dotted ending
  // needs all four parts, and a dotted address with no colons is refused.
  const Case cases[] = {
      {"::1", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"fe80::1", 0, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"1::", 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"::", 0, {}},
      {"::ffff:1.2.3.4", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 2, 3, 4}},
      {"2001:DB8:0:1:2:3:4:12345",
       0,
       {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0x23, 0x45}},
      {"1::2::3", -1, {}},
      {"1:2:3", -1, {}},
      {"1:2:3:4:5:6:7:8:9", -1, {}},
      {"::1.2.3", -1, {}},
      {"1.2.3.4", -1, {}},
      {"", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<uint8_t, 16> bytes{};
    ASSERT_EQ(oxutil_inet6_addr(c.text, bytes.data()), c.result);
    if (c.result == 0) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
  // 47 characters are read, 48 are not.
  std::array<uint8_t, 16> bytes{};
  // Eight groups of five digits and seven colons make 47. The next text has one more leading zero,
  // so its length is what gets it refused.
  EXPECT_EQ(oxutil_inet6_addr("00001:00002:00003:00004:00005:00006:00007:00008", bytes.data()), 0);
  EXPECT_EQ(bytes[15], 8);
  EXPECT_EQ(oxutil_inet6_addr("000001:00002:00003:00004:00005:00006:00007:00008", bytes.data()),
            -1);
  EXPECT_EQ(oxutil_inet6_addr("::ffff:255.255.255.255", bytes.data()), 0);
}

}  // namespace
