// The target-table load on simulated ports: the entries the adapter holds land in their own slots
// and a reload leaves nothing of the last one; and the name, address and session-identifier tests
// that place discovered targets beside them, and the merge of the targets an iSNS server lists.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "access/passthru.h"
#include "adapter/refresh.h"
#include "api/target_api.h"
#include "base/text.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "loaded_ports.h"
#include "ports/port_table.h"
#include "sim_control.h"
#include "targets/target_engine.h"

namespace {

class TargetsLoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
  void TearDown() override { unloadPorts(); }
};

// The entry is zeroed before the name goes in, so its address, session identifier and DDBLink are
// zero unless a test sets them. The name must fit the field with its terminator, as strcpy does
// not check.
std::unique_ptr<DEVICEENTRYISCSI> namedEntry(const char* name, uint32_t targetId) {
  auto entry = std::make_unique<DEVICEENTRYISCSI>();
  std::strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), name);
  entry->TargetID = targetId;
  entry->DeviceState = kDeviceNoSession;
  return entry;
}

TEST_F(TargetsLoad, EntriesLandInTheirSlotsAndAReloadDropsTheLastLoad) {
  // No port is loaded yet, so slot 0 is refused.
  EXPECT_EQ(HBA_LoadDDBs(0, 'r'), RVXGT_STATUS(CORE_ERR_NO_HBA));
  for (const char* model : {"J327", "Y623"}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = loadFirstPortOf(model);
    const auto port = static_cast<uint32_t>(hba.tableInst);
    for (uint32_t index : {0u, 5u, 9u}) ASSERT_TRUE(simctl::addTarget(port, index, index % 3));
    for (uint8_t mode : {uint8_t('r'), uint8_t('f')}) {
      ASSERT_EQ(HBA_LoadDDBs(port, mode), RVXGT_NONE);
      ASSERT_NE(hba.TgtTbl, nullptr);
      // The adapter holds nothing in slot 20, so only a load that empties the table first gets rid
      // of this entry. A load that merely overwrote the slots it read would leave it standing.
      hba.TgtTbl[20].dev = namedEntry("stale", 20);
      ASSERT_EQ(HBA_LoadDDBs(port, mode), RVXGT_NONE);
      for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
        const bool kept = slot == 0 || slot == 5 || slot == 9;
        EXPECT_EQ(hba.TgtTbl[slot].dev != nullptr, kept) << "slot " << slot;
        EXPECT_EQ(hba.TgtTbl[slot].CurrentIPInfo != nullptr, kept) << "slot " << slot;
      }
      // The entry must carry the adapter's own index, 5, and not its position among the entries
      // found, which would be 1.
      EXPECT_EQ(hba.TgtTbl[5].dev->TargetID, 5u);
    }
  }
}

TEST_F(TargetsLoad, AFailedReadOfAnySlotIsTheLoadsResultThoughLaterReadsSucceed) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  for (uint32_t index : {0u, 5u, 9u}) ASSERT_TRUE(simctl::addTarget(port, index, 0));
  // Must be large enough for the failure to reach the read of slot 5 in both modes; middleDropped
  // proves that it did. Passes beyond the last command of a load simply succeed.
  constexpr uint32_t kCommandsTried = 40;
  for (uint8_t mode : {uint8_t('r'), uint8_t('f')}) {
    bool middleDropped = false;
    // Each load fails one more of its commands in turn; a load that lost a slot never reports 0.
    for (uint32_t passing = 0; passing < kCommandsTried; ++passing) {
      SCOPED_TRACE(testing::Message() << "mode " << char(mode) << ", command " << passing);
      // Lets the given number of commands through and then fails one: with passing = 3 the fourth
      // command fails.
      ASSERT_TRUE(simctl::failMailbox(port, 1, passing));
      const RVXGT_STATUS status = HBA_LoadDDBs(port, mode);
      // A load with fewer commands than were let through leaves the failure armed, and it would
      // then hit a later command outside the case being tested.
      ASSERT_TRUE(simctl::failMailbox(port, 0, 0));
      ASSERT_NE(hba.TgtTbl, nullptr);
      const bool first = hba.TgtTbl[0].dev != nullptr;
      const bool middle = hba.TgtTbl[5].dev != nullptr;
      const bool last = hba.TgtTbl[9].dev != nullptr;
      // Checked in one direction only: a lost slot demands an error, but an error may also come
      // with all three slots filled, when another command failed.
      if (!first || !middle || !last) {
        EXPECT_NE(status, RVXGT_NONE);
      }
      // The telling case is a failure in the middle: slot 9 is read successfully afterwards, and
      // that later success must not replace the error of slot 5.
      middleDropped = middleDropped || (first && !middle && last);
    }
    EXPECT_TRUE(middleDropped) << "no case failed the read of slot 5 alone";
    EXPECT_EQ(HBA_LoadDDBs(port, mode), RVXGT_NONE);
  }
}

