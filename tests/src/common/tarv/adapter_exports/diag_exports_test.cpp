// The diagnostic exports on the simulated host: each guard refuses with its own text and does
// nothing, the ARP display's own switch comes before its guard, the link state export, and the
// handlers reached through the exports, among them the record dumps into a named file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/sim_control.h"
#include "core/config.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "src/common/tarv/adapter_exports/loaded_library.h"
#include "support/scratch.h"

namespace {

constexpr const char kDefaultRefusal[] =
    "Feature not supported for this operating system version.\n";

class DiagExports : public RootListedAdaptersTest {
 protected:
  /// The closed library's mask switched on with every feature but `missing`.
  static void without(uint32_t missing) {
    g_DriverMaskActive = 1;
    g_OPXAPIFeatures.DriverSupported1 = ~missing;
  }
};

TEST_F(DiagExports, GuardsRefuseWithTheirOwnTexts) {
  const uint32_t port = instanceOf("Y623");
  struct Case {
    int32_t (*call)(uint32_t);
    uint32_t feature;
    const char* refusal;
  };
  const Case cases[] = {
      {tarv_DisplayHBALevelStatisticsInteractive, kDriverFeatureStatistics, kDefaultRefusal},
      {tarv_DisplayPortStatisticsInteractive, kDriverFeatureStatistics, kDefaultRefusal},
      {tarv_ResetStatisticsInteractive, kDriverFeatureStatistics, kDefaultRefusal},
      {tarv_ResetHBAStatisticsInteractive, kDriverFeatureStatistics, kDefaultRefusal},
      {tarv_ResetPortStatisticsInteractive, kDriverFeatureStatistics,
       "Statistics feature not supported for this Linux distro.\n"},
      {tarv_PingTargetInteractive, kDriverFeaturePing,
       "Ping feature not supported for this release.\n"},
      {tarv_PerformLoopBackTestInteractive, kDriverFeatureDiagnostics, kDefaultRefusal},
      {tarv_StartBeaconingTestInteractive, kDriverFeatureDiagnostics, kDefaultRefusal},
      {tarv_StopBeaconingTestInteractive, kDriverFeatureDiagnostics,
       "Feature not supported for this operating system version..\n"},
      {tarv_DisplayNeighborCacheIPv6Interactive, kDriverFeatureIPv6Logs, kDefaultRefusal},
      {tarv_DisplayDestinationCacheIPv6Interactive, kDriverFeatureIPv6Logs, kDefaultRefusal},
      {tarv_DisplayDefaultRouterListIPv6Interactive, kDriverFeatureIPv6Logs, kDefaultRefusal},
      {tarv_DisplayLocalPrefixListIPv6Interactive, kDriverFeatureIPv6Logs, kDefaultRefusal},
      {tarv_DisplayConnectionErrorLogInteractive, kDriverFeatureConnectionErrorLog,
       kDefaultRefusal},
      {tarv_ExportConnectionErrorLogInteractive, kDriverFeatureConnectionErrorLog,
       "Connection Error Log feature not supported for this release.\n"},
  };
  for (const Case& c : cases) {
    without(c.feature);
    std::string shown;
    EXPECT_EQ(printedBy([&] { return c.call(port); }, &shown), 0);
    EXPECT_EQ(shown, c.refusal);
    EXPECT_EQ(HBA_getCurrentInstance(), int32_t(port)) << "the port is selected first";
  }
}

TEST_F(DiagExports, ArpSwitchComesBeforeTheIpv6LogsGuard) {
  CfgSwitch& arpSwitch = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_7_code;
  arpSwitch.active = 1;
  std::strncpy(arpSwitch.text, "l", sizeof arpSwitch.text - 1);
  without(kDriverFeatureIPv6Logs);
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayARPTableInteractive(instanceOf("Y512")); }, &shown),
            0);
  EXPECT_EQ(shown, "Display ARP Table feature not supported for this release.\n");
  EXPECT_EQ(printedBy([&] { return tarv_DisplayARPTableInteractive(instanceOf("J339")); }, &shown),
            0);
  EXPECT_EQ(shown, kDefaultRefusal);

  g_DriverMaskActive = 0;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayARPTableInteractive(instanceOf("J339")); }, &shown),
            0);
  EXPECT_NE(shown.find("No ARP Table entries to display"), std::string::npos) << shown;
}

