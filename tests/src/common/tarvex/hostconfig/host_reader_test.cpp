/*
 * Feeds small XML documents to the reader of saved HBA configurations and checks the records,
 * count, return code and console text that come back. `hbaSection` and `hostOf` build a document,
 * the fixture's `read` writes it to a scratch file and imports it into `records` and `count`, and
 * the tests compare fields with the hex text they came from. A test that fills the record array
 * more than once empties it in between, and the teardown empties it at the end. The last two tests
 * call the hex parser and the release function directly, without a file.
 */
#include "hostconfig/host_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "common/framework/console_fixture.h"
#include "hostconfig/import_sets.h"
#include "support/scratch.h"

namespace {

// The same return value is expected for a missing file, a parsing error, a truncated document and
// too many HBAs, so the tests also check the console text to tell these cases apart.
constexpr int32_t kFailed = 110;

/// One hba section with a value of most kinds the reader decodes, for the port of `serial`.
std::string hbaSection(const std::string& serial, const std::string& alias) {
  // `serial` is spliced in as comma-separated hex bytes (41,42,43 stands for "ABC"), while `alias`
  // must already be escaped XML text. Some tags are here to be passed over or overridden: the
  // second bIPv6TrafficClass in InitFW, the CHAP length ahead of its index, the CHAP index 02,58
  // and the one-byte bAltClientID. The order of the tags therefore matters to the first test, and
  // `bytesOf` relies on CHAP entry 5 and target slot 70 being present.
  return R"(  <hba>
    <port>
      <sBoardType>Y512</sBoardType>
      <bhbaModel>00,00,02,00</bhbaModel>
      <InitFW>
        <bFoo>01</bFoo>
        <bFWOptions>12,34</bFWOptions>
        <aIPAddr>c0,00,02,0a</aIPAddr>
        <sAlias>)" +
         alias + R"(</sAlias>
        <DeviceInfo>
          <bTCPOptions>02,00</bTCPOptions>
          <aIPv6FlowLabel>01,02</aIPv6FlowLabel>
          <bIPv6TrafficClass>07</bIPv6TrafficClass>
        </DeviceInfo>
        <bEthernetMTU>05,dc</bEthernetMTU>
        <bIPv6TrafficClass>09</bIPv6TrafficClass>
        <iSNSConfig>
          <aIPAddr>20,01,0d,b8,00,00,00,00,00,00,00,00,00,00,00,53</aIPAddr>
          <bPortNumber>0c,bc</bPortNumber>
        </iSNSConfig>
      </InitFW>
      <PortalInfo>
        <aSerialNum>)" +
         serial + R"(</aSerialNum>
        <aMacAddr>02,00,00,01,02,03</aMacAddr>
        <sModel> starts with a blank</sModel>
      </PortalInfo>
      <NodeInfo>
        <NodeInfoISCSI>
          <sAlias>node</sAlias>
        </NodeInfoISCSI>
      </NodeInfo>
      <ChapTable>
        <ChapEntry>
          <bChapSecretLength>03</bChapSecretLength>
          <bChapTableIndex>00,05</bChapTableIndex>
          <sChapName>user5</sChapName>
          <bLink>01,ff</bLink>
        </ChapEntry>
        <ChapEntry>
          <bChapTableIndex>02,58</bChapTableIndex>
          <sChapName>beyond</sChapName>
        </ChapEntry>
      </ChapTable>
      <BootcodeInfo>
        <BootcodeDhcpData>
          <aAltClientID>0a,0b</aAltClientID>
          <bAltClientID>0c</bAltClientID>
          <bUseRequireVIDLearnIQN>00,01</bUseRequireVIDLearnIQN>
          <bUseRequireRootPath>00,02</bUseRequireRootPath>
          <aReserved>ff,ff,ff,ff</aReserved>
        </BootcodeDhcpData>
      </BootcodeInfo>
      <TgtTbl>
        <TargetEntry>
          <bTargetID>00,46</bTargetID>
          <DeviceEntryiSCSI>
            <bOptions>42</bOptions>
            <DeviceInfo>
              <bIPv6FlowLabel>01,02</bIPv6FlowLabel>
            </DeviceInfo>
            <NodeInfoISCSI>
              <siSCSIName>iqn.2026-01.example.store:disk0</siSCSIName>
            </NodeInfoISCSI>
            <bTargetID>00,00,00,46</bTargetID>
          </DeviceEntryiSCSI>
        </TargetEntry>
      </TgtTbl>
    </port>
    <bTCPMaxWindowSize>20,00</bTCPMaxWindowSize>
    <bFragReassTimeout>1ff</bFragReassTimeout>
    <sprogramVersion>5.01.03</sprogramVersion>
  </hba>
