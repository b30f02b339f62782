// The connection error log, the ARP table and the IPv6 tables of simulated ports: failed logins in
// the log, only valid ARP entries with their address in network order, the slots in use of each
// IPv6 table within the capacity given, the model gate, and the closed library's port.
#include "api/log_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kDriverFailure = 1;
constexpr uint32_t kUnreachable = 6;
constexpr uint8_t kPortal[4] = {192, 0, 2, 100};
constexpr uint8_t kIsns[4] = {192, 0, 2, 53};

class AddressTables : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, 0};
  }

  RVXGT_HANDLE open(std::string_view name) {
    instance_ = firstPortOf(name);
    EXPECT_LT(instance_, simctl::portCount()) << name;
    const RVXGT_HANDLE device = openPort(instance_);
    startSimLog();
    before_ = simLogLines("request").size();
    return device;
  }

  RVXGT_HANDLE openThroughLibrary() {
    EXPECT_EQ(simctl::modelOf(0), "Y512");
    instance_ = 0;
    const RVXGT_HANDLE device =
        openThroughClosedLibrary(instance_, {kM1UseClosedLibrary, kM2AcceptY734});
    startSimLog();
    before_ = simLogLines("request").size();
    return device;
  }

  size_t requestsSinceOpen() const { return simLogLines("request").size() - before_; }

  uint32_t instance_ = 0;
  size_t before_ = 0;
};

/// The ARP table holds the portal and the iSNS server, valid, in network order, read in one
/// request named `request`.
void expectNetworkArpEntries(RVXGT_HANDLE device, uint32_t room, const std::string& request) {
  std::vector<ARPENTRY> entries(room);
  uint32_t count = 99;
  const size_t before = simLogLines(request).size();
  ASSERT_EQ(RVGetLogs(device, kLogArpTable, &count, entries.data()), RVXGT_NONE);
  EXPECT_EQ(simLogLines(request).size(), before + 1);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(memcmp(entries[0].IPAddress.IPAddress, kPortal, 4), 0);
  EXPECT_EQ(memcmp(entries[1].IPAddress.IPAddress, kIsns, 4), 0);
  EXPECT_EQ(entries[0].IPAddress.Type, 0);
  EXPECT_EQ(entries[0].Valid, 1);
}

TEST_F(AddressTables, AFailedLoginIsInTheConnectionErrorLog) {
  const RVXGT_HANDLE device = open("J339");
  std::vector<CONNERRORENTRY> log(ConnErrorLog::kSlots);
  uint32_t count = 99;
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(simctl::addTarget(instance_, 3, 0, kUnreachable));
  ASSERT_TRUE(simctl::addTarget(instance_, 5, 1, kUnreachable));
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(log[0].TargetID, 3);
  EXPECT_EQ(log[1].TargetID, 5);

  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  count = 77;
  EXPECT_NE(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 77u);  // untouched on failure
  EXPECT_EQ(RVGetLogs(device, 3, &count, log.data()), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetLogs(device, kLogConnErrors, nullptr, log.data()), RVXGT_INVALID_PARAMETER);
}

TEST_F(AddressTables, AWrappedLogComesOldestFirst) {
  const RVXGT_HANDLE device = open("Y512");
  std::vector<CONNERRORENTRY> log(ConnErrorLog::kSlots);
  uint32_t count = 0;
  for (uint32_t target = 0; target < 150; ++target) {
    ASSERT_TRUE(simctl::addTarget(instance_, target, 0, kUnreachable));
    if (target == 99) {
      ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
      EXPECT_EQ(count, 100u);  // full, not yet wrapped: slot order
      EXPECT_EQ(log[0].TargetID, 0);
      EXPECT_EQ(log[99].TargetID, 99);
    }
  }
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 100u);
  EXPECT_EQ(log[0].TargetID, 50);  // slot 50, the oldest left
  EXPECT_EQ(log[49].TargetID, 99);
  EXPECT_EQ(log[50].TargetID, 100);  // slot 0
  EXPECT_EQ(log[99].TargetID, 149);
}

TEST_F(AddressTables, TheArpTableHoldsTheAddressesOfTheNetwork) {
  expectNetworkArpEntries(open("J315"), kArpEntriesJxxx, "request INT_CC_GET_DATA");
  expectNetworkArpEntries(open("Y512"), kArpEntriesConverged, "request INT_CC_GET_DATA");
}

TEST_F(AddressTables, TheIpv6TablesGiveTheirSlotsInUseWithinTheCapacity) {
  const RVXGT_HANDLE device = open("J339");
  uint32_t count = 0;
  ASSERT_EQ(RVGetNeighborCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);  // slots 0 and 2
  ASSERT_EQ(RVGetDestinationCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 1u);

  std::vector<IPV6NEIGHBORENTRY> neighbours(3);
  count = 2;
  ASSERT_EQ(RVGetNeighborCache(device, 0xFFFFFFFF, neighbours.data(), &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(neighbours[1].State, kNeighborReachable);
  EXPECT_EQ(neighbours[1].IPAddress[15], 0x01);  // the router
  count = 1;
  EXPECT_EQ(RVGetNeighborCache(device, 0xFFFFFFFF, neighbours.data(), &count),
            RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 0u);

  IPV6DESTINATIONENTRY destination{};
  count = 1;
  ASSERT_EQ(RVGetDestinationCache(device, 0xFFFFFFFF, &destination, &count), RVXGT_NONE);
  EXPECT_EQ(destination.PathMTU, 1500);
  IPV6ROUTERENTRY router{};
  count = 0;
  EXPECT_EQ(RVGetDefaultRouterList(device, &router, &count), RVXGT_BUFFER_TOO_SMALL);
  count = 3;
  ASSERT_EQ(RVGetDefaultRouterList(device, &router, &count), RVXGT_NONE);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(router.Lifetime, 1800);
  IPV6PREFIXENTRY prefixes[5] = {};
  count = 5;
  ASSERT_EQ(RVGetLocalPrefixList(device, prefixes, &count), RVXGT_NONE);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(prefixes[0].PrefixLength, 64);

  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  count = 5;
  EXPECT_NE(RVGetNeighborCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 0u);
}

TEST_F(AddressTables, AFirstGenerationPortHasNoIpv6TablesAndIsNotAsked) {
  const RVXGT_HANDLE device = open("J327");
  uint32_t count = 4;
  IPV6NEIGHBORENTRY neighbour{};
  IPV6PREFIXENTRY prefix{};
  EXPECT_EQ(RVGetNeighborCacheSize(device, &count), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(RVGetNeighborCache(device, 0, &neighbour, &count), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(RVGetLocalPrefixList(device, &prefix, &count), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(requestsSinceOpen(), 0u);
}

TEST_F(AddressTables, AClosedLibraryPortReadsItsTablesThroughTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  expectNetworkArpEntries(device, kArpEntriesConverged, "request OPXGetARPTable");
  uint32_t count = 0;
  ASSERT_EQ(RVGetNeighborCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  std::vector<CONNERRORENTRY> log(ConnErrorLog::kSlots);
  ASSERT_TRUE(simctl::addTarget(instance_, 2, 0, kUnreachable));
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(simLogLines("request OPXGetNeighborCache").size(), 1u);
  EXPECT_EQ(simLogLines("request OPXGetConnErrorTable").size(), 1u);
}

}  // namespace
