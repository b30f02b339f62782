// The line forms of the record dumps, read back exactly as they reach the trace.
#include "dumps/dump_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/framework/console_fixture.h"
#include "core/config.h"

namespace {

// Serves both as the configured level and as the level of each dump call, so the calls just pass
// the gate; lowering the configured level to 100 silences them.
constexpr uint32_t kDumpLevel = 600;

// Turns console output on and opens the level gate after the base SetUp. TearDown resets the
// display flag before the base fixture is torn down, so the flag does not stay set for a later
// test.
class DumpLines : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    trace_config_values* settings = cfg_get_trace_cfg_values();
    settings->iscsi_cli_trace_output_console.value = 1;
    settings->iscsi_cli_trace_level.value = kDumpLevel;
    trace_set_display_str_only(1);
  }
  void TearDown() override {
    trace_set_display_str_only(0);
    ConsoleTest::TearDown();
  }
};

// The fourth argument is the width in bytes. It selects the type name and the number of binary
// digits: 8 for one byte, 16 for two, 32 for four. Eight-byte values get hex only.
TEST_F(DumpLines, UnsignedFieldsShowHexDecimalAndBitGroupsByWidth) {
  dump_unsigned(0, kDumpLevel, 5, 1, "Version", "Value FW");
  dump_unsigned(1, kDumpLevel, 0xFFFFFFFF, 4, "Options", "Value FW");
  dump_unsigned(0, kDumpLevel, 0x100000000ULL, 8, "BootcodeData.PriLUN", "Value BOOTCODE");
  dump_unsigned(0, kDumpLevel, 7, 3, "Odd", "Value FW");  // no line for another width
  // A null label leaves its place empty, which is why two spaces stand before RV_UINT16 in the
  // expected line.
  dump_unsigned(2, kDumpLevel, 0x1234, 2, "Port", nullptr);
  // One comparison over all calls also proves that the width of 3 added no line between its
  // neighbours.
  EXPECT_EQ(printed(),
            "inst 0 Value FW RV_UINT8 Version =0x5(5)(00000101)\n"
            "inst 1 Value FW RV_UINT32 Options =0xffffffff(4294967295)(" +
                std::string(32, '1') +
                ")\n"
                "inst 0 Value BOOTCODE RV_UINT64 BootcodeData.PriLUN =0x100000000\n"
                "inst 2  RV_UINT16 Port =0x1234(4660)(0001001000110100)\n");
}

TEST_F(DumpLines, SignedFloatAndAddressLines) {
  dump_int(3, kDumpLevel, -1, 4, "Delta", "Value Chip");
  // The hex part is the bit pattern of the float, not a converted number: 1.5 has exponent field
  // 127 and the top fraction bit set, which gives 0x3fc00000.
  dump_float(3, kDumpLevel, 1.5f, 4, "LunSize", "Value TGTENTRY");
  ISCSIIPADDR address{{192, 168, 1, 10}, 0, 0};
  dump_ISCSIIPADDR(0, kDumpLevel, &address, "IPAddr", "Value FW");
  EXPECT_EQ(printed(),
            "inst 3 Value Chip int Delta =0xffffffff(-1)\n"
            "inst 3 Value TGTENTRY int LunSize =0x3fc00000(1.500000)\n"
            "inst 0 Value FW IPAddr.Type =0x0(0)(0000000000000000)\n"
            "inst 0 Value FW IPAddr.Reserved =0x0(0)(0000000000000000)\n"
            "inst 0 Value FW IPAddr.IPAddress =192.168.1.10 (0xc0 0xa8 0x01 0x0a 0x00 0x00 0x00 "
            "0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00)\n");
  char text[64];
  // The ten zero bytes in the middle are five groups and shrink to "::". The last group, 0x0100,
  // loses its leading zero and prints as 100.
  const uint8_t v6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
  dump_build_ipaddr_str(kAddressIPv6, v6, text);
  EXPECT_STREQ(text, "2001:db8::100");
}

