// The adapter-table exports on the simulated host, and the address records they copy.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "core/config.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

constexpr uint32_t kSimulatedPorts = 11;

/// Starts the library without a config file: the current folder, the case's scratch folder, is
/// then the configuration directory.
void initializeWithoutConfig() {
  TARV_INIT_PARAMS params{};
  params.nonInteractive = 1;
  ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
}

TEST(AdapterTable, ReloadNeedsTheLibraryAndARequest) {
  uint32_t count = 0;
  EXPECT_EQ(tarv_ReLoadAdapters(1), TARV_STATUS_LIB_NOT_INITIALIZED);
  EXPECT_EQ(tarv_GetDiscoveredAdaptersCount(&count), TARV_STATUS_LIB_NOT_INITIALIZED);
  initializeWithoutConfig();
  EXPECT_EQ(tarv_ReLoadAdapters(0), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetDiscoveredAdaptersCount(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetDiscoveredAdaptersCount(&count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(tarv_IsValidPortInstance(0), 0);
}

TEST(AdapterTable, ReloadCreatesTheConfigFileOnlyWhenAbsent) {
  initializeWithoutConfig();
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  const std::string created = fileText(scratchPath("tarvex.cfg"));
  EXPECT_TRUE(std::regex_match(created,
                               std::regex("tarvex\\.cli\\.last\\.inbox\\.driver\\.revision = \\S+\n"
                                          "tarvex\\.cli\\.last\\.system\\.boot\\.time = [0-9]+\n")))
      << created;

  // A file that was not applied keeps every other line; the two keys are updated.
  writeText(scratchPath("tarvex.cfg"),
            "iscsi.cli.trace.level = 400\ntarvex.cli.last.system.boot.time = 1\n");
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  const std::string updated = fileText(scratchPath("tarvex.cfg"));
  EXPECT_NE(updated.find("iscsi.cli.trace.level = 400\n"), std::string::npos) << updated;
  EXPECT_EQ(updated.find("boot.time = 1\n"), std::string::npos) << updated;
  EXPECT_NE(updated.find("tarvex.cli.last.inbox.driver.revision = "), std::string::npos);
}

/// The instance of the first listed port of `model`, or -1.
int32_t instanceOf(const TARV_DISCOVERED_ADAPTER* records, uint32_t count, const char* model) {
  for (uint32_t at = 0; at < count; ++at) {
    if (strcmp(records[at].model, model) == 0) return static_cast<int32_t>(at);
  }
  return -1;
}

TEST(AdapterTable, ListsEveryPortWithinTheCallersRoom) {
  initializeWithoutConfig();
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  uint32_t loaded = 0;
  ASSERT_EQ(tarv_GetDiscoveredAdaptersCount(&loaded), 0);
  // Without a config file the Y734 is not admitted.
  ASSERT_EQ(loaded, kSimulatedPorts - 2);
  EXPECT_EQ(tarv_IsValidPortInstance(loaded - 1), 1);
  EXPECT_EQ(tarv_IsValidPortInstance(loaded), 0);
  EXPECT_EQ(tarv_IsValidPortInstance(40), 0);

  TARV_DISCOVERED_ADAPTER records[kSimulatedPorts + 1];
  memset(records, 0x5A, sizeof records);
  uint32_t count = 0;
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfo(&count, records, 3), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(records[2].position, 2u);
  EXPECT_EQ(records[3].position, 0x5A5A5A5Au);  // beyond the declared room
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfo(&count, records, kSimulatedPorts + 1), 0);
  EXPECT_EQ(count, loaded);
  EXPECT_EQ(records[loaded].position, 0x5A5A5A5Au);
  // Port 1 is the second port of the first adapter.
  EXPECT_EQ(records[1].adapterNumber, 0u);
  EXPECT_EQ(records[1].portNumber, 1u);
  const int32_t j315 = instanceOf(records, count, "OXAJ315");
  ASSERT_GE(j315, 0);
  const TARV_DISCOVERED_ADAPTER& one = records[j315];
  EXPECT_EQ(one.portNumber, 0u);
  EXPECT_EQ(one.physicalPortNumber, 0u);
  EXPECT_EQ(one.ipv4Present, 1);
  EXPECT_EQ(one.ipv4Address.type, TARV_IPADDR_TYPE_IPV4);
  EXPECT_EQ(one.ipv4Address.address[0], 192);
  EXPECT_STREQ(one.mediaType, "Copper");
  EXPECT_EQ(one.reserved0, 0x5A);
  EXPECT_NE(std::string(one.iscsiName).find("iqn."), std::string::npos);

  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfo(&count, records, 0), 502);
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfo(nullptr, records, 1), 502);
}

