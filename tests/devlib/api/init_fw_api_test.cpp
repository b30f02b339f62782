// The initialise-firmware block and the address control block on simulated ports of every model:
// a block written through one path reads back through the other and after a power cycle, an
// unchanged record writes nothing, the address control block takes effect at once and also reaches
// flash when the running block already holds it, and the refusals come before any adapter access.
#include "api/init_fw_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Compared with IPv4AddrState: the tests expect it while the port's IPv4 address is in effect and
// expect some other value after RVDisableACB.
constexpr uint8_t kAddressValid = 5;
// With both bits set, one RVSetACB call has to update the running block and the flash block; tests
// that pass a single bit show the two effects apart.
constexpr uint32_t kBothWrites = kAcbWriteInUse | kAcbWriteFlash;

// The running block and the flash block are two copies of one record, read by RVGetInitFW and
// RVGetInitFWFlash. The tests change one copy and read both, so they can tell an immediate effect
// from one that waits for a power cycle.
class InitFwBlock : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. The feature masks are process-wide
  // and the closed-library tests change them, so each test starts again from the driver path.
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }

  /// Makes the first port of model `name` the test\'s port.
  void choose(std::string_view name) { instance_ = firstPortOf(name); }

  /// Opens the first port of model `name` through the driver.
  RVXGT_HANDLE open(std::string_view name) {
    // The instance is remembered so that a later openThroughLibrary() reaches the same port.
    choose(name);
    return openPort(instance_);
  }

  /// Opens the same port through the closed library.
  RVXGT_HANDLE openThroughLibrary() {
    // Needs choose() or open() first: instance_ starts at 0, which need not be a port of the model
    // under test.
    return openThroughClosedLibrary(instance_,
                                    {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
  }

  /// Flash writes among the requests logged since the log started.
  static size_t flashWrites() {
    // The driver path and the closed library log a flash write under different request names, so
    // the sum holds whichever path the port was opened on. Call startSimLog() beforehand, or
    // earlier writes are counted too.
    return simLogLines("request INT_CC_SET_DATA").size() +
           simLogLines("request OPXSetFlash").size();
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
};

// Clearing the whole structure first leaves no old address bytes behind the four new ones. The
// result is 192.0.2.last, so the tests can recognise their own write by IPAddress[3] alone.
void setAddress(ISCSIIPADDR& address, uint8_t last) {
  const uint8_t bytes[4] = {192, 0, 2, last};
  memset(&address, 0, sizeof address);
  memcpy(address.IPAddress, bytes, sizeof bytes);
}

class EveryModel : public InitFwBlock, public testing::WithParamInterface<const char*> {};

// The flash block is read, written back unchanged, then written with two fields altered. A power
// cycle must carry the altered block into the running one, while the same handle stays in use
// throughout.
TEST_P(EveryModel, AWrittenBlockReadsBackAfterAPowerCycleAndAnUnchangedOneWritesNothing) {
  const RVXGT_HANDLE device = open(GetParam());
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  // Logging begins after the first read, so the zero expected below covers just the write of an
  // identical record.
  startSimLog();
  ASSERT_EQ(RVSetInitFW(device, &fw), RVXGT_NONE);
  EXPECT_EQ(flashWrites(), 0u);

  setAddress(fw.IPAddr, 77);
  // 14 bytes are the 13 characters of the alias and its terminating zero, which the string
  // comparison after the power cycle relies on.
  memcpy(fw.Alias, "written-alias", 14);
  ASSERT_EQ(RVSetInitFW(device, &fw), RVXGT_NONE);
  // The log was not restarted, so the count includes the unchanged write: 0 + 1. Two altered
  // fields still cost a single flash write.
  EXPECT_EQ(flashWrites(), 1u);
  FW running{};
  ASSERT_EQ(RVGetInitFW(device, &running), RVXGT_NONE);
  EXPECT_NE(running.IPAddr.IPAddress[3], 77);  // only a reset takes the flash block

  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(RVGetInitFW(device, &running), RVXGT_NONE);
  EXPECT_EQ(running.IPAddr.IPAddress[3], 77);
  EXPECT_STREQ(reinterpret_cast<const char*>(running.Alias), "written-alias");
  FW flash{};
  ASSERT_EQ(RVGetInitFWFlash(device, &flash), RVXGT_NONE);
  // Comparing the whole record also catches damage to fields the test never set, since fw began as
  // a copy of this same flash block.
  EXPECT_EQ(memcmp(&flash, &fw, sizeof fw), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel,
                         testing::Values("Y512", "Y623", "Y734", "J315", "J327", "J339"));

// The port is opened three times: library, driver, library. Last address bytes 91 and 92 mark
// which path wrote: 91 is stored by the library and read by the driver, 92 goes the other way.
TEST_F(InitFwBlock, WhatTheClosedLibraryStoresTheDriverReadsAndTheOtherWay) {
  // The closed library is taken up at the first open only; later opens without its mask bit go
  // through the driver.
  choose("Y623");
  RVXGT_HANDLE device = openThroughLibrary();
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  setAddress(fw.IPAddr, 91);
  ASSERT_EQ(RVSetInitFW(device, &fw), RVXGT_NONE);
  ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);

  // The masks still ask for the closed library after the first open; without this reset the next
  // open would not exercise the driver. The check of isOPXAPIMode confirms which path was taken.
  g_IRVApiFeatures = {0, kM2AcceptY734};
  device = open("Y623");
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 0u);
  FW seen{};
  ASSERT_EQ(RVGetInitFWFlash(device, &seen), RVXGT_NONE);
  EXPECT_EQ(memcmp(&seen, &fw, sizeof fw), 0);
  ACB acb{};
  // The control block is read first and just its address replaced, so the remaining settings go
  // back as the port reported them.
  ASSERT_EQ(RVGetACB(device, &acb), RVXGT_NONE);
  setAddress(acb.IPAddr, 92);
  ASSERT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_NONE);
  ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);

  device = openThroughLibrary();
  FW running{};
  ASSERT_EQ(RVGetInitFW(device, &running), RVXGT_NONE);
  // Seeing 92 before the power cycle proves the running block was changed at once; seeing it again
  // afterwards proves the flash copy was written too, because the power cycle reloads the running
  // block from flash.
  EXPECT_EQ(running.IPAddr.IPAddress[3], 92);
  EXPECT_EQ(running.IPv4AddrState, kAddressValid);
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(RVGetInitFW(device, &running), RVXGT_NONE);
  EXPECT_EQ(running.IPAddr.IPAddress[3], 92);
  ASSERT_EQ(RVGetInitFWFlash(device, &seen), RVXGT_NONE);
  EXPECT_EQ(seen.IPAddr.IPAddress[3], 92);
}

