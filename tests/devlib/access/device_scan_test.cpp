// The scan of the driver's node into the device table, and the making of a missing node, on the
// simulated host.
#include "access/device_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "access/device_table.h"
#include "access/identity.h"
#include "base/text.h"
#include "osdep/driver_nodes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

constexpr uint8_t kForeignMac[6] = {0x02, 0xEE, 0xEE, 0xEE, 0xEE, 0x01};
constexpr uint32_t kRescanPauseMs = 6000;
constexpr const char* kSysfsEntry = "/sys/class/oxajxxx/oxajxxx/dev";

void fillSlot(uint32_t slot, const char* path, const char* model, const uint8_t (&mac)[6]) {
  GLOBAL_DEVICE& record = globalDevice[slot];
  copyText(record.phys_path, path);
  copyText(record.model, model);
  memcpy(record.mac_addr, mac, sizeof mac);
}

/// Checks that slots `first` on hold the host's ports in driver order, each once.
void expectPortsFrom(uint32_t first) {
  const uint32_t ports = simctl::portCount();
  std::set<std::string> macs;
  for (uint32_t port = 0; port < ports; ++port) {
    const GLOBAL_DEVICE& record = globalDevice[first + port];
    EXPECT_EQ(textOf(record.phys_path), kSimNode) << port;
    EXPECT_EQ(textOf(record.model), "oxajxxx") << port;
    EXPECT_EQ(record.drvr_inst, port);
    EXPECT_EQ(record.stale, 0) << port;
    EXPECT_EQ(record.hbaCount, ports) << port;
    const std::string mac(reinterpret_cast<const char*>(record.mac_addr), 6);
    EXPECT_NE(mac, std::string(6, '\0')) << port;
    EXPECT_TRUE(macs.insert(mac).second) << port;
  }
  const GLOBAL_DEVICE& after = globalDevice[first + ports];
  EXPECT_EQ(after.phys_path[0], '\0');
  EXPECT_EQ(after.drvr_inst, kNoDriverInstance);
}

TEST(NodeScan, RecordsTheOnePortOfASingleAdapterHost) {
  setenv("TARVSIM_ADAPTERS", "J315", 1);
  ASSERT_EQ(simctl::portCount(), 1u);
  const TestLockSet lock;

  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  expectPortsFrom(0);
}

class NodeScanOfManyAdapters : public testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(simctl::portCount(), 2u); }
  const TestLockSet lock;
};

TEST_F(NodeScanOfManyAdapters, RecordsEveryPortOnceInDriverOrder) {
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  expectPortsFrom(0);
}

TEST_F(NodeScanOfManyAdapters, FirstScanKeepsTheRecordOfAPortOpenThroughTheClosedLibrary) {
  fillSlot(0, "/a/b/host3", "Y512", kForeignMac);
  globalDevice[0].isOPXAPIMode = 1;
  globalDevice[0].drvr_inst = 9;

  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  EXPECT_EQ(textOf(globalDevice[0].phys_path), "/a/b/host3");
  EXPECT_EQ(textOf(globalDevice[0].model), "Y512");
  EXPECT_EQ(memcmp(globalDevice[0].mac_addr, kForeignMac, 6), 0);
  expectPortsFrom(1);
}

TEST_F(NodeScanOfManyAdapters, RescansOnlyAfterFiveSecondsAndFindsPortsAgainInTheirSlots) {
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  startSimLog();
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  EXPECT_TRUE(simLogLines("request").empty());

  // Between the scans the driver swaps the numbers of two ports, one port vanishes, and a port of
  // the closed library and an opened port that both lie outside the node keep their records.
  std::swap(globalDevice[0].drvr_inst, globalDevice[2].drvr_inst);
  const uint32_t ports = simctl::portCount();
  fillSlot(ports, kSimNode, "oxajxxx", kForeignMac);
  fillSlot(ports + 1, "/a/b/host9", "Y512", kForeignMac);
  globalDevice[ports + 1].isOPXAPIMode = 1;
  fillSlot(ports + 2, kSimNode, "Y623", kForeignMac);

  OSD_SleepMillis(kRescanPauseMs);
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  EXPECT_EQ(simLogLines("request EXT_CC_QUERY 2").size(), ports);
  expectPortsFrom(0);
  EXPECT_EQ(globalDevice[ports].phys_path[0], '\0');
  EXPECT_EQ(textOf(globalDevice[ports + 1].model), "Y512");
  EXPECT_EQ(textOf(globalDevice[ports + 2].model), "Y623");
  EXPECT_EQ(globalDevice[ports + 2].stale, 1);
}

