// The saved send-target and discovery lists: what a port writes reads back, other ports' lines
// keep their place, names that would forge a field are left out, large nodes survive, a damaged
// file loses no other port's records, and two processes rewriting at once lose nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "support/address_text.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/send_targets.h"

namespace {

// Checks the functions that save and load the two list files, using port records built in memory
// and, in places, file text written by hand. A test fills a port with addSendTarget and addNode,
// saves it, then loads into a fresh record with the same MAC, so that what it compares has come
// from the file and not from memory. Where links between the lists matter, the send targets are
// loaded before the discovered records. The tests on foreign lines, damage and concurrent rewrites
// add a second port, because every port shares the same two files.
class DiscoverySave : public ConsoleTest {
 protected:
  void TearDown() override {
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    ConsoleTest::TearDown();
  }

  /// A port record whose MAC ends in `last`, with an empty target table.
  static std::unique_ptr<hbaEntry_t> port(uint8_t last) {
    auto hba = std::make_unique<hbaEntry_t>();
    // Records differ in this last byte alone. Two records made with the same `last` share one key
    // in the files and stand for one port before and after a reload, while another `last` gives a
    // port with lines of its own.
    const uint8_t mac[6] = {0x00, 0x0e, 0x1e, 0xab, 0x00, last};
    memcpy(hba->PortalInfo.MacAddr, mac, sizeof mac);
    hba->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    return hba;
  }
  static ISCSIIPADDR address(const char* text) {
    ISCSIIPADDR parsed{};
    int32_t found = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns void and does not compile in a
    // helper that returns a value. A text that does not parse fails the test, but the test runs
    // on.
    EXPECT_EQ(IPaddStrToUintWithProtType(text, parsed.IPAddress, 0, &found), 0u) << text;
    parsed.Type = found == int32_t(kProtocolIPv6) ? kAddressIPv6 : kAddressIPv4;
    return parsed;
  }
  // The port's list takes ownership, and the returned pointer is borrowed. It is good while the
  // entry stays in the list, so resetting sendTgtList ends it.
  static sendTarget_t* addSendTarget(hbaEntry_t& hba, const char* text, uint32_t chap = 0,
                                     uint32_t bidi = 0) {
    auto target = std::make_unique<sendTarget_t>();
    target->address = address(text);
    target->chapIndex = chap;
    target->bidiChap = bidi;
    return appendSendTarget(&hba, std::move(target));
  }
  static DISCOVERED_TARGET record(const std::string& name, const char* portal = "192.0.2.100",
                                  uint8_t isidLast = 0) {
    DISCOVERED_TARGET target{};
    // The copy stops one byte short of the field, so the zero from the initialiser always ends the
    // name. It goes by the string's size, which lets control characters through unchanged for the
    // forged-name test.
    memcpy(target.Name, name.data(), std::min(name.size(), sizeof target.Name - 1));
    target.IPADD = address(portal);
    // The values are non-zero so that a field lost on the way through the file cannot pass for a
    // zeroed one. With `isidLast` 7 the session bytes are 40 00 00 00 00 07.
    target.Port = 3260;
    target.TPGID = 1;
    target.CHAPIdx = 6;
    target.bidiCHAP = 1;
    target.InitSess[0] = 0x40;
    target.InitSess[5] = isidLast;
    return target;
  }
  // `from` has to be an entry of the same port's send-target list: the node keeps a plain pointer
  // to it and does not own it. The records are copied, so the caller's vector may go away.
  static discoTargetList_t* addNode(hbaEntry_t& hba, sendTarget_t* from,
                                    const std::vector<DISCOVERED_TARGET>& records) {
    auto node = std::make_unique<discoTargetList_t>();
    node->targets = std::make_unique<DISCOVERED_TARGET[]>(records.size());
    std::copy(records.begin(), records.end(), node->targets.get());
    node->count = node->remaining = static_cast<uint32_t>(records.size());
    node->sendTarget = from;
    return appendDiscoTarget(&hba, std::move(node));
  }
  // Joins the records of all nodes in list order, so its size counts records and does not depend
  // on how many nodes the load made of them.
  static std::vector<DISCOVERED_TARGET> readBack(hbaEntry_t& hba) {
    std::vector<DISCOVERED_TARGET> all;
    for (const discoTargetList_t* node = hba.discoTgtList.get(); node; node = node->next.get()) {
      all.insert(all.end(), node->targets.get(), node->targets.get() + node->count);
    }
    return all;
  }
  // A file that does not exist reads as an empty string, so a check that some text is absent also
  // passes when nothing was written at all.
  static std::string file(const char* name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The stream is a temporary, so the text is flushed and the file closed
  // before the next statement runs.
  static void writeFile(const char* name, const std::string& text) { std::ofstream(name) << text; }
  static std::string key(const hbaEntry_t& hba) {
    char text[kPortKeySize] = {};
    discoPortKey(&hba, text);
    return text;
  }
  bool shows(const std::string& text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(DiscoverySave, BothListsReadBackAsWritten) {
  auto hba = port(1);
  // The index goes beyond 16 bits on purpose: 0x10007 is written as 7 and reads back as 7, as the
  // checks below expect.
  sendTarget_t* first = addSendTarget(*hba, "192.0.2.100", 0x10007, 1);
  sendTarget_t* second = addSendTarget(*hba, "2001:db8::100", 5, 0);
  DISCOVERED_TARGET loggedIn = record("iqn.2026-01.example.store:disk9");
  loggedIn.Flags = kTargetLoggedIn;
  DISCOVERED_TARGET removed = record("iqn.2026-01.example.store:disk8");
  removed.Flags = kTargetRemoved;
  addNode(*hba, first, {record("iqn.2026-01.example.store:disk0"), loggedIn, removed});
  addNode(*hba, second, {record("iqn.2026-01.example.store:disk1", "2001:db8::100", 7)});
  ASSERT_EQ(saveSendTargetByHBA(hba.get()), 0);
  ASSERT_EQ(saveDiscoTargetByHBA(hba.get()), 0);
  // A line is the port key, the entry's position, then address, CHAP index and bidirectional flag.
  // The IPv6 address is written with all eight groups and their leading zeros, not in the short
  // form it was given in.
  EXPECT_EQ(file(kSendTargetsFile), key(*hba) + ".0=192.0.2.100,7,1\n" + key(*hba) +
                                        ".1=2001:0db8:0000:0000:0000:0000:0000:0100,5,0\n");

  auto again = port(1);
  // The order matters: the discovered nodes are linked to entries of this record's send-target
  // list, so that list has to be there first.
  set_send_target_info(again.get());
  set_disco_target_info(again.get());
  ASSERT_NE(again->sendTgtList, nullptr);
  const sendTarget_t* v4 = again->sendTgtList.get();
  const sendTarget_t* v6 = v4->next.get();
  ASSERT_NE(v6, nullptr);
  EXPECT_EQ(v4->chapIndex, 7u);
  EXPECT_EQ(v4->bidiChap, 1u);
  EXPECT_EQ(v4->address.Type, kAddressIPv4);
  EXPECT_EQ(v6->address.Type, kAddressIPv6);
  EXPECT_EQ(memcmp(v6->address.IPAddress, second->address.IPAddress, 16), 0);
  EXPECT_EQ(v4->modified, 0u);

  const discoTargetList_t* node = again->discoTgtList.get();
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->count, 1u) << "logged-in and removed records are not written";
  // Compares pointers, not addresses: the node must refer to the entry loaded into this record,
  // not to an equal one elsewhere.
  EXPECT_EQ(node->sendTarget, v4);
  const DISCOVERED_TARGET& back = node->targets[0];
  const DISCOVERED_TARGET wrote = record("iqn.2026-01.example.store:disk0");
  EXPECT_STREQ(back.Name, wrote.Name);
  EXPECT_EQ(back.Port, 3260);
  EXPECT_EQ(back.TPGID, 1);
  EXPECT_EQ(back.CHAPIdx, 6);
  EXPECT_EQ(back.bidiCHAP, 1u);
  EXPECT_EQ(memcmp(back.InitSess, wrote.InitSess, 6), 0);
  ASSERT_NE(node->next, nullptr);
  EXPECT_EQ(node->next->sendTarget, v6);
  EXPECT_EQ(node->next->targets[0].IPADD.Type, kAddressIPv6);
  EXPECT_EQ(node->next->targets[0].InitSess[5], 7);
}

TEST_F(DiscoverySave, ABlockKeepsItsPlaceAndOtherPortsTheirLines) {
  auto hba = port(1);
  auto other = port(2);
  const std::string mine = key(*hba);
  const std::string theirs = key(*other);
  writeFile(kSendTargetsFile, "# saved portals\n" + theirs + ".0=192.0.2.7,0,0\n" + mine +
                                  ".0=192.0.2.8,0,0\n" + mine + ".1=192.0.2.9,0,0\n" + theirs +
                                  ".1=192.0.2.10,0,0\n");
  addSendTarget(*hba, "192.0.2.100");
  ASSERT_EQ(saveSendTargetByHBA(hba.get()), 0);
  // The new block stands where the port's first old line stood. Its two old lines give way to one,
  // and the comment line and both lines of the other port keep their order around it.
  EXPECT_EQ(file(kSendTargetsFile), "# saved portals\n" + theirs + ".0=192.0.2.7,0,0\n" + mine +
                                        ".0=192.0.2.100,0,0\n" + theirs + ".1=192.0.2.10,0,0\n");

  auto newcomer = port(3);
  addSendTarget(*newcomer, "192.0.2.100");
  // A port with no line in the file yet has no place to keep, so its block goes to the end.
  ASSERT_EQ(saveSendTargetByHBA(newcomer.get()), 0);
  EXPECT_TRUE(file(kSendTargetsFile).ends_with(key(*newcomer) + ".0=192.0.2.100,0,0\n"));

  // A block interrupted by another port's line is read up to that line.
  writeFile(kSendTargetsFile, mine + ".0=192.0.2.8,0,0\n" + theirs + ".0=192.0.2.7,0,0\n" + mine +
                                  ".1=192.0.2.9,0,0\n");
  auto reader = port(1);
  set_send_target_info(reader.get());
  ASSERT_NE(reader->sendTgtList, nullptr);
  // One entry, not two: the port's line .1 after the foreign line is not picked up. A save
  // therefore has to keep a port's lines together.
  EXPECT_EQ(reader->sendTgtList->next, nullptr);
}

TEST_F(DiscoverySave, NamesThatWouldForgeAFieldOrALineAreLeftOut) {
  auto hba = port(1);
  sendTarget_t* from = addSendTarget(*hba, "192.0.2.100");
  auto other = port(2);
  // The first name holds a line break and a complete record line under the other port's key;
  // written as it is, it would load as a discovery of port 2. The others carry one character each
  // that means something in the file or is a control character. The length 12 counts the eleven
  // letters and dots plus the control byte.
  const std::vector<std::string> forged = {
      "iqn.x\n" + key(*other) + ",0,0=192.0.2.1,3260,1,iqn.forged,0,0,000000000000",
      "iqn.comma,more",
      "iqn.equals=more",
      "iqn.hash#more",
      std::string("iqn.control\x01", 12),
      "iqn.return\r"};
  std::vector<DISCOVERED_TARGET> records = {record("iqn.2026-01.example.store:disk0")};
  for (const std::string& name : forged) records.push_back(record(name));
  addNode(*hba, from, records);
  ASSERT_EQ(saveDiscoTargetByHBA(hba.get()), 0);
  EXPECT_TRUE(shows("Warning:")) << "a left-out name is reported";
  EXPECT_EQ(file(kDiscoTargetsFile).find(key(*other)), std::string::npos);

  auto again = port(1);
  set_send_target_info(again.get());
  // No send targets were saved in this test, so the one good record has to load without an entry
  // to link to.
  set_disco_target_info(again.get());
  const std::vector<DISCOVERED_TARGET> back = readBack(*again);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_STREQ(back[0].Name, "iqn.2026-01.example.store:disk0");
  auto forgedPort = port(2);
  // Loading as port 2 is the real proof: nothing in the file may be taken for a record of that
  // port.
  set_disco_target_info(forgedPort.get());
  EXPECT_EQ(forgedPort->discoTgtList, nullptr);
}

TEST_F(DiscoverySave, ANodeOfMoreRecordsThanAHeaderHoldsComesBackWhole) {
  auto hba = port(1);
  sendTarget_t* from = addSendTarget(*hba, "192.0.2.100");
  std::vector<DISCOVERED_TARGET> records;
  // One node of 600 records needs two headers, since a header announces at most 512: 512 in the
  // first and the remaining 88 in the second.
  for (int i = 0; i < 600; ++i)
    records.push_back(record("iqn.2026-01.example.store:d" + std::to_string(i)));
  addNode(*hba, from, records);
  ASSERT_EQ(saveSendTargetByHBA(hba.get()), 0);
  ASSERT_EQ(saveDiscoTargetByHBA(hba.get()), 0);
  const std::string text = file(kDiscoTargetsFile);
  EXPECT_NE(text.find("TargetCount=512\n"), std::string::npos);
  EXPECT_NE(text.find("TargetCount=88\n"), std::string::npos);

  auto again = port(1);
  set_send_target_info(again.get());
  set_disco_target_info(again.get());
  const std::vector<DISCOVERED_TARGET> back = readBack(*again);
  ASSERT_EQ(back.size(), 600u);
  EXPECT_STREQ(back[599].Name, "iqn.2026-01.example.store:d599");
  // However many nodes the split comes back as, each must link to the single send target, not just
  // the first.
  for (const discoTargetList_t* node = again->discoTgtList.get(); node; node = node->next.get()) {
    EXPECT_EQ(node->sendTarget, again->sendTgtList.get());
  }
  EXPECT_FALSE(shows("corrupt"));
}

TEST_F(DiscoverySave, ADamagedFileIsReportedAndLosesNoOtherPortsRecords) {
  auto hba = port(1);
  auto other = port(2);
  const std::string mine = key(*hba);
  const std::string theirs = key(*other);
  const std::string good = "=192.0.2.100,3260,1,iqn.a,0,0,400000000001\n";
  // A header gives key, portal, node number and count; a record line gives key, record number,
  // node number and then its fields. The other port's block is placed after the damaged one, where
  // a reader or rewriter that gave up at the damage would lose it.
  const std::string theirLines = theirs + ",192.0.2.100,0,TargetCount=1\n" + theirs + ",0,0" + good;
  struct Case {
    const char* what;
    std::string block;
    // How many of the port's own records survive the load. Those before the damage are kept: with
    // three announced and two present, both stay.
    size_t kept;
  };
  const Case cases[] = {
      {"fewer records than announced",
       mine + ",192.0.2.100,0,TargetCount=3\n" + mine + ",0,0" + good + mine + ",1,0" + good, 2},
      {"a record without its ISID",
       mine + ",192.0.2.100,0,TargetCount=2\n" + mine + ",0,0" + good + mine +
           ",1,0=192.0.2.100,3260,1,iqn.b,0,0\n",
       1},
      {"an ISID that is no hex",
       mine + ",192.0.2.100,0,TargetCount=1\n" + mine +
           ",0,0=192.0.2.100,3260,1,iqn.b,0,0,40000000zz01\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearPrinted();
    writeFile(kDiscoTargetsFile, c.block + theirLines);
    // The same record is loaded in each case, so the exact counts also show that a load replaces
    // the earlier list and does not add to it.
    set_disco_target_info(hba.get());
    EXPECT_TRUE(
        shows("Target Discovery file discoTargets.cfg is corrupt.\nPlease remove this "
              "file and refresh\n"));
    EXPECT_EQ(readBack(*hba).size(), c.kept);
    // Saving after a damaged load rewrites the shared file, which is the moment at which the other
    // port's block could be dropped.
    ASSERT_EQ(saveDiscoTargetByHBA(hba.get()), 0);
    auto reader = port(2);
    set_disco_target_info(reader.get());
    EXPECT_EQ(readBack(*reader).size(), 1u) << file(kDiscoTargetsFile);
  }

  // Headers announcing no record or more than one header holds are passed over.
  clearPrinted();
  // The counts 0 and 513 lie just outside the accepted range of 1 to 512. The record line names
  // node 2, so it belongs to the third header, and skipping the first two is not reported as
  // damage.
  writeFile(kDiscoTargetsFile, mine + ",192.0.2.100,0,TargetCount=0\n" + mine +
                                   ",192.0.2.100,1,TargetCount=513\n" + mine +
                                   ",192.0.2.100,2,TargetCount=1\n" + mine + ",0,2" + good);
  set_disco_target_info(hba.get());
  EXPECT_EQ(readBack(*hba).size(), 1u);
  EXPECT_FALSE(shows("corrupt"));
}

TEST_F(DiscoverySave, ARewriteThatCannotReadTheOldFileFailsAndChangesNothing) {
  auto hba = port(1);
  addSendTarget(*hba, "192.0.2.100");
  addNode(*hba, hba->sendTgtList.get(), {record("iqn.a")});
  // A directory in the file's place cannot be read as a file, even by root, whom permission bits
  // would not stop. The save must not take this for a missing file and start an empty one.
  for (const char* name : {kSendTargetsFile, kDiscoTargetsFile}) ASSERT_EQ(mkdir(name, 0700), 0);
  EXPECT_EQ(saveSendTargetByHBA(hba.get()), int32_t(CORE_ERR_WRITE_FAILED));
  EXPECT_EQ(saveDiscoTargetByHBA(hba.get()), int32_t(CORE_ERR_WRITE_FAILED));
  struct stat status {};
  EXPECT_EQ(stat(kSendTargetsFile, &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(DiscoverySave, ATargetInTwoNodesIsWrittenUnderTheLaterOne) {
  auto hba = port(1);
  sendTarget_t* first = addSendTarget(*hba, "192.0.2.100");
  sendTarget_t* second = addSendTarget(*hba, "192.0.2.101");
  addNode(*hba, first, {record("iqn.same"), record("iqn.only-first")});
  addNode(*hba, second, {record("iqn.same")});
  int32_t shadowed = 0;
  // The second argument receives the number of records left out because a later node holds the
  // same target, here the first node's iqn.same.
  ASSERT_EQ(saveDiscoTargetByHBA(hba.get(), &shadowed), 0);
  EXPECT_EQ(shadowed, 1);
  const std::string text = file(kDiscoTargetsFile);
  // The first and last positions agree when the name occurs once, but also when it is missing. The
  // header check below, with one record under the second portal, covers the missing case.
  EXPECT_EQ(text.find("iqn.same"), text.rfind("iqn.same"));
  EXPECT_NE(text.find(key(*hba) + ",192.0.2.101,1,TargetCount=1\n"), std::string::npos);
}

TEST_F(DiscoverySave, TwoProcessesRewritingAtOnceLoseNoRecord) {
  // The round number plus one becomes the last part of the address, so this must stay at 255 or
  // below.
  constexpr int kRounds = 150;
  auto rewriteRounds = [&](uint8_t last) {
    auto hba = port(last);
    for (int round = 0; round < kRounds; ++round) {
      // Each round starts from an empty list, so a port has exactly one line in the file, and the
      // last round leaves address 192.0.2.150.
      hba->sendTgtList.reset();
      addSendTarget(*hba, ("192.0.2." + std::to_string(round + 1)).c_str());
      if (saveSendTargetByHBA(hba.get()) != 0) return false;
    }
    return true;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit so that it neither returns into the test runner nor runs its
  // exit handlers or flushes output buffers copied from the parent. Its result travels in the exit
  // status alone.
  if (child == 0) _exit(rewriteRounds(2) ? 0 : 1);
  const bool mine = rewriteRounds(1);
  int status = -1;
  // The child is awaited before the first assertion, because a fatal one would return and leave it
  // rewriting the file.
  waitpid(child, &status, 0);
  ASSERT_TRUE(mine);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string last = std::to_string(kRounds);
  auto first = port(1);
  auto second = port(2);
  const std::string text = file(kSendTargetsFile);
  const std::string firstLine = key(*first) + ".0=192.0.2." + last + ",0,0\n";
  const std::string secondLine = key(*second) + ".0=192.0.2." + last + ",0,0\n";
  // Either port may have written first, and each block then keeps its place, so both orders are
  // right. A lost update would show as a missing line or an older address.
  EXPECT_TRUE(text == firstLine + secondLine || text == secondLine + firstLine) << text;
  EXPECT_EQ(access(kSendTargetsTemporaryFile, F_OK), -1);
}

}  // namespace
