// The send-target and discovered-target lists on port records of the tests' own: the links of both
// lists, which records are shown, the numbered choices, removal and the clean of a persistent send
// target, which keeps its marked slot for the commit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "core/core_errors.h"
#include "dialog_fixture.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "support/scratch.h"
#include "target_port_fixture.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/send_targets.h"

namespace {

// Builds ports in memory, hangs send targets and discovery nodes on them through the append
// functions, then runs the list, display, removal and clean functions and checks return codes,
// printed text and links. A discovery node owns its array of records but only points at the send
// target that found it, so the tests watch that pointer whenever a send target goes away. A choice
// comes from typed input in interactive mode and from the kOptTarget row of paramTable otherwise.
// Typed lines queue up, so one typeInput call may feed several calls in a row.
constexpr uint16_t kIPv6EnableBit = 0x8000;

class SendTargets : public DialogTest<TargetPortTest> {
 protected:
  // The base set-up comes first; the menu then gets paramTable, the same table whose rows the
  // tests set as command-line arguments.
  void SetUp() override {
    TargetPortTest::SetUp();
    ui_menuInit(paramTable);
  }
  // Gives the address 192.0.2.last; the second octet is never written and stays at the zero
  // make_unique left there. The port's list owns the record afterwards, so the returned pointer is
  // good only until the send target is removed.
  static sendTarget_t* addSendTarget(hbaEntry_t& hba, uint8_t last) {
    auto st = std::make_unique<sendTarget_t>();
    st->address.IPAddress[0] = 192;
    st->address.IPAddress[2] = 2;
    st->address.IPAddress[3] = last;
    return appendSendTarget(&hba, std::move(st));
  }
  /// A node of `count` IPv4 records named name0, name1, ... with the address ending in `last`.
  static discoTargetList_t* addNode(hbaEntry_t& hba, const char* name, uint32_t count,
                                    sendTarget_t* from = nullptr, uint8_t last = 100) {
    auto node = std::make_unique<discoTargetList_t>();
    // The array form of make_unique zeroes the records, so each starts with no flags and counts as
    // shown until a test sets one.
    node->targets = std::make_unique<DISCOVERED_TARGET[]>(count);
    node->count = node->remaining = count;
    // A null pointer stands for records whose send target is gone or was never known.
    node->sendTarget = from;
    for (uint32_t i = 0; i < count; ++i) {
      DISCOVERED_TARGET& t = node->targets[i];
      snprintf(t.Name, sizeof t.Name, "%s%u", name, i);
      t.IPADD.IPAddress[0] = 192;
      t.IPADD.IPAddress[2] = 2;
      t.IPADD.IPAddress[3] = last;
      t.Port = 3260;
    }
    return appendDiscoTarget(&hba, std::move(node));
  }
  // Counts the nodes and checks the backward links on the way. With a, b and c listed, b points
  // back to a, c to b, and the head a to the tail c, while the forward chain ends in null. A list
  // of one node therefore names itself.
  static uint32_t nodes(const hbaEntry_t& hba) {
    uint32_t count = 0;
    const discoTargetList_t* tail = nullptr;
    for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get()) {
      if (n != hba.discoTgtList.get()) {
        EXPECT_EQ(n->previous, tail);
      }
      tail = n;
      ++count;
    }
    // An empty list has no head whose link could be checked.
    if (tail) {
      EXPECT_EQ(hba.discoTgtList->previous, tail) << "the head's link names the tail";
    }
    return count;
  }
};

TEST_F(SendTargets, UnlinkingKeepsTheTailOnTheHeadWherevertheNodeLies) {
  hbaEntry_t& hba = port(kModelY623);
  discoTargetList_t* a = addNode(hba, "a", 1);
  discoTargetList_t* b = addNode(hba, "b", 1);
  discoTargetList_t* c = addNode(hba, "c", 1);
  addNode(hba, "d", 1);
  ASSERT_EQ(nodes(hba), 4u);
  // Taking out b must make c point back to a, which the next count checks.
  freeDiscoTarget(b, &hba);  // middle
  EXPECT_EQ(nodes(hba), 3u);
  // With a gone, c becomes the head and must take over the link to the tail d; otherwise the next
  // append would have no tail to go behind.
  freeDiscoTarget(a, &hba);  // head
  EXPECT_EQ(hba.discoTgtList.get(), c);
  EXPECT_EQ(nodes(hba), 2u);
  // The head's backward link is used here to reach d. Once d is freed, c is alone and must name
  // itself.
  freeDiscoTarget(hba.discoTgtList->previous, &hba);  // tail
  EXPECT_EQ(nodes(hba), 1u);
  addNode(hba, "e", 1);
  EXPECT_EQ(nodes(hba), 2u);
  freeDiscoTargets(&hba);
  EXPECT_EQ(hba.discoTgtList, nullptr);
  // A null port must be accepted without a crash.
  freeDiscoTargets(nullptr);
}