// A load that could not read the number of entries or a slot must not leave an occupied slot
// looking free: a new target placed there would overwrite the adapter's entry at the next save.
TEST_F(TargetsLoad, ASlotTheLoadCouldNotReadIsNeverOfferedAsFree) {
  for (const char* model : {"J327", "Y623"}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = loadFirstPortOf(model);
    const auto port = static_cast<uint32_t>(hba.tableInst);
    // Slots 0 and 1 stay empty, so that a load ending after slot 0 sees no target at all.
    for (uint32_t index : {2u, 3u}) ASSERT_TRUE(simctl::addTarget(port, index, index - 2));
    constexpr uint32_t kCommandsTried = 12;
    for (uint32_t passing = 0; passing < kCommandsTried; ++passing) {
      SCOPED_TRACE(testing::Message() << "command " << passing);
      ASSERT_TRUE(simctl::failMailbox(port, 1, passing));
      const RVXGT_STATUS status = HBA_LoadDDBs(port, 'r');
      ASSERT_TRUE(simctl::failMailbox(port, 0, 0));
      ASSERT_NE(hba.TgtTbl, nullptr);
      // A load may report success only if both occupied slots were really filled.
      if (status == RVXGT_NONE) {
        EXPECT_NE(hba.TgtTbl[2].dev, nullptr);
        EXPECT_NE(hba.TgtTbl[3].dev, nullptr);
      }
      // An empty dev is not enough to call a slot free, because a failed read leaves it empty too.
      // A result that names no slot also passes here; only 2 and 3 are forbidden.
      const int32_t free = HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba);
      EXPECT_TRUE(free != 2 && free != 3) << "slot " << free << " offered";
    }
    // A whole load takes the marks away again.
    ASSERT_EQ(HBA_LoadDDBs(port, 'r'), RVXGT_NONE);
    // Slots 0 and 1 are empty as well, yet the answer is 4, the first slot after the occupied 2
    // and 3: the two low slots are not offered for this new target.
    EXPECT_EQ(HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba), 4);
    unloadPorts();
  }
}

