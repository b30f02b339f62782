// The dumps of one target entry, of a port's target table, of its CHAP table and of the whole port
// record, read back as they reach the trace.
#include "dumps/target_dumps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/framework/console_fixture.h"
#include "core/config.h"
#include "core/trace.h"

namespace {

constexpr uint32_t kDumpLevel = 600;

// Opens the level gate and turns on the switches of the three record kinds dumped here, so that a
// test silences a dump by turning off just the switch it is about.
class TargetDumps : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    settings().iscsi_cli_trace_output_console.value = 1;
    settings().iscsi_cli_trace_level.value = kDumpLevel;
    settings().iscsi_cli_trace_output_dump_mem_ddb.value = 1;
    settings().iscsi_cli_trace_output_dump_mem_targets.value = 1;
    settings().iscsi_cli_trace_output_dump_mem_hbaentry.value = 1;
    trace_set_display_str_only(1);
  }
  void TearDown() override {
    trace_set_display_str_only(0);
    ConsoleTest::TearDown();
  }
  static trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }
  // Searches everything captured since the last clear, so a check that a text is absent needs a
  // clear first if an earlier dump could have written it.
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(TargetDumps, AnEntryIsFramedByItsTargetId) {
  DEVICEENTRYISCSI entry{};
  entry.DeviceInfo.portNumber = 3260;
  entry.EntryInfo.PortalCount = 2;
  std::strcpy(reinterpret_cast<char*>(entry.EntryInfo.iSCSIName), "iqn.x:dumped");
  // The last argument is the target id printed in the opening and closing frame lines; it is
  // passed separately and not taken from the entry, whose TargetID is zero here.
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "After call RVSetDDBEntry", 5);
  const std::string text = printed();
  // The entering line comes before the gate, the heading after it.
  EXPECT_EQ(text.find("Entering: dump_DEVICEENTRYISCSI\nAfter call RVSetDDBEntry\n"), 0u) << text;
  EXPECT_TRUE(shows("target Id: 0x5 (5)\n"));
  EXPECT_TRUE(shows("DeviceInfo.deviceType"));
  EXPECT_TRUE(shows("DeviceInfo.portNumber =0xcbc(3260)"));
  EXPECT_TRUE(shows("DeviceInfo.IPv6FlowLabel"));
  EXPECT_TRUE(shows("ddb->EntryInfo.PortalCount =0x2(2)"));
  EXPECT_TRUE(shows("ddb->ddbiceInfo.Reserved"));
  const std::string end = "End of target Id: 0x5 (5)\nEntering: End of dump_DEVICEENTRYISCSI\n";
  // The closing lines must be the very end of the output: their last occurrence has to start
  // exactly their own length before the end of the text.
  EXPECT_EQ(text.rfind(end), text.size() - end.size()) << text;
}

TEST_F(TargetDumps, AMissingEntryOrASwitchThatIsOffWritesItsReasonOnly) {
  // With the level reached, a missing entry is reported by one line that takes the place of the
  // heading.
  dump_DEVICEENTRYISCSI(0, kDumpLevel, nullptr, nullptr, "heading", 1);
  EXPECT_EQ(printed(), "Entering: dump_DEVICEENTRYISCSI\nddb == NULL .\n");
  clearPrinted();
  DEVICEENTRYISCSI entry{};
  settings().iscsi_cli_trace_output_dump_mem_ddb.value = 0;
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "heading", 1);
  EXPECT_EQ(printed(),
            "Entering: dump_DEVICEENTRYISCSI\n! cfg->iscsi_cli_trace_output_dump_mem_ddb.\n");
  clearPrinted();
  // The level gate covers the entering line and the reason line too, so nothing at all may appear,
  // although the switch is still off.
  settings().iscsi_cli_trace_level.value = TraceLevel::Warning;
  dump_DEVICEENTRYISCSI(0, kDumpLevel, &entry, nullptr, "heading", 1);
  EXPECT_EQ(printed(), "");
}

TEST_F(TargetDumps, TheTableDumpWalksEverySlotWithTheSlotNumberInEachName) {
  // The slots are value-initialised, so every pointer starts null; only slots 3 and 4 get data,
  // and the others exercise the NULL lines.
  auto table = std::make_unique<TGTENTRY[]>(kTargetSlots);
  table[3].dev = std::make_unique<DEVICEENTRYISCSI>();
  table[3].dev->DeviceInfo.portNumber = 3260;
  table[3].dev->TargetID = 3;
  table[3].modified = 1;
  // Slot 4 has current address data and a LUN but no device entry, which shows that the parts of a
  // slot are dumped independently of each other.
  table[4].CurrentIPInfo = std::make_unique<DDB_CURRENT_IP>();
  table[4].CurrentIPInfo->DeviceState = 4;
  table[4].NumberOfLuns = 1;
  // The array length matches NumberOfLuns set above. Keep the two equal when changing this, since
  // a count larger than the array would describe LUNs that do not exist.
  table[4].LunTbl = std::make_unique<LUNENTRY[]>(1);
  table[4].LunTbl[0].LunNum = 7;
  dump_HBATgtEntry(0, kDumpLevel, table.get(), "the table");
  const std::string text = printed();
  size_t slots = 0;
  // Empty slots write their index line as well, so the number of these lines must equal the size
  // of the table.
  for (size_t at = text.find("TARGET idx="); at != std::string::npos;
       at = text.find("TARGET idx=", at + 1)) {
    ++slots;
  }
  EXPECT_EQ(slots, kTargetSlots);
  for (const char* line : {
           "the table\n",
           "TARGET idx=511\n",
           "tgt[0].dev = NULL\n",
           "tgt[0].CurrentIPInfo = NULL\n",
           "tgt[0].LunTbl = NULL\n",
           "tgt[0].ActionFlags =0x0(0)",
           "tgt[3].dev->Options =0x0(0)",
           "tgt[3].dev->DeviceInfo.portNumber =0xcbc(3260)",
           "tgt[3].dev->DeviceInfo.iSCSIName",
           "tgt[3].dev->TargetID =0x3(3)",
           "tgt[3].dev->IPv6AddrLocal.IPAddress",
           "tgt[3].modified =0x1(1)",
           "tgt[3].LunTbl = NULL\n",
           "tgt[4].CurrentIPInfo->DeviceState =0x4(4)",
           "tgt[4].NumberOfLuns =0x1(1)",
           "tgt[4].LunTbl->LunNum =0x7(7)",
           "dealing with Options for idx: 3\n",
       }) {
    EXPECT_TRUE(shows(line)) << line;
  }
}

