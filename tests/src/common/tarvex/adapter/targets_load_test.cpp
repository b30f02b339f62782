// The target-table load on simulated ports: the entries the adapter holds land in their own slots
// and a reload leaves nothing of the last one; and the name, address and session-identifier tests
// that place discovered targets beside them, and the merge of the targets an iSNS server lists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "access/passthru.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "loaded_ports.h"
#include "ports/port_table.h"
#include "sim_control.h"

namespace {

class TargetsLoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
  void TearDown() override { unloadPorts(); }
};

std::unique_ptr<DEVICEENTRYISCSI> namedEntry(const char* name, uint32_t targetId) {
  auto entry = std::make_unique<DEVICEENTRYISCSI>();
  std::strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), name);
  entry->TargetID = targetId;
  entry->DeviceState = kDeviceNoSession;
  return entry;
}

TEST_F(TargetsLoad, EntriesLandInTheirSlotsAndAReloadDropsTheLastLoad) {
  EXPECT_EQ(HBA_LoadDDBs(0, 'r'), RVXGT_STATUS(CORE_ERR_NO_HBA));
  for (const char* model : {"J327", "Y623"}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = loadFirstPortOf(model);
    const auto port = static_cast<uint32_t>(hba.tableInst);
    for (uint32_t index : {0u, 5u, 9u}) ASSERT_TRUE(simctl::addTarget(port, index, index % 3));
    for (uint8_t mode : {uint8_t('r'), uint8_t('f')}) {
      ASSERT_EQ(HBA_LoadDDBs(port, mode), RVXGT_NONE);
      ASSERT_NE(hba.TgtTbl, nullptr);
      hba.TgtTbl[20].dev = namedEntry("stale", 20);
      ASSERT_EQ(HBA_LoadDDBs(port, mode), RVXGT_NONE);
      for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
        const bool kept = slot == 0 || slot == 5 || slot == 9;
        EXPECT_EQ(hba.TgtTbl[slot].dev != nullptr, kept) << "slot " << slot;
        EXPECT_EQ(hba.TgtTbl[slot].CurrentIPInfo != nullptr, kept) << "slot " << slot;
      }
      EXPECT_EQ(hba.TgtTbl[5].dev->TargetID, 5u);
    }
  }
}

TEST_F(TargetsLoad, ClearingEmptiesOnlyOccupiedSlots) {
  auto table = std::make_unique<TGTENTRY[]>(kTargetSlots);
  table[3].dev = namedEntry("iqn.a", 3);
  table[3].NumberOfLuns = 2;
  table[3].LunTbl = std::make_unique<LUNENTRY[]>(2);
  table[4].modified = 1;
  HBA_clearTgtTbl(table.get());
  EXPECT_EQ(table[3].dev, nullptr);
  EXPECT_EQ(table[3].LunTbl, nullptr);
  EXPECT_EQ(table[3].NumberOfLuns, 0u);
  EXPECT_EQ(table[4].modified, 1);
}

TEST(TargetAddresses, CompareByFamily) {
  ISCSIIPADDR v4a{{192, 0, 2, 1, 9}, 0, 0};
  ISCSIIPADDR v4b{{192, 0, 2, 1, 7}, 0, 0};
  ISCSIIPADDR v6a{{0x20, 1, 0xd, 0xb8}, 1, 0};
  ISCSIIPADDR v6b{{0x20, 1, 0xd, 0xb8, 0, 1}, 1, 0};
  EXPECT_EQ(HBA_equal_addresses(&v4a, &v4b), 1);
  EXPECT_EQ(HBA_equal_addresses(&v6a, &v6b), 0);
  EXPECT_EQ(HBA_equal_addresses(&v6a, &v6a), 1);
  EXPECT_EQ(HBA_equal_addresses(&v4a, nullptr), 0);
}

TEST_F(TargetsLoad, DuplicatesAreSoughtInThePersistentSlotsOfFirstGenerationPorts) {
  ISNS_DISCOVERED_TARGET found{};
  std::strcpy(found.iSCSIName, "iqn.2026-01.example.store:disk0");
  found.Portal[0].Addr = ISCSIIPADDR{{192, 0, 2, 100}, 0, 0};
  struct Case {
    const char* model;
    uint32_t slot;
    bool sameAddress;
    int32_t answer;
  };
  for (const Case& c : {Case{"J327", 100, false, 0}, Case{"J327", 10, false, 1},
                        Case{"J327", 10, true, 2}, Case{"Y512", 100, true, 2}}) {
    SCOPED_TRACE(testing::Message() << c.model << " slot " << c.slot);
    hbaEntry_t& hba = loadFirstPortOf(c.model);
    hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    hba.TgtTbl[c.slot].dev = namedEntry(found.iSCSIName, c.slot);
    if (c.sameAddress) hba.TgtTbl[c.slot].dev->EntryInfo.IPAddr = found.Portal[0].Addr;
    EXPECT_EQ(HBA_isnsCheckDup(&hba, &found), c.answer);
    unloadPorts();
  }
  EXPECT_EQ(HBA_isnsCheckDup(nullptr, &found), CORE_ERR_INV);
}

