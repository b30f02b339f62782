// iSNS query responses on crafted driver buffers (the message at byte 288): one record per
// distinct portal, refused and record-less responses, full arrays, truncation and damage; and the
// copies of the older request's target records.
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

// The status a refused response gets. The tests expect no records to be counted with it, unlike
// the quiet end with RVXGT_NONE and a count of zero.
constexpr RVXGT_STATUS kMalformed = 0xFFFFFFFF;
// Written over the records before parsing, so that bytes the parser leaves alone can be told from
// bytes it clears.
constexpr uint8_t kFill = 0xAA;
constexpr uint16_t kQueryResponse = 0x8002;

// Attribute tags of the message. A portal can arrive under two pairs of tags, 16 and 17 or 49 and
// 50, and both pairs describe the same kind of address and port.
enum Tag : uint32_t {
  kDelimiter = 0,
  kEntityProtocol = 2,
  kPortalIp = 16,
  kPortalPort = 17,
  kName = 32,
  kNodeType = 33,
  kAlias = 34,
  kPgPortalIp = 49,
  kPgPortalPort = 50,
  kPgTag = 51,
  kDiscoveryDomain = 2065,
};

using Address = std::array<uint8_t, 16>;
// An IPv4 address mapped into IPv6: ten zero bytes, two of 0xFF, then 192.0.2.100.
constexpr Address kMapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 0, 2, 100};
constexpr Address kLinkLocal{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

/// A driver buffer holding one iSNS message, built attribute by attribute.
class Reply {
 public:
  // Leaves the driver's bytes before the message at zero and writes the version and function into
  // the header. The status is appended after the header as the first payload word, so it counts
  // towards the PDU length.
  explicit Reply(uint16_t function = kQueryResponse, uint32_t status = 0) {
    bytes_.resize(kIsnsMessageOffset + kIsnsHeaderSize);
    put16(kIsnsMessageOffset, 1);
    put16(kIsnsMessageOffset + 2, function);
    word(status);
  }

  // Appends tag, length and value. The length is the value's size as given and nothing is padded
  // here, so callers pass values of whole words.
  Reply& attribute(uint32_t tag, const std::vector<uint8_t>& value) {
    word(tag);
    word(uint32_t(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
  }
  Reply& number(uint32_t tag, uint32_t value) {
    return attribute(
        tag, {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
  }
  /// A text with its NUL, padded to whole words.
  Reply& text(uint32_t tag, std::string_view text) {
    std::vector<uint8_t> value(text.begin(), text.end());
    // The five characters of "iqn.t" become 8 bytes. A text whose length is already a multiple of
    // four gets four zero bytes more, so a NUL is present whatever the length.
    value.resize((text.size() + 4) & ~size_t{3}, 0);
    return attribute(tag, value);
  }
  Reply& address(uint32_t tag, const Address& address) {
    return attribute(tag, std::vector<uint8_t>(address.begin(), address.end()));
  }
  Reply& portal(const Address& address, uint16_t port, bool portalGroup = false) {
    // The parameter hides the method of the same name, hence the explicit this.
    this->address(portalGroup ? kPgPortalIp : kPortalIp, address);
    // The port travels as a 32-bit word with its upper half zero.
    return number(portalGroup ? kPgPortalPort : kPortalPort, port);
  }
  /// The message key and its delimiter.
  Reply& key() { return text(kName, "iqn.2026-01.example:initiator").attribute(kDelimiter, {}); }

  /// The whole buffer, its PDU length set to what was added unless given.
  std::vector<uint8_t> bytes(int pduLength = -1) const {
    std::vector<uint8_t> out = bytes_;
    // The PDU length leaves out the driver's bytes and the header but includes the status word. A
    // given length is written as it is, which lets a test make the header disagree with the
    // buffer.
    const size_t length =
        pduLength >= 0 ? size_t(pduLength) : out.size() - kIsnsMessageOffset - kIsnsHeaderSize;
    out[kIsnsMessageOffset + 4] = uint8_t(length >> 8);
    out[kIsnsMessageOffset + 5] = uint8_t(length);
    return out;
  }

 private:
  void put16(size_t at, uint16_t value) {
    bytes_[at] = uint8_t(value >> 8);
    bytes_[at + 1] = uint8_t(value);
  }
  void word(uint32_t value) {
    // Most significant byte first, the byte order of the message.
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(uint8_t(value >> shift));
  }

  std::vector<uint8_t> bytes_;
};

/// A full description of one target, as the server sends it.
Reply diskReply() {
  // The one portal is described twice, first by itself and then as a member of a portal group with
  // tag 1, so a parser that did not merge equal portals would give two records.
  Reply reply;
  reply.key()
      .number(kEntityProtocol, 2)
      .text(kName, "iqn.2026-01.example.store:disk0")
      .number(kNodeType, 1)
      .text(kAlias, "disk0")
      .portal(kMapped, 3260)
      .portal(kMapped, 3260, true)
      .number(kPgTag, 1)
      .number(kDiscoveryDomain, 7);
  return reply;
}

/// The records of a query's responses, with a guard record after the capacity.
class Query {
 public:
  // One record more than the capacity is allocated; it is the guard that parse() checks. position_
  // points into records_, so a copied Query would still write to the records of the first.
  explicit Query(uint32_t capacity) : capacity_(capacity), records_(capacity + 1) {
    memset(records_.data(), kFill, records_.size() * sizeof(ISNS_DISCOVERED_TARGET));
    position_ = records_.data();
  }

  RVXGT_STATUS parse(const std::vector<uint8_t>& buffer) {
    return parse(buffer, uint32_t(buffer.size()));
  }
  RVXGT_STATUS parse(const std::vector<uint8_t>& buffer, uint32_t length) {
    // An exact copy of `length` bytes, so that a read past them is one past an allocation.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[length]);
    // Nothing is copied for a length of zero, where the source may be a null pointer. Lengths
    // above the buffer's size would leave the tail of the copy unset; the tests here stay at or
    // below it.
    if (length != 0) memcpy(exact.get(), buffer.data(), std::min<size_t>(length, buffer.size()));
    // position_ and count_ are carried from call to call, so a second parse() continues the same
    // query instead of starting again.
    const RVXGT_STATUS status =
        oxutil_parseiSNSBuffer(0, &position_, exact.get(), &count_, capacity_, length);
    // The position moves only for stored records while the count goes on: with a capacity of 2 and
    // 3 portals found, it has moved by 2.
    EXPECT_EQ(position_ - records_.data(), std::min(count_, capacity_));
    const auto* guard = reinterpret_cast<const uint8_t*>(&records_[capacity_]);
    for (size_t i = 0; i < sizeof(ISNS_DISCOVERED_TARGET); ++i) EXPECT_EQ(guard[i], kFill);
    return status;
  }

  uint32_t count() const { return count_; }
  const ISNS_DISCOVERED_TARGET& operator[](size_t i) const { return records_[i]; }

 private:
  uint32_t capacity_;
  uint32_t count_ = 0;
  std::vector<ISNS_DISCOVERED_TARGET> records_;
  ISNS_DISCOVERED_TARGET* position_;
};

// Takes all 16 bytes, so that a comparison also covers the 12 that an IPv4 address leaves unused.
Address addressOf(const IsnsPortal& portal) {
  Address address;
  memcpy(address.data(), portal.Addr.IPAddress, address.size());
  return address;
}

TEST(IsnsResponse, GivesATargetReportedTwiceOneRecord) {
  Query query(4);
  EXPECT_EQ(query.parse(diskReply().bytes()), RVXGT_NONE);
  ASSERT_EQ(query.count(), 1u);

  // Compared as a whole with a record that held kFill before parsing, so unused portals and the
  // tails of the texts have to be zero as well.
  ISNS_DISCOVERED_TARGET expected{};
  expected.PortalCount = 1;
  const uint8_t ipv4[] = {192, 0, 2, 100};
  memcpy(expected.Portal[0].Addr.IPAddress, ipv4, sizeof ipv4);
  expected.Portal[0].Addr.Type = kAddressIPv4;
  expected.Portal[0].Port = 3260;
  // 0x10000 marks the tag as valid and the low half is the tag itself, here 1.
  expected.Portal[0].PortalGroupTag = 0x10001;
  expected.Tag2065Value = 7;
  strcpy(expected.iSCSIName, "iqn.2026-01.example.store:disk0");
  strcpy(expected.Alias, "disk0");
  EXPECT_EQ(0, memcmp(&query[0], &expected, sizeof expected));
}

TEST(IsnsResponse, StoresAMappedAddressAsIpv4AndAnyOtherWhole) {
  Query query(4);
  Reply reply;
  // The second portal comes under the portal group tags but no PG Tag follows it.
  reply.key().text(kName, "iqn.t").portal(kMapped, 3260).portal(kLinkLocal, 3261, true);
  EXPECT_EQ(query.parse(reply.bytes()), RVXGT_NONE);
  ASSERT_EQ(query.count(), 2u);
  EXPECT_EQ(query[0].Portal[0].Addr.Type, kAddressIPv4);
  EXPECT_EQ(addressOf(query[0].Portal[0]),
            (Address{192, 0, 2, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(query[1].Portal[0].Addr.Type, kAddressIPv6);
  EXPECT_EQ(addressOf(query[1].Portal[0]), kLinkLocal);
  EXPECT_EQ(query[1].Portal[0].Port, 3261);
  // Without a PG Tag the word says only that it is valid.
  EXPECT_EQ(query[1].Portal[0].PortalGroupTag, 0x10000u);
}

TEST(IsnsResponse, CountsTheLastOfEqualPortalsAndWhatDoesNotFit) {
  Address second = kMapped;
  second[15] = 101;
  Address third = kMapped;
  third[15] = 102;
  Reply reply;
  // The portals end in 100, 101, 100 again and 102. Only the later 100 counts, so the order is
  // 101, 100, 102: the first two fill the records and the third is merely counted.
  reply.key().text(kName, "iqn.t").portal(kMapped, 3260).portal(second, 3260);
  reply.portal(kMapped, 3260, true).portal(third, 3260);
  Query query(2);
  EXPECT_EQ(query.parse(reply.bytes()), RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(query.count(), 3u);
  EXPECT_EQ(query[0].Portal[0].Addr.IPAddress[3], 101);
  EXPECT_EQ(query[1].Portal[0].Addr.IPAddress[3], 100);

  // A later response of the query only counts.
  const ISNS_DISCOVERED_TARGET first = query[0];
  // The records are full and the count stands at 3, so the one distinct portal of this response
  // raises it to 4 and must leave the stored records alone.
  EXPECT_EQ(query.parse(diskReply().bytes()), RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(query.count(), 4u);
  EXPECT_EQ(0, memcmp(&query[0], &first, sizeof first));
}

TEST(IsnsResponse, RefusesMalformedAndFailedResponses) {
  const std::vector<uint8_t> valid = diskReply().bytes();
  // With no delimiter after it, the key is not separated from the attributes that answer the
  // query.
  Reply noDelimiter;
  noDelimiter.text(kName, "iqn.key").text(kName, "iqn.t").portal(kMapped, 3260);
  Reply noName;
  noName.key().portal(kMapped, 3260);
  Reply emptyName;
  emptyName.key().text(kName, "").portal(kMapped, 3260);
  const std::vector<std::vector<uint8_t>> refused = {
      Reply(0x8001).key().text(kName, "iqn.t").bytes(),
      Reply(kQueryResponse, 3).key().text(kName, "iqn.t").bytes(),
      diskReply().bytes(int(valid.size())),  // longer than the buffer
      Reply().bytes(2),                      // no room for the status
      noDelimiter.bytes(),
      noName.bytes(),
      emptyName.bytes(),
      std::vector<uint8_t>(valid.begin(), valid.begin() + kIsnsMessageOffset + 11),
      {},
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    // A fresh query for each buffer, since the count would otherwise carry over.
    Query query(4);
    EXPECT_EQ(query.parse(refused[i]), kMalformed) << i;
    EXPECT_EQ(query.count(), 0u);
  }
}

TEST(IsnsResponse, EndsWithoutRecordsForANonTargetOrAnOverlongName) {
  Reply initiatorToo;
  // Node type is a set of bits: 1 is a target and 2 an initiator, so 3 is both. Such a node ends
  // the parse without an error.
  initiatorToo.key().text(kName, "iqn.t").number(kNodeType, 3).portal(kMapped, 3260);
  Reply longName;
  // 257 characters and 256 characters both pad to 260 bytes, yet the next test has the shorter
  // name accepted. The limit therefore applies to the text up to its NUL, not to the attribute's
  // length.
  longName.key().text(kName, std::string(257, 'n')).portal(kMapped, 3260);
  for (const Reply& reply : {initiatorToo, longName}) {
    Query query(4);
    EXPECT_EQ(query.parse(reply.bytes()), RVXGT_NONE);
    EXPECT_EQ(query.count(), 0u);
  }
}

TEST(IsnsResponse, CutsNamesAndAliasesToTheirFields) {
  Reply reply;
  // Both texts are one character longer than their fields can hold beside a terminator, so 255 and
  // 31 characters remain.
  reply.key().text(kName, std::string(256, 'n')).text(kAlias, std::string(32, 'a'));
  // The second alias, of 33 characters, does not replace the first.
  reply.portal(kMapped, 3260).text(kAlias, std::string(33, 'b'));
  Query query(1);
  EXPECT_EQ(query.parse(reply.bytes()), RVXGT_NONE);
  EXPECT_EQ(std::string(query[0].iSCSIName), std::string(255, 'n'));
  EXPECT_EQ(std::string(query[0].Alias), std::string(31, 'a'));
}

TEST(IsnsResponse, StopsAtAnAttributeThatRunsPastTheMessage) {
  Reply reply;
  reply.key().text(kName, "iqn.t").number(kPortalPort, 99).portal(kMapped, 3260);
  reply.attribute(kAlias, std::vector<uint8_t>(8, 'x'));
  std::vector<uint8_t> bytes = reply.portal(kLinkLocal, 3261).bytes();
  // The alias, before the last portal's two attributes, claims 0x1008 bytes: neither it nor the
  // portal after it is read.
  const size_t alias = bytes.size() - (8 + 16) - (8 + 4) - (8 + 8);
  // The length is the word at alias + 4. Setting its third byte turns 00 00 00 08 into 00 00 10
  // 08.
  bytes[alias + 6] = 0x10;
  Query query(4);
  EXPECT_EQ(query.parse(bytes), RVXGT_NONE);
  ASSERT_EQ(query.count(), 1u);
  EXPECT_EQ(query[0].Portal[0].Port, 3260);  // a port before any portal belongs to none
  EXPECT_STREQ(query[0].Alias, "");
}

TEST(IsnsResponse, SurvivesEveryTruncationAndRandomDamage) {
  Reply reply = diskReply();
  // Adds a second distinct portal, which is more than the single record the queries below have
  // room for, so the full-array path is covered too.
  reply.portal(kLinkLocal, 3260).number(kPgTag, 9).text(kAlias, "x");
  const std::vector<uint8_t> valid = reply.bytes();
  const auto allowed = [](RVXGT_STATUS status) {
    return status == RVXGT_NONE || status == RVXGT_BUFFER_TOO_SMALL || status == kMalformed;
  };
  // The PDU length in the header stays that of the whole message while the buffer shrinks. The
  // last round passes the complete buffer.
  for (uint32_t length = 0; length <= valid.size(); ++length) {
    Query query(1);
    EXPECT_TRUE(allowed(query.parse(valid, length))) << length;
  }
  // The fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 random(4171);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = valid;
    // One to four bytes of the message are overwritten; the driver's bytes before it stay as they
    // are. At least a third of the hits write 0xFF, which makes for very large tags and lengths.
    for (int hits = 1 + random() % 4; hits > 0; --hits) {
      const size_t at = kIsnsMessageOffset + random() % (valid.size() - kIsnsMessageOffset);
      damaged[at] = uint8_t(random() % 3 == 0 ? 0xFF : random());
    }
    Query query(1);
    // The length is cut at random as well, so damage and truncation meet. parse() checks the guard
    // and the position each time.
    EXPECT_TRUE(allowed(query.parse(damaged, uint32_t(random() % (valid.size() + 1)))));
  }
}

DriverIsnsTarget driverTarget(uint32_t portals) {
  DriverIsnsTarget target;
  memset(&target, 'z', sizeof target);  // names without a terminator
  // The count may exceed the array: only kIsnsPortals entries are filled below, whatever is
  // claimed here.
  target.PortalCount = portals;
  target.DDID = 5;
  for (uint32_t i = 0; i < kIsnsPortals; ++i) {
    target.Portals[i] = {};
    target.Portals[i].Address.IPAddress[3] = uint8_t(10 + i);
    target.Portals[i].Port = uint16_t(3260 + i);
  }
  return target;
}

TEST(IsnsOlderRecords, CopyAtMostFourPortalsAndBoundedNames) {
  ISNS_DISCOVERED_TARGET record;
  memset(&record, kFill, sizeof record);
  // Claims seven portals where the array holds four, so trusting the count would read past it.
  const DriverIsnsTarget source = driverTarget(7);
  oxutil_copyiSNSTarget(&record, &source);
  EXPECT_EQ(record.PortalCount, kIsnsPortals);
  for (uint32_t i = 0; i < kIsnsPortals; ++i) {
    EXPECT_EQ(uint32_t{record.Portal[i].Addr.IPAddress[3]}, 10 + i);
    EXPECT_EQ(uint32_t{record.Portal[i].Port}, 3260 + i);
    EXPECT_EQ(record.Portal[i].PortalGroupTag, 0u);
  }
  EXPECT_EQ(record.Tag2065Value, 5u);
  EXPECT_EQ(std::string(record.iSCSIName), std::string(255, 'z'));
  EXPECT_EQ(std::string(record.Alias), std::string(31, 'z'));

  // Copied over the record that just held four portals. The third had port 3262 and must now read
  // zero, so the copy has to clear what it does not fill.
  const DriverIsnsTarget two = driverTarget(2);
  oxutil_copyiSNSTarget(&record, &two);
  EXPECT_EQ(record.PortalCount, 2u);
  EXPECT_EQ(record.Portal[2].Port, 0);
}

TEST(IsnsOlderRecords, CopyOneChosenPortal) {
  const DriverIsnsTarget source = driverTarget(4);
  // Left uninitialised, so the zero port expected in the second slot has to come from the call.
  ISNS_DISCOVERED_TARGET record;
  // The index counts from zero: portal 2 has address byte 10 + 2 and port 3260 + 2, and it lands
  // in the record's first slot.
  oxutil_iSNSTargetOnePortal(&record, &source, 2);
  EXPECT_EQ(record.PortalCount, 1u);
  EXPECT_EQ(record.Portal[0].Addr.IPAddress[3], 12);
  EXPECT_EQ(record.Portal[0].Port, 3262);
  EXPECT_EQ(record.Portal[1].Port, 0);
  EXPECT_EQ(record.Tag2065Value, 5u);

  // An index past the last portal or below zero leaves the record exactly as it was.
  const ISNS_DISCOVERED_TARGET before = record;
  oxutil_iSNSTargetOnePortal(&record, &source, 4);
  oxutil_iSNSTargetOnePortal(&record, &source, -1);
  EXPECT_EQ(0, memcmp(&record, &before, sizeof record));
}

}  // namespace