<!-- End HBA No. 0 -->
)";
}

const std::string kSerialA = "41,42,43";
const std::string kSerialB = "58,59";

// The order of the sections decides the order of the records and with it their table numbers. An
// empty list gives a Host element without any HBA.
std::string hostOf(const std::vector<std::string>& hbas) {
  std::string text = "<Host>\n";
  for (const std::string& hba : hbas) text += hba;
  return text + "</Host>\n";
}

/// The text of a fixed field, up to its terminator.
template <typename Char, size_t N>
std::string text(const Char (&field)[N]) {
  // The parameter is a reference to the array, so its size N reaches the span; a plain pointer
  // would lose the length of the field.
  return std::string(textOf(std::span<const Char>(field)));
}

class HostReaderTest : public ConsoleTest {
 protected:
  // Console output goes to stderr only when a test failed, which keeps good runs quiet. Many tests
  // have already freed their records by now, so the release function has to accept slots that are
  // empty.
  void TearDown() override {
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    hbaImport_freeHbas(records);
    ConsoleTest::TearDown();
  }
  int32_t read(std::string_view document) {
    // A value no test expects, so a reader that returns without setting the count is noticed
    // instead of passing on an old or zero count.
    count = 0xdead;
    return hbaImport_ImportHbaFromFile(records, &count,
                                       writeText(scratchPath("host.xml"), document).c_str());
  }
  bool shows(std::string_view what) const { return printed().find(what) != std::string::npos; }

  // Starts with empty slots; several tests take an empty slot after a read as proof that no record
  // was stored there.
  ParsedPorts records{};
  uint32_t count = 0;
};

