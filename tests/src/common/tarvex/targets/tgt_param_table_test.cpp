// The target parameter table: what the rows accept, what they write into a target entry by its
// family, what they show, each on/off and number row set by name writing its own field alone, and
// the group editor walking the whole table.
#include "targets/tgt_param_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/api_records.h"
#include "base/ids.h"
#include "commands/command_frame.h"
#include "common/framework/console_fixture.h"
#include "params/group_editor.h"
#include "support/bare_port.h"
#include "support/scratch.h"

namespace {

// TgtParam is one table for the whole process, and a value set in a row stays there until it is
// cleared. A test therefore sets rows, writes them into a record and reads them back, and the
// fixture gives it a J315 port to begin with and clears the table afterwards, since a leftover
// value would be written by the next test's apply(). A test that needs another model places its
// own port over this one.
class TgtParamTable : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    placeBarePort(kModelJ315);
  }
  void TearDown() override {
    FW_clearParamTbl(TgtParam);
    removeBarePort();
    ConsoleTest::TearDown();
  }
  static DEVICEENTRYISCSI ipv6Entry() {
    DEVICEENTRYISCSI entry{};
    entry.Options = kEntryIPv6;
    return entry;
  }
  /// The apply walk: every row that passes its check is written; the first failure ends it.
  static uint32_t apply(DEVICEENTRYISCSI& entry) {
    // The walk stops at the terminator's id, so the table must end with that row. A failing row
    // leaves the rows before it written, since nothing is rolled back.
    for (uint32_t row = 0; TgtParam[row].id != kParamEndId; ++row) {
      if (TgtParam[row].check() != kParamOk) continue;
      if (const uint32_t result = TgtParam[row].toRecord(&entry, kTgtToTargetEntry)) return result;
    }
    return kParamOk;
  }
  static std::string shown(uint32_t row, DEVICEENTRYISCSI& entry) {
    char text[kParamGetTextSize] = {};
    // The result is not looked at: the buffer starts out as zeros, so a row that refuses to show
    // itself and writes nothing gives the empty text.
    HBA_getCharVal(&TgtParam[row], &entry, text);
    return text;
  }
};

TEST_F(TgtParamTable, TheRowsAreInIdOrderAndEndWithTheTerminator) {
  for (uint32_t row = 0; row < kTgtParamRows; ++row) EXPECT_EQ(TgtParam[row].id, row);
  EXPECT_EQ(TgtParam[kTgtParamRows].id, kParamEndId);
  // Both redirect rows are read-only: neither can be set by name.
  int32_t index = -1;
  EXPECT_EQ(FW_findParam(TgtParam, "TGTRDIP", &index), kParamIsReadOnly);
}