// Both kinds of write go through the library on one open handle. Address 93 is written with the
// firmware block and 94 with the control block, so each read shows which write it reflects.
TEST_F(InitFwBlock, AFirstGenerationPortThroughTheClosedLibraryReadsTheFlashBlockItWrote) {
  choose("J339");
  const RVXGT_HANDLE device = openThroughLibrary();
  // Without this check the test could pass on the driver path and say nothing about the library.
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  setAddress(fw.IPAddr, 93);
  ASSERT_EQ(RVSetInitFW(device, &fw), RVXGT_NONE);
  FW seen{};
  ASSERT_EQ(RVGetInitFWFlash(device, &seen), RVXGT_NONE);
  EXPECT_EQ(memcmp(&seen, &fw, sizeof fw), 0);
  ACB acb{};
  ASSERT_EQ(RVGetACB(device, &acb), RVXGT_NONE);
  setAddress(acb.IPAddr, 94);
  ASSERT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_NONE);
  FW running{};
  ASSERT_EQ(RVGetInitFW(device, &running), RVXGT_NONE);
  EXPECT_EQ(running.IPAddr.IPAddress[3], 94);
  ASSERT_EQ(RVGetInitFWFlash(device, &seen), RVXGT_NONE);
  EXPECT_EQ(seen.IPAddr.IPAddress[3], 94);
  EXPECT_EQ(RVDisableACB(device), RVXGT_NONE);
}

