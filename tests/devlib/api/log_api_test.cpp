// The connection error log, the ARP table and the IPv6 tables of simulated ports: failed logins in
// the log, only valid ARP entries of the hosts the port reached, with their address in network
// order, the IPv6 neighbours a ping or a router solicitation taught the port, the slots in use of
// each IPv6 table within the capacity given, the model gate, and the closed library's port.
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
#include "access/passthru.h"
#include "api/diag_api.h"
#include "api/target_api.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kDriverFailure = 1;
constexpr uint8_t kPortal[4] = {192, 0, 2, 100};
constexpr uint8_t kIsns[4] = {192, 0, 2, 53};
constexpr uint8_t kNowhere[4] = {192, 0, 2, 99};
// The portal ends in the bytes 1, 0 and the router in 0, 1, so the last byte alone tells them
// apart: 0 for the portal and 1 for the router. The J339 test below relies on that.
constexpr uint8_t kPortalIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
constexpr uint8_t kRouterIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr uint32_t kRouterSolicitationSize = 32;

// The record starts zeroed, so for IPv4 the twelve address bytes after the four copied stay zero.
// `address` must point at 16 readable bytes when `ipv6` is set, and at 4 otherwise.
PingRecord pingOf(const uint8_t* address, bool ipv6) {
  PingRecord ping{};
  memcpy(ping.Address.IPAddress, address, ipv6 ? 16 : 4);
  ping.Address.Type = ipv6 ? kAddressIPv6 : 0;
  ping.PacketSize = 32;
  return ping;
}

RVXGT_STATUS ping(RVXGT_HANDLE device, const uint8_t* address, bool ipv6 = false) {
  PingRecord record = pingOf(address, ipv6);
  return RVDiagPing(device, &record, 0);
}

class AddressTables : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    // The feature words are global to the process, so they are cleared here to keep one test's
    // settings from reaching the next.
    g_IRVApiFeatures = {0, 0};
  }

  // Opens the first port of a model and records its instance, which setTarget() and the injected
  // failures use. The request count is taken last, so requests made by the open itself are left
  // out of requestsSinceOpen(). The checks are EXPECT because gtest's ASSERT macros need a
  // function that returns void.
  RVXGT_HANDLE open(std::string_view name) {
    instance_ = firstPortOf(name);
    EXPECT_LT(instance_, simctl::portCount()) << name;
    const RVXGT_HANDLE device = openPort(instance_);
    startSimLog();
    before_ = simLogLines("request").size();
    return device;
  }

  // Does the same for instance 0 on the closed library's path. The model check comes first because
  // the callers count on a Y512, for instance for the size of its ARP table.
  RVXGT_HANDLE openThroughLibrary() {
    EXPECT_EQ(simctl::modelOf(0), "Y512");
    instance_ = 0;
    const RVXGT_HANDLE device =
        openThroughClosedLibrary(instance_, {kM1UseClosedLibrary, kM2AcceptY734});
    startSimLog();
    before_ = simLogLines("request").size();
    return device;
  }

  // Counts from the last open, so a test that opens several ports gets only the requests since the
  // newest one.
  size_t requestsSinceOpen() const { return simLogLines("request").size() - before_; }

  /// Writes RAM target `index` of the port for the network's first target, at the portal's
  /// address or at one where nothing answers, so that its login fails.
  void setTarget(RVXGT_HANDLE device, uint32_t index, bool reachable) {
    ASSERT_TRUE(simctl::addTarget(instance_, index, 0));
    DEVICEENTRYISCSI entry{};
    ASSERT_EQ(RVGetDDBEntry(device, &entry, index), RVXGT_NONE);
    // The entry just read back serves as the template: only its state, its link and, for an
    // unreachable target, its address change before it is written again.
    entry.DeviceState = kDeviceNoSession;
    entry.DDBLink = kDdbLinkNone;
    if (!reachable) memcpy(entry.EntryInfo.IPAddr.IPAddress, kNowhere, sizeof kNowhere);
    // The write has to succeed for an unreachable target too, because the failed login shows only
    // in the log. A failing ASSERT here leaves this helper but not the test that called it.
    ASSERT_EQ(RVSetDDBEntry(device, &entry, index), RVXGT_NONE) << index;
  }

  uint32_t instance_ = 0;
  size_t before_ = 0;
};