TEST_F(TgtParamTable, SettingByNameChecksTheValue) {
  // The limits are tried closely. 32768 is the last value TGTKATO takes, and TGTPORT takes 40000
  // where TGTPORT_IPv6 does not. A session ID has 6 bytes, or 12 hex digits, so the 13 digits of
  // 0x1234567890123 are refused; a flow label has 5 digits, so 0x123456 is one too long. Hex
  // values need the 0x and at least one digit after it. The short IPv4 address returns the address
  // parser's 136 and not kParamInvalid.
  const struct {
    const char* name;
    const char* value;
    uint32_t result;
  } cases[] = {
      {"TGTKATO", "ten", kParamInvalid},
      {"TGTKATO", "32768", kParamOk},
      {"TGTKATO", "32769", kParamInvalid},
      {"TGTPORT", "40000", kParamOk},
      {"TGTPORT_IPv6", "40000", kParamInvalid},
      {"TGTPORT_IPv6", "32768", kParamOk},
      {"TGTISID", "0x1", kParamOk},
      {"TGTISID", "0x1234567890123", kParamInvalid},
      {"TGTISID", "1234", kParamInvalid},
      {"TGTFLWLBL", "0xfffff", kParamOk},
      {"TGTFLWLBL", "0x123456", kParamInvalid},
      {"TGTFLWLBL", "0x", kParamInvalid},
      {"TGTHD", "on", kParamInvalid},
      {"TGTIHD", "maybe", kParamInvalid},
      {"TGTIHD", "off", kParamOk},
      {"TGTSRCADDR", "4", kParamInvalid},
      {"TGTID", "5", kParamIsReadOnly},
      {"TGTIPADD", "192.0.2.7", kParamOk},
      {"TGTIPADD", "192.0.2", 136u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FW_searchSetTgtParam(TgtParam, c.name, c.value), c.result)
        << c.name << "=" << c.value;
    FW_clearParamTbl(TgtParam);
  }
  // A read-only row never holds a value, so the apply skips it.
  // The read-only address row too, although its text parses.
  for (uint32_t row : {uint32_t{TGT_Target_ID}, uint32_t{TGT_Local_IPv6_Address}}) {
    SCOPED_TRACE(row);
    // Calling set() on the row goes past the lookup by name, so the refusal is kParamNoBlock here
    // and not the kParamIsReadOnly that the name search gives.
    EXPECT_EQ(TgtParam[row].set(row == TGT_Target_ID ? "5" : "2001:db8::1"), kParamNoBlock);
    EXPECT_EQ(TgtParam[row].value, nullptr);
    EXPECT_NE(TgtParam[row].check(), kParamOk);
  }
}

TEST_F(TgtParamTable, TheNameHoldsAllItsCharactersAndBothNameRowsWriteIt) {
  const std::string name = "iqn.2026-01.example.target:" + std::string(196, 'n');
  // The prefix has 27 characters, so 27 + 196 = 223 is the longest name taken; the same name with
  // one more character is refused at the end.
  ASSERT_EQ(name.size(), kParamIscsiNameChars);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTINAME_IPv6", name.c_str()), kParamOk);
  // The IPv6 name row itself stays empty after being set by its name, yet apply() writes the name:
  // the value is held by another row of the table.
  EXPECT_EQ(TgtParam[TGT_IPv6_iSCSIName].value, nullptr);
  DEVICEENTRYISCSI entry = ipv6Entry();
  EXPECT_EQ(apply(entry), kParamOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.EntryInfo.iSCSIName)), name);
  EXPECT_EQ(shown(TGT_iSCSI_Name, entry), name);
  EXPECT_EQ(FW_searchSetTgtParam(TgtParam, "TGTINAME", (name + "x").c_str()), kParamInvalid);
}

TEST_F(TgtParamTable, TheSessionIdAndFlowLabelAreRightAligned) {
  DEVICEENTRYISCSI entry = ipv6Entry();
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTISID", "0x1"), kParamOk);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTFLWLBL", "0x1"), kParamOk);
  EXPECT_EQ(apply(entry), kParamOk);
  const uint8_t isid[6] = {0, 0, 0, 0, 0, 1};
  // The digits fill the six bytes from the right. Shown again, the value is padded to its full
  // width, 12 digits for the session ID and 5 for the flow label.
  EXPECT_EQ(memcmp(entry.InitiatorSessID, isid, sizeof isid), 0);
  EXPECT_EQ(shown(TGT_InitiatorSessID, entry), "0x000000000001");
  EXPECT_EQ(shown(TGT_IPv6_Flow_Label, entry), "0x00001");

  uint8_t label[3] = {0xAA, 0xAA, 0xAA};
  // Five digits make two and a half bytes, so the upper half of the first byte is 0: ABCDE is
  // stored as 0A BC DE. The 0xAA filling shows that all three bytes are written.
  EXPECT_EQ(flowLabelHexStrToBin("0xAbCdE", label), kParamOk);
  EXPECT_EQ(label[0], 0x0A);
  EXPECT_EQ(label[1], 0xBC);
  EXPECT_EQ(label[2], 0xDE);
  EXPECT_EQ(flowLabelHexStrToBin("0x1g", label), kParamInvalid);
  EXPECT_EQ(label[0], 0x0A);

  DEVICEENTRYISCSI ipv4{};
  char text[kParamGetTextSize] = {};
  EXPECT_EQ(TgtParam[TGT_IPv6_Flow_Label].get(&ipv4, text), kTgtRowWrongFamily);
  EXPECT_EQ(TgtParam[TGT_IPv6_Flow_Label].toRecord(&ipv4, kTgtToTargetEntry), kTgtRowWrongFamily);
}

