// The iSNS settings of simulated ports: what one path stores the other reads back, in another
// process and after a reset, on every model; a port's settings leave its neighbour alone and name
// the server its iSNS client asks; the interface is tested before anything is written; a read
// takes only what the adapter reports; a closed-library port without the library's iSNS write
// refuses instead of losing the settings.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_table.h"
#include "access/identity.h"
#include "access/passthru.h"
#include "api/diag_api.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint8_t kServer[4] = {192, 0, 2, 53};       // the network's iSNS server
// In the same 192.0.2 network as kServer, so it passes the subnet test and differs just in finding
// no targets.
constexpr uint8_t kSilent[4] = {192, 0, 2, 54};       // on the port's network, nobody there
constexpr uint8_t kElsewhere[4] = {198, 51, 100, 7};  // outside the port's network
constexpr uint8_t kServerIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x53};
constexpr uint16_t kOtherPort = 5000;
// Byte offset into the 768-byte running block, written by setRunningByte() to make the IPv6
// link-local address count as valid.
constexpr uint32_t kIpv6LinkLocalState = 546;
constexpr uint8_t kStateValid = 5;
constexpr uint8_t kTypeUnknown = 2;

// The address type follows from the length of the span: 16 bytes give IPv6, any other length IPv4.
// The remaining address bytes stay zero, and the span must fit IPAddress because its full length
// is copied.
RVX_ISNS_CONFIG settings(std::span<const uint8_t> server, uint16_t port, uint8_t automatic = 1) {
  RVX_ISNS_CONFIG config{};
  config.performiSNSDiscovery = 1;
  config.AutomaticiSNSDiscovery = automatic;
  memcpy(config.ipAddr.IPAddress, server.data(), server.size());
  config.ipAddr.Type = server.size() == 16 ? kAddressIPv6 : kAddressIPv4;
  config.PortNumber = port;
  config.RequestFlags = kIsnsReadFlags;
  return config;
}

/// What the port reports now.
RVX_ISNS_CONFIG readBack(RVXGT_HANDLE device) {
  // A failed read is recorded but does not stop the test; the caller then compares whatever the
  // record holds, which starts out zeroed.
  RVX_ISNS_CONFIG config{};
  config.RequestFlags = kIsnsReadFlags;
  EXPECT_EQ(RVGet_iSNSDiscoveryConfig(device, &config), RVXGT_NONE);
  return config;
}

/// The fields a write stores, compared; the port as `kIsnsDefaultPort` when it was left unset.
void expectStored(const RVX_ISNS_CONFIG& read, const RVX_ISNS_CONFIG& written) {
  EXPECT_EQ(read.performiSNSDiscovery, written.performiSNSDiscovery);
  EXPECT_EQ(read.AutomaticiSNSDiscovery, written.AutomaticiSNSDiscovery);
  EXPECT_EQ(read.ipAddr.Type, written.ipAddr.Type);
  // For IPv4 just the first 4 bytes carry the address, so the other 12 are left out of the
  // comparison.
  const size_t length = written.ipAddr.Type == kAddressIPv6 ? 16 : 4;
  EXPECT_EQ(memcmp(read.ipAddr.IPAddress, written.ipAddr.IPAddress, length), 0);
  // Two values mean no port was chosen, 0 and kIsnsPortUnset, and both must read back as the
  // default. A chosen port such as 5000 must come back as 5000.
  const bool unset = written.PortNumber == 0 || written.PortNumber == kIsnsPortUnset;
  EXPECT_EQ(read.PortNumber, unset ? kIsnsDefaultPort : written.PortNumber);
}

