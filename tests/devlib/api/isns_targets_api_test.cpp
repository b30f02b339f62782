// The discovered iSNS targets of simulated ports: the records of the raw responses through the
// driver and the closed library, the first-version list after a failed second-version request,
// the room the caller gives, a port without a server, a malformed response, and the attribute walk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "api/isns_api.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// The simulated network's targets are named disk0 to disk2, each with one portal.
constexpr uint32_t kNetworkTargets = 3;
constexpr uint32_t kDriverFailure = 1;
// More than the three targets, so entries stay blank behind the results and a small room such as 2
// can be claimed while the real buffer is larger.
constexpr uint32_t kRoom = 8;
constexpr uint8_t kServer[4] = {192, 0, 2, 53};
constexpr uint8_t kPortal[4] = {192, 0, 2, 100};

// The record buffer is a member, so it keeps the results of the previous call. Tests that query
// again refill it with blank records where they need to tell new entries from old ones.
class IsnsTargets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  }

  /// Makes the first port of model `name` the test\'s port.
  void choose(std::string_view name) { instance_ = firstPortOf(name); }

  /// Opens the first port of model `name` through the driver.
  RVXGT_HANDLE open(std::string_view name) {
    choose(name);
    return openPort(instance_);
  }

  // Uses the port picked by choose() or open(), one of which must come first.
  RVXGT_HANDLE openThroughLibrary() {
    return openThroughClosedLibrary(instance_,
                                    {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
  }

  /// Points the port's flash block at the network's iSNS server, which the settings write would
  /// do; the next power cycle takes it up.
  void useServer(RVXGT_HANDLE device) {
    // Changes 4 bytes at offset 224 and writes the whole block back, so the port's other settings
    // survive. The power cycle is needed because the server is written to flash alone; the device
    // handle stays usable afterwards.
    constexpr uint32_t kBlockSize = 768;
    constexpr uint32_t kServerAt = 224;
    constexpr uint32_t kFlashWrite = 2;
    uint8_t block[kBlockSize] = {};
    const uint32_t type = passthruType(kPassthruInitFwFlash);
    ASSERT_EQ(RVGetDataPassthru(device, type, kBlockSize, 0, 0, block), RVXGT_NONE);
    memcpy(block + kServerAt, kServer, sizeof kServer);
    ASSERT_EQ(RVSetDataPassthru(device, type, kBlockSize, kFlashWrite, 0, block), RVXGT_NONE);
    ASSERT_TRUE(simctl::powerCycle());
  }

  // The calls take their room in bytes, so size(2) claims two records however many the vector
  // holds.
  uint32_t size(uint32_t records) const { return records * sizeof(ISNS_DISCOVERED_TARGET); }

  // The count is asserted before the loop, so a wrong value cannot lead to reading past records_.
  // The expected group tag depends on the call: the tests pass 0x10001 for second-version
  // responses and 0 for the first-version list.
  void expectNetworkTargets(uint32_t count, uint32_t groupTag) const {
    ASSERT_EQ(count, kNetworkTargets);
    for (uint32_t at = 0; at < count; ++at) {
      const ISNS_DISCOVERED_TARGET& record = records_[at];
      EXPECT_EQ(std::string(record.iSCSIName),
                "iqn.2026-01.example.store:disk" + std::to_string(at));
      EXPECT_EQ(record.PortalCount, 1u);
      EXPECT_EQ(memcmp(record.Portal[0].Addr.IPAddress, kPortal, sizeof kPortal), 0);
      EXPECT_EQ(record.Portal[0].Port, 3260);
      EXPECT_EQ(record.Portal[0].PortalGroupTag, groupTag);
      EXPECT_EQ(record.Tag2065Value, 1u);
    }
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
  std::vector<ISNS_DISCOVERED_TARGET> records_;
};

TEST_F(IsnsTargets, TheResponsesGiveOneRecordPerPortalAndTheRoomIsCounted) {
  const RVXGT_HANDLE device = open("Y623");
  useServer(device);
  // Starting from 99 shows that the call sets the count instead of adding to it or leaving it.
  uint32_t count = 99;
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0x10001);
  EXPECT_NE(globalDevice[device].iSNS_V2_Supported, 0);

  records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  // With room for 2 the count still reports all 3, so a caller can learn the size it needs. The
  // third entry stays blank although the vector has space for it.
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(2)),
            RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, kNetworkTargets);
  EXPECT_EQ(records_[2].PortalCount, 0u);  // past the room: untouched
}

TEST_F(IsnsTargets, AFailedResponseTurnsThePortToTheFirstVersionListForGood) {
  const RVXGT_HANDLE device = open("J339");
  useServer(device);
  // Fails the next request only, which is the second-version one; the call must still succeed by
  // falling back to the first-version list.
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));
  uint32_t count = 0;
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0);
  EXPECT_EQ(globalDevice[device].iSNS_V2_Supported, 0);

  // No failure is injected this time, yet the port goes straight to the list because its support
  // flag was cleared. Three targets take 3 + 1 = 4 requests, each paired with a sleep.
  startSimLog();
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  EXPECT_EQ(count, kNetworkTargets);
  EXPECT_EQ(simLogLines("request EXT_CC_GET_DATA").size(), kNetworkTargets + 1);
  EXPECT_EQ(simLogLines("sleep 10").size(), kNetworkTargets + 1);

  // Even on the fallback path the second-version call reports the full total of 3 when the room is
  // too small.
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(2)),
            RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, kNetworkTargets);
}