TEST_F(DumpLines, ListingsShowSixteenBytesALineAndAtMost768) {
  uint8_t bytes[1000];
  memset(bytes, 0x41, sizeof bytes);
  // Copies the eight letters and the control byte but no terminator, so the 0x41 filling follows
  // directly. The control byte appears as 01 in the hex column and as a dot in the text column.
  memcpy(bytes, "iqn.2000\x01", 9);
  dump_raw_data(0, kDumpLevel, bytes, 17, "iSCSIName", "Value FW");
  const std::string first = printed();
  // Seventeen bytes need a full line and a second one at offset 0x0010 with a single byte. The 15
  // missing bytes are padded with three spaces each in the hex column and one each in the text
  // column, so the columns stay aligned.
  EXPECT_EQ(first,
            "inst 0 Value FW Length Showing = 17\n"
            "inst 0 Value FW iSCSIName:   0x0000 :  69 71 6e 2e 32 30 30 30 01 41 41 41 41 41 41 "
            "41  :  iqn.2000.AAAAAAA\n"
            "inst 0 Value FW iSCSIName:   0x0010 :  41" +
                std::string(15 * 3, ' ') + "  :  A" + std::string(15, ' ') + "\n");
  // Cleared so that the next listing starts at position 0 of the captured text, which the check
  // below relies on.
  clearPrinted();
  dump_raw_data(0, kDumpLevel, bytes, sizeof bytes, "Big", "L");
  const std::string big = printed();
  EXPECT_EQ(big.find("inst 0 L Actual Buffer Length 1000. Will show only 768 \n"
                     "inst 0 L Length Showing = 768\n"),
            0u);
  size_t lines = 0;
  // The name with its colon occurs once in each data line, so counting it counts lines: 768 bytes
  // at 16 a line make 48.
  for (size_t at = big.find("Big:"); at != std::string::npos; at = big.find("Big:", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 48u);
  clearPrinted();
  // An empty buffer still writes its length line, followed by no data line.
  dump_raw_data(0, kDumpLevel, bytes, 0, "Empty", "L");
  EXPECT_EQ(printed(), "inst 0 L Length Showing = 0\n");
}

TEST_F(DumpLines, GroupsStopAtThirtyEight) {
  uint8_t bytes[40] = {};
  bytes[0] = 0xAB;
  // Forty bytes are passed but 38 groups are expected: 0xab and then 37 zero bytes from the loop.
  // No text tells the reader that two bytes were left out.
  dump_targetAddr(0, kDumpLevel, bytes, sizeof bytes, "targetAddr", "Value ddb");
  std::string groups = "0xab ";
  for (int i = 1; i < 38; ++i) groups += "0x00 ";
  EXPECT_EQ(printed(), "inst 0 Value ddb RV_UINT8 targetAddr = " + groups + "\n");
}

TEST_F(DumpLines, ComparedFieldsShowThePreviousValueOnlyWhenChanged) {
  // The previous value is the argument after the name. Equal values print one line; a difference
  // adds the marker and the old value in the same line form.
  dump_unsigned_cmp(0, kDumpLevel, 3, 1, "ZIO", 3, "Value FWcmp");
  EXPECT_EQ(printed(), "inst 0 Value FWcmp RV_UINT8 ZIO =0x3(3)(00000011)\n");
  clearPrinted();
  dump_unsigned_cmp(0, kDumpLevel, 3, 1, "ZIO", 2, "Value FWcmp");
  EXPECT_EQ(printed(),
            "inst 0 Value FWcmp RV_UINT8 ZIO =0x3(3)(00000011)\n"
            "*** MODIFIED Value ZIO; Previous value follows:\n"
            "inst 0 Value FWcmp RV_UINT8 ZIO =0x2(2)(00000010)\n");
  clearPrinted();
  ISCSIIPADDR now{{10, 0, 0, 1}}, before{{10, 0, 0, 2}};
  dump_ISCSIIPADDR_cmp(0, kDumpLevel, &now, "Gateway", &before, "Value FWcmp");
  // This marker has no space after the semicolon, unlike the one for plain numbers, so a search
  // for one form misses the other.
  EXPECT_NE(printed().find("*** MODIFIED Value Gateway;Previous value follows:\n"),
            std::string::npos);
  EXPECT_NE(printed().find("=10.0.0.2 "), std::string::npos);
  clearPrinted();
  // The arrays differ only in their last byte, so a comparison that stopped short of the given
  // length would miss the change.
  const uint8_t a[3] = {1, 2, 3}, b[3] = {1, 2, 4};
  dump_raw_data_cmp(0, kDumpLevel, a, 3, "Alias", a, "L");
  EXPECT_EQ(printed().find("MODIFIED"), std::string::npos);
  dump_raw_data_cmp(0, kDumpLevel, a, 3, "Alias", b, "L");
  EXPECT_NE(printed().find("*** MODIFIED Value Alias;Previous value follows:\n"),
            std::string::npos);
}

TEST_F(DumpLines, AtTheDefaultLevelNothingIsWritten) {
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = 100;
  uint8_t bytes[4] = {};
  dump_unsigned(0, kDumpLevel, 1, 1, "F", "L");
  dump_raw_data(0, kDumpLevel, bytes, 4, "F", "L");
  dump_str(0, kDumpLevel, "abc", 3, "F", "L");
  EXPECT_EQ(printed(), "");
  // All three conditions must hold: the level is reached, the pointer is not null and the last
  // argument is not zero. Each of the three refusals here breaks exactly one of them.
  EXPECT_FALSE(dump_isWanted(kDumpLevel, bytes, 1));
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = kDumpLevel;
  EXPECT_TRUE(dump_isWanted(kDumpLevel, bytes, 1));
  EXPECT_FALSE(dump_isWanted(kDumpLevel, nullptr, 1));
  EXPECT_FALSE(dump_isWanted(kDumpLevel, bytes, 0));
}

TEST_F(DumpLines, TextsAndBitTexts) {
  dump_str(0, kDumpLevel, "abc", 3, "Name", "L");
  // A character that cannot be printed becomes its hex code in brackets, while the length shown
  // stays that of the input, 3. The escape ends before the z because z is not a hex digit.
  dump_str(0, kDumpLevel, "a\x01z", 3, "Name", "L");
  EXPECT_EQ(printed(),
            "inst 0 L RV_UINT8 Name[3] =\"abc\"\n"
            "inst 0 L RV_UINT8 Name[3] =\"a(0x01)z\"\n");
  // The first argument is a width in bytes, and one that is not supported gives an empty text, not
  // a null pointer. The 32-bit variant already refuses 8.
  EXPECT_STREQ(dump_get_bin_str(9, 1), "");
  // A round trip: the binary digits of a two-byte value must parse back to the same number.
  EXPECT_EQ(get_value_of_bin_str(dump_get_bin_str(2, 0xA5C3)), 0xA5C3u);
  EXPECT_STREQ(dump_get_bin_str_32(8, 1), "");
  char buffer[8];
  // Seven characters and the terminator fill the eight bytes exactly, so the text is cut after
  // "tgt[12]" and still ends properly.
  dump_mksprintf(buffer, sizeof buffer, "tgt[%d].dev->Options", 12);
  EXPECT_STREQ(buffer, "tgt[12]");
}

}  // namespace