// Three stages: running block alone, then both blocks with the same address, then a repeat that
// has nothing left to change.
TEST_F(InitFwBlock, AnAddressControlBlockAlreadyInUseStillReachesFlash) {
  const RVXGT_HANDLE device = open("J339");
  ACB acb{};
  ASSERT_EQ(RVGetACB(device, &acb), RVXGT_NONE);
  setAddress(acb.IPAddr, 55);
  ASSERT_EQ(RVSetACB(device, &acb, kAcbWriteInUse), RVXGT_NONE);
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  EXPECT_NE(fw.IPAddr.IPAddress[3], 55);  // the block in use alone changed

  // The running block already holds 55 here. If the call compared the record with that block alone
  // and stopped, flash would keep its old address and the next power cycle would lose 55.
  ASSERT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_NONE);
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  EXPECT_EQ(fw.IPAddr.IPAddress[3], 55);
  ASSERT_TRUE(simctl::powerCycle());
  ASSERT_EQ(RVGetInitFW(device, &fw), RVXGT_NONE);
  EXPECT_EQ(fw.IPAddr.IPAddress[3], 55);

  // Both blocks now hold 55, so a write to both changes nothing, and flags of 0 select no block.
  // The running block's request is counted separately because flashWrites() does not include it.
  startSimLog();
  ASSERT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_NONE);
  ASSERT_EQ(RVSetACB(device, &acb, 0), RVXGT_NONE);
  EXPECT_EQ(flashWrites(), 0u);
  EXPECT_EQ(simLogLines("request EXT_CC_SET_DATA").size(), 0u);
}

