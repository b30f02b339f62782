// The calls that make a simulated port act: pings answered by the tiny network's addresses only
// and never sent without link, the two loopback paths and the pause after an internal test,
// beaconing on converged ports only, the reset and the router solicitation, and a port of the
// closed library.
#include "api/diag_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/stats_api.h"
#include "base/bytes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Handed to failNextRequest. The tests check only that the call then fails, not which status this
// value turns into.
constexpr uint32_t kDriverFailure = 1;

// The record starts zeroed, so Type keeps the value that selects IPv4, and `last` is the fourth
// address byte: 100 and 53 are answered below, 7 and 8 are not.
PingRecord ipv4Ping(uint8_t last) {
  PingRecord ping{};
  const uint8_t address[4] = {192, 0, 2, last};
  memcpy(ping.Address.IPAddress, address, sizeof address);
  memset(ping.Address.IPAddress + 4, 0xA5, 12);  // not sent for IPv4
  ping.PacketSize = 64;
  return ping;
}

// `last` is the sixteenth address byte and follows a 0x01, so ipv6Ping(0x00) ends in 0x0100. Type
// has to be set here, because the zeroed record would pass for an IPv4 one.
PingRecord ipv6Ping(uint8_t last) {
  PingRecord ping{};
  const uint8_t address[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, last};
  memcpy(ping.Address.IPAddress, address, sizeof address);
  ping.Address.Type = kAddressIPv6;
  ping.PacketSize = 64;
  return ping;
}

// `open` sets both fields anew on each call, so after a second `open` they describe the newer port
// and the older one is reachable only through its handle.
class Diagnostics : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The feature words are global. The closed library test sets bits in them, which would carry
    // over into a later test of the same process.
    g_IRVApiFeatures = {0, 0};
  }

  // The log is started and counted only after the port is open, which keeps the requests of
  // opening out of requestsSinceOpen(). A function that returns a value cannot use ASSERT_LT, so a
  // missing model is reported and the code runs on.
  RVXGT_HANDLE open(std::string_view name) {
    instance_ = firstPortOf(name);
    EXPECT_LT(instance_, simctl::portCount()) << name;
    const RVXGT_HANDLE device = openPort(instance_);
    startSimLog();
    before_ = simLogLines("request").size();
    return device;
  }

  size_t requestsSinceOpen() const { return simLogLines("request").size() - before_; }

  // The simulator's number for the port, which the simctl calls take. The API calls take the
  // handle instead.
  uint32_t instance_ = 0;
  size_t before_ = 0;
};

TEST_F(Diagnostics, APingAnswersForTheNetworksAddressesOnly) {
  const RVXGT_HANDLE device = open("J339");
  struct Case {
    PingRecord ping;
    uint32_t option;
    // True when the ping must return RVXGT_NONE. Any other status counts as no answer.
    bool answers;
  };
  const Case cases[] = {
      {ipv4Ping(100), 0, true},  {ipv4Ping(53), 0xC, true},  // IPv4 sends option 0 whatever given
      {ipv4Ping(7), 0, false},   {ipv6Ping(0x00), 0, true},  // IPv6 option 0 sends 1
      {ipv6Ping(0x00), 4, true}, {ipv6Ping(0x01), 0, false},
  };
  for (const Case& each : cases) {
    const RVXGT_STATUS status = RVDiagPing(device, &each.ping, each.option);
    EXPECT_EQ(status == RVXGT_NONE, each.answers)
        << int(each.ping.Address.IPAddress[3]) << " status " << std::hex << status;
  }
  // Two of the six pings go unanswered and are still sent, so the log holds six requests. The
  // count is taken before the two refused calls below.
  EXPECT_EQ(simLogLines("request INT_CC_DIAG_PING").size(), std::size(cases));
  EXPECT_EQ(RVDiagPing(device, nullptr, 0), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVDiagPing(999, &cases[0].ping, 0), RVXGT_INVALID_HANDLE);
}