// An operation that must see every target (the CHAP delete unlinks each user of the entry) has a
// table with a slot left unread loaded again, unless a slot waits to be written.
TEST_F(TargetsLoad, AWholeTableIsLoadedAgainOnlyWhenNothingWaits) {
  hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto port = static_cast<uint32_t>(hba.tableInst);
  ASSERT_TRUE(simctl::addTarget(port, 2, 0));
  ASSERT_EQ(HBA_LoadDDBs(port, 'r'), RVXGT_NONE);
  EXPECT_EQ(HBATGT_requireWholeTable(port), 0);
  // The refused case comes first and must leave slot 2 empty; the second pass then has the table
  // loaded again, which brings the adapter's entry back.
  for (const bool waiting : {true, false}) {
    SCOPED_TRACE(waiting);
    // Puts the slot in the state a failed read leaves: no entry, only the unread mark.
    hba.TgtTbl[2] = TGTENTRY{};
    hba.TgtTbl[2].ActionFlags = kTgtActionUnread;
    // The waiting change sits in another slot than the unread one. Loading again replaces the
    // whole table, so a change anywhere in it would be lost.
    hba.TgtTbl[7].modified = waiting ? 1 : 0;
    EXPECT_EQ(HBATGT_requireWholeTable(port), waiting ? int32_t(CORE_ERR_RVX_FAIL) : 0);
    EXPECT_EQ(hba.TgtTbl[2].dev != nullptr, !waiting);
  }
  // kMaxPorts is the first number past the last port slot, so this also checks the upper bound of
  // the port lookup.
  EXPECT_EQ(HBATGT_requireWholeTable(kMaxPorts), int32_t(CORE_ERR_NO_HBA));
}

TEST_F(TargetsLoad, ClearingEmptiesOnlyOccupiedSlots) {
  // HBA_clearTgtTbl is given no length, so the table must have the full kTargetSlots entries.
  auto table = std::make_unique<TGTENTRY[]>(kTargetSlots);
  table[3].dev = namedEntry("iqn.a", 3);
  table[3].NumberOfLuns = 2;
  table[3].LunTbl = std::make_unique<LUNENTRY[]>(2);
  // Slot 4 has a mark but no entry, so it counts as unoccupied and its mark must survive the
  // clearing.
  table[4].modified = 1;
  HBA_clearTgtTbl(table.get());
  EXPECT_EQ(table[3].dev, nullptr);
  EXPECT_EQ(table[3].LunTbl, nullptr);
  EXPECT_EQ(table[3].NumberOfLuns, 0u);
  EXPECT_EQ(table[4].modified, 1);
}

// The IPv4 pair differs only in the fifth byte, beyond the four that count, and is equal. The IPv6
// pair differs in the sixth byte, which does count there. A null address equals nothing.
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

// The answers are 0 for no duplicate, 1 for the same name at another address and 2 for the same
// name and address. Slot 100 lies outside the slots searched on J327, so the same name there gives
// 0, while on Y512 it is found.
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

// The top three bits of byte 3 tell apart the sessions of one target name, which allows eight of
// them; the low five bits stay as they are. From 0x05 the next free value is 0x05 | (1 << 5) =
// 0x25.
TEST_F(TargetsLoad, EachPortalOfATargetGetsItsOwnSessionIdentifier) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  hba.TgtTbl[2].dev = namedEntry("iqn.t", 2);
  hba.TgtTbl[2].dev->InitiatorSessID[3] = 0x05;
  auto fresh = namedEntry("iqn.t", 3);
  fresh->InitiatorSessID[3] = 0x05;
  // Zero is the answer for an identifier already taken: slot 2 holds the same name with the same
  // byte.
  EXPECT_EQ(HBA_isnsTgtcheckExistingISIDs(&hba, fresh.get()), 0);
  EXPECT_EQ(HBA_isnsTgtGetNewISID(&hba, fresh.get()), CORE_STATUS_GOOD);
  EXPECT_EQ(fresh->InitiatorSessID[3], 0x25);
  // Fills slots 3 to 9 with 0x25, 0x45 and so on up to 0xE5; with the 0x05 in slot 2 all eight
  // values are then in use.
  for (uint32_t q = 1; q < 8; ++q) {
    hba.TgtTbl[2 + q].dev = namedEntry("iqn.t", 2 + q);
    hba.TgtTbl[2 + q].dev->InitiatorSessID[3] = static_cast<uint8_t>(0x05 | (q << 5));
  }
  auto ninth = namedEntry("iqn.t", 20);
  ninth->InitiatorSessID[3] = 0x05;
  EXPECT_EQ(HBA_isnsTgtGetNewISID(&hba, ninth.get()), CORE_ERR_NOSPACE);
  // The byte is left at the last value tried, 0x05 | (7 << 5) = 0xE5, so a caller must go by the
  // return code and not by the identifier.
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
  // Type 0 is an IPv4 portal and type 1 an IPv6 one. The port numbers differ so that a value left
  // over from the first case cannot pass in the second.
  for (const Case& c : {Case{0, 3260, false}, Case{1, 3261, true}}) {
    SCOPED_TRACE(c.port);
    ISNS_DISCOVERED_TARGET target{};
    target.PortalCount = 1;
    target.Portal[0].Addr.Type = c.type;
    target.Portal[0].Addr.IPAddress[0] = 192;
    target.Portal[0].Port = c.port;
    // The tag carries a valid flag beside the group number; only the number, 5, may reach the
    // entry.
    target.Portal[0].PortalGroupTag = kPortalGroupValid | 5;
    std::strcpy(target.iSCSIName, "iqn.2026-01.example.store:listed");
    std::strcpy(target.Alias, "listed");
    // Starts at -1 so that a call that sets no slot is stopped by the check below, before the
    // table is indexed with it.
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
    // Unlike an entry read from the adapter, a discovered one has no current address information
    // yet.
    EXPECT_EQ(hba.TgtTbl[slot].CurrentIPInfo, nullptr);
  }
}