/// Runs `work` in a child process, which has the library's state of a new process as far as its
/// first open; true when it succeeded.
bool inNewProcess(const std::function<bool()>& work) {
  // Failed expectations in the child are recorded in its own copy of the test state, so the exit
  // code has to carry them back. A failure already recorded in the parent is inherited and fails
  // the child too. _exit ends the child without running the parent's exit handlers a second time.
  const pid_t child = fork();
  if (child == 0) _exit(work() && !testing::Test::HasFailure() ? 0 : 1);
  // If waitpid fails, the starting value of -1 does not count as a normal exit, and the function
  // returns false.
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Settings are written and read through one port at a time, and the simulation log shows which
// requests that took. Tests choose the path by opening with openPort() or throughLibrary().
class IsnsSettings : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }

  // The default masks include the library extras. Passing 0 for bitmask1 leaves just the bit that
  // selects the closed library, which is how a port without the library's iSNS write is obtained.
  RVXGT_HANDLE throughLibrary(uint32_t instance,
                              uint32_t bitmask1 = kM1LibraryExtras | kM1JxxxViaLibrary) {
    return openThroughClosedLibrary(instance, {kM1UseClosedLibrary | bitmask1, kM2AcceptY734});
  }

  /// Sets one byte of the port's running block.
  void setRunningByte(RVXGT_HANDLE device, uint32_t offset, uint8_t value) {
    // The block is transferred whole, so one byte is changed by reading all 768, replacing it and
    // writing all 768 back. The offset must be below 768. A failed assertion returns from this
    // helper but not from the calling test.
    constexpr uint32_t kBlockSize = 768;
    uint8_t block[kBlockSize] = {};
    const uint32_t type = passthruType(kPassthruInitFwRam);
    ASSERT_EQ(RVGetDataPassthru(device, type, kBlockSize, 0, 0, block), RVXGT_NONE);
    block[offset] = value;
    ASSERT_EQ(RVSetDataPassthru(device, type, kBlockSize, 0, 0, block), RVXGT_NONE);
  }

  // The trailing space keeps requests whose number merely begins with 5 out of the count.
  size_t settingsWrites() { return simLogLines("request EXT_CC_SET_DATA 5 ").size(); }

  // Room for 8 records is more than the 3 targets expected at most, so a full buffer cannot
  // distort the count. The size argument is in bytes, not records.
  uint32_t discovered(RVXGT_HANDLE device) {
    std::vector<ISNS_DISCOVERED_TARGET> records(8);
    uint32_t count = 0;
    const uint32_t size = uint32_t(records.size() * sizeof records[0]);
    EXPECT_EQ(RVGetAlliSNSDiscoveredTargets_V2(device, &count, records.data(), size), RVXGT_NONE);
    return count;
  }

  const TestLockSet lock;
};

TEST_F(IsnsSettings, EachModelKeepsAPortsSettingsThroughAResetAndApartFromItsOtherPort) {
  // The converged column is also the expected state of kIsnsNoResetNeeded; twoPorts says whether
  // instance + 1 belongs to the same model and may be opened as the neighbour.
  const struct {
    const char* model;
    bool converged;
    bool twoPorts;
  } models[] = {
      {"Y512", true, true},   {"Y623", true, true},  {"Y734", true, true},
      {"J315", false, false}, {"J327", false, true}, {"J339", false, true},
  };
  // Started once before the loop, so the counts at the end are totals over all rows.
  startSimLog();
  for (const auto& row : models) {
    SCOPED_TRACE(row.model);
    const uint32_t instance = firstPortOf(row.model);
    const RVXGT_HANDLE device = openPort(instance);
    const RVX_ISNS_CONFIG written = settings(kServer, 0);
    ASSERT_EQ(RVSet_iSNSDiscoveryConfig(device, &written), RVXGT_NONE);
    // The reset comes before the read, so the values checked below are ones that survived it and
    // not just what the write left in place.
    ASSERT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);

    const RVX_ISNS_CONFIG read = readBack(device);
    expectStored(read, written);
    EXPECT_EQ(read.iSNSNotSupported, 0);
    EXPECT_EQ(read.iSNSConnectionOpen, 1);
    EXPECT_EQ((read.StatusFlags & kIsnsNoResetNeeded) != 0, row.converged);
    FW fw{};
    ASSERT_EQ(RVGetInitFW(device, &fw), RVXGT_NONE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.initiatorName)),
              std::string(reinterpret_cast<const char*>(fw.iSCSIName)));
    EXPECT_EQ(discovered(device), 3u);

    if (row.twoPorts) {
      const RVXGT_HANDLE other = openPort(instance + 1);
      const RVX_ISNS_CONFIG untouched = readBack(other);
      EXPECT_EQ(untouched.performiSNSDiscovery, 0);
      // One byte is enough to tell a leak from the first port, whose server address begins with
      // 192.
      EXPECT_EQ(untouched.ipAddr.IPAddress[0], 0);
      EXPECT_EQ(untouched.iSNSConnectionOpen, 0);
    }
  }
  // Six rows give six settings writes and six of these sleeps, one per model; a write repeated or
  // skipped for any model shifts the total.
  EXPECT_EQ(settingsWrites(), std::size(models));
  EXPECT_EQ(simLogLines("sleep 10500").size(), std::size(models));
}

