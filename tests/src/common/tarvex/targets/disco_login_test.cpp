// Login, duplication and removal of discovered targets on simulated ports: the entries a login
// makes, the ISID qualifiers that keep one name's sessions apart, and what removal keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/ids.h"
#include "base/target_records.h"
#include "core/core_errors.h"
#include "dialog_fixture.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/disco_login.h"
#include "targets/send_targets.h"
#include "targets/target_table.h"

namespace {

// Discovered records wait in nodes on the port's discoTgtList; a login turns a record into an
// entry of TgtTbl, and a duplicate adds a new record to the list. The cases call these steps
// directly and then check both sides: the slots, and the flags and remaining count of the nodes.
// Functions ending in ByHBA take their target from paramTable[kOptTarget], while the dialogs read
// it from typed input once interactive() is on. The same option means a table slot to
// hbaTgtDisco_DupTgtByHBA but a position among the shown records, counted from 1, to the functions
// for discovered records.
constexpr uint16_t kPortal = 3260;

class DiscoLogin : public DialogTest<LoadedPortsConsoleTest> {
 protected:
  /// The first port of `model`, current, with its table loaded and empty.
  hbaEntry_t& port(int32_t model) {
    hbaEntry_t& hba = current(model);
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    EXPECT_NE(hba.TgtTbl, nullptr);
    return hba;
  }
  /// A node of records disk0, disk1, ... at 192.0.2.100:3260.
  static discoTargetList_t* addNode(hbaEntry_t& hba, uint32_t count) {
    auto node = std::make_unique<discoTargetList_t>();
    node->targets = std::make_unique<DISCOVERED_TARGET[]>(count);
    // remaining counts the records neither logged in nor removed, so it starts equal to count.
    node->count = node->remaining = count;
    for (uint32_t i = 0; i < count; ++i) {
      // make_unique zeroes the array, so the second address byte, the flags and the session ID
      // need no setting here.
      DISCOVERED_TARGET& t = node->targets[i];
      snprintf(t.Name, sizeof t.Name, "iqn.2026-01.example.store:disk%u", i);
      t.IPADD.IPAddress[0] = 192;
      t.IPADD.IPAddress[2] = 2;
      t.IPADD.IPAddress[3] = 100;
      t.Port = kPortal;
    }
    // The port's list takes ownership and the returned pointer only borrows the node. A removal
    // reads the lists back from the file, so cases go through hba.discoTgtList again after one.
    return appendDiscoTarget(&hba, std::move(node));
  }
  static uint32_t namedSlots(const hbaEntry_t& hba, const char* name) {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* e = hba.TgtTbl[slot].dev.get();
      // The whole name is compared, so disk1 would not count disk10.
      if (e && std::string(reinterpret_cast<const char*>(e->EntryInfo.iSCSIName)) == name) ++count;
    }
    return count;
  }
};

TEST_F(DiscoLogin, LoggingInAllMakesPendingEntriesAndFlagsTheRecords) {
  hbaEntry_t& hba = port(kModelY623);
  discoTargetList_t* node = addNode(hba, 3);
  // Only the middle record refers to a CHAP entry, which shows that the index and the option bits
  // come from the record itself.
  node->targets[1].CHAPIdx = 7;
  node->targets[1].bidiCHAP = 1;
  // An unbound entry waiting for the commit gives its slot up but not its logout.
  TGTENTRY& unbound = hba.TgtTbl[kFirstNewTargetSlot];
  unbound.dev = std::make_unique<DEVICEENTRYISCSI>();
  unbound.CurrentIPInfo = std::make_unique<DDB_CURRENT_IP>();
  unbound.logout = 1;
  EXPECT_EQ(hbaTgtDisco_loginAllTgts(&hba), 0);
  EXPECT_EQ(unbound.CurrentIPInfo, nullptr);
  EXPECT_EQ(unbound.logout, 1);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The records fill consecutive slots in list order, and the first takes the slot the unbound
    // entry gave up. The modified mark is what a later save goes by.
    const TGTENTRY& tgt = hba.TgtTbl[kFirstNewTargetSlot + i];
    ASSERT_NE(tgt.dev, nullptr);
    EXPECT_EQ(tgt.modified, 1);
    EXPECT_EQ(tgt.dev->TargetID, kFirstNewTargetSlot + i);
    EXPECT_EQ(tgt.dev->DeviceState, uint32_t(kDeviceNoSession));
    EXPECT_EQ(tgt.dev->DDBLink, kDdbLinkNew);
    EXPECT_EQ(targetPortOf(*tgt.dev), kPortal);
    EXPECT_EQ(std::memcmp(&tgt.dev->EntryInfo.IPAddr, &node->targets[i].IPADD, sizeof(ISCSIIPADDR)),
              0);
    EXPECT_EQ(node->targets[i].Flags, kTargetLoggedIn);
    EXPECT_EQ(isLoggedIn(&hba, &node->targets[i]), 1);
  }
  const DEVICEENTRYISCSI& chap = *hba.TgtTbl[kFirstNewTargetSlot + 1].dev;
  EXPECT_EQ(chap.CHAPTableIndex, 7);
  EXPECT_EQ(chap.DeviceInfo.iSCSIOptions & (kIscsiOptionChap | kIscsiOptionBidiChap),
            kIscsiOptionChap | kIscsiOptionBidiChap);
  // Three logins bring remaining from 3 to 0, and the listing then finds no record to show.
  EXPECT_EQ(node->remaining, 0u);
  EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, nullptr, false), 0u);
  EXPECT_EQ(hbaTgtDisco_loginAllTgts(&hba), 0) << "nothing left to do";
}