/// Points the port's flash block at the network's iSNS server; a power cycle takes it up.
void useIsnsServer(const hbaEntry_t& hba) {
  constexpr uint32_t kBlockSize = 768;
  constexpr uint32_t kServerAt = 224;
  constexpr uint32_t kFlashWrite = 2;
  constexpr uint8_t kServer[4] = {192, 0, 2, 53};
  uint8_t block[kBlockSize] = {};
  const uint32_t type = passthruType(kPassthruInitFwFlash);
  // The whole block is read and written back with only the four address bytes changed, because a
  // write covers the full block and would otherwise wipe the other settings.
  ASSERT_EQ(RVGetDataPassthru(hba.device, type, kBlockSize, 0, 0, block), RVXGT_NONE);
  std::memcpy(block + kServerAt, kServer, sizeof kServer);
  ASSERT_EQ(RVSetDataPassthru(hba.device, type, kBlockSize, kFlashWrite, 0, block), RVXGT_NONE);
  // The ASSERT macros require a function returning void, and a failure returns from this helper
  // only, not from the test that called it.
  ASSERT_TRUE(simctl::powerCycle());
}

TEST_F(TargetsLoad, TheLoadMergesTheTargetsTheIsnsServerLists) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  useIsnsServer(hba);

  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
  // Serves as the count and as the number expected in the next name: going up the slots, the
  // merged entries must be disk0, disk1 and disk2, without a gap or a repeat.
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