// Three steps per model: the library stores the first settings, the driver checks them and stores
// the second, and the library checks those. The simulated port keeps its state between the
// processes.
TEST_F(IsnsSettings, WhatOnePathStoresTheOtherReadsBackInANewProcess) {
  const struct {
    const char* model;
    bool converged;
  } models[] = {{"Y623", true}, {"J339", false}};
  // The two sets differ in server, port and the automatic flag, so a stale read of the first set
  // cannot pass for the second. The first also uses the other unset port value, which must read
  // back as the default.
  const RVX_ISNS_CONFIG first = settings(kServer, kIsnsPortUnset);
  const RVX_ISNS_CONFIG second = settings(kSilent, kOtherPort, 0);
  for (const auto& row : models) {
    SCOPED_TRACE(row.model);
    const uint32_t instance = firstPortOf(row.model);
    // Each step in a process of its own: a process takes the closed library up at its first open
    // only.
    ASSERT_TRUE(inNewProcess([&] {
      const RVXGT_HANDLE library = throughLibrary(instance);
      return RVSet_iSNSDiscoveryConfig(library, &first) == RVXGT_NONE;
    }));
    ASSERT_TRUE(inNewProcess([&] {
      const RVXGT_HANDLE device = openPort(instance);
      EXPECT_EQ(RVResetHBA(device, nullptr), RVXGT_NONE);
      expectStored(readBack(device), first);
      EXPECT_EQ(discovered(device), 3u);
      EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &second), RVXGT_NONE);
      // There is no reset between the write and this query, so the new server must be the one
      // asked straight away. It shares the port's network, which is why the write is accepted
      // although no target is found.
      EXPECT_EQ(discovered(device), 0u) << "nobody answers at the new server";
      return true;
    }));
    ASSERT_TRUE(inNewProcess([&] {
      const RVXGT_HANDLE library = throughLibrary(instance);
      EXPECT_EQ(RVResetHBA(library, nullptr), RVXGT_NONE);
      const RVX_ISNS_CONFIG read = readBack(library);
      expectStored(read, second);
      EXPECT_EQ(read.iSNSConnectionOpen, 0);
      EXPECT_EQ((read.StatusFlags & kIsnsNoResetNeeded) != 0, row.converged);
      return true;
    }));
  }
}

// The order of steps matters: each one alters the running block or the masks for those after it,
// and the write count rises from 0 to 3 along the way.
TEST_F(IsnsSettings, TheInterfaceIsTestedBeforeAnythingIsWritten) {
  const uint32_t instance = firstPortOf("Y734");
  const RVXGT_HANDLE device = openPort(instance);
  startSimLog();
  const RVX_ISNS_CONFIG ipv4 = settings(kServer, 0);
  const RVX_ISNS_CONFIG outside = settings(kElsewhere, 0);
  const RVX_ISNS_CONFIG ipv6 = settings(kServerIpv6, 0);

  // First a server outside the port's subnet, then an IPv6 server while IPv6 is inactive, then,
  // once IPv4 is disabled, a server that would otherwise be accepted. Each has its own status, and
  // none may write.
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &outside), RVXGT_ISNS_INVALID_IPV4_ADDRESS);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &ipv6), RVXGT_ISNS_IPV6_NOT_ACTIVE);
  ASSERT_EQ(RVDisableACB(device), RVXGT_NONE);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &ipv4), RVXGT_ISNS_IPV4_NOT_ACTIVE);
  EXPECT_EQ(settingsWrites(), 0u);
  EXPECT_EQ(readBack(device).performiSNSDiscovery, 0);

  setRunningByte(device, kIpv6LinkLocalState, kStateValid);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &ipv6), RVXGT_NONE) << "link-local alone will do";
  expectStored(readBack(device), ipv6);
  EXPECT_EQ(settingsWrites(), 1u);

  // IPv4 is still disabled and the server lies outside the subnet, so with the state check turned
  // off both obstacles are ignored. The unchanged read count shows the block is not even fetched.
  g_IRVApiFeatures.bitmask2 |= kM2NoIsnsStateCheck;
  const size_t blockReads = simLogLines("request INT_CC_GET_DATA").size();
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &outside), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request INT_CC_GET_DATA").size(), blockReads) << "no block read";
  expectStored(readBack(device), outside);

  // Assigning the mask instead of adding to it drops kM2NoIsnsStateCheck again. The neighbour is
  // used because its IPv4 address was never disabled: the state test passes there and just the
  // subnet test is skipped.
  g_IRVApiFeatures.bitmask2 = kM2AcceptY734 | kM2NoIsnsSubnetCheck;
  const RVXGT_HANDLE neighbour = openPort(instance + 1);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(neighbour, &outside), RVXGT_NONE) << "no subnet test";
  // One IPv6 write, one with the state check off and one on the neighbour.
  EXPECT_EQ(settingsWrites(), 3u);
}

