// The iSNS parameter table: its shape and names, what each row takes, and what it writes into an
// iSNS record, above all the address type word each address row leaves.
#include "params/isns_param_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/firmware_records.h"
#include "base/isns_records.h"
#include "common/framework/console_fixture.h"

namespace {

class ISNSParamTable : public ConsoleTest {
 protected:
  // The table is global, so pending values are dropped here, before the base fixture is taken
  // down, and do not reach the next test.
  void TearDown() override {
    ISNSParam_clearAll();
    ConsoleTest::TearDown();
  }
  // Suits the address rows, whose get() returns 0 and puts its result in the text. The port row
  // returns its number instead and would fail the expectation.
  static std::string shown(uint32_t row, RVX_ISNS_CONFIG& isns) {
    char text[kParamGetTextSize] = {};
    EXPECT_EQ(ISNSParam[row].get(&isns, text), 0u);
    return text;
  }
};

TEST_F(ISNSParamTable, SixRowsFoundByKeywordThenOptionNameAndAnEndRow) {
  for (uint32_t i = 0; i < kISNSParamRows; ++i) {
    const paramEntry_t& row = ISNSParam[i];
    EXPECT_EQ(row.id, i);
    EXPECT_TRUE(row.read && row.set && row.check && row.toRecord && row.get) << i;
    EXPECT_EQ(row.groupMask, 0u);
    EXPECT_EQ(row.read(), 0u);
  }
  EXPECT_EQ(ISNSParam[kISNSParamRows].id, kParamEndId);
  EXPECT_EQ(ISNSParam[kISNSParamRows].kind, kParamExternal);
  // The slot after the end row is empty, with id 0. That is also the id of the first row, so a
  // loop has to stop at kParamEndId and not run on.
  EXPECT_EQ(ISNSParam[kISNSParamRows + 1].id, 0u);

  const struct {
    const char* name;
    int32_t row;
  } names[] = {{"ISNS_SWITCH", ISNS_PAR_ON}, {"ISNSIPv6ON", ISNS_PAR_IPV6_ON},
               {"ISNSA", ISNS_PAR_ADDRESS},  {"ISNS_Address_IPv6", ISNS_PAR_ADDRESS_IPV6},
               {"ISNSPORT", ISNS_PAR_PORT},  {"ISNS_PORT", ISNS_PAR_PORT}};
  for (const auto& name : names) {
    // The index starts at -2, a value that is no row, so a lookup that reported success without
    // setting it would be noticed.
    int32_t index = -2;
    EXPECT_EQ(FW_findParam(ISNSParam, name.name, &index), 0u) << name.name;
    EXPECT_EQ(index, name.row) << name.name;
  }
}

TEST_F(ISNSParamTable, EachRowTakesItsOwnTextsAndChecksPresenceOrThePortRange) {
  struct Case {
    uint32_t row;
    const char* text;
    bool taken;
    // What check() answers after the attempt, whether or not the text was taken. Port "65536" is
    // stored and fails only here, while "32o5" is refused by set() yet leaves a value that passes,
    // so a caller needs both answers.
    uint32_t check;
  };
  const Case cases[] = {
      {ISNS_PAR_ON, "on", true, 0},
      {ISNS_PAR_ON, "maybe", false, 0},  // the refused text leaves a zero value behind
      {ISNS_PAR_IPV6_ON, "off", true, 0},
      {ISNS_PAR_ADDRESS, "192.0.2.53", true, 0},
      {ISNS_PAR_ADDRESS, "2001:db8::53", true, 0},
      {ISNS_PAR_ADDRESS_IPV4, "2001:db8::53", false, 100},
      {ISNS_PAR_ADDRESS_IPV6, "192.0.2.53", false, 100},
      {ISNS_PAR_ADDRESS, "192.0.2", false, 100},
      {ISNS_PAR_PORT, "0", true, 0},
      {ISNS_PAR_PORT, "65535", true, 0},
      {ISNS_PAR_PORT, "65536", true, 100},
      {ISNS_PAR_PORT, "32o5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ISNSParam[c.row].keyword) + " " + c.text);
    // Each case starts from an empty table; otherwise a refused address would leave the one from
    // an earlier case in place and check() would pass.
    ISNSParam_clearAll();
    EXPECT_EQ(ISNSParam[c.row].set(c.text) == 0, c.taken);
    EXPECT_EQ(ISNSParam[c.row].check(), c.check);
  }
  EXPECT_EQ(ISNSParam[ISNS_PAR_PORT].set("abc"), 100u);
}

// An address is parsed before the row is changed: 300 does not fit an octet, so the second call
// fails and the record still receives 192.0.2.53.
TEST_F(ISNSParamTable, AnUnparsedAddressKeepsWhatTheRowHeld) {
  ASSERT_EQ(setISNSA("192.0.2.53"), 0u);
  EXPECT_NE(setISNSA("192.0.2.300"), 0u);
  RVX_ISNS_CONFIG isns{};
  ASSERT_EQ(ISNSAtoISNS(&isns, 0), 0u);
  EXPECT_EQ(shown(ISNS_PAR_ADDRESS, isns), "192.0.2.53");
}

TEST_F(ISNSParamTable, TheAddressRowsLeaveTheirTypeWordAndTheSwitchRowsTheirDiscovery) {
  struct Case {
    uint32_t row;
    const char* text;
    // The type word before the write. For the two rows tied to one protocol it starts as the
    // opposite type, so the expected word can only come from the write; for ISNS_PAR_ADDRESS it
    // starts out matching the address and has to stay so.
    uint16_t typeBefore;
    uint16_t typeAfter;
    const char* shownAfter;
  };
  const Case cases[] = {
      {ISNS_PAR_ADDRESS_IPV4, "192.0.2.53", kAddressIPv6, kAddressIPv4, "192.0.2.53"},
      {ISNS_PAR_ADDRESS_IPV6, "2001:db8::53", kAddressIPv4, kAddressIPv6, "2001:db8::53"},
      {ISNS_PAR_ADDRESS, "2001:db8::53", kAddressIPv6, kAddressIPv6, "2001:db8::53"},
      {ISNS_PAR_ADDRESS, "192.0.2.53", kAddressIPv4, kAddressIPv4, "192.0.2.53"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RVX_ISNS_CONFIG isns{};
    isns.ipAddr.Type = c.typeBefore;
    ASSERT_EQ(ISNSParam[c.row].set(c.text), 0u);
    ASSERT_EQ(ISNSParam[c.row].toRecord(&isns, 0), 0u);
    EXPECT_EQ(isns.ipAddr.Type, c.typeAfter);
    EXPECT_EQ(shown(c.row, isns), c.shownAfter);
  }

  RVX_ISNS_CONFIG isns{};
  isns.performiSNSDiscovery = 1;
  ASSERT_EQ(setISNSIPv6ON("off"), 0u);
  // The copy is taken after the value is set and before it is written, so the comparison covers
  // exactly what ISNSIPv6ONtoISNS() does: it succeeds and changes nothing, leaving discovery on.
  const RVX_ISNS_CONFIG before = isns;
  EXPECT_EQ(ISNSIPv6ONtoISNS(&isns, 0), 0u);
  EXPECT_EQ(memcmp(&before, &isns, sizeof isns), 0);
  ASSERT_EQ(setISNSON("off"), 0u);
  EXPECT_EQ(ISNSONtoISNS(&isns, 0), 0u);
  // The same "off" given to the other switch row does clear the discovery flag, so the two rows
  // must not be exchanged.
  EXPECT_EQ(isns.performiSNSDiscovery, 0);
  ASSERT_EQ(setISNS_PORT("3260"), 0u);
  EXPECT_EQ(ISNS_PORTtoISNS(&isns, 0), 0u);
  // The port comes back as the return value, and a null text buffer is accepted.
  EXPECT_EQ(getISNS_PORT(&isns, nullptr), 3260u);

  // Without a value nothing is written: "off" must never be made up.
  ISNSParam_clearAll();
  // Discovery is turned on again first, so that a write of zero made without a pending value would
  // show; on a flag that was already 0 it would go unnoticed.
  isns.performiSNSDiscovery = 1;
  EXPECT_EQ(ISNSONtoISNS(&isns, 0), 100u);
  EXPECT_EQ(ISNSAtoISNS(&isns, 0), 100u);
  EXPECT_EQ(isns.performiSNSDiscovery, 1);
}

TEST_F(ISNSParamTable, TheIPv6RowShowsAnIPv6ServerWhateverTheTypeWord) {
  RVX_ISNS_CONFIG isns{};
  ASSERT_EQ(setISNSA_IPv6("2001:db8::53"), 0u);
  ASSERT_EQ(ISNSAtoISNS(&isns, 0), 100u);  // the IPv6 row's value is its own
  ASSERT_EQ(ISNSA_IPv6toISNS(&isns, 0), 0u);
  // The type word is now made to contradict the stored address. The IPv6 row has to go by the
  // address bytes, or a server entered through it would disappear from the display.
  isns.ipAddr.Type = kAddressIPv4;
  EXPECT_EQ(shown(ISNS_PAR_ADDRESS_IPV6, isns), "2001:db8::53");
  EXPECT_EQ(print_ADDR(nullptr), 1);
}

}  // namespace