TEST_F(DiscoLogin, AnIPv6TargetKeepsItsPortInTheIPv6FieldAndNeedsAModelThatRunsIPv6) {
  hbaEntry_t& converged = port(kModelY623);
  DISCOVERED_TARGET v6{};
  std::strcpy(v6.Name, "iqn.2026-01.example.store:disk0");
  v6.IPADD =
      ISCSIIPADDR{{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, kAddressIPv6, 0};
  v6.Port = kPortal;
  // The login takes a pointer it may write through, as it does with the session ID, so each port
  // gets a fresh copy of the record.
  DISCOVERED_TARGET copy = v6;
  ASSERT_EQ(hbaTgtDisco_loginPersist(&converged, &copy), 0);
  const DEVICEENTRYISCSI& entry = *converged.TgtTbl[kFirstNewTargetSlot].dev;
  // The option bit tells targetPortOf which of the two port fields to read; without it the port
  // would be looked for in the IPv4 field.
  EXPECT_NE(entry.Options & kEntryIPv6, 0);
  EXPECT_EQ(entry.DeviceInfo.IPv6PortNumber, kPortal);
  EXPECT_EQ(targetPortOf(entry), kPortal);

  hbaEntry_t& old = port(kModelJ327);
  copy = v6;
  EXPECT_EQ(hbaTgtDisco_loginPersist(&old, &copy), int32_t(CORE_ERR_TGT_INV));
  EXPECT_TRUE(shows("This hba does not support IPv6 targets\n"));
  // The refusal has to come before a slot is filled, so the whole table is searched for a leftover
  // entry.
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) EXPECT_EQ(old.TgtTbl[slot].dev, nullptr);
}

TEST_F(DiscoLogin, ANameIsLoggedInAtMostEightTimes) {
  hbaEntry_t& hba = port(kModelY623);
  addNode(hba, 1);
  // Every login below starts from this same record, so distinct qualifiers can only come from
  // looking at the entries already in the table.
  const DISCOVERED_TARGET record = hba.discoTgtList->targets[0];
  uint8_t seen = 0;
  for (uint32_t login = 0; login < kIsidQualifierCount; ++login) {
    DISCOVERED_TARGET copy = record;
    ASSERT_EQ(hbaTgtDisco_loginPersist(&hba, &copy), 0) << login;
    // The qualifier is the top part of the byte. Shifted down it is a number that picks one bit of
    // seen, so qualifier 3 sets 0x08 and eight different ones give 0xFF.
    seen |= uint8_t(1u << (copy.InitSess[kIsidQualifierByte] >> kIsidQualifierShift));
  }
  EXPECT_EQ(seen, 0xFF) << "every qualifier once";
  DISCOVERED_TARGET copy = record;
  EXPECT_EQ(hbaTgtDisco_loginPersist(&hba, &copy), int32_t(CORE_ERR_NOSPACE));
  EXPECT_TRUE(shows("There are no remaining ISIDs to allocate for duplicate targets\n"));
  // The ninth login added no entry under the name.
  EXPECT_EQ(namedSlots(hba, record.Name), kIsidQualifierCount);

  // Slot 2 holds one of the eight entries just made. The duplicate needs a free qualifier as well,
  // so it fails and appends no node.
  ASSERT_EQ(paramTable[kOptTarget].set("2"), 0u);
  EXPECT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), int32_t(CORE_ERR_NOSPACE));
  EXPECT_TRUE(shows("Can not duplicate this target. There are too many existing duplicates.\n"));
  EXPECT_EQ(hba.discoTgtList->next, nullptr);
}

