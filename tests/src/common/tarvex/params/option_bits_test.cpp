// The settings into the initialise-firmware image and the link word: each family of rows writes
// its field or bits and reads them back, and the rows with rules of their own keep to them.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "params/hba_param_callbacks.h"
#include "params/option_bits.h"
#include "settings_fixture.h"

namespace {

using ImageRows = SettingsRows;

/// Puts a value into the row that keeps it, bypassing the read-only refusal of the value store.
void pend(uint32_t row, const char* text) {
  // The assertions here end only this helper when they fail, because a fatal GoogleTest failure
  // returns from the function it stands in. The calling test goes on with the row as it was.
  const paramEntry_t& entry = HBAParam[row];
  if (entry.kind & kParamReadOnly) {
    // A read-only row is filled through FW_SetParam directly, with the kind bits masked down to
    // the value type. The address of the row's value slot is passed, so the call can put a new
    // value there.
    ASSERT_EQ(FW_SetParam(text, entry.kind & kParamKindMask, &HBA_PARAM_VALUE(row)), kParamOk);
  } else {
    // Other rows go through their own set callback, so its parsing and its refusals apply. A text
    // that the callback rejects fails here and not later in toRecord.
    ASSERT_EQ(entry.set(text), kParamOk) << entry.optionName;
  }
}

/// Puts a value straight into a row, past the refusals of its set callback.
void store(uint32_t row, const char* text) {
  // Unlike pend, this never calls entry.set, so a row whose callback refuses the current model can
  // still hold a value. That lets a test reach the model test inside toRecord.
  const paramEntry_t& entry = HBAParam[row];
  ASSERT_EQ(FW_SetParam(text, entry.kind & kParamKindMask, &HBA_PARAM_VALUE(row)), kParamOk);
}

/// The bits in which two images differ.
int32_t differingBits(const FW& a, const FW& b) {
  // XOR leaves a 1 where the two bytes differ and the popcount adds these up. For 0x21 against
  // 0x01 the XOR is 0x20, which counts as one bit. The raw bytes of the whole structure are
  // compared, so a change in a field that the row does not own is counted too.
  int32_t bits = 0;
  const auto* x = reinterpret_cast<const uint8_t*>(&a);
  const auto* y = reinterpret_cast<const uint8_t*>(&b);
  for (size_t i = 0; i < sizeof(FW); ++i) bits += __builtin_popcount(x[i] ^ y[i]);
  return bits;
}

TEST_F(ImageRows, EveryOnOffRowTogglesOneBitAndReadsItBack) {
  // The rows work on the port's own image instead of a loose one, because the IPv4 enable row
  // looks for the port to which the given image belongs and refuses when there is none.
  hbaEntry_t* hba = addPort(0, kModelJ339);
  // Rows whose record or values are not a single bit of the image.
  const std::set<uint32_t> special = {PAR_AFW_Delayed_Ack, PAR_Large_Frames, PAR_ENABLE_J327IPV4,
                                      PAR_Auto_neg_Link_Speed, PAR_Duplex_Full};
  int32_t tested = 0;
  for (uint32_t row = 0; row < kHBAParamRows; ++row) {
    // The type is compared under kParamKindMask because kind also carries flags such as
    // kParamReadOnly, which would make a plain comparison miss rows.
    if ((HBAParam[row].kind & kParamKindMask) != kParamOnOff || special.count(row)) continue;
    FW& image = imageOf(hba);
    // Starting from a zeroed image keeps the bit of the previous row from being counted for this
    // one.
    image = FW{};
    pend(row, "on");
    ASSERT_EQ(HBAParam[row].toRecord(&image, 0), kParamOk) << HBAParam[row].optionName;
    // This must be a copy. image is a reference, and writing "off" below changes the same memory.
    const FW on = image;
    // Only non-zero is asked for, as a getter may return the masked bit itself: the IPv4 enable
    // row gives 0x8000 and not 1.
    EXPECT_NE(HBAParam[row].get(&image, nullptr), 0u) << HBAParam[row].optionName;
    pend(row, "off");
    ASSERT_EQ(HBAParam[row].toRecord(&image, 0), kParamOk) << HBAParam[row].optionName;
    EXPECT_EQ(HBAParam[row].get(&image, nullptr), 0u) << HBAParam[row].optionName;
    // One differing bit shows both that "off" really undid "on" and that the row touched nothing
    // else. It holds for inverted rows as well, where "on" is the cleared state.
    EXPECT_EQ(differingBits(on, image), 1) << HBAParam[row].optionName;
    // Values left pending would still be there when the next row is tried.
    HBAParam_clearAll();
    ++tested;
  }
  // The lower bound makes the test fail if the filter above ever skips the rows, since an empty
  // loop would otherwise pass.
  EXPECT_GT(tested, 50);
}

// For these rows a set bit in the image means that the feature is off. The word starts with all
// bits set, so that "on" has something to clear and a wrongly cleared neighbour shows.
TEST_F(ImageRows, InvertedBitsClearForOn) {
  FW image{};
  image.DeviceInfo.TCPOptions = 0xFFFF;
  addPort(0, kModelJ339);
  pend(PAR_TCP_Nagle, "on");
  ASSERT_EQ(HBAParam[PAR_TCP_Nagle].toRecord(&image, 0), kParamOk);
  // Only bit 0x20 goes, so 0xFFFF becomes 0xFFDF.
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0xFFFF & ~0x20);
  // The getter turns the bit round again, so callers see 1 for "on" although the bit in the image
  // is 0.
  EXPECT_EQ(HBAParam[PAR_TCP_Nagle].get(&image, nullptr), 1u);
  char text[kParamGetTextSize] = {};
  pend(PAR_TCP_Window_Scale_Enable, "on");
  ASSERT_EQ(HBAParam[PAR_TCP_Window_Scale_Enable].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.DeviceInfo.TCPOptions & 0x10, 0);
  // The inversion belongs to the image alone. The pending value must still read kValueOn after the
  // write, or writing the same row into a second image would do the opposite.
  EXPECT_EQ(*static_cast<int32_t*>(HBA_PARAM_VALUE(PAR_TCP_Window_Scale_Enable)), kValueOn);
  EXPECT_EQ(HBAParam[PAR_TCP_Window_Scale_Enable].get(&image, text), 1u);
}