TEST_F(TargetsLoad, APortalBeyondTheEightSessionIdentifiersOfItsTargetIsLeftOut) {
  hbaEntry_t& hba = loadFirstPortOf("Y623");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  useIsnsServer(hba);
  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
  // The load above has already merged the listed targets. An empty table drops them, so that the
  // eight entries placed below are the only ones of disk0.
  hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  // The first listed target already sits on another portal with each of its eight qualifiers.
  DEVICEENTRYISCSI model{};
  // The planted identifiers are built on the adapter's default one and differ from it only in the
  // qualifier bits. With another base they would not collide with the identifier of a merged
  // target.
  ASSERT_EQ(RVGetDefaultDDBEntry(hba.device, &model, 0), RVXGT_NONE);
  constexpr uint32_t kFirstSlot = 100;
  for (uint8_t q = 0; q < 8; ++q) {
    auto entry = namedEntry("iqn.2026-01.example.store:disk0", kFirstSlot + q);
    std::memcpy(entry->InitiatorSessID, model.InitiatorSessID, sizeof model.InitiatorSessID);
    // Keeps the low five bits and puts q in the top three: a byte of 0x05 with q = 3 becomes 0x65.
    entry->InitiatorSessID[3] = static_cast<uint8_t>((model.InitiatorSessID[3] & 0x1F) | (q << 5));
    hba.TgtTbl[kFirstSlot + q].dev = std::move(entry);
  }
  cfg_init_trace_cfg_values();
  std::string printed(1 << 16, '\0');
  trace_set_output_buffer__info(printed.data(), printed.size());
  // The merge is called directly, since a full load would first empty the table and take the
  // planted entries with it.
  HBA_loadisnsTgts(&hba, hba.device, instance);
  // Detached before the string goes out of scope, so that later output is not written into its
  // memory.
  trace_set_output_buffer__info(nullptr, 0);
  EXPECT_NE(printed.find("There are too many iSNS discovered target portals for:\n"
                         "iqn.2026-01.example.store:disk0\nNot all portals will be shown.\n"),
            std::string::npos);
  uint32_t unsaved = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
    // The planted entries have a DDBLink of zero and are skipped here, so only what the merge
    // added is counted.
    if (entry == nullptr || entry->DDBLink != kDdbLinkNotSaved) continue;
    EXPECT_NE(std::string(textOf(entry->EntryInfo.iSCSIName)), "iqn.2026-01.example.store:disk0");
    ++unsaved;
  }
  // Three targets are listed and disk0 has no identifier left, so the other two must still be
  // merged: one full target does not end the merge.
  EXPECT_EQ(unsaved, 2u);
}

TEST_F(TargetsLoad, AReReadMergesTheListedTargetsAroundTheSlotsStillMarked) {
  // The portal address the server lists for its targets. The marked entries get it too, so that a
  // disk0 entry matches in name and address.
  const ISCSIIPADDR kListedPortal{{192, 0, 2, 100}, 0, 0};
  // A marked entry in the slot the merge takes first hides no listed target, and a marked entry
  // that is a listed target is not listed twice.
  struct Case {
    const char* name;  ///< of the marked entry
    uint32_t slot;
    uint32_t listed;  ///< unsaved entries after the re-read
  };
  // In the first case the marked entry is not a listed target, so all three are merged in other
  // slots. In the second it is disk0 itself, which leaves disk1 and disk2.
  for (const Case& c : {Case{"iqn.2026-01.example.store:edited", kFirstNewTargetSlot, 3},
                        Case{"iqn.2026-01.example.store:disk0", 10, 2}}) {
    SCOPED_TRACE(c.name);
    hbaEntry_t& hba = loadFirstPortOf("Y623");
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    useIsnsServer(hba);
    ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
    TGTENTRY& marked = hba.TgtTbl[c.slot];
    // The load may have put a listed target in this slot, so it is emptied before the marked entry
    // goes in.
    marked = TGTENTRY{};
    marked.dev = namedEntry(c.name, c.slot);
    marked.dev->EntryInfo.IPAddr = kListedPortal;
    marked.modified = 1;

    ASSERT_EQ(HBA_RefreshByInst(instance), 0);
    // Looked up through the table again instead of the reference taken before the refresh, which
    // is valid only as long as the table itself is not replaced.
    ASSERT_NE(hba.TgtTbl[c.slot].dev, nullptr);
    EXPECT_EQ(textOf(hba.TgtTbl[c.slot].dev->EntryInfo.iSCSIName), c.name);
    EXPECT_EQ(hba.TgtTbl[c.slot].modified, 1);
    uint32_t unsaved = 0;
    uint32_t named = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
      if (entry == nullptr) continue;
      unsaved += entry->DDBLink == kDdbLinkNotSaved;
      named += textOf(entry->EntryInfo.iSCSIName) == c.name;
    }
    EXPECT_EQ(unsaved, c.listed);
    // The marked entry must be the only one of its name: a second disk0 would mean that the merge
    // overlooked it, and none that the refresh dropped it.
    EXPECT_EQ(named, 1u);
    unloadPorts();
  }
}

}  // namespace