TEST_F(DiscoLogin, ADuplicateChangesOnlyTheQualifierOfTheISID) {
  hbaEntry_t& hba = port(kModelY623);
  addNode(hba, 1);
  DISCOVERED_TARGET copy = hba.discoTgtList->targets[0];
  ASSERT_EQ(hbaTgtDisco_loginPersist(&hba, &copy), 0);
  const DEVICEENTRYISCSI& entry = *hba.TgtTbl[kFirstNewTargetSlot].dev;

  ASSERT_EQ(paramTable[kOptTarget].set("2"), 0u);
  ASSERT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), 0);
  const discoTargetList_t* dup = hba.discoTgtList->next.get();
  ASSERT_NE(dup, nullptr);
  // The duplicate gets a node of its own with a single record and no link to a send target.
  EXPECT_EQ(dup->count, 1u);
  EXPECT_EQ(dup->sendTarget, nullptr);
  const DISCOVERED_TARGET& record = dup->targets[0];
  EXPECT_STREQ(record.Name, "iqn.2026-01.example.store:disk0");
  EXPECT_EQ(record.Port, kPortal);
  for (uint32_t i = 0; i < sizeof record.InitSess; ++i) {
    // In the qualifier's byte only the bits outside the qualifier are compared; the other bytes
    // must match in full.
    const uint8_t mask = i == kIsidQualifierByte ? kIsidQualifierKeep : 0xFF;
    EXPECT_EQ(record.InitSess[i] & mask, entry.InitiatorSessID[i] & mask) << i;
  }
  // The rest of this byte was just found equal, so a difference here can only lie in the
  // qualifier.
  EXPECT_NE(record.InitSess[kIsidQualifierByte], entry.InitiatorSessID[kIsidQualifierByte]);

  ASSERT_EQ(paramTable[kOptTarget].set("9"), 0u);
  EXPECT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), int32_t(CORE_ERR_INV)) << "an empty slot";
}

TEST_F(DiscoLogin, ADiscoveredRecordDuplicatedTwiceGivesDistinctQualifiers) {
  hbaEntry_t& hba = port(kModelY623);
  addNode(hba, 1);
  interactive();
  // Each call reads one line: the first two duplicate record 1, and the third is given ALL.
  typeInput("1\n1\nALL\n");
  ASSERT_EQ(hbaTgtDisco_DupDiscoTgt(), 0u);
  EXPECT_TRUE(shows("Non-persistent Discovered Target List\n"));
  ASSERT_EQ(hbaTgtDisco_DupDiscoTgt(), 0u);
  uint8_t seen = 0;
  uint32_t records = 0;
  // Each node contributes the qualifier of its first record. Three nodes and three bits set mean
  // that the second duplicate avoided the qualifier of the first as well as that of the original,
  // although none of them is logged in.
  for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get(), ++records)
    seen |= uint8_t(1u << (n->targets[0].InitSess[kIsidQualifierByte] >> kIsidQualifierShift));
  EXPECT_EQ(records, 3u);
  EXPECT_EQ(__builtin_popcount(seen), 3);
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_DupDiscoTgt(), CORE_ERR_INV) << "ALL is no number here";
  EXPECT_TRUE(shows("Invalid target instance\n"));
}

TEST_F(DiscoLogin, RemovingTheLastRemainingRecordDropsItsNode) {
  hbaEntry_t& hba = port(kModelY623);
  discoTargetList_t* first = addNode(hba, 3);
  // Flag and count are set together by hand, as a login would leave them. The shown records are
  // then disk1 and disk2 of this node and disk0 of the next, numbered 1 to 3, so option 1 removes
  // disk1.
  first->targets[0].Flags = kTargetLoggedIn;
  first->remaining = 2;
  addNode(hba, 1);
  ASSERT_EQ(paramTable[kOptTarget].set("1"), 0u);
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgtByHBA(&hba), 0);
  EXPECT_EQ(printed(), "") << "the command line counts without listing";
  // The lists are read back from the file, which holds neither the removed nor the logged-in
  // record.
  ASSERT_NE(hba.discoTgtList, nullptr);
  EXPECT_EQ(hba.discoTgtList->count, 1u);
  EXPECT_STREQ(hba.discoTgtList->targets[0].Name, "iqn.2026-01.example.store:disk2");
  // What is left to show is disk2 of the first node and disk0 of the second.
  EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, nullptr, false), 2u);
  EXPECT_NE(fileText(scratchPath("sim/discoTargets.cfg")).find("disk2"), std::string::npos);

  // The node's last remaining record takes the node with it.
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgtByHBA(&hba), 0);
  ASSERT_NE(hba.discoTgtList, nullptr);
  EXPECT_EQ(hba.discoTgtList->next, nullptr);
  EXPECT_STREQ(hba.discoTgtList->targets[0].Name, "iqn.2026-01.example.store:disk0");
  // One record is left, so 2 is out of range.
  ASSERT_EQ(paramTable[kOptTarget].set("2"), 0u);
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgtByHBA(&hba), int32_t(CORE_ERR_INV));
  interactive();
  // One line is enough: the last call finds nothing to remove and returns before it asks. Lower
  // case is accepted for all.
  typeInput("all\n");
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgt(), 0u);
  EXPECT_EQ(hba.discoTgtList, nullptr);
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgt(), CORE_ERR_NOCOUNT);
}