TEST_F(ImageRows, NumberRowsStoreTheirValueCutToTheField) {
  hbaEntry_t* hba = addPort(0, kModelJ339);
  // The rows have different ranges, so the candidates are tried in turn: 5 first, 3 for rows that
  // refuse 5, and 60000 for rows that take neither.
  const char* candidates[] = {"5", "3", "60000"};
  int32_t tested = 0;
  for (uint32_t row = 0; row < kHBAParamRows; ++row) {
    const uint32_t kind = HBAParam[row].kind & kParamKindMask;
    // The link speed row edits the port's link word and not the image, and the converged ports'
    // TCP window is refused on other models. Both have their own tests below, as has the ACB
    // version.
    if ((kind != kParamNumber && kind != kParamUnsigned) || row == PAR_Link_Speed ||
        row == PAR_ACB_Version || row == PAR_K7K_TCP_Max_Window_Size) {
      continue;
    }
    const char* chosen = nullptr;
    for (const char* text : candidates) {
      pend(row, text);
      // A value given through the 802.1p priority row is judged by the check of the VLAN user
      // priority row, so that check is asked here.
      const uint32_t keeper = row == PAR_802_1pPriority ? PAR_VLAN_User_Priority : row;
      if (HBAParam[keeper].check() == kParamOk) {
        // Leaving the loop at once keeps the accepted text pending, and that is the value toRecord
        // writes below.
        chosen = text;
        break;
      }
    }
    // Without an accepted candidate the last refused text would still be pending, so the test
    // stops here and names the row.
    ASSERT_NE(chosen, nullptr) << HBAParam[row].optionName;
    FW& image = imageOf(hba);
    image = FW{};
    ASSERT_EQ(HBAParam[row].toRecord(&image, 0), kParamOk) << HBAParam[row].optionName;
    // Number rows hand back the value itself as the result of get, so no text buffer is needed.
    EXPECT_EQ(HBAParam[row].get(&image, nullptr), std::stoul(chosen)) << HBAParam[row].optionName;
    HBAParam_clearAll();
    ++tested;
  }
  EXPECT_GT(tested, 30);

  // A number wider than its field is cut to the field's width.
  FW image{};
  // pend runs no check callback, so a number too wide for the one-byte field reaches the writer.
  // 300 is 0x12C, of which 0x2C, or 44, is kept.
  pend(PAR_IPv4TTL, "300");
  ASSERT_EQ(HBAParam[PAR_IPv4TTL].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.DeviceInfo.IPv4TTL, 300 & 0xFF);
}