TEST_F(NodeScanOfManyAdapters, AMissingNodeIsMadeFromItsSysfsEntryForItsOwnerAlone) {
  writeText(kSysfsEntry, "254:0\n");
  ASSERT_TRUE(simctl::removeNode());
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  expectPortsFrom(0);
  EXPECT_EQ(simctl::nodeMode(), 0600);
}

TEST_F(NodeScanOfManyAdapters, AMissingNodeWithoutAUsableSysfsEntryYieldsNoPort) {
  ASSERT_TRUE(simctl::removeNode());
  for (const char* entry : {"0:0\n", "254\n", "none\n", ""}) {
    // The last case has no entry at all.
    if (*entry) {
      writeText(kSysfsEntry, entry);
    } else {
      ASSERT_EQ(unlink(kSysfsEntry), 0);
    }
    EXPECT_EQ(oxapi_charnode_exist(kSimNode, kDriverName), 0) << entry;
    EXPECT_EQ(simctl::nodeMode(), -1) << entry;
  }
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  EXPECT_EQ(globalDevice[0].phys_path[0], '\0');
}

TEST_F(NodeScanOfManyAdapters, AFullTableKeepsThePortsAlreadyRecorded) {
  const uint32_t ports = simctl::portCount();
  // Every slot but two is taken before the first scan, by ports of the closed library.
  for (uint32_t slot = 2; slot < kDeviceSlots; ++slot) {
    uint8_t mac[6] = {0x02, 0xEE, 0, 0, 0, static_cast<uint8_t>(slot)};
    fillSlot(slot, "/a/b/host3", "Y512", mac);
    globalDevice[slot].isOPXAPIMode = 1;
  }
  EXPECT_EQ(OSD_FindAllInstances(kDriverName, nullptr), RVXGT_OUT_OF_MEMORY);
  EXPECT_EQ(globalDevice[0].drvr_inst, 0);
  EXPECT_EQ(globalDevice[1].drvr_inst, 1);
  EXPECT_GT(ports, 2u);
}

TEST_F(NodeScanOfManyAdapters, OpenFillsTheIdentityAndAReopenKeepsOneDescriptor) {
  constexpr uint32_t kY512 = 0;
  ASSERT_EQ(simctl::modelOf(kY512), "Y512");
  RVXGT_HANDLE device = kUnknownWord;
  ASSERT_EQ(OSD_OpenDevice(kY512, &device), RVXGT_NONE);
  EXPECT_EQ(device, kY512);
  EXPECT_GT(globalDevice[kY512].handle, 0);
  EXPECT_EQ(globalDevice[kY512].hbaModel, 0x6102);
  EXPECT_FALSE(textOf(globalDevice[kY512].SerialNum).empty());
  EXPECT_NE(textOf(globalDevice[kY512].model), "oxajxxx");

  const int descriptors = openDescriptorCount();
  ASSERT_EQ(OSD_OpenDevice(kY512, &device), RVXGT_NONE);
  EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST_F(NodeScanOfManyAdapters, OpenOfAPortWithoutModelClosesItsNodeAgain) {
  constexpr uint32_t kY734 = 4;
  ASSERT_EQ(simctl::modelOf(kY734), "Y734");
  // Without this feature bit the model of a Y734 is refused.
  g_IRVApiFeatures.bitmask2 = 0;
  RVXGT_HANDLE device = kUnknownWord;
  ASSERT_EQ(OSD_LoadLib(), RVXGT_NONE);
  const int descriptors = openDescriptorCount();

  EXPECT_EQ(OSD_OpenDevice(kY734, &device), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(globalDevice[kY734].handle, 0);
  EXPECT_EQ(openDescriptorCount(), descriptors);
  EXPECT_EQ(OSD_OpenDevice(simctl::portCount(), &device), RVXGT_DEV_NOT_FOUND);
  EXPECT_EQ(OSD_OpenDevice(kDeviceSlots, &device), RVXGT_DEV_NOT_FOUND);
}

}  // namespace