TEST_F(TgtParamTable, TheRowsWriteTheFieldsOfTheEntrysFamily) {
  for (const bool ipv6 : {false, true}) {
    DEVICEENTRYISCSI entry = ipv6 ? ipv6Entry() : DEVICEENTRYISCSI{};
    entry.DeviceInfo.TCPOptions = entry.DeviceInfo.IPv6TCPOptions = 0;
    ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTPORT", "3261"), kParamOk);
    ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTCPN", "off"), kParamOk);
    ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTRXWINSCALE", "7"), kParamOk);
    EXPECT_EQ(apply(entry), kParamOk) << ipv6;
    const DeviceInfo& info = entry.DeviceInfo;
    EXPECT_EQ(ipv6 ? info.IPv6PortNumber : info.portNumber, 3261) << ipv6;
    EXPECT_EQ(ipv6 ? info.portNumber : info.IPv6PortNumber, 0) << ipv6;
    EXPECT_EQ(ipv6 ? info.IPv6TCPOptions : info.TCPOptions, kTgtTcpNagleOff) << ipv6;
    EXPECT_EQ(ipv6 ? info.TCPOptions : info.IPv6TCPOptions, 0) << ipv6;
    EXPECT_EQ(ipv6 ? info.IPv6TCPRxWindowScale : info.TCPRxWindowScaleFactor, 7) << ipv6;
    EXPECT_EQ(shown(TGT_Port, entry), "3261");
    EXPECT_EQ(shown(TGTTCPO_Nagle, entry), "off");
    FW_clearParamTbl(TgtParam);
  }
}

TEST_F(TgtParamTable, TypeOfServiceIsForIPv4EntriesAndAKeptValueNeverFails) {
  DEVICEENTRYISCSI ipv4{};
  ipv4.DeviceInfo.IPOptions = kTgtIpTypeOfService;
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTOS", "0"), kParamOk);
  EXPECT_EQ(apply(ipv4), kParamOk);
  EXPECT_EQ(ipv4.DeviceInfo.IPOptions, 0);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTOS", "16"), kParamOk);
  EXPECT_EQ(apply(ipv4), kParamOk);
  EXPECT_EQ(ipv4.DeviceInfo.IPv4TOS, 16);
  EXPECT_EQ(ipv4.DeviceInfo.IPOptions, kTgtIpTypeOfService);

  // An IPv6 entry: a new value does not apply; the value shown (Enter) changes nothing and the
  // rows after it are still written.
  DEVICEENTRYISCSI ipv6 = ipv6Entry();
  ipv6.DeviceInfo.IPv4TOS = 16;
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTOS", "17"), kParamOk);
  EXPECT_EQ(apply(ipv6), kTgtRowWrongFamily);
  // 16 is what the entry already holds, so the row returns kParamOk without writing: the option
  // bit stays 0, where an IPv4 entry would have got it.
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTOS", "16"), kParamOk);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTFLWLBL", "0x2"), kParamOk);
  EXPECT_EQ(apply(ipv6), kParamOk);
  EXPECT_EQ(ipv6.DeviceInfo.IPv6FlowLabel[2], 2);
  EXPECT_EQ(ipv6.DeviceInfo.IPOptions, 0);
}