// Several rows share one 16-bit word, so each write has to mask out its own bits and keep the
// others. A plain assignment would lose the value of the neighbouring row.
TEST_F(ImageRows, WordRangesKeepTheirNeighbours) {
  addPort(0, kModelJ339);
  FW image{};
  // The VLAN word has the priority in bits 13 to 15 and the ID in bits 0 to 11. In the first case
  // 0xB123 becomes 0xA064: priority 5 stays, bit 12 goes and the ID is 100. In the last one 0x1FFF
  // with priority 2 becomes 0x4FFF, where 2 shifted by 13 is 0x4000.
  const struct {
    uint32_t row;
    // A pointer to member lets one loop work on the IPv4 and the IPv6 word alike.
    uint16_t FW::*word;
    uint16_t before;
    const char* text;
    uint16_t after;
    uint32_t shown;
  } cases[] = {
      // VLAN ID 100 keeps priority 5 and clears bit 12; the priority keeps the ID.
      {PAR_VLAN_ID, &FW::TCI, 0xA000 | 0x1000 | 0x123, "100", 0xA000 | 100, 100},
      {PAR_VLAN_User_Priority, &FW::TCI, 0x1000 | 0x123, "5", 0xA000 | 0x123, 5},
      {PAR_IPv6_VLAN_ID, &FW::IPv6VLANTagControlInfo, 0xE000 | 0x1000 | 7, "4094", 0xE000 | 4094,
       4094},
      {PAR_IPv6_VLAN_User_Priority, &FW::IPv6VLANTagControlInfo, 0x1FFF, "2", 0x4FFF, 2},
  };
  for (const auto& c : cases) {
    // The word is preset for each case, because two cases in a row use the same word and must not
    // build on each other.
    image.*c.word = c.before;
    pend(c.row, c.text);
    ASSERT_EQ(HBAParam[c.row].toRecord(&image, 0), kParamOk) << HBAParam[c.row].optionName;
    EXPECT_EQ(image.*c.word, c.after) << HBAParam[c.row].optionName;
    // The getter masks and shifts back, so the priority reads as 5 and not as 0xA000.
    EXPECT_EQ(HBAParam[c.row].get(&image, nullptr), c.shown) << HBAParam[c.row].optionName;
  }

  // The timer scale takes bits 1 to 3 alone.
  image.DeviceInfo.TCPOptions = 0xF00E;
  // 5 shifted left by one is 0xA. The field held 7, that is 0xE, so a writer that only ORed its
  // bits in would leave 0xF00E.
  pend(PAR_TCP_Timer_Scale, "5");
  ASSERT_EQ(HBAParam[PAR_TCP_Timer_Scale].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0xF00A);
  EXPECT_EQ(HBAParam[PAR_TCP_Timer_Scale].get(&image, nullptr), 5u);

  // The error recovery level: 3 sets both bits, 2 and 1 replace them, others clear them.
  const struct {
    const char* text;
    uint16_t bits;
  } levels[] = {{"3", 3}, {"0", 0}, {"2", 2}, {"1", 1}, {"9", 0}};
  // Level 9 tells a rejected level from a cut one: the low two bits of 9 would give 1, but the
  // field must become 0.
  for (const auto& level : levels) {
    // Bit 1 is set before each write, so a leftover shows: level 1 on top of it would read 3. The
    // high byte stands for the other iSCSI options, which must survive.
    image.DeviceInfo.iSCSIOptions = 0xFF02;
    pend(PAR_iSCSI_Error_Recovery_Level, level.text);
    ASSERT_EQ(HBAParam[PAR_iSCSI_Error_Recovery_Level].toRecord(&image, 0), kParamOk);
    EXPECT_EQ(image.DeviceInfo.iSCSIOptions, 0xFF00 | level.bits) << level.text;
    EXPECT_EQ(HBAParam[PAR_iSCSI_Error_Recovery_Level].get(&image, nullptr), level.bits);
  }
}