TEST_F(HostReaderTest, ReadsEveryKindOfValueIntoItsField) {
  ASSERT_EQ(read(hostOf({hbaSection(kSerialA, "a&amp;b&lt;c")})), 0);
  ASSERT_EQ(count, 1u);
  const hbaEntry_t& port = *records[0];
  EXPECT_EQ(port.tableInst, 0);
  EXPECT_EQ(text(port.BoardType), "Y512");
  // Numbers are written with the most significant byte first: 00,00,02,00 gives 0x200, and below
  // 05,dc gives 1500 and 0c,bc gives 3260.
  EXPECT_EQ(port.hbaModel, 0x200u);

  const FW& image = port.IFW->IFW_image;
  EXPECT_EQ(image.FWOptions, 0x1234);
  EXPECT_EQ(image.IPAddr.IPAddress[0], 0xc0);
  EXPECT_EQ(image.IPAddr.IPAddress[3], 0x0a);
  // The document has no tag for the address type, so it follows from the value: four bytes here
  // give IPv4, the sixteen of the iSNS server below give IPv6.
  EXPECT_EQ(image.IPAddr.Type, kAddressIPv4);
  EXPECT_EQ(text(image.Alias), "a&b<c");  // escapes are decoded
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0x200);
  EXPECT_EQ(image.DeviceInfo.IPv6FlowLabel[0], 0x01);  // as an array: memory order
  EXPECT_EQ(image.DeviceInfo.IPv6FlowLabel[1], 0x02);
  EXPECT_EQ(image.DeviceInfo.IPv6TrafficClass, 7);  // the second one in InitFW is not read
  EXPECT_EQ(image.EthernetMTU, 1500);

  // An IPv6 iSNS server keeps its 16 bytes and becomes an IPv6 address.
  const RVX_ISNS_CONFIG& isns = port.IFW->iSNSInfo;
  EXPECT_EQ(isns.ipAddr.Type, kAddressIPv6);
  EXPECT_EQ(isns.ipAddr.IPAddress[0], 0x20);
  EXPECT_EQ(isns.ipAddr.IPAddress[15], 0x53);
  EXPECT_EQ(isns.PortNumber, 3260);

  EXPECT_EQ(port.PortalInfo.MacAddr[0], 0x02);
  EXPECT_EQ(port.PortalInfo.MacAddr[5], 0x03);
  EXPECT_EQ(text(port.PortalInfo.Model), "");  // starts with a blank
  EXPECT_EQ(text(port.NodeInfo.NodeInfoISCSI.Alias), "node");

  // The length before the index is not stored; index 600 has no entry.
  ASSERT_TRUE(port.ChapTbl.ct[5]);
  EXPECT_EQ(text(port.ChapTbl.ct[5]->ce.ChapName), "user5");
  // An entry has no place in the table until its index is read, so the length 3 that comes first
  // is lost, while the name and link after the index are kept.
  EXPECT_EQ(port.ChapTbl.ct[5]->ce.ChapSecretLength, 0);
  EXPECT_EQ(port.ChapTbl.ct[5]->ce.Link, 0x1ff);
  // Only entry 5 may exist; the second entry, with 02,58 = 600, must not end up in some other slot
  // either.
  for (uint32_t i = 0; i < kChapTableRoom; ++i) EXPECT_EQ(bool(port.ChapTbl.ct[i]), i == 5) << i;

  const BootcodeDhcpData& dhcp = port.BootcodeInfo.BootcodeDhcpData;
  // The document gives 0a,0b and then the single byte 0c, so the result is 0c,0b: the later tag
  // replaces just the byte it covers.
  EXPECT_EQ(dhcp.AltClientID[0], 0x0c);  // the one-byte variant overwrites the first byte
  EXPECT_EQ(dhcp.AltClientID[1], 0x0b);
  EXPECT_EQ(dhcp.UseRequireVIDLearnIQN, 1);
  EXPECT_EQ(dhcp.UseRequireRootPath, 2);
  EXPECT_EQ(dhcp.Reserved[0], 0);  // written for information only

  // The outer bTargetID 00,46 is 0x46 = 70 and selects the slot. The inner one, with four bytes,
  // fills the TargetID field of the target itself.
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    EXPECT_EQ(bool(port.TgtTbl[slot].dev), slot == 70) << slot;
  }
  const DEVICEENTRYISCSI& target = *port.TgtTbl[70].dev;
  EXPECT_EQ(target.Options, 0x42);  // one byte: the low byte
  EXPECT_EQ(target.TargetID, 70u);
  // The tag here is bIPv6FlowLabel, unlike aIPv6FlowLabel in InitFW. The same text 01,02 is thus
  // stored as the number 0x0102, low byte first in memory, where the other was copied as an array.
  EXPECT_EQ(target.DeviceInfo.IPv6FlowLabel[0], 0x02);  // as a number: the second byte first
  EXPECT_EQ(target.DeviceInfo.IPv6FlowLabel[1], 0x01);
  EXPECT_EQ(text(target.EntryInfo.iSCSIName), "iqn.2026-01.example.store:disk0");

  EXPECT_EQ(port.hbaParms->hbaParms.TCPMaxWindowSize, 0x2000);
  EXPECT_EQ(port.hbaParms->hbaParms.FragReassTimeout, 0xff);  // a piece gives its low byte
  EXPECT_EQ(text(port.hbaParms->ProgramVersion), "5.01.03");
  // Skipped tags, the CHAP index out of range and the rejected model text must all pass without a
  // message.
  EXPECT_EQ(printed(), "");
}

TEST_F(HostReaderTest, TextsAreCutToTheirFieldAndDroppedAfterTheirRoom) {
  const std::string longAlias(40, 'x');
  ASSERT_EQ(read(hostOf({hbaSection(kSerialA, longAlias)})), 0);
  // 31 characters are kept of the 40, which leaves the last byte of the field for the terminator.
  EXPECT_EQ(text(records[0]->IFW->IFW_image.Alias), std::string(31, 'x'));
  hbaImport_freeHbas(records);

  // A text far beyond the gathering room still ends in a terminated, cut field.
  ASSERT_EQ(read(hostOf({hbaSection(kSerialA, std::string(5000, 'y'))})), 0);
  EXPECT_EQ(text(records[0]->IFW->IFW_image.Alias), std::string(31, 'y'));
}