TEST_F(Diagnostics, APortWithoutLinkSendsNoPing) {
  const RVXGT_HANDLE device = open("J339");
  const PingRecord portal = ipv4Ping(100);
  // The same ping is tried without and then with link, so the link is the one thing that differs
  // between the two results.
  ASSERT_TRUE(simctl::setLink(instance_, false));
  EXPECT_NE(RVDiagPing(device, &portal, 0), RVXGT_NONE);
  HBASTATS_J339 stats{};
  ASSERT_EQ(RVGetStatisticsiSCSIJ339(device, &stats), RVXGT_NONE);
  // The transmit counter shows that nothing left the port, which the failed status alone would
  // not. Zero reads the same in either byte order, so no swap is needed here.
  EXPECT_EQ(stats.words[StatsJ339::kMACTxFramesCount], 0u);
  ASSERT_TRUE(simctl::setLink(instance_, true));
  EXPECT_EQ(RVDiagPing(device, &portal, 0), RVXGT_NONE);
  ASSERT_EQ(RVGetStatisticsiSCSIJ339(device, &stats), RVXGT_NONE);
  // The counter arrives in the opposite byte order, so a single frame reads as 0x01000000 until it
  // is swapped.
  EXPECT_EQ(byteSwapped(stats.words[StatsJ339::kMACTxFramesCount]), 1u);
}

TEST_F(Diagnostics, AFirstGenerationLoopbackIsAMailboxCommandWithoutAPause) {
  const RVXGT_HANDLE device = open("J315");
  ASSERT_TRUE(simctl::setLink(instance_, true));
  EXPECT_EQ(RVPerformLoopBackTest(device, kLoopbackInternal), RVXGT_NONE);
  EXPECT_EQ(RVPerformLoopBackTest(device, kLoopbackExternal | kLoopbackOption), RVXGT_NONE);
  // Both tests above succeeded, yet neither the diagnostic request nor a sleep was logged, which
  // is what sets this path apart from the converged one below.
  EXPECT_TRUE(simLogLines("request INT_CC_DIAG_TEST").empty());
  EXPECT_TRUE(simLogLines("sleep").empty());
  // With the link gone, an external test that passed a moment ago has to fail.
  ASSERT_TRUE(simctl::setLink(instance_, false));
  EXPECT_EQ(RVPerformLoopBackTest(device, kLoopbackExternal), RVXGT_FAILED);
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVPerformLoopBackTest(device, kLoopbackInternal), RVXGT_NONE);
}

TEST_F(Diagnostics, AConvergedLoopbackRunsTheDiagnosticTestAndPausesAfterAnInternalOne) {
  const RVXGT_HANDLE device = open("Y512");
  // Taking the link down tells the two kinds of test apart: an internal one still passes, an
  // external one cannot. Had option 5 been run as external, the first call would fail like the
  // second.
  ASSERT_TRUE(simctl::setLink(instance_, false));
  EXPECT_EQ(RVPerformLoopBackTest(device, 5), RVXGT_NONE);  // runs as internal
  EXPECT_EQ(simLogLines("sleep").size(), 1u);
  EXPECT_NE(simLogLines("sleep")[0].find("10100"), std::string::npos) << simLogLines("sleep")[0];
  // An external test with the option is a plain external one; without a link nothing returns.
  EXPECT_EQ(RVPerformLoopBackTest(device, kLoopbackExternal | kLoopbackOption), RVXGT_FAILED);
  // Still the one sleep of the internal test: the external one sent its request, the second of
  // two, but added no pause.
  EXPECT_EQ(simLogLines("sleep").size(), 1u);
  EXPECT_EQ(simLogLines("request INT_CC_DIAG_TEST").size(), 2u);
}