// These getters write their text into the buffer and return a status, where the number rows return
// the value. A caller has to know which kind of row it is reading before it uses the result.
TEST_F(ImageRows, AddressRowsWriteTheirFieldAndShowItByType) {
  addPort(0, kModelJ339);
  FW image{};
  char text[kParamGetTextSize];
  ASSERT_EQ(setRow(PAR_IP_Address, "192.0.2.5"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_IP_Address].toRecord(&image, 0), kParamOk);
  // The octets are stored in the order in which they are written, with 192 in byte 0 and 5 in byte
  // 3.
  EXPECT_EQ(image.IPAddr.IPAddress[0], 192);
  EXPECT_EQ(image.IPAddr.IPAddress[3], 5);
  EXPECT_EQ(image.IPAddr.Type, kAddressIPv4);
  EXPECT_EQ(HBAParam[PAR_IP_Address].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "192.0.2.5");

  // A field whose type word says IPv6 is shown as IPv6 text.
  const uint8_t v6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  // The field is filled by hand, so the getter can go only by the type word and not by what was
  // last set in the row.
  memcpy(image.IPAddr.IPAddress, v6, sizeof v6);
  image.IPAddr.Type = kAddressIPv6;
  EXPECT_EQ(HBAParam[PAR_IP_Address].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "2001:db8::9");

  // The subnet mask and gateway are text rows holding the 16 bytes.
  ASSERT_EQ(setRow(PAR_IP_Subnet_Mask, "255.255.255.0"), kParamOk);
  ASSERT_EQ(setRow(PAR_IP_Gateway, "192.0.2.1"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_IP_Subnet_Mask].toRecord(&image, 0), kParamOk);
  ASSERT_EQ(HBAParam[PAR_IP_Gateway].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(HBAParam[PAR_IP_Subnet_Mask].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "255.255.255.0");
  EXPECT_EQ(HBAParam[PAR_IP_Gateway].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "192.0.2.1");

  // A routable IPv6 address marks its field IPv6 even when it was not.
  image.IPv6Address0.Type = kAddressIPv4;
  ASSERT_EQ(setRow(PAR_IPv6_Addr_Routable0, "2001:db8::7"), kParamOk);
  // The type was put to IPv4 above on purpose. Writing the address alone would leave it so, and
  // the 16 bytes would then be marked as IPv4.
  ASSERT_EQ(HBAParam[PAR_IPv6_Addr_Routable0].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.IPv6Address0.Type, kAddressIPv6);
  // The value is read back through another row, whose name counts from 1 while the field counts
  // from 0. Both rows stand for IPv6Address0.
  EXPECT_EQ(HBAParam[PAR_IPv6_Routable_Addr_1].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "2001:db8::7");

  // The link-local row keeps the interface identifier and shows it under fe80::.
  ASSERT_EQ(setRow(PAR_IPv6_Addr_Local_link, "fe80::21b:21ff:fe3c:4d5e"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_IPv6_Addr_Local_link].toRecord(&image, 0), kParamOk);
  const uint8_t id[8] = {0x02, 0x1b, 0x21, 0xff, 0xfe, 0x3c, 0x4d, 0x5e};
  // Only the low 8 bytes of the address are stored. The fe80 prefix is not in the image, so the
  // getter has to put it in front again.
  EXPECT_EQ(memcmp(image.IPv6InterfaceID, id, sizeof id), 0);
  EXPECT_EQ(HBAParam[PAR_IPv6_Addr_Local_link].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "fe80::21b:21ff:fe3c:4d5e");

  // The primary DNS server is written but, like the other DNS and secondary rows, shows nothing.
  ASSERT_EQ(setRow(PAR_Primary_DNS, "192.0.2.53"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_Primary_DNS].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.PrimaryDNS.IPAddr.IPAddress[3], 53);
  for (const uint32_t row : {PAR_Primary_DNS, PAR_Secondary_DNS, PAR_Secondary_IP_Address}) {
    // The old text proves that the getter writes an empty string. If it merely returned, a caller
    // would show what an earlier row had left in the buffer.
    strcpy(text, "stale");
    EXPECT_EQ(HBAParam[row].get(&image, text), kParamOk);
    EXPECT_STREQ(text, "") << row;
  }
  // This test gives the secondary address row no value, and its write answers kParamInvalid.
  EXPECT_EQ(HBAParam[PAR_Secondary_IP_Address].toRecord(&image, 0), kParamInvalid);
}

TEST_F(ImageRows, TextRowsStayInsideTheirFields) {
  addPort(0, kModelJ339);
  FW image{};
  char text[kParamGetTextSize];
  // 40 characters are 8 more than the 32 that the alias field keeps.
  const std::string alias(40, 'a');
  ASSERT_EQ(setRow(PAR_iSCSI_Alias, alias.c_str()), kParamOk);
  ASSERT_EQ(HBAParam[PAR_iSCSI_Alias].toRecord(&image, 0), kParamOk);
  // The last byte of the field holds a character, so a full alias has no terminating zero in the
  // image. The iSCSI name must stay empty, which shows that the surplus did not run into it.
  EXPECT_EQ(image.Alias[31], 'a');
  EXPECT_EQ(image.iSCSIName[0], 0);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Alias].get(&image, text), kParamOk);
  // The getter must stop after 32 characters by itself, as the field gives it no zero to stop at.
  EXPECT_EQ(std::string(text), alias.substr(0, 32));

  // A shorter alias after a full one shows that the rest of the field is cleared. Otherwise the
  // text would read "short" followed by the old letters.
  ASSERT_EQ(setRow(PAR_iSCSI_Alias, "short"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_iSCSI_Alias].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(HBAParam[PAR_iSCSI_Alias].get(&image, text), kParamOk);
  EXPECT_STREQ(text, "short");
}

// This row has no bit of its own. Its state is the MTU: "on" writes 9000, "off" writes 1500, and
// the getter derives 0 or 1 from the number in the image.
TEST_F(ImageRows, LargeFramesSwitchTheMtu) {
  addPort(0, kModelJ339);
  FW image{};
  image.EthernetMTU = 1500;
  EXPECT_EQ(HBAParam[PAR_Large_Frames].get(&image, nullptr), 0u);
  pend(PAR_Large_Frames, "on");
  ASSERT_EQ(HBAParam[PAR_Large_Frames].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.EthernetMTU, 9000);
  EXPECT_EQ(HBAParam[PAR_Large_Frames].get(&image, nullptr), 1u);
  pend(PAR_Large_Frames, "off");
  ASSERT_EQ(HBAParam[PAR_Large_Frames].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.EthernetMTU, 1500);
  EXPECT_EQ(HBAParam[PAR_Large_Frames].set("maybe"), kParamInvalid);  // leaves a 0 behind
  // The 0 is neither kValueOn nor kValueOff, so the write refuses it and the MTU keeps its value
  // instead of being taken for "off".
  EXPECT_EQ(HBAParam[PAR_Large_Frames].toRecord(&image, 0), kParamInvalid);
  EXPECT_EQ(image.EthernetMTU, 1500);
}