/// The ARP table holds the portal and the iSNS server, valid, in network order, read in one
/// request named `request`.
void expectNetworkArpEntries(RVXGT_HANDLE device, uint32_t room, const std::string& request) {
  // RVGetLogs() is given no capacity, so the caller must know how many entries the model's table
  // can fill. The count starts at 99 so that the 2 checked below must have been written by the
  // call.
  std::vector<ARPENTRY> entries(room);
  uint32_t count = 99;
  const size_t before = simLogLines(request).size();
  ASSERT_EQ(RVGetLogs(device, kLogArpTable, &count, entries.data()), RVXGT_NONE);
  EXPECT_EQ(simLogLines(request).size(), before + 1);
  ASSERT_EQ(count, 2u);
  // The portal comes first whatever the order in which the hosts were reached: one caller pings
  // the iSNS server before the portal is logged in to, another pings the portal first.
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
  // Four writes give three log entries, since only targets 3, 5 and 5 fail. The second failure of
  // target 5 gets an entry of its own with a consecutive count of 2, and the earlier entry keeps
  // its 1.
  setTarget(device, 3, false);
  setTarget(device, 4, true);  // logs in
  setTarget(device, 5, false);
  setTarget(device, 5, false);
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(log[0].TargetID, 3);
  EXPECT_EQ(log[1].TargetID, 5);
  EXPECT_EQ(log[2].TargetID, 5);
  EXPECT_EQ(log[1].ConsecutiveErrors, 1);
  EXPECT_EQ(log[2].ConsecutiveErrors, 2);  // the same target failing again
  // A firmware reset empties the log, and the login of the stored entries fills it again.
  ASSERT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
  // Two entries and not three: the reset logs in once for each stored target, so 3 and 5 fail once
  // each, although target 5 had been written twice before.
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 2u);

  // The failure is armed for the next request only. 77 is a value the log cannot have produced
  // here, so finding it afterwards shows that the count was not written.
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
  // Each failing target takes the next of the 100 slots. Targets 0 to 99 fill slots 0 to 99, then
  // 100 to 149 overwrite slots 0 to 49, which leaves target 50 as the oldest. The log is read once
  // at the moment it is full and once after it has wrapped, because the two cases need a different
  // starting slot.
  for (uint32_t target = 0; target < 150; ++target) {
    setTarget(device, target, false);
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

TEST_F(AddressTables, TheArpTableHoldsTheHostsThePortReachedByPingOrLogin) {
  for (const char* model : {"J315", "Y512"}) {
    SCOPED_TRACE(model);
    // Every pass opens another port and moves instance_ to it, so the targets set below belong to
    // the model under test.
    const RVXGT_HANDLE device = open(model);
    std::vector<ARPENTRY> entries(kArpEntriesConverged);
    uint32_t count = 99;
    ASSERT_EQ(RVGetLogs(device, kLogArpTable, &count, entries.data()), RVXGT_NONE);
    EXPECT_EQ(count, 0u);
    // A ping and a login that both go unanswered come first, to show that trying to reach a host
    // is not enough to enter it in the table.
    EXPECT_NE(ping(device, kNowhere), RVXGT_NONE);
    setTarget(device, 1, false);
    ASSERT_EQ(RVGetLogs(device, kLogArpTable, &count, entries.data()), RVXGT_NONE);
    EXPECT_EQ(count, 0u);  // nothing answered
    ASSERT_EQ(ping(device, kIsns), RVXGT_NONE);
    setTarget(device, 2, true);  // the portal, by its login
    // The room differs by model: the J315 has the smaller table of its family, the Y512 the
    // converged one. Both are read with the same driver request.
    expectNetworkArpEntries(
        device, model == std::string_view("J315") ? kArpEntriesJxxx : kArpEntriesConverged,
        "request INT_CC_GET_DATA");
  }
}

TEST_F(AddressTables, AnArpReadFromAnEntryIndexStartsAtThatEntry) {
  const RVXGT_HANDLE device = open("Y512");
  ASSERT_EQ(ping(device, kPortal), RVXGT_NONE);
  ASSERT_EQ(ping(device, kIsns), RVXGT_NONE);
  // The pass-through's offset names the first entry, as a chunk after the first asks for it.
  uint8_t chunk[2 * FwArpEntry::kSize];
  memset(chunk, 0xA5, sizeof chunk);
  // The number added to the pass-through type is the index of the first entry wanted. With the
  // portal at 0 and the iSNS server at 1, adding 1 makes the chunk begin with the iSNS server. The
  // chunk was filled with 0xA5, so a zero flag in its second entry must have been written.
  ASSERT_EQ(
      RVGetDataPassthru(device, passthruType(kPassthruArpTable) + 1, sizeof chunk, 0, 0, chunk),
      RVXGT_NONE);
  // The pass-through hands out the firmware's own entry, whose address is in reverse byte order:
  // 192, 0, 2, 53 arrives as 53, 2, 0, 192. RVGetLogs() turns it into network order.
  const uint8_t isnsLittleEndian[4] = {kIsns[3], kIsns[2], kIsns[1], kIsns[0]};
  EXPECT_EQ(memcmp(chunk, isnsLittleEndian, 4), 0);
  EXPECT_EQ(chunk[FwArpEntry::kFlags], FwArpEntry::kValid);  // the last: no more follow
  EXPECT_EQ(chunk[FwArpEntry::kSize + FwArpEntry::kFlags], 0);
  // Starting past the last entry is no error: the call succeeds and the chunk's first entry is
  // simply not valid.
  ASSERT_EQ(
      RVGetDataPassthru(device, passthruType(kPassthruArpTable) + 2, sizeof chunk, 0, 0, chunk),
      RVXGT_NONE);
  EXPECT_EQ(chunk[FwArpEntry::kFlags], 0);  // beyond the table
}

TEST_F(AddressTables, ARouterSolicitationTeachesTheRouterAndAPingThePortal) {
  const RVXGT_HANDLE device = open("Y512");
  // Collects the four counts in the order neighbours, destinations, routers, prefixes. The cache
  // sizes are pure results, so they start at 99, while the router and prefix counts go in as the
  // capacity of their arrays and come back as the entries found.
  const auto sizes = [&] {
    uint32_t neighbours = 99;
    uint32_t destinations = 99;
    uint32_t routers = 3;
    uint32_t prefixes = 5;
    IPV6ROUTERENTRY router[3] = {};
    IPV6PREFIXENTRY prefix[5] = {};
    EXPECT_EQ(RVGetNeighborCacheSize(device, &neighbours), RVXGT_NONE);
    EXPECT_EQ(RVGetDestinationCacheSize(device, &destinations), RVXGT_NONE);
    EXPECT_EQ(RVGetDefaultRouterList(device, router, &routers), RVXGT_NONE);
    EXPECT_EQ(RVGetLocalPrefixList(device, prefix, &prefixes), RVXGT_NONE);
    return std::vector<uint32_t>{neighbours, destinations, routers, prefixes};
  };
  EXPECT_EQ(sizes(), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_NE(ping(device, kPortal), RVXGT_UNSUPPORTED_VERSION);  // IPv4 teaches nothing here
  EXPECT_EQ(sizes(), (std::vector<uint32_t>{0, 0, 0, 0}));
  const uint8_t solicitation[kRouterSolicitationSize] = {};
  ASSERT_EQ(RVSendIPv6RouterSolic(device, solicitation), RVXGT_NONE);
  // The solicitation makes the router a neighbour, a default router and the source of one prefix.
  // No destination appears, since nothing has been sent to one yet.
  EXPECT_EQ(sizes(), (std::vector<uint32_t>{1, 0, 1, 1}));
  IPV6NEIGHBORENTRY neighbour{};
  uint32_t count = 1;
  ASSERT_EQ(RVGetNeighborCache(device, 0xFFFFFFFF, &neighbour, &count), RVXGT_NONE);
  EXPECT_EQ(memcmp(neighbour.IPAddress, kRouterIpv6, 16), 0);
  ASSERT_EQ(ping(device, kPortalIpv6, true), RVXGT_NONE);
  // The ping adds the portal both as a second neighbour and as the first destination, and leaves
  // the router and prefix lists as they were.
  EXPECT_EQ(sizes(), (std::vector<uint32_t>{2, 1, 1, 1}));
  IPV6DESTINATIONENTRY destination{};
  count = 1;
  ASSERT_EQ(RVGetDestinationCache(device, 0xFFFFFFFF, &destination, &count), RVXGT_NONE);
  EXPECT_EQ(memcmp(destination.Destination, kPortalIpv6, 16), 0);
}

TEST_F(AddressTables, TheIpv6TablesGiveTheirSlotsInUseWithinTheCapacity) {
  const RVXGT_HANDLE device = open("J339");
  ASSERT_EQ(ping(device, kPortalIpv6, true), RVXGT_NONE);
  uint32_t count = 0;
  ASSERT_EQ(RVGetNeighborCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);  // slots 0 and 2
  ASSERT_EQ(RVGetDestinationCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 1u);

  // The slots in use are 0 and 2, with a gap at 1, yet a capacity of 2 is enough because empty
  // slots are skipped. The entries come back packed, so the router is at index 1.
  std::vector<IPV6NEIGHBORENTRY> neighbours(3);
  count = 2;
  ASSERT_EQ(RVGetNeighborCache(device, 0xFFFFFFFF, neighbours.data(), &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(neighbours[1].State, kNeighborReachable);
  EXPECT_EQ(neighbours[1].IPAddress[15], 0x01);  // the router
  // With room for one of two entries the call is refused and the count comes back as 0, not as the
  // number needed.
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
  // Unlike RVGetLogs(), which leaves the count alone on failure, the size call sets it to 0.
  // Starting from 5 makes that visible.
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
  // The model is checked before anything is sent, so the three refused calls leave no request in
  // the log.
  EXPECT_EQ(requestsSinceOpen(), 0u);
}

TEST_F(AddressTables, AClosedLibraryPortReadsItsTablesThroughTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  ASSERT_EQ(ping(device, kPortal), RVXGT_NONE);
  ASSERT_EQ(ping(device, kIsns), RVXGT_NONE);
  ASSERT_EQ(ping(device, kPortalIpv6, true), RVXGT_NONE);
  // The same helper as on the driver's path checks the content, and the request name shows that
  // the table was read through the library.
  expectNetworkArpEntries(device, kArpEntriesConverged, "request OPXGetARPTable");
  uint32_t count = 0;
  ASSERT_EQ(RVGetNeighborCacheSize(device, &count), RVXGT_NONE);
  EXPECT_EQ(count, 2u);
  std::vector<CONNERRORENTRY> log(ConnErrorLog::kSlots);
  setTarget(device, 2, false);
  ASSERT_EQ(RVGetLogs(device, kLogConnErrors, &count, log.data()), RVXGT_NONE);
  EXPECT_EQ(count, 1u);
  // The single size call above accounts for this line, and the single log read for the next one.
  // Both tables therefore went through the library exactly once.
  EXPECT_EQ(simLogLines("request OPXGetNeighborCache").size(), 1u);
  EXPECT_EQ(simLogLines("request OPXGetConnErrorTable").size(), 1u);
}

}  // namespace