// Here the address goes to flash alone, so the running block must keep its old address and its
// valid state. Disabling then ends that state, and an in-use write of the same control block
// restores it.
TEST_F(InitFwBlock, AFlashOnlyWriteLeavesTheBlockInUseAndDisablingTakesItsAddresses) {
  const RVXGT_HANDLE device = open("J339");
  ACB acb{};
  ASSERT_EQ(RVGetACB(device, &acb), RVXGT_NONE);
  setAddress(acb.IPAddr, 66);
  startSimLog();
  ASSERT_EQ(RVSetACB(device, &acb, kAcbWriteFlash), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request EXT_CC_SET_DATA").size(), 0u);
  EXPECT_EQ(flashWrites(), 1u);
  FW fw{};
  ASSERT_EQ(RVGetInitFW(device, &fw), RVXGT_NONE);
  EXPECT_NE(fw.IPAddr.IPAddress[3], 66);
  EXPECT_EQ(fw.IPv4AddrState, kAddressValid);

  ASSERT_EQ(RVDisableACB(device), RVXGT_NONE);
  ASSERT_EQ(RVGetInitFW(device, &fw), RVXGT_NONE);
  EXPECT_NE(fw.IPv4AddrState, kAddressValid);
  // The flash block already holds 66, but that must not stop the write: disabling changed the
  // running block, and this call has to make its address valid again.
  ASSERT_EQ(RVSetACB(device, &acb, kAcbWriteInUse), RVXGT_NONE);
  ASSERT_EQ(RVGetInitFW(device, &fw), RVXGT_NONE);
  EXPECT_EQ(fw.IPv4AddrState, kAddressValid);
}

// The factory values are read from flash before anything is changed, since they are the reference
// for all later comparisons.
TEST_F(InitFwBlock, TheDriversDefaultsRestoreTheFactoryAddressAndName) {
  const RVXGT_HANDLE device = open("Y512");
  FW factory{};
  ASSERT_EQ(RVGetInitFWFlash(device, &factory), RVXGT_NONE);
  FW fw = factory;
  setAddress(fw.IPAddr, 33);
  // 28 bytes are the 27 characters of the name and its terminating zero.
  memcpy(fw.iSCSIName, "iqn.2026-01.example:changed", 28);
  ASSERT_EQ(RVSetInitFW(device, &fw), RVXGT_NONE);

  char name[kDefaultNameSize];
  // Filling the buffer with x means the terminator must come from the call itself; a zeroed buffer
  // would hide a missing one.
  memset(name, 'x', sizeof name);
  ASSERT_EQ(RVGetDefaultiSCSIName(device, name), RVXGT_NONE);
  EXPECT_STREQ(name, reinterpret_cast<const char*>(factory.iSCSIName));
  EXPECT_EQ(RVGetDefaultiSCSIName(device, nullptr), RVXGT_INVALID_PARAMETER);

  FW defaults{};
  // The call has two results to check: the caller's record is filled with the defaults, and the
  // flash block changed above is set back to them.
  ASSERT_EQ(RVSetFWDefaults(device, &defaults), RVXGT_NONE);
  EXPECT_EQ(memcmp(&defaults.IPAddr, &factory.IPAddr, sizeof factory.IPAddr), 0);
  FW flash{};
  ASSERT_EQ(RVGetInitFWFlash(device, &flash), RVXGT_NONE);
  EXPECT_EQ(memcmp(&flash.IPAddr, &factory.IPAddr, sizeof factory.IPAddr), 0);
  EXPECT_EQ(memcmp(&flash.SubnetMask, &factory.SubnetMask, sizeof factory.SubnetMask), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(flash.iSCSIName),
               reinterpret_cast<const char*>(factory.iSCSIName));
}

// On this path a request for defaults succeeds without supplying any: the record stays as the
// caller passed it and the name comes back empty.
TEST_F(InitFwBlock, TheClosedLibraryHasNoDefaultsAndWritesTheRecordBack) {
  choose("Y512");
  const RVXGT_HANDLE device = openThroughLibrary();
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  setAddress(fw.IPAddr, 44);
  // The address is changed before the copy is taken, so a call that simply re-read the flash block
  // into the record would be noticed.
  FW kept = fw;
  ASSERT_EQ(RVGetFWDefaults(device, &kept), RVXGT_NONE);
  EXPECT_EQ(memcmp(&kept, &fw, sizeof fw), 0);
  char name[kDefaultNameSize];
  memset(name, 'x', sizeof name);
  ASSERT_EQ(RVGetDefaultiSCSIName(device, name), RVXGT_NONE);
  EXPECT_STREQ(name, "");
  // With no defaults to fetch, the record passed in is what reaches flash, hence the 44 read back
  // below.
  ASSERT_EQ(RVSetFWDefaults(device, &fw), RVXGT_NONE);
  FW flash{};
  ASSERT_EQ(RVGetInitFWFlash(device, &flash), RVXGT_NONE);
  EXPECT_EQ(flash.IPAddr.IPAddress[3], 44);
}

// Each refused call is checked for its status and, through the log, for having sent no request to
// the adapter.
TEST_F(InitFwBlock, RefusalsComeBeforeAnyAdapterAccess) {
  RVXGT_HANDLE device = open("J327");
  FW fw{};
  ASSERT_EQ(RVGetInitFWFlash(device, &fw), RVXGT_NONE);
  // Both records start from values the port reported, then get a zero address with bit 0x200 of
  // TCPOptions cleared, so the refusal can come from nothing else. The cast keeps the mask at 16
  // bits: ~0x200 becomes 0xFDFF.
  memset(&fw.IPAddr, 0, sizeof fw.IPAddr);
  fw.DeviceInfo.TCPOptions &= uint16_t(~0x200);
  ACB acb{};
  ASSERT_EQ(RVGetACB(device, &acb), RVXGT_NONE);
  memset(&acb.IPAddr, 0, sizeof acb.IPAddr);
  acb.TCPOptions &= uint16_t(~0x200);
  // The reads above send requests themselves, so the log has to start after them for the zero
  // count to mean anything.
  startSimLog();
  EXPECT_EQ(RVSetInitFW(device, &fw), RVXGT_INV_INITFW_DATA);
  EXPECT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_INV_INITFW_DATA);
  EXPECT_EQ(RVSetInitFW(device, nullptr), RVXGT_INVALID_REQUEST);
  EXPECT_EQ(RVSetACB(device, nullptr, kBothWrites), RVXGT_INVALID_REQUEST);
  EXPECT_EQ(RVSetInitFW(0, &fw), RVXGT_INVALID_HANDLE);

  EXPECT_EQ(simLogLines("request").size(), 0u);

  device = open("J315");
  // Opening the port may log requests of its own, so the count after the open is the baseline
  // instead of zero.
  const size_t opened = simLogLines("request").size();
  // The control block still has the zero address that J327 refused as invalid data. Getting the
  // version status here shows the model is tested before the contents.
  EXPECT_EQ(RVSetACB(device, &acb, kBothWrites), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(RVDisableACB(device), RVXGT_UNSUPPORTED_VERSION);
  EXPECT_EQ(simLogLines("request").size(), opened);
}

}  // namespace