// The link rows take the port entry as their record, where the image rows take an FW. The record
// is passed as an untyped pointer, so handing over the wrong one would compile and then read the
// wrong memory.
TEST_F(ImageRows, LinkRowsEditTheLinkWordOnly) {
  hbaEntry_t* hba = addPort(0, kModelJ327);
  hbaPortConfig_t& link = hba->portConfigParams;
  // This copy is compared at the end, to show that none of the link writes reached the image.
  const FW image = imageOf(hba);

  // Auto-negotiation uses two bits, 0x8000 and 0x1000. "off" clears both and keeps 0x4000 and
  // 0x2000, and "on" sets both again, which gives 0xF000 beside the speed.
  link.linkConfig = 0x8000 | 0x4000 | 0x3000 | kLinkSpeed1000;
  pend(PAR_Auto_neg_Link_Speed, "off");
  ASSERT_EQ(HBAParam[PAR_Auto_neg_Link_Speed].toRecord(hba, 0), kParamOk);
  EXPECT_EQ(link.linkConfig, 0x4000 | 0x2000 | kLinkSpeed1000);
  // The mark records that the link word was changed. It is raised by the write itself.
  EXPECT_EQ(link.linkConfigModified, 1u);
  EXPECT_EQ(HBAParam[PAR_Auto_neg_Link_Speed].get(hba, nullptr), 0u);
  pend(PAR_Auto_neg_Link_Speed, "on");
  ASSERT_EQ(HBAParam[PAR_Auto_neg_Link_Speed].toRecord(hba, 0), kParamOk);
  EXPECT_EQ(link.linkConfig, 0xF000 | kLinkSpeed1000);

  // Reading back is not the exact reverse of writing: code 5 stores all speeds and is shown as 4.
  // The unknown code 7 is no error either, as it empties the speed bits and is shown as 0.
  const struct {
    const char* code;
    uint16_t bits;
    uint32_t shown;
  } speeds[] = {{"1", kLinkSpeed100, 1},   {"2", kLinkSpeed10, 2},  {"3", kLinkSpeed1000, 3},
                {"4", kLinkSpeed10000, 4}, {"5", kLinkSpeedAll, 4}, {"7", 0, 0}};
  for (const auto& speed : speeds) {
    // Each case starts from the 1000 speed bits with the mark lowered, so a writer that kept old
    // speed bits, or did not raise the mark, would be noticed.
    link.linkConfig = 0xC000 | kLinkSpeed1000;
    link.linkConfigModified = 0;
    pend(PAR_Link_Speed, speed.code);
    ASSERT_EQ(HBAParam[PAR_Link_Speed].toRecord(hba, 0), kParamOk);
    EXPECT_EQ(link.linkConfig, 0xC000 | speed.bits) << speed.code;
    EXPECT_EQ(link.linkConfigModified, 1u);
    EXPECT_EQ(HBAParam[PAR_Link_Speed].get(hba, nullptr), speed.shown) << speed.code;
  }

  link.linkConfig = 0x8000;
  // Full duplex is bit 0x4000 alone: 0x8000 becomes 0xC000 and goes back with "off", while the
  // auto-negotiation bit stays.
  pend(PAR_Duplex_Full, "on");
  ASSERT_EQ(HBAParam[PAR_Duplex_Full].toRecord(hba, 0), kParamOk);
  EXPECT_EQ(link.linkConfig, 0xC000);
  EXPECT_EQ(HBAParam[PAR_Duplex_Full].get(hba, nullptr), 1u);
  pend(PAR_Duplex_Full, "off");
  ASSERT_EQ(HBAParam[PAR_Duplex_Full].toRecord(hba, 0), kParamOk);
  EXPECT_EQ(link.linkConfig, 0x8000);
  EXPECT_EQ(memcmp(&image, &imageOf(hba), sizeof image), 0) << "a link row changed the image";

  // A row without a pending value is no "off": the word and its mark stay as they are.
  HBAParam_clearAll();
  link.linkConfig = 0xF000 | kLinkSpeed1000;
  link.linkConfigModified = 0;
  for (const uint32_t row : {PAR_Auto_neg_Link_Speed, PAR_Link_Speed, PAR_Duplex_Full}) {
    // The port itself is fine here, so the refusal can only come from the missing value.
    EXPECT_EQ(HBAParam[row].toRecord(hba, 0), kParamInvalid) << HBAParam[row].optionName;
  }
  EXPECT_EQ(link.linkConfig, 0xF000 | kLinkSpeed1000);
  EXPECT_EQ(link.linkConfigModified, 0u);
}