TEST_F(DiagExports, LinkStatusStoredOrFresh) {
  const uint32_t port = instanceOf("J327");
  const uint32_t other = instanceOf("Y512");
  HBA_setCurrentInstance(other);
  EXPECT_EQ(tarv_GetHBAPortLinkStatus(port, nullptr, 1), TARV_STATUS_CORE_ERR_INV);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(other)) << "nothing selected";

  uint32_t status = 7;
  EXPECT_EQ(tarv_GetHBAPortLinkStatus(port, &status, 0), 0);
  EXPECT_EQ(status, 16u);
  ASSERT_TRUE(simctl::setLink(static_cast<uint32_t>(HBA_getHBA(int32_t(port))->driverInst), false));
  EXPECT_EQ(tarv_GetHBAPortLinkStatus(port, &status, 1), 0);
  EXPECT_EQ(status, 16u) << "the state read at load";
  EXPECT_EQ(tarv_GetHBAPortLinkStatus(port, &status, 0), 0);
  EXPECT_EQ(status, 0u);
}

TEST_F(DiagExports, HandlersRunOnTheSelectedPort) {
  const uint32_t port = instanceOf("J339");
  std::string shown;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayConnectionErrorLogInteractive(port); }, &shown), 0);
  EXPECT_NE(shown.find("inst " + std::to_string(port) + " Number of entries = 0x0 (0)\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayPortStatisticsInteractive(port); }, &shown), 0);
  EXPECT_NE(shown.find("IPTxPacketsCount           : "), std::string::npos) << shown;
  EXPECT_EQ(printedBy([&] { return tarv_DisplayNeighborCacheIPv6Interactive(port); }, &shown), 0);

  const std::string path = scratchPath("log.txt");
  typeInput(path + "\n");
  EXPECT_EQ(printedBy([&] { return tarv_ExportConnectionErrorLogInteractive(port); }, &shown), 0);
  EXPECT_NE(shown.find("Enter the filename to save the connection error log to:"),
            std::string::npos);
  EXPECT_EQ(fileText(path), "");
}

TEST_F(DiagExports, TheRecordDumpsAndTheBufferTestRunTheirDialogs) {
  struct Case {
    const char* model;
    int32_t (*call)(uint32_t);
    const char* file;  ///< the name typed at the prompt, in the scratch folder; null: none
    const char* typed;
    int32_t result;
    const char* shown;
  };
  const Case cases[] = {
      {"J315", tarv_RetrieveFWCrashRecordInteractive, "crash.bin", "", 0,
       "What is the filename you would like to save the crash record to? "},
      {"Y512", tarv_RetrieveFWFlashAndNVRAMRecordInteractive, "flash.bin", "", 0,
       "What is the filename you would like to save this Host FW Flash to? "},
      // The simulated firmware holds no core dump until a case gives it one.
      {"Y512", tarv_RetrieveFWCoredumpRecordInteractive, "core.bin", "", 102,
       "What is the filename you would like to save this Host CoreDump to? There currently is no "
       "valid dump information available for this adapter.\n"},
      {"Y512", tarv_PerformReadWriteBufferTestInteractive, nullptr, "n\n", 0,
       "Do you wish to proceed? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const uint32_t port = instanceOf(c.model);
    const std::string path = c.file != nullptr ? scratchPath(c.file) : "";
    typeInput(c.file != nullptr ? path + "\n" : c.typed);
    std::string shown;
    EXPECT_EQ(printedBy([&] { return c.call(port); }, &shown), c.result) << shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    if (c.file != nullptr) {
      EXPECT_EQ(fileText(path).empty(), c.result != 0) << shown;
    }
  }
  // The crash record into a given file: a J315's alone.
  const std::string crash = scratchPath("given-crash.bin");
  EXPECT_EQ(tarv_RetrieveFWCrashRecord(instanceOf("Y512"), crash.c_str()),
            TARV_STATUS_CORE_ERR_NOT_SUPPORTED);
  EXPECT_EQ(fileText(crash), "");
  EXPECT_EQ(tarv_RetrieveFWCrashRecord(instanceOf("J315"), crash.c_str()), 0);
  EXPECT_NE(fileText(crash), "");
}

}  // namespace
