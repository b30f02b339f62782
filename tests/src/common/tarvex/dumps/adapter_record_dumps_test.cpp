// The dumps of a port's adapter records, read back as they reach the trace.
#include "dumps/adapter_record_dumps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/framework/console_fixture.h"
#include "core/config.h"

namespace {

// Runs with console output on and the trace level equal to the level the dumps are called with, so
// only a record's own switch or a missing record can still silence a dump. The settings are
// reached through one shared pointer, so a test that changes a switch changes it for every later
// call in that test.
class AdapterRecordDumps : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Set after the base SetUp, so nothing done there can overwrite these values.
    settings().iscsi_cli_trace_output_console.value = 1;
    settings().iscsi_cli_trace_level.value = kAdapterDumpLevel;
    trace_set_display_str_only(1);
  }
  void TearDown() override {
    trace_set_display_str_only(0);
    ConsoleTest::TearDown();
  }
  static trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }
  // Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice
  // in "aaa".
  static size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++found;
    }
    return found;
  }
};

TEST_F(AdapterRecordDumps, TheImageDumpWritesEveryFieldInItsForm) {
  FW image{};
  // The address bytes that are not listed start as zero; the first four give the dotted text
  // 10.0.0.1.
  image.IPAddr = ISCSIIPADDR{{10, 0, 0, 1}, 0, 0};
  image.ACBVersion = 5;
  dump_FW(0, kAdapterDumpLevel, &image, nullptr, "image at load");
  const std::string out = printed();
  EXPECT_NE(out.find("Entering: dump_FW\n"), std::string::npos) << out;
  EXPECT_NE(out.find("image at load\n"), std::string::npos);
  // A one-byte field shows hex, decimal and eight binary digits: 5 gives 0x5, 5 and 00000101.
  EXPECT_NE(out.find("inst 0 Value FW RV_UINT8 ACBVersion =0x5(5)(00000101)\n"), std::string::npos);
  // The searched text stops inside the bracket because more address bytes follow the four that are
  // set.
  EXPECT_NE(out.find("inst 0 Value FW IPAddr.IPAddress =10.0.0.1 (0x0a 0x00 0x00 0x01"),
            std::string::npos);
  EXPECT_NE(out.find("inst 0 Value FW RV_UINT16 DeviceInfo.keepAliveTimeout =0x0(0)"),
            std::string::npos);
  EXPECT_NE(out.find("inst 0 Value FW RV_UINT8 DeviceInfo.targetAddr = 0x00 "), std::string::npos);
  EXPECT_NE(out.find("inst 0 Value FW Reserved:   0x0000 :  00 00 00 00 00 00"), std::string::npos);
  EXPECT_NE(out.find("Entering: End of dump_FW\n"), std::string::npos);
}

TEST_F(AdapterRecordDumps, TheComparisonMarksOnlyTheChangedField) {
  FW before{};
  FW after{};
  after.FWOptions = 0x10;
  // The newer block comes first and the older one second, so 0x10 is printed above the marker and
  // the previous 0x0 below it.
  dump_FW_cmp(2, kAdapterDumpLevel, &after, &before, nullptr);
  const std::string out = printed();
  EXPECT_EQ(count(out, "*** MODIFIED Value"), 1u) << out;
  EXPECT_NE(out.find("inst 2 Value FWcmp RV_UINT16 FWOptions =0x10(16)(0000000000010000)\n"
                     "*** MODIFIED Value FWOptions; Previous value follows:\n"
                     "inst 2 Value FWcmp RV_UINT16 FWOptions =0x0(0)(0000000000000000)\n"),
            std::string::npos)
      << out;

  // Without an older block every field is written once and nothing is marked.
  dump_FW_cmp(2, kAdapterDumpLevel, &after, nullptr, nullptr);
  // The captured text was not cleared, so it holds both dumps. The one marker is from the first
  // dump, and the field line appears twice there and once here, which makes 3. The leading space
  // and the " =" in the searched text keep the marker line out of that count.
  const std::string alone = printed();
  EXPECT_EQ(count(alone, "*** MODIFIED"), 1u);
  EXPECT_EQ(count(alone, " FWOptions ="), 3u);
}

TEST_F(AdapterRecordDumps, NodeAndBootcodeEndWithTheirWideFields) {
  HBAISCSINODE node{};
  const uint64_t last = 0x0102030405060708ULL;
  memcpy(node.Reserved, &last, sizeof last);
  dump_HBAISCSINODE(1, kAdapterDumpLevel, &node, nullptr);
  HBABOOTCODE bootcode{};
  // This is 2 to the power of 32, the smallest value that needs more than 32 bits. A dump that cut
  // it to 32 bits would show 0x0.
  bootcode.BootcodeData.PriLUN = 0x100000000ULL;
  bootcode.modified = -1;
  dump_HBABOOTCODE(1, kAdapterDumpLevel, &bootcode, nullptr);
  const std::string out = printed();
  EXPECT_NE(out.find("inst 1 Value Node RV_UINT64 Reserved =0x102030405060708\n"
                     "Entering: End of dump_HBAISCSINODE\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("inst 1 Value BOOTCODE int modified =0xffffffff(-1)\n"), std::string::npos);
  EXPECT_NE(out.find("inst 1 Value BOOTCODE RV_UINT64 BootcodeData.PriLUN =0x100000000\n"),
            std::string::npos);
}

TEST_F(AdapterRecordDumps, GatesKeepDumpsSilent) {
  HBAISCSIPORTAL portal{};
  CHIPINFO chip{};
  // The default level, a switch that is off, and a missing record each leave the trace empty.
  settings().iscsi_cli_trace_level.value = TraceLevel::Warning;
  dump_CHIPINFO(0, kAdapterDumpLevel, &chip, "heading");
  EXPECT_EQ(printed(), "");
  // The level is raised again so that the chip switch alone has to silence the next dump.
  settings().iscsi_cli_trace_level.value = kAdapterDumpLevel;
  settings().iscsi_cli_trace_output_dump_mem_chip.value = 0;
  dump_CHIPINFO(0, kAdapterDumpLevel, &chip, "heading");
  dump_HBA_PARAMS(0, kAdapterDumpLevel, nullptr, "heading");
  dump_RVX_ISNS_CONFIG(0, kAdapterDumpLevel, nullptr, nullptr);
  EXPECT_EQ(printed(), "");
  // The portal dump still announces itself with its switch off.
  settings().iscsi_cli_trace_output_dump_mem_portal.value = 0;
  dump_HBAISCSIPORTAL(0, kAdapterDumpLevel, &portal, "portal heading");
  // The exact comparison works without clearing, because everything before it wrote nothing. No
  // field line and no closing line may follow the heading.
  EXPECT_EQ(printed(), "Entering: dump_HBAISCSIPORTAL\nportal heading\n");
}

}  // namespace