TEST_F(HostReaderTest, RecordsAreNumberedAndGroupedIntoBoardsBySerialNumber) {
  // The second case shows that a board takes two ports at most: a third HBA with the same serial
  // number opens board 1. The third case shows that ports of one board need not be neighbours in
  // the file.
  const struct {
    std::vector<std::string> serials;
    std::vector<uint32_t> boards;
    std::vector<uint32_t> ports;
  } cases[] = {
      {{kSerialA, kSerialA, kSerialB}, {0, 0, 1}, {0, 1, 0}},
      {{kSerialA, kSerialA, kSerialA}, {0, 0, 1}, {0, 1, 0}},
      {{kSerialA, kSerialB, kSerialA}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> hbas;
    for (const std::string& serial : c.serials) hbas.push_back(hbaSection(serial, "x"));
    ASSERT_EQ(read(hostOf(hbas)), 0);
    ASSERT_EQ(count, c.serials.size());
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(records[i]->tableInst, static_cast<int32_t>(i));
      EXPECT_EQ(records[i]->hbaNumber, c.boards[i]) << i;
      EXPECT_EQ(records[i]->hbaPort, c.ports[i]) << i;
    }
    hbaImport_freeHbas(records);
  }
}

/// The fields the document above sets, gathered for comparing two reads.
std::vector<uint8_t> bytesOf(const hbaEntry_t& port) {
  std::vector<uint8_t> bytes;
  const auto add = [&bytes](const auto& record) {
    const auto* from = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), from, from + sizeof record);
  };
  add(port.BoardType);
  add(port.hbaModel);
  add(port.IFW->IFW_image);
  add(port.IFW->iSNSInfo);
  add(port.PortalInfo);
  add(port.NodeInfo);
  add(port.BootcodeInfo);
  add(*port.hbaParms);
  add(port.ChapTbl.ct[5]->ce);
  add(*port.TgtTbl[70].dev);
  return bytes;
}

TEST_F(HostReaderTest, TheWayTheFileIsWrappedChangesNothing) {
  const std::string document = hostOf({hbaSection(kSerialA, "a&amp;b"), hbaSection(kSerialB, "c")});
  ASSERT_EQ(read(document), 0);
  ASSERT_EQ(count, 2u);
  // The bytes are copied out before the records are freed, because the later reads reuse the same
  // array.
  const std::vector<uint8_t> expected[] = {bytesOf(*records[0]), bytesOf(*records[1])};
  hbaImport_freeHbas(records);

  std::string oneLine;  // longer than a line piece: values and tags are cut between pieces
  std::string tagsBroken;
  for (size_t i = 0; i < document.size(); ++i) {
    const char c = document[i];
    if (c != '\n') oneLine += c;
    // The break goes in front of the closing bracket, so `<hba>` becomes `<hba`, a new line and
    // `>`. A bracket after a dash ends a comment and is left alone, as a break there would split
    // the `-->` mark.
    const bool endsTag = c == '>' && i > 0 && document[i - 1] != '-';
    tagsBroken += endsTag ? std::string("\n>") : std::string(1, c);
  }
  for (const std::string& variant : {oneLine + "\n", tagsBroken}) {
    ASSERT_EQ(read(variant), 0) << variant;
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(bytesOf(*records[0]), expected[0]);
    EXPECT_EQ(bytesOf(*records[1]), expected[1]);
    hbaImport_freeHbas(records);
  }
}