TEST_F(Diagnostics, BeaconingServesConvergedPortsOnly) {
  const RVXGT_HANDLE first = open("J339");
  EXPECT_EQ(RVSetBeaconing(first, 1), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  // The model is refused before anything is sent. This has to be checked before the next `open`,
  // which takes a new starting count.
  EXPECT_EQ(requestsSinceOpen(), 0u);
  const RVXGT_HANDLE converged = open("Y512");
  EXPECT_EQ(RVSetBeaconing(converged, 1), RVXGT_NONE);
  EXPECT_EQ(RVSetBeaconing(converged, 0), RVXGT_NONE);
  // `instance_` now names the Y512 port, so the failure hits the port that `converged` stands for.
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  EXPECT_NE(RVSetBeaconing(converged, 1), RVXGT_NONE);
}

TEST_F(Diagnostics, AResetWithoutARecordResetsThePort) {
  const RVXGT_HANDLE device = open("J339");
  // Only the difference counts, so resets made before this point do not matter.
  const int64_t resets = simctl::resetCount(instance_);
  EXPECT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
  EXPECT_EQ(simctl::resetCount(instance_), resets + 1);
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  const ResetRecord chip{RVXGT_DEF_HBA_CHIP_RESET, 0};
  EXPECT_NE(RVResetHBA(device, &chip), RVXGT_NONE);
}

TEST_F(Diagnostics, AChipResetResetsEveryPortOfTheAdapterAndAFunctionResetItsOwn) {
  const RVXGT_HANDLE device = open("Y623");
  const uint32_t other = instance_ + 1;
  // The port after the first one is taken to be its sibling. This stops the test if the simulated
  // ports are laid out otherwise.
  ASSERT_EQ(simctl::adapterOf(other), simctl::adapterOf(instance_));
  const int64_t own = simctl::resetCount(instance_);
  const int64_t others = simctl::resetCount(other);
  const ResetRecord function{RVXGT_DEF_PORT_FUNCTION_RESET, 0};
  ASSERT_EQ(RVResetHBA(device, &function), RVXGT_NONE);
  EXPECT_EQ(simctl::resetCount(instance_), own + 1);
  EXPECT_EQ(simctl::resetCount(other), others);
  const ResetRecord chip{RVXGT_DEF_HBA_CHIP_RESET, 0};
  ASSERT_EQ(RVResetHBA(device, &chip), RVXGT_NONE);
  // The function reset and the chip reset both count for this port, which makes two, while the
  // other port saw the chip reset alone.
  EXPECT_EQ(simctl::resetCount(instance_), own + 2);
  EXPECT_EQ(simctl::resetCount(other), others + 1);
}

TEST_F(Diagnostics, ARouterSolicitationGoesOutFromLaterModelsOnly) {
  const uint8_t request[kRouterSolicitationSize] = {0x85};
  const RVXGT_HANDLE j327 = open("J327");
  EXPECT_EQ(RVSendIPv6RouterSolic(j327, request), RVXGT_UNSUPPORTED_VERSION);
  // The refusal comes from the model check and costs no request.
  EXPECT_EQ(requestsSinceOpen(), 0u);
  const RVXGT_HANDLE j339 = open("J339");
  EXPECT_EQ(RVSendIPv6RouterSolic(j339, request), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request EXT_CC_SEND_ROUTER_SOL").size(), 1u);
}

TEST_F(Diagnostics, AClosedLibraryPortPingsAndTestsThroughTheLibraryAndSolicitsNothing) {
  ASSERT_EQ(simctl::modelOf(0), "Y512");
  constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
  ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  // The bits are set before the library is initialised and the port opened. The check of
  // isOPXAPIMode further down proves that the port really took the library path.
  g_IRVApiFeatures = {kM1UseClosedLibrary, kM2AcceptY734};
  uint8_t init[kOpxInitSize] = {};
  const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
  // The folder is copied without its terminator. The zeroed buffer supplies one, as long as the
  // path is shorter than the space behind the offset.
  memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(0, &device), RVXGT_NONE);
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);
  startSimLog();
  const size_t before = simLogLines("request").size();

  const PingRecord portal = ipv4Ping(100);
  const PingRecord nowhere = ipv4Ping(8);
  EXPECT_EQ(RVDiagPing(device, &portal, 0), RVXGT_NONE);
  EXPECT_NE(RVDiagPing(device, &nowhere, 0), RVXGT_NONE);
  EXPECT_EQ(RVSetBeaconing(device, 1), RVXGT_NONE);
  EXPECT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request OPXDiagPing").size(), 2u);
  EXPECT_EQ(simLogLines("request OPXDiagTest").size(), 1u);
  const uint8_t request[kRouterSolicitationSize] = {};
  EXPECT_EQ(RVSendIPv6RouterSolic(device, request), RVXGT_COMMAND_NOT_SUPPORTED);
  // Two pings, the beaconing call and the reset make four requests, so the refused solicitation
  // added none.
  EXPECT_EQ(simLogLines("request").size(), before + 4);
  // The library's reset takes the option too: the chip's other port is reset with it.
  const int64_t others = simctl::resetCount(1);
  const ResetRecord chip{RVXGT_DEF_HBA_CHIP_RESET, 0};
  EXPECT_EQ(RVResetHBA(device, &chip), RVXGT_NONE);
  EXPECT_EQ(simctl::resetCount(1), others + 1);
}

}  // namespace