// A state that has a name in the row's table is shown by it, and a larger number is printed in
// decimal, so a state unknown to the table is still visible. The tables differ in length: 5 is
// "Valid" for an IPv4 address but just "5" for the default router.
TEST_F(ImageRows, StateRowsShowNamesAndNumbersBeyondTheirTables) {
  addPort(0, kModelJ339);
  FW image{};
  char text[kParamGetTextSize];
  const struct {
    uint32_t row;
    uint8_t FW::*state;
    uint8_t value;
    const char* shown;
  } cases[] = {
      {PAR_IPv4_Address_State, &FW::IPv4AddrState, 5, "Valid"},
      {PAR_IPv4_Address_State, &FW::IPv4AddrState, 7, "7"},
      {PAR_IPv6_Link_Loc_Address_State, &FW::IPv6LinkLocalAddrState, 3, "Tentative"},
      {PAR_IPv6_Address0_State, &FW::IPv6Address0State, 6, "Disabling"},
      {PAR_IPv6_Address1_State, &FW::IPv6Address1State, 0, "Unconfigured"},
      {PAR_IPv6_Default_Router_State, &FW::IPv6DefaultRouterState, 3, "Router advertised"},
      {PAR_IPv6_Default_Router_State, &FW::IPv6DefaultRouterState, 5, "5"},
  };
  for (const auto& c : cases) {
    image.*c.state = c.value;
    EXPECT_EQ(HBAParam[c.row].get(&image, text), kParamOk);
    EXPECT_STREQ(text, c.shown);
  }
  image.ACBVersion = 2;
  // The ACB version comes back as the result, like a number row, and not as a status.
  EXPECT_EQ(HBAParam[PAR_ACB_Version].get(&image, text), 2u);
}

TEST_F(ImageRows, IPv4EnableRowsFollowThePortWhoseImageIsEdited) {
  // The port in slot 1 is added without becoming the current one, so the tests below can tell the
  // current port from the owner of the image.
  hbaEntry_t* other = addPort(1, kModelJ339, false);
  hbaEntry_t* j327 = addPort(0, kModelJ327);  // current
  FW& otherImage = imageOf(other);
  FW& j327Image = imageOf(j327);

  // Stored directly: the set callbacks test the current port.
  store(PAR_ENABLE_IPV4, "on");
  store(PAR_ENABLE_J327IPV4, "on");
  // The image belongs to the port in slot 1 while the J327 in slot 0 is current. Had the row gone
  // by the current port, it would have refused.
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].toRecord(&otherImage, 0), kParamOk);
  EXPECT_EQ(otherImage.DeviceInfo.IPOptions, 0x8000);
  // The getter returns the masked bit, 0x8000, so its result must be tested against zero and not
  // compared with 1.
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].get(&otherImage, nullptr), 0x8000u);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].toRecord(&otherImage, 0), kParamNotApplicable);
  // For a port of the wrong model the getter returns a status code in place of the option's value.
  // A caller that only tests for non-zero would take it for "enabled".
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].get(&otherImage, nullptr), kParamNotApplicable);

  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].toRecord(&j327Image, 0), kParamNotApplicable);
  // The refused write must leave the word at 0. Otherwise the next expectation could not tell
  // which of the two rows had set the bit.
  EXPECT_EQ(j327Image.DeviceInfo.IPOptions, 0);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].toRecord(&j327Image, 0), kParamOk);
  EXPECT_EQ(j327Image.DeviceInfo.IPOptions, 0x8000);
  EXPECT_EQ(HBAParam[PAR_ENABLE_J327IPV4].get(&j327Image, nullptr), 0x8000u);

  // Without any port there is nothing to apply to.
  HBA_hbaTable[0].reset();
  // Resetting a slot destroys its port entry, so the pointers and image references taken above
  // must not be used from here on. That is why a loose image follows.
  HBA_hbaTable[1].reset();
  FW loose{};
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].toRecord(&loose, 0), kParamNotApplicable);
  EXPECT_EQ(HBAParam[PAR_ENABLE_IPV4].get(&loose, nullptr), kParamNotApplicable);
}

TEST_F(ImageRows, ModelRefusalsLeaveTheImageAlone) {
  FW image{};
  const FW before = image;
  // No current port at all.
  int32_t number = 5;
  // The slot points at a local variable, so it is emptied again below, before number goes out of
  // scope.
  HBA_PARAM_VALUE(PAR_AFW_Delayed_Ack) = &number;
  // With no current port the model cannot be told, and both directions answer 103 instead of
  // guessing one.
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].toRecord(&image, 0), 103u);
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].get(&image, nullptr), 103u);
  HBA_PARAM_VALUE(PAR_AFW_Delayed_Ack) = nullptr;

  addPort(0, kModelY623);
  // Stored directly: the set callbacks refuse them here.
  store(PAR_ExeThrottle, "16");
  store(PAR_ZIO, "4");
  store(PAR_FW_ZIO_Enable_Mode, "on");
  for (const uint32_t row : {PAR_ExeThrottle, PAR_ZIO, PAR_FW_ZIO_Enable_Mode}) {
    EXPECT_EQ(HBAParam[row].toRecord(&image, 0), kParamInvalid) << HBAParam[row].optionName;
  }
  // Comparing the whole image shows that a refusal comes before any write, and not after part of
  // the setting has been stored.
  EXPECT_EQ(memcmp(&image, &before, sizeof image), 0);

  // The converged ports' TCP window goes into block word 16; other ports refuse it.
  ASSERT_EQ(setRow(PAR_K7K_TCP_Max_Window_Size, "65535"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].toRecord(&image, 0), kParamOk);
  EXPECT_EQ(image.BlockWord16, 65535);
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].get(&image, nullptr), 65535u);
  // Adding a port to slot 0 again changes the current model. The value set for the Y623 is still
  // pending, so only the model can cause the refusals below.
  addPort(0, kModelJ327);
  // The 1 takes the place of the 65535 written before, so a write that went through in spite of
  // the refusal would be seen.
  image.BlockWord16 = 1;
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].toRecord(&image, 0), kParamInvalid);
  EXPECT_EQ(HBAParam[PAR_K7K_TCP_Max_Window_Size].get(&image, nullptr), kParamInvalid);
  EXPECT_EQ(image.BlockWord16, 1);
}

