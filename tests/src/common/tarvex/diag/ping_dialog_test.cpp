// The ping dialogue on simulated ports: which answers reach the adapter, which are refused with
// which message and result, and the range checks of the attempt count and packet size.
#include "diag/ping_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ids.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"

namespace {

// Feeds typed answers to the ping dialogue and checks its result, its messages and how far the
// questions went. The checks of count and packet size are first called directly with text and
// numbers, then reached through the dialogue. Later tests switch off port features or remove the
// current port, which shortens the dialogue or stops it before its first question.
class PingDialog : public LoadedPortsConsoleTest {};

TEST_F(PingDialog, TheChecksOfCountAndPacketSizeKeepTheirRangesAndLengths) {
  struct Case {
    const char* text;
    int32_t (*check)(const char*);
    int32_t result;
  };
  // Length is limited as well as value. A count may have seven characters, so "0000010" passes as
  // 10 while the same number with one more zero is refused. A packet size may have five, so
  // "000032" is refused although 32 is in range.
  const Case cases[] = {
      {"1000000", HBADIAG_validate_pingCountNumber, 0},
      {"0000010", HBADIAG_validate_pingCountNumber, 0},
      {"00000010", HBADIAG_validate_pingCountNumber, 100},  // eight characters
      {"0", HBADIAG_validate_pingCountNumber, 100},
      {"", HBADIAG_validate_pingCountNumber, 100},
      {nullptr, HBADIAG_validate_pingCountNumber, 100},
      {"64000", HBADIAG_valideat_pingPacketSize, 0},
      {"64001", HBADIAG_valideat_pingPacketSize, 100},
      {"65537", HBADIAG_valideat_pingPacketSize, 100},  // not wrapped to 1
      {"000032", HBADIAG_valideat_pingPacketSize, 100},
      {"", HBADIAG_valideat_pingPacketSize, 100},
  };
  for (const Case& c : cases) {
    clearPrinted();
    const char* shown = c.text != nullptr ? c.text : "(null)";
    EXPECT_EQ(c.check(c.text), c.result) << shown;
    const bool count = c.check == HBADIAG_validate_pingCountNumber;
    const char* range = count ? "Ping Count allowed range: 1 ... 1000000\n"
                              : "Packet Size allowed range: 1 ... 64000\n";
    // Each refusal prints the allowed range, and an accepted text must not print it.
    EXPECT_EQ(shows(range), c.result != 0) << shown;
  }
  // The numeric forms apply the same limits to a number that is already converted, just past the
  // upper end and at the lowest size.
  EXPECT_EQ(HBADIAG_validate_pingCountNumber_Numeric(1000001), 100);
  EXPECT_EQ(HBADIAG_valideat_pingPacketSize_Numeric(65537), 100);
  EXPECT_EQ(HBADIAG_valideat_pingPacketSize_Numeric(1), 0);
}

TEST_F(PingDialog, AnswersDecideWhetherAndWhatIsPinged) {
  struct Case {
    const char* name;
    const char* typed;
    uint32_t result;
    const char* shown;  // a line that must appear
    bool askedForCount;
  };
  // The answers are address, count, packet size and, for an IPv6 target, the number of the source
  // address. An empty size or source is accepted. A ping that gets no reply still gives result 0,
  // because the dialogue itself succeeded. A refused address ends it before the count is asked
  // for.
  const Case cases[] = {
      {"reachable portal", "192.0.2.100\n2\n\n", 0, "Ping to 192.0.2.100 successful (2 of 2).\n",
       true},
      {"unreachable address", "192.0.2.99\n1\n64000\n", 0, "Ping to 192.0.2.99 failed (1 of 1).\n",
       true},
      {"all zero", "0.0.0.0\n", 100, "Invalid IP address\n", false},
      {"broadcast", "255.255.255.255\n", 100, "Invalid IP address\n", false},
      {"no address", "portal\n", CORE_ERR_IP_ADD_INV, "Enter an IP Address:", false},
      {"count not digits", "192.0.2.100\n1x\n", 100, "Only digits are allowed\n", true},
      {"count too large", "192.0.2.100\n1000001\n", 100, "Ping Count allowed range", true},
      {"size not digits", "192.0.2.100\n1\n-5\n", 100, "Only digits are allowed\n", true},
      {"size too large", "192.0.2.100\n1\n64001\n", 100, "Packet Size allowed range", true},
      {"IPv6 source out of range", "2001:db8::100\n1\n\n4\n", 100, "Invalid selection\n", true},
      {"IPv6 source with leading zeros", "2001:db8::100\n1\n\n003\n", 0, "Ping to 2001:db8::100 ",
       true},
      {"IPv6 source empty", "2001:db8::100\n1\n\n\n", 0, "Ping to 2001:db8::100 ", true},
      {"end of input", "", 100, "Enter an IP Address:", false},
  };
  hbaEntry_t& hba = current(kModelY512);
  // The packet size and source address questions depend on these port features. Without them the
  // typed answers would no longer line up with the questions.
  ASSERT_NE(hba.IFW, nullptr);
  ASSERT_EQ(hba.IFW->acbSupported, 1u);
  ASSERT_NE(hba.IPv6Supported, 0u);
  for (const Case& c : cases) {
    typeInput(c.typed);
    clearPrinted();
    EXPECT_EQ(HBADIAG_Ping(), c.result) << c.name;
    EXPECT_TRUE(shows(c.shown)) << c.name;
    EXPECT_EQ(shows("Enter the number of PING attempts to make:"), c.askedForCount) << c.name;
    // A refused answer must stop the dialogue before a ping is sent, so no outcome line may
    // appear.
    if (c.result != 0) {
      EXPECT_FALSE(shows("Ping to ")) << c.name;
    }
  }
}

TEST_F(PingDialog, PortsWithoutTheControlBlockOrIPv6AskLess) {
  hbaEntry_t& hba = current(kModelY512);
  hba.IFW->acbSupported = 0;
  // Two answers are enough here: after the count the ping goes out without a question for the
  // size.
  typeInput("192.0.2.100\n1\n");
  EXPECT_EQ(HBADIAG_Ping(), 0u);
  EXPECT_FALSE(shows("packet size"));
  EXPECT_TRUE(shows("Ping to 192.0.2.100 successful (1 of 1).\n"));

  // The control block stays switched off from the first half, so this port lacks both features.
  hba.IPv6Supported = 0;
  typeInput("fe80::1\n1\n");
  // The first half printed a "Ping to" line, which would make the last check below fail.
  clearPrinted();
  EXPECT_EQ(HBADIAG_Ping(), CORE_ERR_IP_ADD_INV);
  EXPECT_TRUE(shows("Unexpected IPv6 address for selected adapter\n"));
  EXPECT_FALSE(shows("Which IPv6 address"));
  EXPECT_FALSE(shows("Ping to "));
}

TEST_F(PingDialog, WithoutACurrentPortNothingIsAsked) {
  currentHBAInstance = kNoCurrentPort;
  // The answers would make a valid ping, so the refusal comes from the absent port and not from
  // ended input.
  typeInput("192.0.2.100\n1\n");
  EXPECT_EQ(HBADIAG_Ping(), CORE_ERR_NO_HBA);
  EXPECT_FALSE(shows("Enter an IP Address:"));
}

}  // namespace
