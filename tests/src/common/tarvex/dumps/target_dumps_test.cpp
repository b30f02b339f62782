// The dump of one target entry, read back as it reaches the trace.
#include "dumps/target_dumps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/framework/console_fixture.h"
#include "core/config.h"
#include "core/trace.h"

namespace {

constexpr uint32_t kDumpLevel = 600;

class TargetDumps : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    settings().iscsi_cli_trace_output_console.value = 1;
    settings().iscsi_cli_trace_level.value = kDumpLevel;
    settings().iscsi_cli_trace_output_dump_mem_ddb.value = 1;
    trace_set_display_str_only(1);
  }
  void TearDown() override {
    trace_set_display_str_only(0);
    ConsoleTest::TearDown();
  }
  static trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(TargetDumps, AnEntryIsFramedByItsTargetId) {
  DEVICEENTRYISCSI entry{};
  entry.DeviceInfo.portNumber = 3260;
  entry.EntryInfo.PortalCount = 2;
  std::strcpy(reinterpret_cast<char*>(entry.EntryInfo.iSCSIName), "iqn.x:dumped");
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "After call RVSetDDBEntry", 5);
  const std::string text = printed();
  EXPECT_EQ(text.find("After call RVSetDDBEntry\n"), 0u) << text;
  EXPECT_TRUE(shows("target Id: 0x5 (5)\n"));
  EXPECT_TRUE(shows("DeviceInfo.deviceType"));
  EXPECT_TRUE(shows("DeviceInfo.portNumber =0xcbc(3260)"));
  EXPECT_TRUE(shows("DeviceInfo.IPv6FlowLabel"));
  EXPECT_TRUE(shows("ddb->EntryInfo.PortalCount =0x2(2)"));
  EXPECT_TRUE(shows("ddb->ddbiceInfo.Reserved"));
  const std::string end = "End of target Id: 0x5 (5)\n";
  EXPECT_EQ(text.rfind(end), text.size() - end.size()) << text;
}

TEST_F(TargetDumps, AMissingEntryOrASwitchThatIsOffWritesItsReasonOnly) {
  dump_DEVICEENTRYISCSI(0, kDumpLevel, nullptr, nullptr, "heading", 1);
  EXPECT_EQ(printed(), "ddb == NULL .\n");
  clearPrinted();
  DEVICEENTRYISCSI entry{};
  settings().iscsi_cli_trace_output_dump_mem_ddb.value = 0;
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "heading", 1);
  EXPECT_EQ(printed(), "! cfg->iscsi_cli_trace_output_dump_mem_ddb.\n");
  clearPrinted();
  settings().iscsi_cli_trace_level.value = TraceLevel::Warning;
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "heading", 1);
  EXPECT_EQ(printed(), "");
}

}  // namespace