TEST_F(SendTargets, OnlyUnflaggedRecordsOfAFamilyThePortRunsAreShownAndNumbered) {
  hbaEntry_t& hba = port(kModelY623);
  hba.IPv6Supported = 1;
  // Of the three records, v4-0 is logged in and v4-1 is removed, so only v4-2 may be shown.
  discoTargetList_t* first = addNode(hba, "v4-", 3);
  first->targets[0].Flags = kTargetLoggedIn;
  first->targets[1].Flags = kTargetRemoved;
  discoTargetList_t* second = addNode(hba, "v6-", 1);
  second->targets[0].IPADD.Type = kAddressIPv6;
  addNode(hba, "last-", 1);

  // The port supports IPv6 but has not enabled it, so v6-0 is left out and v4-2 and last-0 make
  // two. The false argument counts without printing.
  EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, nullptr, false), 2u);
  EXPECT_EQ(printed(), "");
  discoTargetList_t* node = nullptr;
  // Numbers run over shown records only: 1 is v4-2 and 2 is last-0, although last-0 lies in the
  // third node. The node is handed back along with the record.
  EXPECT_STREQ(shownDiscoveredTarget(&hba, 2, &node)->Name, "last-0");
  EXPECT_EQ(node, first->next->next.get());
  EXPECT_EQ(shownDiscoveredTarget(&hba, 3, &node), nullptr);

  // With the enable bit set, v6-0 joins as number 2 and last-0 moves to 3. A number is therefore
  // good only for the settings it was listed under.
  hba.IFW->IFW_image.DeviceInfo.IPv6Options = kIPv6EnableBit;
  EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, "heading", true), 3u);
  EXPECT_TRUE(shows("heading\n1. hba_no: 0   IP: 192.0.2.100\n"));
  EXPECT_TRUE(shows("2. hba_no: 0   IP: "));
  EXPECT_TRUE(shows("    ISCSI Name: v6-0\n"));
  EXPECT_FALSE(shows("v4-0") || shows("v4-1"));
  // The enable bit is still set here, so this shows that support and enabling are both needed.
  hba.IPv6Supported = 0;
  EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, nullptr, false), 2u);
}

TEST_F(SendTargets, AddressTextsByFamily) {
  ISCSIIPADDR v4{{192, 0, 2, 100}, kAddressIPv4, 0};
  ISCSIIPADDR v6{
      {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00}, kAddressIPv6, 0};
  char text[kAddressTextSize];
  makeIPString(&v4, text);
  EXPECT_STREQ(text, "192.0.2.100");
  makeIPString(&v6, text);
  // Each group keeps its leading zeros and no run of zeros is shortened, unlike the usual short
  // form 2001:db8::100.
  EXPECT_STREQ(text, "2001:0db8:0000:0000:0000:0000:0000:0100");
}

TEST_F(SendTargets, MarkingTakesANumberOrAllInAnyCase) {
  hbaEntry_t& hba = port(kModelY623);
  sendTarget_t* a = addSendTarget(hba, 100);
  sendTarget_t* b = addSendTarget(hba, 101);
  interactive();
  // One line is used per call below: 2, then all, then the two invalid answers. The last call
  // finds the input at its end.
  typeInput("2\nall\n3\nx\n");
  EXPECT_EQ(hbaTgtDisco_DoSendTgtDisco(), 0u);
  EXPECT_EQ(a->modified, 0u);
  EXPECT_EQ(b->modified, 1u);
  EXPECT_TRUE(shows("Send Target List\n"));
  EXPECT_TRUE(shows("2. hba_no: 0   IP: 192.0.2.101 \n"));
  EXPECT_EQ(hbaTgtDisco_DoSendTgtDisco(), 0u);
  // The first call marked only b, so a changing to 1 shows that the word took in the whole list.
  EXPECT_EQ(a->modified, 1u);
  // These strings only label the failures; the answers come from the input queued above. 3 is one
  // past the two send targets, and the end of input counts as no valid choice.
  for (const char* invalid : {"3", "x", "(end)"}) {
    clearPrinted();
    EXPECT_EQ(hbaTgtDisco_DoSendTgtDisco(), CORE_ERR_INV) << invalid;
    EXPECT_TRUE(shows("Invalid target instance\n")) << invalid;
  }
}

