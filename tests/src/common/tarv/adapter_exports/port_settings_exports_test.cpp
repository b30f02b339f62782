// The settings-group, J315-defaults and network-display exports on the simulated host: each works
// on the port it names, the IPv4 and IPv6 groups refuse what the port or the arrangement cannot
// edit, the J315 defaults wait for a save, and the network display follows the caller's output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/sim_control.h"
#include "loaded_library.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

constexpr uint32_t kNoPortInstance = 20;
/// More empty answers than any group has rows: every row keeps its value.
constexpr const char kKeepEveryRow[] =
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";

class PortSettingsExports : public RootListedAdaptersTest {};

/// What an Interactive export printed for the port, and its result.
int32_t printedBy(int32_t (*call)(uint32_t), uint32_t instance, std::string* text) {
  return ::printedBy([&] { return call(instance); }, text);
}

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST_F(PortSettingsExports, EachGroupIsAskedOnTheNamedPort) {
  struct Case {
    const char* name;
    int32_t (*call)(uint32_t);
    const char* asked;  ///< a row the group asks on a Y623
    int32_t result;
  };
  const Case cases[] = {
      {"iSCSI", tarv_ConfigureISCSISettingsIntearactive, "iSCSI_Header_Digests [", 0},
      {"firmware", tarv_ConfigureFirmwareSettingsIntearactive, " [", 0},
      {"device", tarv_ConfigureDeviceSettingsIntearactive, "KeepAliveTO [", 0},
      {"basic", tarv_ConfigureBasicSettingsIntearactive, " [", 0},
      {"advanced", tarv_ConfigureAdvancedSettingsIntearactive, "iSCSI_Name [", 0},
      {"IPv6", tarv_ConfigureIPv6SettingsIntearactive, " [", 0},
      {"IPv6 TCP", tarv_ConfigureIPv6TCPSettingsIntearactive, " [", 0},
  };
  const uint32_t port = instanceOf("Y623");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typeInput(kKeepEveryRow);
    std::string shown;
    EXPECT_EQ(printedBy(c.call, port, &shown), c.result);
    EXPECT_TRUE(holds(shown, c.asked)) << shown;
    EXPECT_EQ(HBA_getCurrentInstance(), static_cast<int32_t>(port));
  }
}

TEST_F(PortSettingsExports, TheIPv4AndIPv6GroupsRefuseWhatTheyCannotEdit) {
  std::string shown;
  // The IPv4 group belongs to the new arrangement, which tarvex.cfg does not choose here.
  EXPECT_EQ(printedBy(tarv_ConfigureIPv4SettingsIntearactive, instanceOf("Y623"), &shown),
            TARV_STATUS_CORE_ERR_INV);
  EXPECT_TRUE(holds(shown, "Feature not supported for this configuration (tarvex.cfg).\n"));
  const uint32_t j315 = instanceOf("J315");
  for (int32_t (*call)(uint32_t) :
       {tarv_ConfigureIPv6SettingsIntearactive, tarv_ConfigureIPv6TCPSettingsIntearactive}) {
    EXPECT_EQ(printedBy(call, j315, &shown), TARV_STATUS_CORE_ERR_OPERATION_NOT_SUPPORTED);
    EXPECT_EQ(shown, "IPv6 not supported.\n");
  }
  EXPECT_EQ(tarv_ConfigureIPv6SettingsIntearactive(kNoPortInstance), TARV_STATUS_CORE_ERR_HBAINV);
}

TEST_F(PortSettingsExports, J315DefaultsWaitForASave) {
  std::string shown;
  const uint32_t j327 = instanceOf("J327");
  // A restore that did not happen is not reported as done.
  EXPECT_EQ(printedBy(tarv_CLegacyJ315RestoreDefaultPortSettingsIntearactive, j327, &shown),
            TARV_STATUS_CORE_ERR_NOT_SUPPORTED_FOR_HBA);
  EXPECT_EQ(shown, "This option is supported for J315 HBAs only.\n");

  const uint32_t j315 = instanceOf("J315");
  const int64_t requests = simctl::requestCount(j315);
  EXPECT_EQ(printedBy(tarv_CLegacyJ315RestoreDefaultPortSettingsIntearactive, j315, &shown), 0);
  EXPECT_TRUE(holds(shown, "become permanent until the HBA settings are saved.\n")) << shown;
  EXPECT_EQ(HBA_getHBA(static_cast<int32_t>(j315))->IFW->modified, IFW_MOD_ACB);
  // Only the defaults were read: a write of the block would take a read and a write more.
  EXPECT_LE(simctl::requestCount(j315), requests + 1);
}

TEST_F(PortSettingsExports, TheNetworkDisplayFollowsTheOutputAndTheDriverFeature) {
  const uint32_t port = instanceOf("J339");
  std::string shown;
  EXPECT_EQ(
      report(
          [&](const TARV_OUTPUT* output) { return tarv_GetNetworkSettingsFormatted(port, output); },
          &shown),
      0);
  EXPECT_TRUE(holds(shown, "192.0.2.")) << shown;
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetNetworkSettingsFormatted(kNoPortInstance, output);
                },
                &shown),
            TARV_STATUS_CORE_ERR_NO_HBA);
  EXPECT_EQ(tarv_GetNetworkSettingsFormatted(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);

  g_DriverMaskActive = 1;
  g_OPXAPIFeatures.DriverSupported1 = ~kDriverFeatureGetNetwork;
  EXPECT_EQ(
      report(
          [&](const TARV_OUTPUT* output) { return tarv_GetNetworkSettingsFormatted(port, output); },
          &shown),
      0);
  EXPECT_EQ(shown, "Feature not supported for this operating system version.\n");
}

}  // namespace