TEST_F(TgtParamTable, TheModelGatesThrottleAndDelayedAck) {
  DEVICEENTRYISCSI entry{};
  // read() is the row's own test of the current port's model: the J315 passes it for the throttle,
  // while the Y512 below fails it, and then setting by name is refused as well and stores nothing.
  EXPECT_EQ(TgtParam[TGT_ExeThrottle].read(), kParamOk);
  EXPECT_EQ(FW_searchSetTgtParam(TgtParam, "TGTJ327DACK", "off"), kParamInvalid);
  EXPECT_EQ(tgt_is_Gen2Chip(), kParamInvalid);

  placeBarePort(kModelY512);
  EXPECT_EQ(tgt_is_Gen2Chip(), kParamOk);
  EXPECT_EQ(TgtParam[TGT_ExeThrottle].read(), kParamInvalid);
  EXPECT_EQ(FW_searchSetTgtParam(TgtParam, "TGTET", "16"), kParamInvalid);
  EXPECT_EQ(TgtParam[TGT_ExeThrottle].value, nullptr);

  placeBarePort(kModelJ327);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTJ327DACK", "off"), kParamOk);
  EXPECT_EQ(apply(entry), kParamOk);
  EXPECT_EQ(entry.DeviceInfo.TCPOptions, kTgtTcpDelayedAckOff);
  EXPECT_EQ(shown(TGT_J327_Deleyed_ACK, entry), "off");

  // Rows that depend on the port return 103 when none is there. TearDown calls removeBarePort()
  // again after this, so a second call must do no harm.
  removeBarePort();
  EXPECT_EQ(tgt_is_Gen2Chip(), 103u);
  EXPECT_EQ(TgtParam[TGT_IPv6_Source_Addr_Flg].toRecord(&entry, kTgtToTargetEntry), 103u);
}

TEST_F(TgtParamTable, TheSourceAddressNamesOneOfThePortsAddresses) {
  hbaEntry_t& port = placeBarePort(kModelJ339);
  port.IFW->IFW_image.IPv6Address1.IPAddress[0] = 0x20;
  port.IFW->IFW_image.IPv6Address1.IPAddress[15] = 0x09;
  port.IFW->IFW_image.IPv6InterfaceID[7] = 0x05;
  DEVICEENTRYISCSI entry = ipv6Entry();
  EXPECT_EQ(shown(TGT_IPv6_Source_Addr_Flg, entry), "-1");  // type word 0
  EXPECT_EQ(shown(TGT_IPv6_Source_Addr, entry), "");

  entry.IPv6AddrLocal.Type = kAddressIPv6;
  const struct {
    const char* selector;
    const char* shownText;
  } cases[] = {{"3", "2000::9"}, {"1", "fe80::5"}, {"0", "::"}};
  for (const auto& c : cases) {
    ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTSRCADDR", c.selector), kParamOk);
    // Writing the selector alone is enough for the address row to show the matching address: 3
    // gives IPv6Address1, 1 the link-local address ending in the interface ID, and 0 the
    // unspecified address.
    EXPECT_EQ(TgtParam[TGT_IPv6_Source_Addr_Flg].toRecord(&entry, kTgtToTargetEntry), kParamOk);
    EXPECT_EQ(shown(TGT_IPv6_Source_Addr_Flg, entry), c.selector);
    EXPECT_EQ(shown(TGT_IPv6_Source_Addr, entry), c.shownText);
    FW_clearParamTbl(TgtParam);
  }
}