TEST_F(IsnsTargets, TheFirstVersionCallLeavesOutTheReplyThatWouldPassTheRoom) {
  const RVXGT_HANDLE device = open("J327");
  useServer(device);
  uint32_t count = 0;
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0);
  records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, records_.data(), size(2)),
            RVXGT_BUFFER_TOO_SMALL);
  // Unlike the second-version call, which reports 3 here, this one counts the records it stored: 2
  // fit and the third is left out.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(records_[2].PortalCount, 0u);
}

TEST_F(IsnsTargets, ADriverThatRewritesTheRunningTotalNeitherLoopsNorOverrunsTheRoom) {
  const RVXGT_HANDLE device = open("J339");
  useServer(device);
  // The setting stays on for all three calls below, which cover a room that is too small, one that
  // is large enough, and the fallback from the second version.
  ASSERT_TRUE(simctl::loseIsnsListTotal(instance_, true));
  uint32_t count = 0;
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, records_.data(), size(2)),
            RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(records_[2].PortalCount, 0u);

  records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0);

  records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  ASSERT_TRUE(simctl::failNextRequest(instance_, kDriverFailure));  // to the first-version list
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0);
}

// The same handle serves both versions, and they differ as on the driver path: the group tag is
// 0x10001 in the responses and 0 in the list.
TEST_F(IsnsTargets, TheClosedLibraryHandsOutTheSameRecords) {
  choose("Y512");
  RVXGT_HANDLE device = openThroughLibrary();
  useServer(device);
  uint32_t count = 0;
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0x10001);
  records_.assign(kRoom, ISNS_DISCOVERED_TARGET{});
  ASSERT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  expectNetworkTargets(count, 0);
}

// No server is configured, so the call succeeds with no records and overwrites the old count of 5.
// An empty result is not a failure, so second-version support stays on.
TEST_F(IsnsTargets, APortWithoutAServerHasNoTargetsAndKeepsTheResponses) {
  const RVXGT_HANDLE device = open("Y734");
  uint32_t count = 5;
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom)),
            RVXGT_NONE);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(globalDevice[device].iSNS_V2_Supported, 0);
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, nullptr, records_.data(), size(kRoom)),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetAlliSNSDiscoveredTargets(device, &count, nullptr, size(kRoom)),
            RVXGT_INVALID_PARAMETER);
}

// The message claims 20 bytes after its 12-byte header, but the attribute inside claims a value of
// 0x7F000000 bytes, over two thousand million. The length must be checked before the value is
// read.
TEST_F(IsnsTargets, AMalformedResponseGivesNoRecords) {
  const RVXGT_HANDLE device = open("Y623");
  std::vector<uint8_t> response(16672, 0);
  response[0] = 1;
  const uint8_t header[] = {0, 1, 0x80, 0x02, 0,    20, 0, 0, 0, 0, 0, 0,  // 12-byte header
                            0, 0, 0,    0,                                 // status
                            0, 0, 0,    32,   0x7F, 0,  0, 0};  // a name longer than the buffer
  memcpy(response.data() + kIsnsMessageOffset, header, sizeof header);
  ASSERT_TRUE(simctl::setIsnsResponses(instance_, {response}));
  uint32_t count = 7;
  const RVXGT_STATUS status =
      RVGetAlliSNSDiscoveredTargets_V2(device, &count, records_.data(), size(kRoom));
  // Excluding the too-small status matters: a caller would take that as a reason to retry with a
  // larger buffer, which cannot help here. The count must also fall from 7 to 0.
  EXPECT_NE(status, RVXGT_NONE);
  EXPECT_NE(status, RVXGT_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 0u);
}

TEST(IsnsAttributes, TheWalkNeverReadsPastTheEnd) {
  // Each attribute is a 4-byte tag, a 4-byte big-endian length and the value. The first takes 8 +
  // 4 = 12 bytes; the second starts at 12 and would end at 12 + 8 + 8 = 28, but the array stops at
  // 24.
  const uint8_t bytes[] = {0, 0, 0, 32, 0, 0, 0, 4, 'a', 'b', 'c', 0,
                           0, 0, 0, 33, 0, 0, 0, 8, 1,   2,   3,   4};
  const uint8_t* end = bytes + sizeof bytes;
  EXPECT_EQ(NEXT_ATTR(bytes), bytes + 12);
  // Each case moves the start or the end so that a different part is missing. With end - 4 the
  // second attribute has exactly its 8 header bytes and no value.
  const struct {
    const uint8_t* attribute;
    const uint8_t* end;
    int valid;
  } cases[] = {
      {bytes, end, 1},           // whole
      {bytes + 12, end, 0},      // its value runs 4 bytes past the end
      {bytes, bytes + 11, 0},    // the end cuts the value
      {bytes, bytes + 7, 0},     // the end cuts the header
      {bytes + 12, end - 4, 0},  // and further
      {end, end, 0},             // nothing left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VALIDATE_ATTR(c.attribute, c.end), c.valid) << (c.attribute - bytes);
  }
}

}  // namespace
