// The address and prefix texts of the IPv6 caches, the neighbour state texts and the update-time
// breakdown of an entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "diag/ipv6_caches.h"
#include "support/bare_port.h"

namespace {

// Calls the IPv6 address and prefix formatters with caller-owned buffers, and the displays of boot
// time, destination entries and neighbour entries against captured console output. The display
// tests share a fixture: each puts a bare port in place when it needs one, runs a display on port
// 0 and compares the printed text. Because that text accumulates, a test clears it before checking
// a second output. The port is taken away again when the test ends.
TEST(Ipv6AddressText, FirstZeroRunIsShortened) {
  struct Case {
    uint8_t address[16];
    const char* text;
  };
  // Groups keep their leading zeros, so the bytes 0, 5 read 0005. One zero group is already a run:
  // the third row ends in a single one and still gets the double colon.
  const Case cases[] = {
      {{}, "::"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0x06, 0, 0x07},
       "2001:0db8::0005:0006:0007"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0},
       "2001:0db8:0001:0002:0003:0004:0005::"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "::0001"},
      // Only the first run is shortened.
      {{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0xab, 0xcd, 0, 0, 0, 0, 0, 1}, "fe80::abcd:0000:0000:0001"},
      {{0xfe, 0x80, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0xff, 0xff},
       "fe80:0001:0002:0003:0004:0005:0006:ffff"},
  };
  for (const Case& c : cases) {
    char text[kIpv6AddressTextSize];
    // The fill leaves no stray zero byte in the buffer, so a formatter that forgot its terminator
    // would fail the comparison.
    memset(text, 'x', sizeof text);
    EXPECT_STREQ(formatIPv6IP(c.address, text), c.text);
  }
}

TEST(Ipv6AddressText, PrefixHasItsLengthInBytesAtMostEight) {
  const uint8_t prefix[8] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1};
  struct Case {
    uint32_t bits;
    const char* text;
  };
  // The bits are divided by eight and cut to at most 8 bytes, then written in whole groups: 24
  // bits are 3 bytes but show two groups, 56 bits are 7 bytes and show four, 7 bits are no byte
  // and show nothing. Zero groups are not shortened here, unlike in an address.
  for (const Case& c :
       {Case{64, "2001:0db8:0000:0001"}, Case{0, ""}, Case{7, ""}, Case{48, "2001:0db8:0000"},
        Case{24, "2001:0db8"}, Case{56, "2001:0db8:0000:0001"}, Case{128, "2001:0db8:0000:0001"}}) {
    char text[kIpv6AddressTextSize];
    memset(text, 'x', sizeof text);
    EXPECT_STREQ(formatIPv6Prefix(prefix, c.bits, text), c.text) << c.bits;
  }
}

TEST(NeighborStates, NameTheSixStates) {
  // Only the two ends of the table are pinned, which catches a shifted order.
  EXPECT_STREQ(NeighborCacheState[0], "Invalid");
  EXPECT_STREQ(NeighborCacheState[5], "Reachable");
}

class UpdateTime : public ConsoleTest {
 protected:
  void TearDown() override {
    removeBarePort();
    ConsoleTest::TearDown();
  }
};

TEST_F(UpdateTime, BreakdownStartsAtTheFirstNonZeroPart) {
  // A port without the address control block shows the breakdown alone and answers 131.
  placeBarePort(kModelJ327).IFW->acbSupported = 0;
  struct Case {
    uint32_t seconds;
    uint32_t milliseconds;
    const char* line;
  };
  // Once a part is non-zero, the smaller ones follow even when they are 0, as 86400 seconds show.
  // Below one minute nothing is printed at all, whatever the milliseconds.
  for (const Case& c :
       {Case{59, 999, ""},
        Case{61, 500, "\tUpdate time (from FW boot) = ( 1 mins 1 secs 500 msecs )\n"},
        Case{86400, 0,
             "\tUpdate time (from FW boot) = ( 1 days 0 hours 0 mins 0 secs 0 "
             "msecs )\n"},
        Case{3600, 0, "\tUpdate time (from FW boot) = ( 1 hours 0 mins 0 secs 0 msecs )\n"}}) {
    clearPrinted();
    EXPECT_EQ(displayBootTime(0, c.seconds, c.milliseconds, 0),
              static_cast<int32_t>(CORE_ERR_NOT_SUPPORTED));
    EXPECT_EQ(printed(), c.line) << c.seconds;
  }
}

TEST_F(UpdateTime, DestinationEntriesWithoutTheFlagAreSkippedButCounted) {
  placeBarePort(kModelJ339).IFW->acbSupported = 0;
  // Entries 0 and 2 stay zeroed and so lack the valid flag.
  IPV6DESTINATIONENTRY entries[4] = {};
  entries[1].Flags = kDestinationValid;
  entries[1].PathMTU = 1500;
  entries[3].Flags = kDestinationValid;
  displayDestinationCacheForUsers(0, entries, 4, 0);
  // The printed number is the index in the array, not a running count of the shown entries.
  EXPECT_NE(printed().find("Destination Cache Entry number 1\n"), std::string::npos);
  EXPECT_NE(printed().find("Destination Cache Entry number 3\n"), std::string::npos);
  EXPECT_EQ(printed().find("Destination Cache Entry number 0\n"), std::string::npos);
  EXPECT_NE(printed().find("\tPath MTU = 1500\n\tDest IP Address = ::\n"), std::string::npos);
  EXPECT_EQ(printed().find("No Destination Cache entries"), std::string::npos);

  clearPrinted();
  entries[1].Flags = entries[3].Flags = 0;
  displayDestinationCacheForUsers(0, entries, 4, 0);
  EXPECT_EQ(printed(), "\nNo Destination Cache entries to display\n");
}

TEST_F(UpdateTime, UnknownNeighborStateHasAnEmptyText) {
  placeBarePort(kModelJ339).IFW->acbSupported = 0;
  IPV6NEIGHBORENTRY entry{};
  // 9 lies past the last named state, 5, so the name table must not be indexed with it; the line
  // keeps two blanks where the name would stand.
  entry.State = 9;
  displayNeighborCacheForUsers(0, &entry, 1, 0);
  EXPECT_NE(printed().find("\tState =  (0x9)\n"), std::string::npos) << printed();
}

TEST_F(UpdateTime, WithoutAPortSaysSo) {
  // 61 seconds would give a breakdown, but the missing port is reported first and alone.
  EXPECT_EQ(displayBootTime(0, 61, 0, 3), static_cast<int32_t>(CORE_ERR_NO_HBA));
  EXPECT_EQ(printed(), "No HBAs Detected in system\n\n");
}

}  // namespace