TEST_F(TgtParamTable, TheAddressRowsWriteAnEntryOrASendTarget) {
  DEVICEENTRYISCSI entry{};
  ASSERT_EQ(tgt_setTGTIPADD("192.0.2.100"), kParamOk);
  EXPECT_EQ(TgtParam[TGT_TargetIPAddress].toRecord(&entry, kTgtToTargetEntry), kParamOk);
  EXPECT_EQ(shown(TGT_TargetIPAddress, entry), "192.0.2.100");
  sendTarget_t send{};
  send.address.Type = kAddressIPv6;
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTIPV6A", "2001:db8::1"), kParamOk);
  // The record is passed as a bare pointer, and the second argument tells the row what it leads
  // to. The two must match, or the address would be written as if into the other record.
  EXPECT_EQ(TgtParam[TGT_IPv6_Address].toRecord(&send, kTgtToSendTarget), kParamOk);
  EXPECT_EQ(send.address.IPAddress[0], 0x20);
  EXPECT_EQ(send.address.IPAddress[15], 0x01);
  EXPECT_EQ(send.address.Type, kAddressIPv6);
  EXPECT_EQ(TgtParam[TGT_IPv6_Address].set(nullptr), kParamOk);
}

TEST_F(TgtParamTable, RedirectRowsShowTheSlotAndTheState) {
  DEVICEENTRYISCSI entry{};
  entry.Options = kTgtOptPermRedirect | kTgtOptTempRedirect;
  EXPECT_EQ(shown(TGT_Redirect_IPAddr_State, entry), "Perm & Temp Redirect");
  entry.Options = 0;
  EXPECT_EQ(shown(TGT_Redirect_IPAddr_State, entry), "Not Redirected");
  TGTENTRY slot{};
  char text[kParamGetTextSize] = {};
  // This row reads a TGTENTRY and not the device entry that the state row takes. Its address hangs
  // on CurrentIPInfo, so an empty pointer gives kParamInvalid.
  EXPECT_EQ(TgtParam[TGT_Redirect_IPAddr].get(&slot, text), kParamInvalid);  // no address
  slot.CurrentIPInfo = std::make_unique<DDB_CURRENT_IP>();
  slot.CurrentIPInfo->Addr.IPAddress[0] = 198;
  slot.CurrentIPInfo->Addr.IPAddress[3] = 1;
  EXPECT_EQ(TgtParam[TGT_Redirect_IPAddr].get(&slot, text), kParamOk);
  EXPECT_STREQ(text, "198.0.0.1");
}

TEST_F(TgtParamTable, TheGroupEditorWalksPastTheRowWithoutGroupAndClearingClearsAll) {
  DEVICEENTRYISCSI entry = ipv6Entry();
  // The IPv6 entry group: address, name, port, DIF, segment size, flow label, source address.
  typeInput("2001:db8::5\n\n\n\n\n0x3\n\n");
  // The seven typed lines answer the seven rows in turn. The flow label is the sixth, so 0x3
  // reaches it only if each of the four empty lines before it uses up one row.
  EXPECT_EQ(HBA_readGrp(kTgtGroupIPv6Entry, TgtParam, &entry), 0u);
  ASSERT_NE(TgtParam[TGT_IPv6_Flow_Label].value, nullptr);
  EXPECT_STREQ(static_cast<char*>(TgtParam[TGT_IPv6_Flow_Label].value), "0x3");
  EXPECT_NE(printed().find("TGT_IPv6_Flow_Label"), std::string::npos);
  FW_clearParamTbl(TgtParam);
  for (uint32_t row = 0; row < kTgtParamRows; ++row) EXPECT_EQ(TgtParam[row].value, nullptr);
}

TEST_F(TgtParamTable, TheCommandLineSetsRowsByNameAndItsValuesEndWithTheLine) {
  ASSERT_EQ(cl_setTgtParam("TGT_IPv6_Flow_Label", "0x7"), kParamOk);
  ASSERT_EQ(cl_setTgtParam("TGTSRCADDR", "2"), kParamOk);
  EXPECT_EQ(cl_setTgtParam("TGTTS", "3"), kParamIsReadOnly);
  EXPECT_EQ(cl_setTgtParam("NOSUCH", "3"), kParamInvalid);
  cl_clearCommandPendingValues();
  EXPECT_EQ(TgtParam[TGT_IPv6_Flow_Label].value, nullptr);
  EXPECT_EQ(TgtParam[TGT_IPv6_Source_Addr_Flg].value, nullptr);
}