TEST_F(TargetDumps, TheTableDumpWithoutTableOrSwitchWritesOnlyItsReason) {
  struct Case {
    bool table;
    uint32_t switchOn;
    const char* reason;
  };
  auto table = std::make_unique<TGTENTRY[]>(kTargetSlots);
  // Each case breaks one condition only: first no table with the switch on, then a table with the
  // switch off. That way each reason line is tied to its own cause.
  for (const Case& c : {Case{false, 1, "tgt  == NULL \n"},
                        Case{true, 0, " ! cfg->iscsi_cli_trace_output_dump_mem_targets.\n"}}) {
    SCOPED_TRACE(c.reason);
    settings().iscsi_cli_trace_output_dump_mem_targets.value = c.switchOn;
    clearPrinted();
    dump_HBATgtEntry(0, kDumpLevel, c.table ? table.get() : nullptr, "heading");
    EXPECT_TRUE(shows(c.reason));
    // The heading is held back until both conditions are met, so its absence shows that the dump
    // stopped before the walk.
    EXPECT_FALSE(shows("heading"));
    EXPECT_FALSE(shows("TARGET idx="));
  }
}

TEST_F(TargetDumps, TheChapTableShowsEachCachedEntryButNeverItsSecret) {
  HBACHAPTBL table{};
  table.modified = 1;
  // Two entries are cached, but at slots 0 and 7. Since slot 7 is expected in the output, the dump
  // cannot use this number as the end of its walk; it has to look at every slot.
  table.entries = 2;
  for (uint32_t index : {0u, 7u}) {
    table.ct[index] = std::make_unique<ChapTblEntry>();
    ChapEntry& entry = table.ct[index]->ce;
    std::strcpy(reinterpret_cast<char*>(entry.ChapSecret), "SECRETXYZ");
    entry.ChapSecretLength = 9;
    std::strcpy(reinterpret_cast<char*>(entry.ChapName), "chapuser");
  }
  dump_HBACHAPTBL(0, kDumpLevel, &table, "chap");
  for (const char* line :
       {"chap\n", "modified =0x1(1)", "entries =0x2(2)", "CHAP idx=0\n", "CHAP idx=7\n",
        "ct[7]->ce.ChapSecretLength =0x9(9)", "ct[7]->ce.ChapName", "ct[0]->deleted =0x0(0)"}) {
    EXPECT_TRUE(shows(line)) << line;
  }
  // An empty CHAP slot is passed over without a line, unlike an empty slot of the target table,
  // which still writes its index.
  EXPECT_FALSE(shows("CHAP idx=1\n"));
  // The search is case-sensitive, so the field name ChapSecretLength does not match. The length
  // may be shown; the secret may appear neither as text nor as hex bytes.
  EXPECT_FALSE(shows("SECRET"));
  EXPECT_FALSE(shows("53 45 43 52"));  // the secret's bytes in the hex listing
}

TEST_F(TargetDumps, ThePortRecordWalksItsRecordsEachBehindItsOwnSwitch) {
  auto hba = std::make_unique<hbaEntry_t>();
  hba->tableInst = 3;
  // The table exists, so the only thing that can stop its walk is the switch turned off on the
  // next line. The port dump still has to write the table's level line and the reason, and then go
  // on to the later port fields.
  hba->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  settings().iscsi_cli_trace_output_dump_mem_targets.value = 0;
  dump_hbaEntry(3, kDumpLevel, hba.get(), "port");
  for (const char* line :
       {"port\n", "LEVEL hba->\n", "tableInst =0x3(3)", "LEVEL hba->ChapTbl\n", "need_conv =0x0(0)",
        "LEVEL hba->TgtTbl\n", " ! cfg->iscsi_cli_trace_output_dump_mem_targets.\n",
        "int IPv6Supported =0x0(0)"}) {
    EXPECT_TRUE(shows(line)) << line;
  }
  EXPECT_FALSE(shows("TARGET idx="));
  clearPrinted();
  settings().iscsi_cli_trace_output_dump_mem_hbaentry.value = 0;
  dump_hbaEntry(3, kDumpLevel, hba.get(), "port");
  // With the port's own switch off the nested records are not reached either, because their level
  // lines start with the same text.
  EXPECT_FALSE(shows("LEVEL hba->"));
}

}  // namespace