TEST_F(SendTargets, TheDisplayNumbersOnFromThePersistentSendTargets) {
  hbaEntry_t& hba = port(kModelY623);
  // An entry with an empty name is a persistent send target. The named one in slot 5 is an
  // ordinary target and must not appear, or the second list would start at 3.
  placeEntry(hba, 4, "", kDeviceNoConnection, kDdbLinkNew).EntryInfo.IPAddr.IPAddress[0] = 10;
  placeEntry(hba, 5, "iqn.named", kDeviceSessionActive, kDdbLinkNew);
  addSendTarget(hba, 100);
  EXPECT_EQ(hbaTgtDisco_displaySendTbl(), 0u);
  EXPECT_TRUE(
      shows("Persistent Send Target List\n------------------------------\n"
            "1. hba_no: 0   IP: 10.0.0.0 \n"));
  EXPECT_TRUE(
      shows("Non-persistent Send Target List\n------------------------------\n"
            "2. hba_no: 0   IP: 192.0.2.100 \n"));

  // This port has no send target of either kind and is the one displayed from here on.
  hbaEntry_t& empty = port(kModelY623);
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_displaySendTbl(), 0u) << "only interactive mode reports an empty list";
  interactive();
  EXPECT_EQ(hbaTgtDisco_displaySendTbl(), CORE_ERR_NOCOUNT);
  EXPECT_TRUE(shows("No targets to display.\n"));
  EXPECT_EQ(empty.sendTgtList, nullptr);
}

TEST_F(SendTargets, TheDiscoveredDisplayNumbersPersistentISNSAndDiscoveredTargetsInTurn) {
  hbaEntry_t& hba = port(kModelY623);
  // The link value decides the section: the entry marked as not saved goes under iSNS. It sits in
  // slot 9 and is placed first, so neither slot nor placing order explains the expected numbers.
  placeEntry(hba, 9, "iqn.isns", kDeviceNoSession, kDdbLinkNotSaved);
  placeEntry(hba, 3, "iqn.persistent", kDeviceSessionActive, kDdbLinkNew);
  placeEntry(hba, 4, "", kDeviceNoConnection, kDdbLinkNew);
  addNode(hba, "found", 1);
  EXPECT_EQ(hbaTgtDisco_displayDiscoTblAll(), 0u);
  const std::string shown = printed();
  const size_t persistent = shown.find("Persistent Target List\n");
  const size_t isns = shown.find("iSNS Discovered Target List\n");
  const size_t found = shown.find("Send Target Discovered Target List\n");
  ASSERT_TRUE(persistent < isns && isns < found) << shown;
  // The searches start at each section's heading, so a line printed under the wrong heading
  // further up is not accepted.
  EXPECT_NE(shown.find("1. Target ID: 3 ", persistent), std::string::npos);
  EXPECT_NE(shown.find("2. Target ID: 9 ", isns), std::string::npos);
  EXPECT_NE(shown.find("3. hba_no: 0   IP: 192.0.2.100", found), std::string::npos);
  EXPECT_EQ(shown.find("Target ID: 4 "), std::string::npos) << "a send target is no target";

  port(kModelY623);
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_displayDiscoTblAll(), CORE_ERR_NOCOUNT);
  EXPECT_TRUE(shows("No targets to display.\n"));
}