TEST_F(TargetsLoad, EachPortalOfATargetGetsItsOwnSessionIdentifier) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  hba.TgtTbl[2].dev = namedEntry("iqn.t", 2);
  hba.TgtTbl[2].dev->InitiatorSessID[3] = 0x05;
  auto fresh = namedEntry("iqn.t", 3);
  fresh->InitiatorSessID[3] = 0x05;
  EXPECT_EQ(HBA_isnsTgtcheckExistingISIDs(&hba, fresh.get()), 0);
  EXPECT_EQ(HBA_isnsTgtGetNewISID(&hba, fresh.get()), CORE_STATUS_GOOD);
  EXPECT_EQ(fresh->InitiatorSessID[3], 0x25);
  for (uint32_t q = 1; q < 8; ++q) {
    hba.TgtTbl[2 + q].dev = namedEntry("iqn.t", 2 + q);
    hba.TgtTbl[2 + q].dev->InitiatorSessID[3] = static_cast<uint8_t>(0x05 | (q << 5));
  }
  auto ninth = namedEntry("iqn.t", 20);
  ninth->InitiatorSessID[3] = 0x05;
  EXPECT_EQ(HBA_isnsTgtGetNewISID(&hba, ninth.get()), CORE_ERR_NOSPACE);
  EXPECT_EQ(ninth->InitiatorSessID[3], 0xE5);
}

TEST_F(TargetsLoad, ADiscoveredTargetBecomesAnUnsavedEntryWithItsPortInItsFamilysField) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
  struct Case {
    uint16_t type;
    uint16_t port;
    bool ipv6;
  };
  for (const Case& c : {Case{0, 3260, false}, Case{1, 3261, true}}) {
    SCOPED_TRACE(c.port);
    ISNS_DISCOVERED_TARGET target{};
    target.PortalCount = 1;
    target.Portal[0].Addr.Type = c.type;
    target.Portal[0].Addr.IPAddress[0] = 192;
    target.Portal[0].Port = c.port;
    target.Portal[0].PortalGroupTag = kPortalGroupValid | 5;
    std::strcpy(target.iSCSIName, "iqn.2026-01.example.store:listed");
    std::strcpy(target.Alias, "listed");
    int32_t slot = -1;
    ASSERT_EQ(HBA_isnsTgtToDDBEntry(&hba, hba.device, &target, instance, &slot), 0);
    ASSERT_GE(slot, int32_t(kFirstNewTargetSlot));
    const DEVICEENTRYISCSI& entry = *hba.TgtTbl[slot].dev;
    EXPECT_EQ(entry.TargetID, uint32_t(slot));
    EXPECT_EQ(entry.DeviceState, uint32_t(kDeviceNoSession));
    EXPECT_EQ(entry.DDBLink, kDdbLinkNotSaved);
    EXPECT_EQ((entry.Options & kEntryIPv6) != 0, c.ipv6);
    EXPECT_EQ(c.ipv6 ? entry.DeviceInfo.IPv6PortNumber : entry.DeviceInfo.portNumber, c.port);
    EXPECT_EQ(c.ipv6 ? entry.DeviceInfo.portNumber : entry.DeviceInfo.IPv6PortNumber, 0);
    EXPECT_EQ(entry.TargetPortalGroupID, 5);
    EXPECT_EQ(textOf(entry.EntryInfo.iSCSIName), "iqn.2026-01.example.store:listed");
    EXPECT_EQ(textOf(entry.EntryInfo.Alias), "listed");
    EXPECT_EQ(hba.TgtTbl[slot].CurrentIPInfo, nullptr);
  }
}

TEST_F(TargetsLoad, TheLoadMergesTheTargetsTheIsnsServerLists) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // The port's flash block names the network's iSNS server; a power cycle takes it up.
  constexpr uint32_t kBlockSize = 768;
  constexpr uint32_t kServerAt = 224;
  constexpr uint32_t kFlashWrite = 2;
  constexpr uint8_t kServer[4] = {192, 0, 2, 53};
  uint8_t block[kBlockSize] = {};
  const uint32_t type = passthruType(kPassthruInitFwFlash);
  ASSERT_EQ(RVGetDataPassthru(hba.device, type, kBlockSize, 0, 0, block), RVXGT_NONE);
  std::memcpy(block + kServerAt, kServer, sizeof kServer);
  ASSERT_EQ(RVSetDataPassthru(hba.device, type, kBlockSize, kFlashWrite, 0, block), RVXGT_NONE);
  ASSERT_TRUE(simctl::powerCycle());

  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
  uint32_t unsaved = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
    if (entry == nullptr || entry->DDBLink != kDdbLinkNotSaved) continue;
    EXPECT_EQ(std::string(textOf(entry->EntryInfo.iSCSIName)),
              "iqn.2026-01.example.store:disk" + std::to_string(unsaved));
    EXPECT_EQ(entry->DeviceInfo.portNumber, 3260);
    ++unsaved;
  }
  EXPECT_EQ(unsaved, 3u);
}

}  // namespace