// The same row has a different home on each model, so the getter must look at the current port
// before it knows where to read. The model is changed in place here, with one image kept
// throughout.
TEST_F(ImageRows, DelayedAckIsReadByTheCurrentModel) {
  FW image{};
  hbaEntry_t* hba = addPort(0, kModelJ327);
  ASSERT_EQ(setRow(PAR_AFW_Delayed_Ack, "off"), kParamOk);
  ASSERT_EQ(HBAParam[PAR_AFW_Delayed_Ack].toRecord(&image, 0), kParamOk);
  // "off" sets bit 0x8000, so the J327 keeps this option inverted in its TCP options.
  EXPECT_EQ(image.DeviceInfo.TCPOptions, 0x8000);
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].get(&image, nullptr), 0u);

  hba->hbaModel = kModelJ315;
  // On the J315 the option is read from bit 0x400 of addFWOptions, again inverted.
  image.addFWOptions = 0x400;
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].get(&image, nullptr), 0u);
  image.addFWOptions = 0;
  // TCPOptions still holds the 0x8000 written for the J327. Reading 1 here proves that the J315
  // ignores that word.
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].get(&image, nullptr), 1u);

  hba->hbaModel = kModelJ339;
  // The J339 takes the setting from the port's parameter block and not from the image, so the
  // block has to be allocated first.
  hba->hbaParms = std::make_unique<HBA_PARAMS>();
  hba->hbaParms->hbaParms.ReservedTCPConfig = kDelayedAckOn;
  EXPECT_EQ(HBAParam[PAR_AFW_Delayed_Ack].get(&image, nullptr), 1u);
}