TEST_F(HostReaderTest, AFileThatEndsEarlyKeepsItsCompletedRecords) {
  const std::string hba = hbaSection(kSerialA, "x");
  const struct {
    std::string document;
    uint32_t count;
  } cases[] = {
      {"<Host>\n" + hba, 1},
      {"<Host>\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    clearPrinted();
    EXPECT_EQ(read(c.document), kFailed);
    EXPECT_EQ(count, c.count);
    EXPECT_TRUE(
        shows("The XML specified does not follow proper XML formatting and may be corrupt.\n"));
    hbaImport_freeHbas(records);
  }
}

TEST_F(HostReaderTest, AParsingErrorNamesItsLineAndKeepsTheRecordsBefore) {
  const std::string document =
      "<Host>\n" + hbaSection(kSerialA, "x") + "  <hba>\n  </port>\n</Host>\n";
  // Lines are counted from 1 and the document ends in a newline, so the number of newlines is the
  // number of the last line, `</Host>`. The stray `</port>` stands one line before it.
  const auto badLine = static_cast<int>(std::count(document.begin(), document.end(), '\n')) - 1;
  EXPECT_EQ(read(document), kFailed);
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(shows("There was a parsing error ("));
  EXPECT_TRUE(shows(") at line " + std::to_string(badLine) +
                    ".\nText of line was \"  </port>\n\".\nThis file may be corrupt. \n"));
  // A parsing error gives its own message and must not be followed by the one for a truncated
  // document.
  EXPECT_FALSE(shows("The XML specified"));
}

TEST_F(HostReaderTest, AMissingFileOrNameIsInvalid) {
  // Despite its name the variable does change: the count is set to 0 even when the file cannot be
  // opened.
  uint32_t untouched = 7;
  EXPECT_EQ(hbaImport_ImportHbaFromFile(records, &untouched, scratchPath("none.xml").c_str()),
            kFailed);
  EXPECT_EQ(untouched, 0u);
  EXPECT_TRUE(shows("That filename is invalid.\n"));

  // With a null name the reader asks for one. An empty line and no input at all must both end as
  // an invalid name.
  for (const char* typed : {"\n", ""}) {
    clearPrinted();
    typeInput(typed);
    EXPECT_EQ(hbaImport_ImportHbaFromFile(records, &count, nullptr), kFailed);
    EXPECT_TRUE(shows("What is the filename you would like to get the HBA configuration from? "));
    EXPECT_TRUE(shows("That filename is invalid.\n"));
  }
}

TEST_F(HostReaderTest, AskedForANameItReadsThatFile) {
  const std::string path = writeText(scratchPath("asked.xml"), hostOf({hbaSection(kSerialA, "x")}));
  // The typed line ends in a newline that is not part of the path, so the file is found only if
  // the reader takes it off.
  typeInput(path + "\n");
  EXPECT_EQ(hbaImport_ImportHbaFromFile(records, &count, nullptr), 0);
  EXPECT_EQ(count, 1u);
}

TEST_F(HostReaderTest, AThirtyThirdHbaFailsWithoutStoringBeyondTheArray) {
  // One section more than there are slots. The read fails, but the records that fit are kept and
  // counted; with one section fewer the same array fills completely and the read succeeds.
  std::vector<std::string> hbas(kImportRecordSlots + 1, hbaSection(kSerialA, "x"));
  EXPECT_EQ(read(hostOf(hbas)), kFailed);
  EXPECT_EQ(count, kImportRecordSlots);
  for (uint32_t i = 0; i < kImportRecordSlots; ++i) ASSERT_TRUE(records[i]) << i;
  EXPECT_TRUE(shows("The file holds more than 32 HBAs"));

  hbas.pop_back();
  hbaImport_freeHbas(records);
  EXPECT_EQ(read(hostOf(hbas)), 0);
  EXPECT_EQ(count, kImportRecordSlots);
}

TEST_F(HostReaderTest, SectionsInTheWrongPlaceStoreNothing) {
  const std::string document = R"(<Host>
<hba><bTCPMaxWindowSize>11,11</bTCPMaxWindowSize><sAlias>early</sAlias></hba>
<hba>
  <sAlias>before</sAlias>
  <port>
    <InitFW><InitFW><bEthernetMTU>01,01</bEthernetMTU></InitFW><bTCI>00,05</bTCI></InitFW>
    <PortalInfo><aSerialNum>41</aSerialNum></PortalInfo>
    <iSNSConfig><bPortNumber>00,01</bPortNumber></iSNSConfig>
    <ChapEntry><bChapTableIndex>00,07</bChapTableIndex></ChapEntry>
    <TgtTbl><DeviceEntryiSCSI><bOptions>01</bOptions></DeviceEntryiSCSI>
      <TargetEntry><bOptions>01</bOptions><TargetEntry><bTargetID>00,03</bTargetID></TargetEntry></TargetEntry>
    </TgtTbl>
  </port>
  <port><sBoardType>second</sBoardType><PortalInfo><aSerialNum>42</aSerialNum></PortalInfo></port>
  <sAlias>after</sAlias>
  <hba><bFragReassTimeout>00,09</bFragReassTimeout></hba>
  <bTCPMaxWindowSize>00,22</bTCPMaxWindowSize>
</hba>
<port><sBoardType>loose</sBoardType></port>
<hba><port><sBoardType>third</sBoardType></port></hba>
</Host>
)";
  // Misplaced sections are skipped without an error, so the read still returns 0. Five hba tags
  // and three port tags lead to just two records.
  ASSERT_EQ(read(document), 0);
  ASSERT_EQ(count, 2u);
  const hbaEntry_t& port = *records[0];
  EXPECT_EQ(port.IFW->IFW_image.EthernetMTU, 0);  // inside itself
  // TCI follows the closed inner InitFW, so its value shows that skipping a nested section returns
  // to the outer one.
  EXPECT_EQ(port.IFW->IFW_image.TCI, 5);
  EXPECT_EQ(port.PortalInfo.SerialNum[0], 'A');  // the second port section is not read
  EXPECT_EQ(text(port.BoardType), "");
  EXPECT_EQ(port.IFW->iSNSInfo.PortNumber, 0);  // under port, not InitFW
  EXPECT_FALSE(port.ChapTbl.ct[7]);
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) EXPECT_FALSE(port.TgtTbl[slot].dev) << slot;
  // The values of the hba section before its port have no record; those after it do, until the
  // nested hba section ends the record.
  EXPECT_EQ(text(port.hbaParms->hbaParms.Alias), "after");
  EXPECT_EQ(port.hbaParms->hbaParms.FragReassTimeout, 9);
  // The value 00,22 comes after the nested hba section has closed, when the record is already
  // finished, so the field keeps its zero.
  EXPECT_EQ(port.hbaParms->hbaParms.TCPMaxWindowSize, 0);
  // A port outside any hba section starts the next record, and that hba's own port is ignored.
  EXPECT_EQ(text(records[1]->BoardType), "loose");
  EXPECT_EQ(records[1]->tableInst, 1);
}