TEST_F(IsnsSettings, AReadTakesOnlyWhatTheAdapterReports) {
  const uint32_t instance = firstPortOf("J339");
  const RVXGT_HANDLE device = openPort(instance);
  RVX_ISNS_CONFIG written = settings(kServer, 0);
  ASSERT_EQ(RVSet_iSNSDiscoveryConfig(device, &written), RVXGT_NONE);
  RVX_ISNS_CONFIG read{};
  // The 0x5A pattern marks bytes the call leaves alone. It also overwrites RequestFlags, which
  // therefore has to be set again before each read.
  memset(&read, 0x5A, sizeof read);
  read.RequestFlags = kIsnsReadFlags;
  ASSERT_EQ(RVGet_iSNSDiscoveryConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(memcmp(read.ipAddr.IPAddress, kServer, sizeof kServer), 0);
  EXPECT_EQ(read.ipAddr.IPAddress[sizeof kServer], 0x5A) << "four address bytes for IPv4";

  // A type that is neither IPv4 nor IPv6 is still stored and reported, but gives no address
  // length, so no address bytes may be copied on reading.
  written.ipAddr.Type = kTypeUnknown;
  ASSERT_EQ(RVSet_iSNSDiscoveryConfig(device, &written), RVXGT_NONE);
  memset(&read, 0x5A, sizeof read);
  read.RequestFlags = kIsnsReadFlags;
  ASSERT_EQ(RVGet_iSNSDiscoveryConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(read.ipAddr.Type, kTypeUnknown);
  EXPECT_EQ(read.ipAddr.IPAddress[0], 0x5A) << "no address bytes for an unknown type";
  // The name is terminated at index kIsnsNameChars, and the byte after it keeps the pattern, which
  // marks the end of what the read may write.
  EXPECT_EQ(read.initiatorName[kIsnsNameChars], 0);
  EXPECT_EQ(read.initiatorName[kIsnsNameChars + 1], 0x5A);
  EXPECT_EQ(read.Reserved2[0], 0x5A);
  EXPECT_EQ(read.PortNumber, kIsnsDefaultPort);
  EXPECT_EQ(read.StatusFlags & kIsnsNoResetNeeded, 0) << "a first-generation port resets";

  // The copy is taken from a record with real values in it, so a failed read that cleared or
  // partly filled the record would show in the comparison.
  const RVX_ISNS_CONFIG before = read;
  ASSERT_TRUE(simctl::failNextRequest(instance, 1));
  EXPECT_NE(RVGet_iSNSDiscoveryConfig(device, &read), RVXGT_NONE);
  EXPECT_EQ(memcmp(&read, &before, sizeof read), 0) << "a failed read changes nothing";

  EXPECT_EQ(RVGet_iSNSDiscoveryConfig(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGet_iSNSDiscoveryConfig(RVXGT_INVALID_HANDLE, &read), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(RVXGT_INVALID_HANDLE, &written), RVXGT_INVALID_HANDLE);
  // Checked after failed reads and rejected arguments as well as successes, so an early return
  // that kept the lock would be caught here.
  EXPECT_EQ(lock.value(0), 1) << "the lock is released";
}

TEST_F(IsnsSettings, ALibraryPortWithoutTheLibrarysIsnsWriteRefusesIt) {
  const uint32_t instance = firstPortOf("Y512");
  // Passing 0 omits the library extras, without which this port has no iSNS write.
  const RVXGT_HANDLE device = throughLibrary(instance, 0);
  startSimLog();
  const RVX_ISNS_CONFIG written = settings(kServer, 0);
  EXPECT_EQ(RVSet_iSNSDiscoveryConfig(device, &written), RVXGT_COMMAND_NOT_SUPPORTED);
  // Neither the library's write nor a read of the block for the interface test is attempted, so
  // the refusal comes before both.
  EXPECT_TRUE(simLogLines("request OPXSetISNSServer").empty());
  EXPECT_TRUE(simLogLines("request INT_CC_GET_DATA").empty());
  // Reading still works in this mode and goes through the library with a single request; the
  // settings are unchanged by the refused write.
  EXPECT_EQ(readBack(device).performiSNSDiscovery, 0);
  EXPECT_EQ(simLogLines("request OPXGetISNSServer").size(), 1u);
}

}  // namespace