TEST(AdapterTable, TheHeaderRecordDescribesOnePort) {
  initializeWithoutConfig();
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  TARV_DISCOVERED_ADAPTER records[kSimulatedPorts];
  uint32_t count = 0;
  tarv_GetDiscoveredAdaptersInfo(&count, records, kSimulatedPorts);
  const int32_t j327 = instanceOf(records, count, "OXAJ327");
  ASSERT_GE(j327, 0);

  TARV_INSTANCE_HEADER header;
  memset(&header, 0x5A, sizeof header);
  // The banner lines go to the trace while the record fills.
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = 400;
  EXPECT_EQ(tarv_GetInstanceHeaderInfo(static_cast<uint32_t>(j327), &header), 0);
  const int32_t j339 = instanceOf(records, count, "OXAJ339");
  ASSERT_GE(j339, 0);
  TARV_INSTANCE_HEADER ipv6{};
  EXPECT_EQ(tarv_GetInstanceHeaderInfo(static_cast<uint32_t>(j339), &ipv6), 0);
  EXPECT_EQ(ipv6.linkLocal.type, TARV_IPADDR_TYPE_IPV6);
  EXPECT_EQ(ipv6.linkLocal.address[0], 0xfe);
  EXPECT_EQ(ipv6.linkLocalValid, 1);
  EXPECT_EQ(ipv6.modelCode, 0x3339u);
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = 100;
  EXPECT_EQ(header.instance, static_cast<uint32_t>(j327));
  EXPECT_EQ(header.adapterNumber, records[j327].adapterNumber);
  EXPECT_EQ(header.portNumber, 0u);
  EXPECT_STREQ(header.model, "OXAJ327");
  EXPECT_STREQ(header.linkState, "Up");
  EXPECT_EQ(memcmp(header.ipv4Address.address, records[j327].ipv4Address.address, 4), 0);
  EXPECT_EQ(header.linkLocalValid, 0x5A);  // a J327 has no IPv6 fields
  EXPECT_EQ(header.reserved[0], 0x5A);
  EXPECT_STREQ(header.iscsiName, records[j327].iscsiName);

  EXPECT_EQ(tarv_GetInstanceHeaderInfo(40, &header), TARV_STATUS_NOT_VALID_PORT);
  EXPECT_EQ(tarv_GetInstanceHeaderInfo(0, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  TARV_INSTANCE_HEADER missing{};
  EXPECT_EQ(tarv_GetInstanceHeaderInfo_Implementation(nullptr, &missing), 0);
  EXPECT_STREQ(missing.iscsiName, "Not Available");
  EXPECT_STREQ(missing.aliasShort, "Not Available");
  EXPECT_NE(missing.programVersion[0], '\0');
}

TEST(AdapterTable, FormattedFormsTakeOnlyTheConsole) {
  initializeWithoutConfig();
  TARV_OUTPUT output{};
  output.mode = TARV_OUTPUT_BUFFER;
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfoFormatted(&output), TARV_STATUS_FEATURE_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_GetInstanceHeaderInfoFormatted(0, &output), TARV_STATUS_FEATURE_NOT_IMPLEMENTED);
  output.mode = TARV_OUTPUT_SILENT;
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfoFormatted(&output), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetInstanceHeaderInfoFormatted(0, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  output.mode = TARV_OUTPUT_CONSOLE;
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfoFormatted(&output), TARV_STATUS_CORE_ERR_NO_HBAS);
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  EXPECT_EQ(tarv_GetDiscoveredAdaptersInfoFormatted(&output), 0);
  EXPECT_EQ(tarv_GetInstanceHeaderInfoFormatted(3, &output), 0);
  EXPECT_EQ(tarv_GetInstanceHeaderInfoFormatted(30, &output), TARV_STATUS_CORE_ERR_HBAINV);
}

}  // namespace