TEST_F(DiscoLogin, AFailedRewriteOfTheDiscoveryFileIsTheResult) {
  hbaEntry_t& hba = port(kModelY623);
  addNode(hba, 2);
  // Logging in a copy fills the slot that option 2 names below, while the record in the list stays
  // unflagged and is still number 1.
  DISCOVERED_TARGET copy = hba.discoTgtList->targets[0];
  ASSERT_EQ(hbaTgtDisco_loginPersist(&hba, &copy), 0);
  // A folder where the file should be cannot be read or replaced.
  std::filesystem::create_directories(scratchPath("sim/discoTargets.cfg"));
  ASSERT_EQ(paramTable[kOptTarget].set("2"), 0u);
  EXPECT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), int32_t(CORE_ERR_WRITE_FAILED));
  // From here on the option is a position in the discovered list and no longer a slot.
  ASSERT_EQ(paramTable[kOptTarget].set("1"), 0u);
  EXPECT_EQ(hbaTgtDisco_DupDiscoTgtByHBA(&hba), int32_t(CORE_ERR_WRITE_FAILED));
  EXPECT_EQ(hbaTgtDisco_RemDiscoTgtByHBA(&hba), int32_t(CORE_ERR_WRITE_FAILED));
  EXPECT_EQ(hba.discoTgtList->targets[0].Flags, kTargetRemoved) << "kept for the next rewrite";

  // Send targets have a file of their own, blocked in the same way. Here the entry leaves the list
  // in memory even though the write fails, unlike the record above, which stays with its removed
  // flag.
  std::filesystem::create_directories(scratchPath("sim/sendTargets.cfg"));
  appendSendTarget(&hba, std::make_unique<sendTarget_t>());
  EXPECT_EQ(hbaTgtDisco_RemSendTgtByHBA(&hba), int32_t(CORE_ERR_WRITE_FAILED));
  EXPECT_EQ(hba.sendTgtList, nullptr);
}

TEST_F(DiscoLogin, AllAtTheLoginPromptPersistsTheISNSEntriesAndThenTheRecords) {
  hbaEntry_t& hba = port(kModelY623);
  auto isns = std::make_unique<DEVICEENTRYISCSI>();
  std::strcpy(reinterpret_cast<char*>(isns->EntryInfo.iSCSIName), "iqn.2026-01.example.store:isns");
  isns->TargetID = 20;
  isns->DeviceState = kDeviceNoSession;
  // This link state marks an entry that sits in the table but is not yet to be saved, which is how
  // the dialog finds it without a record in the discovered list.
  isns->DDBLink = kDdbLinkNotSaved;
  hba.TgtTbl[20].dev = std::move(isns);
  addNode(hba, 2);
  interactive();
  // The iSNS entry is number 1 and the two records follow as 2 and 3, so 3 logs in disk1 alone.
  // ALL in the next call takes the iSNS entry and disk0.
  typeInput("3\nALL\n");
  EXPECT_EQ(hbaTgtDisco_LoginTgt(), 0u);
  EXPECT_TRUE(shows("iSNS Discovered Target List\n"));
  EXPECT_TRUE(shows("3. hba_no: "));
  EXPECT_EQ(hba.discoTgtList->targets[1].Flags, kTargetLoggedIn);
  EXPECT_EQ(hba.discoTgtList->targets[0].Flags, 0u);
  EXPECT_EQ(hbaTgtDisco_LoginTgt(), 0u);
  // Persisting an iSNS entry makes no second one: the entry in slot 20 changes its link state and
  // is marked for the save.
  EXPECT_EQ(hba.TgtTbl[20].dev->DDBLink, kDdbLinkNew);
  EXPECT_EQ(hba.TgtTbl[20].modified, 1);
  EXPECT_EQ(hba.discoTgtList->targets[0].Flags, kTargetLoggedIn);
  EXPECT_EQ(hba.discoTgtList->remaining, 0u);
  clearPrinted();
  // With no choice left the dialog returns without reading input, of which there is none.
  EXPECT_EQ(hbaTgtDisco_LoginTgt(), CORE_ERR_NOCOUNT);
  EXPECT_TRUE(shows("No targets to display.\n"));
}

}  // namespace