TEST_F(HostReaderTest, SectionsBeyondTheFramesAreNotFollowed) {
  std::string deep;
  std::string undeep;
  // Two levels more than the reader has frames for. The name at the bottom must be dropped, and
  // the closing tags must bring the reader back to the port so that the NodeInfo after them is
  // read normally.
  for (uint32_t i = 0; i < kReaderOpenSections + 2; ++i) {
    deep += "<NodeInfo>";
    undeep = "</NodeInfo>" + undeep;
  }
  const std::string document =
      "<Host><hba><port>" + deep + "<sDeviceName>lost</sDeviceName>" + undeep +
      "<NodeInfo><sDeviceName>kept</sDeviceName></NodeInfo></port></hba></Host>\n";
  ASSERT_EQ(read(document), 0);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(text(records[0]->NodeInfo.DeviceName), "kept");
}

TEST_F(HostReaderTest, AnHbaWithoutPortAddsNoRecord) {
  ASSERT_EQ(read("<Host>\n<hba>\n<sAlias>x</sAlias>\n</hba>\n<!-- End HBA No. 0 -->\n</Host>\n"),
            0);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(records[0]);
}

// Pieces are split at commas. Empty or blank pieces are skipped, a 0x prefix is accepted, `zz`
// still gives a zero byte, and 1ff keeps only ff. Output stops when the room of three bytes is
// used up.
TEST(HostReaderValues, HexPiecesGiveTheirLowBytes) {
  const struct {
    const char* text;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"20,00", {0x20, 0x00}},
      {"0x1f, 2,,zz", {0x1f, 0x02, 0x00}},
      {"1ff", {0xff}},
      {",\n ,0b,\n  b8\n", {0x0b, 0xb8}},
      {"", {}},
      {"1,2,3,4,5", {1, 2, 3}},  // the room
  };
  for (const auto& c : cases) {
    uint8_t bytes[3] = {};
    const uint32_t count = hbaImport_parseHexBytes(c.text, std::strlen(c.text), bytes, 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), c.bytes) << c.text;
  }
  // Only the first characters of a long value are looked at.
  const std::string longValue = std::string(kValuePieceChars, ' ') + "7";
  uint8_t byte = 0;
  EXPECT_EQ(hbaImport_parseHexBytes(longValue.data(), longValue.size(), &byte, 1), 0u);
}

// The remaining slots are empty and the two records are barely filled, so the release must cope
// with both as well as with a nested CHAP entry.
TEST(HostReaderValues, FreeingEmptiesTheSlots) {
  ParsedPorts records{};
  records[0] = std::make_unique<hbaEntry_t>();
  records[0]->ChapTbl.ct[3] = std::make_unique<ChapTblEntry>();
  records[1] = std::make_unique<hbaEntry_t>();
  hbaImport_freeHbas(records);
  EXPECT_FALSE(records[0]);
  EXPECT_FALSE(records[1]);
}

}  // namespace
