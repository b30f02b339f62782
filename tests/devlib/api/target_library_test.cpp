// A port's target entries through the closed library on the simulated host: what the library
// stores the driver reads back, an unassigned entry is deleted from the library's tables too, a
// failed flash read through the library writes nothing, and the default entry and a session's
// address come from the library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "api/target_api.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint8_t kRegionTargets = 0x6A;
constexpr uint32_t kEntryBytes = 512;
constexpr uint32_t kMarkerAt = 508;
constexpr uint16_t kMarker = 0x9034;
constexpr uint32_t kSlot = 5;

class LibraryTargets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    for (instance_ = 0; instance_ < simctl::portCount(); ++instance_) {
      if (simctl::modelOf(instance_) == "Y512" && simctl::physicalPortOf(instance_) == 0) break;
    }
    startSimLog();
  }

  RVXGT_HANDLE openThroughLibrary() {
    constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
    EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
    g_IRVApiFeatures = {kM1UseClosedLibrary | kM1PersistentDdbViaLibrary, kM2NoChunkPause};
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
    EXPECT_EQ(globalDevice[device].isOPXAPIMode, 1u);
    return device;
  }

  /// The same port through the driver: a second record of the port with the driver's node.
  RVXGT_HANDLE driverView(RVXGT_HANDLE device) {
    constexpr RVXGT_HANDLE kDriverView = 40;
    globalDevice[kDriverView] = globalDevice[device];
    globalDevice[kDriverView].isOPXAPIMode = 0;
    EXPECT_GE(openDriverPort(kDriverView, instance_), 0);
    return kDriverView;
  }

  DEVICEENTRYISCSI reachableEntry(RVXGT_HANDLE device) {
    EXPECT_TRUE(simctl::addTarget(instance_, 0, 0));
    DEVICEENTRYISCSI entry{};
    EXPECT_EQ(RVGetDDBEntry(device, &entry, 0), RVXGT_NONE);
    entry.DeviceState = kDeviceNoSession;
    entry.DDBLink = kDdbLinkNone;
    return entry;
  }

  uint16_t flashMarker(uint32_t index) {
    const int64_t start = simctl::regionStart(instance_, kRegionTargets);
    const std::vector<uint8_t> slot = simctl::readFlash(
        instance_, static_cast<uint32_t>(start) + index * kEntryBytes, kEntryBytes);
    return static_cast<uint16_t>(slot[kMarkerAt] | slot[kMarkerAt + 1] << 8);
  }

  size_t logged(const char* request) {
    return simLogLines(std::string("request ") + request).size();
  }

  const TestLockSet lock;
  uint32_t instance_ = 0;
};

std::string nameOf(const DEVICEENTRYISCSI& entry) {
  return reinterpret_cast<const char*>(entry.EntryInfo.iSCSIName);
}

TEST_F(LibraryTargets, WhatTheLibraryStoresTheDriverReadsBack) {
  const RVXGT_HANDLE library = openThroughLibrary();
  RVXGT_HANDLE device = library;
  DEVICEENTRYISCSI entry = reachableEntry(device);
  ASSERT_FALSE(nameOf(entry).empty());
  ASSERT_EQ(RVSetDDBEntry(device, &entry, kSlot), RVXGT_NONE);
  EXPECT_EQ(simctl::targetState(instance_, kSlot), kDeviceSessionActive);
  EXPECT_EQ(flashMarker(kSlot), kMarker);
  EXPECT_EQ(logged("OPXSetPersistDDB"), 1u);
  EXPECT_EQ(logged("OPXSetRamDDB"), 1u);

  std::vector<DEVICEENTRYISCSI> found(4);
  uint32_t count = 0;
  ASSERT_EQ(RVGetFlashDDBs(device, &count, 4 * sizeof(DEVICEENTRYISCSI), found.data()), RVXGT_NONE);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(found[0].TargetID, kSlot);
  EXPECT_EQ(nameOf(found[0]), nameOf(entry));
  DEVICEENTRYISCSI back{};
  ASSERT_EQ(RVGetInitialDDBEntry(device, &back, kSlot, 0), RVXGT_NONE);
  EXPECT_EQ(nameOf(back), nameOf(entry));

  device = driverView(device);
  ASSERT_TRUE(simctl::powerCycle());
  TARGET_LIST_INFO list{};
  list.Size = 16;
  ASSERT_EQ(RVGetFlashDDBs(device, &count, 4 * sizeof(DEVICEENTRYISCSI), found.data()), RVXGT_NONE);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(found[0].TargetID, kSlot);
  EXPECT_EQ(nameOf(found[0]), nameOf(entry));
  ASSERT_EQ(RVGetTargetIDList(device, &list), RVXGT_NONE);
  EXPECT_EQ(list.Map[kSlot] & kTargetInFlash, kTargetInFlash);
}

TEST_F(LibraryTargets, UnassignedEntryIsFreedAndDeletedFromTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  DEVICEENTRYISCSI entry = reachableEntry(device);
  ASSERT_EQ(RVSetDDBEntry(device, &entry, kSlot), RVXGT_NONE);
  entry.DeviceState = kDeviceUnassigned;
  ASSERT_EQ(RVSetDDBEntry(device, &entry, kSlot), RVXGT_NONE);
  EXPECT_EQ(flashMarker(kSlot), 0);
  EXPECT_EQ(simctl::targetState(instance_, kSlot), 0);
  EXPECT_EQ(logged("OPXDeleteDDB"), 1u);
}

TEST_F(LibraryTargets, FailedFlashReadThroughTheLibraryWritesNothing) {
  const RVXGT_HANDLE device = openThroughLibrary();
  DEVICEENTRYISCSI entry = reachableEntry(device);
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
  EXPECT_EQ(RVSetDDBEntryFlashOnly(device, &entry, kSlot), RVXGT_SETDDB_FLASH_FAIL);
  EXPECT_EQ(logged("OPXSetPersistDDB"), 0u);
  EXPECT_NE(flashMarker(kSlot), kMarker);
}

TEST_F(LibraryTargets, DefaultEntryAndCurrentAddressComeFromTheLibrary) {
  const RVXGT_HANDLE device = openThroughLibrary();
  DEVICEENTRYISCSI entry{};
  ASSERT_EQ(RVGetDefaultDDBEntry(device, &entry, 1), RVXGT_NONE);
  EXPECT_EQ(entry.Options & kEntryIPv6, kEntryIPv6);
  ASSERT_TRUE(simctl::addTarget(instance_, 2, 0));
  g_IRVApiFeatures.bitmask1 |= kM1LibraryExtras;  // the library answers for the address
  DDB_CURRENT_IP address{};
  ASSERT_EQ(RVQueryDeviceCurrentIP(device, 2, &address), RVXGT_NONE);
  EXPECT_EQ(address.DeviceState, kDeviceSessionActive);
  EXPECT_EQ(address.Addr.IPAddress[3], 100);
  EXPECT_EQ(logged("OPXGetCurrentDDBIP"), 1u);
}

}  // namespace