TEST_F(SendTargets, RemovingASendTargetKeepsWhatItFound) {
  hbaEntry_t& hba = port(kModelY623);
  addSendTarget(hba, 100);
  sendTarget_t* second = addSendTarget(hba, 101);
  addSendTarget(hba, 102);
  discoTargetList_t* found = addNode(hba, "t", 2, second);
  // The command line counts without listing.
  ASSERT_EQ(paramTable[kOptTarget].set("2"), 0u);
  EXPECT_EQ(hbaTgtDisco_RemSendTgtByHBA(&hba), 0);
  EXPECT_EQ(printed(), "");
  // The node outlives its send target, so its pointer must be cleared or it would point at freed
  // memory.
  EXPECT_EQ(found->sendTarget, nullptr);
  EXPECT_EQ(found->count, 2u);
  ASSERT_NE(hba.sendTgtList->next, nullptr);
  EXPECT_EQ(hba.sendTgtList->next->address.IPAddress[3], 102);
  // 100 and 102 remain, and the head must still name the tail after the middle one went.
  EXPECT_EQ(hba.sendTgtList->previous, hba.sendTgtList->next.get());
  // Two send targets are left, so 3 is out of range.
  ASSERT_EQ(paramTable[kOptTarget].set("3"), 0u);
  EXPECT_EQ(hbaTgtDisco_RemSendTgtByHBA(&hba), int32_t(CORE_ERR_INV));

  interactive();
  typeInput("All\n");
  // Links a new node to the head, so that removing all has a live pointer to clear.
  addNode(hba, "u", 1, hba.sendTgtList.get());
  EXPECT_EQ(hbaTgtDisco_RemSendTgt(), 0u);
  EXPECT_EQ(hba.sendTgtList, nullptr);
  for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get())
    EXPECT_EQ(n->sendTarget, nullptr);
}

TEST_F(SendTargets, ARemovedSendTargetsRecordsAreSavedUnderNoPortalAndReadBackUnlinked) {
  hbaEntry_t& hba = port(kModelY623);
  sendTarget_t* removed = addSendTarget(hba, 101);
  sendTarget_t* kept = addSendTarget(hba, 102);
  addNode(hba, "t", 2, removed);
  addNode(hba, "k", 1, kept, 102);
  ASSERT_EQ(paramTable[kOptTarget].set("1"), 0u);
  ASSERT_EQ(hbaTgtDisco_RemSendTgtByHBA(&hba), 0);

  char text[kPortKeySize] = {};
  discoPortKey(&hba, text);
  const std::string key = text;
  const std::string saved = fileText(scratchPath(kDiscoTargetsFile));
  EXPECT_EQ(saved, key + ",0.0.0.0,0,TargetCount=2\n" + key +
                       ",0,0=192.0.2.100,3260,0,t0,0,0,000000000000\n" + key +
                       ",1,0=192.0.2.100,3260,0,t1,0,0,000000000000\n" + key +
                       ",192.0.2.102,1,TargetCount=1\n" + key +
                       ",2,1=192.0.2.102,3260,0,k0,0,0,000000000000\n");

  // As the next run loads them: the kept records name their own portal and no send target.
  hba.sendTgtList.reset();
  // The send targets are loaded first, because a node read back is linked to the send target in
  // memory that has its portal.
  set_send_target_info(&hba);
  set_disco_target_info(&hba);
  ASSERT_NE(hba.sendTgtList, nullptr);
  EXPECT_EQ(hba.sendTgtList->next, nullptr);
  const discoTargetList_t* orphan = hba.discoTgtList.get();
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->sendTarget, nullptr);
  ASSERT_EQ(orphan->count, 2u);
  EXPECT_EQ(orphan->remaining, 2u);
  EXPECT_STREQ(orphan->targets[1].Name, "t1");
  EXPECT_EQ(orphan->targets[1].IPADD.IPAddress[3], 100);
  ASSERT_NE(orphan->next, nullptr);
  EXPECT_EQ(orphan->next->sendTarget, hba.sendTgtList.get());
}

TEST_F(SendTargets, AllRemovesTheSendTargetsOfThePortWorkedOnNotOfTheCurrentOne) {
  hbaEntry_t& current = port(kModelY623);
  addSendTarget(current, 100);
  hbaEntry_t other{};
  // Both ports carry the same instance number, so code that looked the port up by number instead
  // of using its argument would empty the wrong list.
  other.tableInst = current.tableInst;
  addSendTarget(other, 101);
  discoTargetList_t* found = addNode(other, "t", 1, other.sendTgtList.get());
  interactive();
  typeInput("ALL\n");
  EXPECT_EQ(hbaTgtDisco_RemSendTgtByHBA(&other), 0);
  EXPECT_EQ(other.sendTgtList, nullptr);
  EXPECT_EQ(found->sendTarget, nullptr);
  ASSERT_NE(current.sendTgtList, nullptr) << "another port's send targets stay";
  EXPECT_EQ(current.sendTgtList->address.IPAddress[3], 100);
}