TEST(PortIPv6AddressText, EachGetterWritesItsAddressOfTheImage) {
  FW image{};
  // Only the bytes that differ from zero are set. The first and last byte of the identifier give
  // 0200:0:0:0005, which also shows that the bytes are read in network order.
  image.IPv6InterfaceID[0] = 0x02;
  image.IPv6InterfaceID[7] = 0x05;
  image.IPv6Address0.IPAddress[0] = 0x20;
  image.IPv6Address0.IPAddress[1] = 0x01;
  image.IPv6Address0.IPAddress[15] = 0x0a;
  image.IPv6Address1.IPAddress[0] = 0x20;
  image.IPv6Address1.IPAddress[15] = 0x09;
  // In the link-local text the double colon stands for the three zero groups after fe80. The
  // shorter run of two inside the identifier stays written as 0:0, since only one run may be
  // shortened.
  const struct {
    uint32_t (*getter)(void*, char*);
    const char* text;
  } cases[] = {{getIPv6AD_LLINK, "fe80::200:0:0:5"},
               {getIPv6AD_ROUTABLE0, "2001::a"},
               {getIPv6AD_ROUTABLE1, "2000::9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char text[kParamGetTextSize] = {};
    EXPECT_EQ(c.getter(&image, text), kParamOk);
    EXPECT_STREQ(text, c.text);
    // Both pointers are checked, and a missing image or buffer gives a status instead of a crash.
    EXPECT_EQ(c.getter(nullptr, text), kParamInvalid);
    EXPECT_EQ(c.getter(&image, nullptr), kParamInvalid);
  }
  // An image without addresses shows the unspecified address, and fe80:: for the link-local one.
  FW empty{};
  char text[kParamGetTextSize] = {};
  EXPECT_EQ(getIPv6AD_ROUTABLE0(&empty, text), kParamOk);
  EXPECT_STREQ(text, "::");
  // The prefix is added by the getter whatever the identifier holds, so an empty image gives
  // fe80:: and not the unspecified address.
  EXPECT_EQ(getIPv6AD_LLINK(&empty, text), kParamOk);
  EXPECT_STREQ(text, "fe80::");
}

TEST(OptionBitSetters, SetOrClearTheirWordByValue) {
  // One entry pairs a setter with the word it must change. The lambdas capture nothing and so
  // convert to plain function pointers, and they hide that some setters take the whole image and
  // others only its DeviceInfo.
  struct Case {
    const char* name;
    uint32_t (*set)(FW*, const void*, uint16_t);
    uint16_t (*word)(const FW&);
    bool inverted;
  };
  const Case cases[] = {
      {"FW", [](FW* f, const void* v, uint16_t m) { return setFWOptBool(f, v, m); },
       [](const FW& f) { return f.FWOptions; }, false},
      {"FW_Disable", [](FW* f, const void* v, uint16_t m) { return setFWOptBool_Disable(f, v, m); },
       [](const FW& f) { return f.FWOptions; }, true},
      {"IP", [](FW* f, const void* v, uint16_t m) { return setIPOptBool(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.IPOptions; }, false},
      {"IP_Disable",
       [](FW* f, const void* v, uint16_t m) { return setIPOptBool_Disable(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.IPOptions; }, true},
      {"IPv6",
       [](FW* f, const void* v, uint16_t m) { return setIPv6OptBool(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.IPv6Options; }, false},
      {"IPv6Add", [](FW* f, const void* v, uint16_t m) { return setIPv6AddOptBool(f, v, m); },
       [](const FW& f) { return f.IPv6AddOptions; }, false},
      {"TCP", [](FW* f, const void* v, uint16_t m) { return setTCPOptBool(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.TCPOptions; }, false},
      {"TCP_Disable",
       [](FW* f, const void* v, uint16_t m) { return setTCPOptBool_Disable(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.TCPOptions; }, true},
      {"IPv6TCP",
       [](FW* f, const void* v, uint16_t m) { return setIPv6TCPOptBool(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.IPv6TCPOptions; }, false},
      {"IPv6TCP_Disable",
       [](FW* f, const void* v, uint16_t m) {
         return setIPv6TCPOptBool_Disable(&f->DeviceInfo, v, m);
       },
       [](const FW& f) { return f.DeviceInfo.IPv6TCPOptions; }, true},
      {"ISCSI",
       [](FW* f, const void* v, uint16_t m) { return setISCSIOptBool(&f->DeviceInfo, v, m); },
       [](const FW& f) { return f.DeviceInfo.iSCSIOptions; }, false},
  };
  const int32_t on = kValueOn;
  const int32_t off = kValueOff;
  // 0 is neither of the two accepted values. A setter that treated anything but kValueOn as "off"
  // would fail on it.
  const int32_t other = 0;
  for (const Case& c : cases) {
    FW image{};
    // Two bits go in at once, to show that the argument is a mask and not a bit number. An
    // inverted setter clears them, and the word stays 0.
    EXPECT_EQ(c.set(&image, &on, 0x0101), kParamOk) << c.name;
    EXPECT_EQ(c.word(image), c.inverted ? 0 : 0x0101) << c.name;
    EXPECT_EQ(c.set(&image, &off, 0x0100), kParamOk) << c.name;
    // "off" works on bit 0x0100 alone. A plain word goes from 0x0101 to 0x0001, and an inverted
    // one from 0 to 0x0100.
    EXPECT_EQ(c.word(image), c.inverted ? 0x0100 : 0x0001) << c.name;
    const uint16_t kept = c.word(image);
    EXPECT_EQ(c.set(&image, &other, 0x0100), kParamInvalid) << c.name;
    EXPECT_EQ(c.set(&image, nullptr, 0x0100), kParamInvalid) << c.name;
    // Neither an odd value nor a missing one may change the word, whichever way round the setter
    // works.
    EXPECT_EQ(c.word(image), kept) << c.name;
  }
  EXPECT_EQ(setFWOptBool(nullptr, &on, 0x0100), kParamInvalid);
  EXPECT_EQ(setTCPOptBool(nullptr, &on, 0x0100), kParamInvalid);
}

// A comparison returns 1 when the pending value differs from the image. It returns kParamInvalid
// both when they agree and when nothing is pending, so that code alone does not tell a caller that
// a value was given.
TEST_F(ImageRows, IscsiComparisonsTellAPendingChange) {
  FW image{};
  image.DeviceInfo.iSCSIOptions = 0x2000;  // header digests on
  int32_t number = kValueOn;
  HBA_PARAM_VALUE(PAR_iSCSI_Header_Digests) = &number;
  EXPECT_EQ(compareIHD(&image), kParamInvalid);
  // The slot holds the address of number, so changing the variable changes the pending value
  // without a new set.
  number = kValueOff;
  EXPECT_EQ(compareIHD(&image), 1u);
  HBA_PARAM_VALUE(PAR_iSCSI_Header_Digests) = nullptr;
  EXPECT_EQ(compareIHD(&image), kParamInvalid);
  HBA_PARAM_VALUE(PAR_iSCSI_Strict_Login) = &number;
  number = kValueOn;
  // The image has only 0x2000 set, so strict login reads as off there and a pending "on" is a
  // change.
  EXPECT_EQ(compareISL(&image), 1u);
  // The slot must not keep the address of a local variable after the test has returned.
  HBA_PARAM_VALUE(PAR_iSCSI_Strict_Login) = nullptr;
}

}  // namespace