TEST_F(TgtParamTable, EachOnOffAndNumberRowSetByNameWritesItsOwnFieldAlone) {
  // The rows that a J315 port takes by name and that show what they wrote: every on/off row, and
  // every number row with a range, given a value inside it. The others have cases of their own.
  const auto settable = [](const paramEntry_t& row) {
    const uint32_t kind = row.kind & kParamKindMask;
    if ((row.kind & kParamReadOnly) != 0 || row.optionName == nullptr) return false;
    // The first is refused on a J315 port, and the second shows a selector only once the entry's
    // address type is filled in, which the blank entries below lack.
    if (row.id == TGT_J327_Deleyed_ACK || row.id == TGT_IPv6_Source_Addr_Flg) return false;
    return kind == kParamOnOff || (kind == kParamNumber && row.maximum > row.minimum);
  };
  // Both port rows show the entry's one port field, and the IPv6 switch changes how the flow
  // label shows.
  const auto sharesAView = [](uint32_t row, uint32_t other) {
    // The last pair goes one way only: switching the family changes how the flow label shows, but
    // writing a flow label must leave the family row as it was.
    return (row == TGT_Port && other == TGT_IPv6_Port) ||
           (row == TGT_IPv6_Port && other == TGT_Port) ||
           (row == TGT_DDB_IPv6 && other == TGT_IPv6_Flow_Label);
  };
  size_t written = 0;
  for (const bool ipv6 : {false, true}) {
    const DEVICEENTRYISCSI blank = ipv6 ? ipv6Entry() : DEVICEENTRYISCSI{};
    DEVICEENTRYISCSI untouched = blank;
    std::vector<std::string> before;
    for (uint32_t row = 0; row < kTgtParamRows; ++row) before.push_back(shown(row, untouched));
    for (uint32_t row = 0; row < kTgtParamRows; ++row) {
      const paramEntry_t& entryRow = TgtParam[row];
      if (!settable(entryRow)) continue;
      const bool onOff = (entryRow.kind & kParamKindMask) == kParamOnOff;
      // An on/off row is tried with both words, since one of them may be what a blank entry shows
      // already and would prove nothing alone. A number row gets its minimum plus 1, which the
      // range test in settable keeps within the limits.
      const std::vector<std::string> values =
          onOff ? std::vector<std::string>{"on", "off"}
                : std::vector<std::string>{std::to_string(entryRow.minimum + 1)};
      for (const std::string& value : values) {
        SCOPED_TRACE(std::string(entryRow.optionName) + (ipv6 ? " IPv6 " : " IPv4 ") + value);
        // The Type of Service is an IPv4 field; an IPv6 entry refuses it (its own case).
        if (ipv6 && row == TGT_Type_of_Service) continue;
        DEVICEENTRYISCSI entry = blank;
        ASSERT_EQ(FW_searchSetTgtParam(TgtParam, entryRow.optionName, value.c_str()), kParamOk);
        EXPECT_EQ(apply(entry), kParamOk);
        // The IPv6 port row writes only into an IPv6 entry.
        const bool writes = ipv6 || row != TGT_IPv6_Port;
        EXPECT_EQ(shown(row, entry), writes ? value : before[row]);
        for (uint32_t other = 0; other < kTgtParamRows; ++other) {
          // The shared views are excused only if the row was written. For the IPv6 port on an IPv4
          // entry nothing may change, so TGT_Port is compared as well.
          if (other == row || (writes && sharesAView(row, other))) continue;
          EXPECT_EQ(shown(other, entry), before[other]) << other;
        }
        FW_clearParamTbl(TgtParam);
        ++written;
      }
    }
  }
  // The floor keeps the loops from passing with next to nothing tested, should settable turn most
  // rows away. An on/off row counts four times, two words in two families, and a number row twice,
  // or once for the Type of Service.
  EXPECT_GT(written, 60u);
}

}  // namespace