TEST_F(SendTargets, CleaningUnbindsTheSlotAndKeepsItMarkedForTheCommit) {
  hbaEntry_t& hba = port(kModelY623);
  placeEntry(hba, 4, "", kDeviceNoConnection, kDdbLinkNew);
  placeEntry(hba, 6, "", kDeviceNoConnection, kDdbLinkNew);
  placeEntry(hba, 8, "iqn.named", kDeviceSessionActive, kDdbLinkNew);
  interactive();
  // The first 2 picks the second persistent send target, slot 6. The second 2 waits for the later
  // clean, when only slot 4 is left and the number is out of range.
  typeInput("2\n2\n");
  EXPECT_EQ(hbaTgtDisco_RemSendTgt(), 0u) << "without a non-persistent send target remove cleans";
  const TGTENTRY& cleaned = hba.TgtTbl[6];
  ASSERT_NE(cleaned.dev, nullptr) << "the slot must reach the commit";
  EXPECT_EQ(cleaned.dev->DeviceState, uint32_t(kDeviceUnassigned));
  EXPECT_EQ(cleaned.modified, 1);
  EXPECT_EQ(cleaned.logout, 1);
  EXPECT_FALSE(isPersistentSendTarget(cleaned));
  // Listings skip it: only one persistent send target is left to choose.
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_CleanSendTgt(), int32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("1. hba_no: 0   IP: 0.0.0.0 \nEnter the instance number or ALL: "));
  EXPECT_FALSE(shows("2. hba_no"));
  EXPECT_TRUE(shows("Invalid target instance\n"));
  EXPECT_NE(hba.TgtTbl[8].dev, nullptr);
  EXPECT_EQ(hba.TgtTbl[8].modified, 0);

  // With a non-persistent send target the clean is refused.
  addSendTarget(hba, 100);
  EXPECT_EQ(hbaTgtDisco_CleanSendTgt(), int32_t(CORE_ERR_NOCOUNT));
  EXPECT_TRUE(shows("Please use \"Remove a Send Target\" option first.\n"));
}

TEST_F(SendTargets, ABootTargetIsNotCleanedWhileBootIsEnabled) {
  hbaEntry_t& hba = port(kModelY623);
  placeEntry(hba, 4, "", kDeviceNoConnection, kDdbLinkNew);
  // kTargetSlots is one past the last slot.
  EXPECT_EQ(HBATGT_RemoveATgt(&hba, kTargetSlots), int32_t(CORE_ERR_INV));
  EXPECT_EQ(HBATGT_RemoveATgt(nullptr, 4), int32_t(CORE_ERR_INV));
  EXPECT_EQ(HBATGT_RemoveATgt(&hba, 5), 0) << "an empty slot";
  // PriID joins the valid bit with the slot number, here 4. Together with the boot setting on the
  // next line it makes slot 4 a boot target that may not be unbound.
  hba.BootcodeInfo.BootcodeData.PriID = kBootTargetValid | 4;
  hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  EXPECT_EQ(HBATGT_RemoveATgt(&hba, 4), int32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Could not Unbind target 4\n"));
  EXPECT_EQ(hba.TgtTbl[4].modified, 0);
  // ALL cleans the others but reports the boot target it had to leave.
  placeEntry(hba, 6, "", kDeviceNoConnection, kDdbLinkNew);
  interactive();
  typeInput("ALL\n");
  // Slot 4 is refused and slot 6 is still cleaned, so an error code here does not mean that
  // nothing changed.
  EXPECT_EQ(hbaTgtDisco_CleanSendTgt(), CORE_ERR_INV);
  EXPECT_EQ(hba.TgtTbl[6].logout, 1);
  EXPECT_TRUE(isPersistentSendTarget(hba.TgtTbl[4]));
  EXPECT_EQ(HBA_clearTgtTbl_Target(hba.TgtTbl.get(), kTargetSlots), int32_t(CORE_ERR_INV));
  // Clearing the slot directly succeeds although the boot settings still name it; the refusal
  // belongs to HBATGT_RemoveATgt.
  EXPECT_EQ(HBA_clearTgtTbl_Target(hba.TgtTbl.get(), 4), 0);
  EXPECT_EQ(hba.TgtTbl[4].dev, nullptr);
}

}  // namespace
