// Adding a send target on simulated ports of both generations: a non-persistent portal of either
// family from the command line's rows, discovered at the save into three targets and written to
// both files; duplicates, CHAP numbers that name no entry, unreachable portals and portals that
// offer no target; the menu's persistent add as a pending slot with an empty name.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "dialog_fixture.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

constexpr uint32_t kNetworkTargets = 3;

class SendTargetAdd : public DialogTest<LoadedPortsConsoleTest> {
 protected:
  /// The rows the command line stores for a portal, and the -CE number when given.
  static void commandLine(const char* address, const char* chap = nullptr) {
    ASSERT_EQ(setIPADDR(address), 0u);
    ASSERT_EQ(tgt_setTGTIPADD(address), 0u);
    if (chap != nullptr) {
      ASSERT_EQ(setCHAPEntryParam(chap), 0u);
    }
  }
  static uint32_t sendTargets(const hbaEntry_t& hba) {
    uint32_t count = 0;
    for (const sendTarget_t* t = hba.sendTgtList.get(); t; t = t->next.get()) ++count;
    return count;
  }
  static uint32_t discovered(const hbaEntry_t& hba) {
    uint32_t count = 0;
    for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get())
      count += n->count;
    return count;
  }
};

TEST_F(SendTargetAdd, APortalOfEitherFamilyIsDiscoveredAtTheSave) {
  struct Case {
    int32_t model;
    const char* address;
    uint16_t type;
  };
  for (const Case& c : {Case{kModelJ327, "192.0.2.100", kAddressIPv4},
                        Case{kModelY623, "192.0.2.100", kAddressIPv4},
                        Case{kModelY623, "2001:db8::100", kAddressIPv6}}) {
    SCOPED_TRACE(c.address);
    SCOPED_TRACE(c.model);
    hbaEntry_t& hba = current(c.model);
    commandLine(c.address);
    ASSERT_EQ(hbaTgtDisco_AddSendTgt_impl(0), 0);
    ASSERT_EQ(sendTargets(hba), 1u);
    const sendTarget_t& added = *hba.sendTgtList;
    EXPECT_EQ(added.address.Type, c.type);
    EXPECT_EQ(added.modified, 1u);
    EXPECT_EQ(added.chapIndex, 0u);

    // The same portal again is a duplicate, and nothing is added.
    commandLine(c.address);
    EXPECT_EQ(hbaTgtDisco_AddSendTgt_impl(0), int32_t(CORE_ERR_TGT_INV));
    EXPECT_TRUE(shows("The target IP Address entered is a duplicate with\nanother send target."));
    EXPECT_EQ(sendTargets(hba), 1u);
    FW_clearParamTbl(TgtParam);

    ASSERT_EQ(hbaTgtDisco_saveSendTargets(&hba), 0);
    EXPECT_EQ(added.modified, 0u);
    EXPECT_EQ(discovered(hba), kNetworkTargets);
    // A second answer replaces the first.
    hba.sendTgtList->modified = 1;
    ASSERT_EQ(hbaTgtDisco_saveSendTargets(&hba), 0);
    EXPECT_EQ(discovered(hba), kNetworkTargets);

    hba.sendTgtList.reset();
    hba.discoTgtList.reset();
    set_send_target_info(&hba);
    set_disco_target_info(&hba);
    EXPECT_EQ(sendTargets(hba), 1u);
    EXPECT_EQ(discovered(hba), kNetworkTargets);
    ASSERT_NE(hba.discoTgtList, nullptr);
    EXPECT_EQ(hba.discoTgtList->sendTarget, hba.sendTgtList.get());
    hba.sendTgtList.reset();
    hba.discoTgtList.reset();
    ASSERT_EQ(saveSendTargetByHBA(&hba), 0);
    ASSERT_EQ(saveDiscoTargetByHBA(&hba), 0);
  }
}

TEST_F(SendTargetAdd, AChapIndexMustNameALocalEntryAndZeroMeansNone) {
  hbaEntry_t& hba = current(kModelJ327);
  commandLine("192.0.2.100", "7");
  EXPECT_EQ(hbaTgtDisco_AddSendTgt_impl(0), int32_t(CORE_ERR_INV_CHAP));
  EXPECT_EQ(sendTargets(hba), 0u);
  commandLine("192.0.2.100", "0");
  EXPECT_EQ(hbaTgtDisco_AddSendTgt_impl(0), 0);
  ASSERT_EQ(sendTargets(hba), 1u);
  EXPECT_EQ(hba.sendTgtList->chapIndex, 0u);
}

TEST_F(SendTargetAdd, AnUnreachablePortalKeepsItsMarkAndWritesNoFile) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    commandLine("192.0.2.200");
    ASSERT_EQ(hbaTgtDisco_AddSendTgt_impl(0), 0);
    EXPECT_EQ(hbaTgtDisco_saveSendTargets(&hba), int32_t(CORE_ERR_DDB_SAVE_FAIL));
    EXPECT_TRUE(shows("Saving the Send Target Failed.\n"));
    ASSERT_EQ(sendTargets(hba), 1u);
    EXPECT_EQ(hba.sendTgtList->modified, 1u);
    EXPECT_EQ(file(kSendTargetsFile), "");
    hba.sendTgtList.reset();
  }
}

TEST_F(SendTargetAdd, APortalWithNoTargetsClearsItsMarkAndTheLaterPortalsAreStillDiscovered) {
  struct Case {
    int32_t model;
    const char* laterPortal;  // a second marked portal behind the empty one, or none
  };
  for (const Case& c : {Case{kModelJ327, nullptr}, Case{kModelY623, "2001:db8::100"}}) {
    SCOPED_TRACE(c.model);
    hbaEntry_t& hba = current(c.model);
    commandLine("192.0.2.100");
    ASSERT_EQ(hbaTgtDisco_AddSendTgt_impl(0), 0);
    ASSERT_EQ(hbaTgtDisco_saveSendTargets(&hba), 0);
    ASSERT_EQ(discovered(hba), kNetworkTargets);
    if (c.laterPortal != nullptr) {
      commandLine(c.laterPortal);
      ASSERT_EQ(hbaTgtDisco_AddSendTgt_impl(0), 0);
    }
    sendTarget_t& empty = *hba.sendTgtList;
    empty.modified = 1;

    // The first portal now offers no target: its old answer goes, and the save goes on.
    ASSERT_TRUE(simctl::answerNoTargets(static_cast<uint32_t>(hba.tableInst), 1));
    ASSERT_EQ(hbaTgtDisco_saveSendTargets(&hba), 0);
    EXPECT_EQ(empty.modified, 0u);
    for (const sendTarget_t* t = hba.sendTgtList.get(); t; t = t->next.get()) {
      EXPECT_EQ(t->modified, 0u);
    }
    const uint32_t later = c.laterPortal != nullptr ? kNetworkTargets : 0;
    EXPECT_EQ(discovered(hba), later);
    for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get()) {
      EXPECT_NE(n->sendTarget, &empty);
    }
    // Both files say so for the next process.
    EXPECT_EQ(file(kDiscoTargetsFile).find(",192.0.2.100,"), std::string::npos);
    hba.discoTgtList.reset();
    set_disco_target_info(&hba);
    EXPECT_EQ(discovered(hba), later);

    hba.sendTgtList.reset();
    hba.discoTgtList.reset();
    ASSERT_EQ(saveSendTargetByHBA(&hba), 0);
    ASSERT_EQ(saveDiscoTargetByHBA(&hba), 0);
  }
}

TEST_F(SendTargetAdd, TheMenuAddsAPersistentSendTargetAsAPendingUnnamedSlot) {
  hbaEntry_t& hba = current(kModelY623);
  interactive();
  // Persistent; IPv4; the address; no CHAP.
  typeInput("\noff\n192.0.2.100\nno\n");
  ASSERT_EQ(hbaTgtDisco_AddSendTgt(), 0u);
  int32_t found = -1;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (isPersistentSendTarget(hba.TgtTbl[slot])) found = static_cast<int32_t>(slot);
  }
  ASSERT_GE(found, 2);
  const TGTENTRY& slot = hba.TgtTbl[found];
  EXPECT_EQ(slot.modified, 1u);
  EXPECT_EQ(slot.dev->TargetID, uint32_t(found));
  EXPECT_EQ(slot.dev->EntryInfo.IPAddr.IPAddress[3], 100);
  EXPECT_EQ(slot.dev->DeviceInfo.iSCSIOptions & 0x80, 0);
  EXPECT_EQ(sendTargets(hba), 0u);

  // An empty answer to the address is no address.
  typeInput("\noff\n\n");
  EXPECT_EQ(hbaTgtDisco_AddSendTgt(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("You must enter an IP Address\n"));

  // The same portal as the persistent one is a duplicate.
  typeInput("no\noff\n192.0.2.100\nno\n");
  EXPECT_EQ(hbaTgtDisco_AddSendTgt(), uint32_t(CORE_ERR_TGT_INV));
  EXPECT_EQ(sendTargets(hba), 0u);

  // End of input answers nothing, at the first question or at the CHAP question: nothing is
  // added.
  struct EndCase {
    const char* input;
    const char* lastQuestion;
  };
  for (const EndCase& c : {EndCase{"", "auto-login and persistent?"},
                           EndCase{"\noff\n192.0.2.101\n", "Does the send target require CHAP?"}}) {
    SCOPED_TRACE(c.lastQuestion);
    clearPrinted();
    typeInput(c.input);
    EXPECT_EQ(hbaTgtDisco_AddSendTgt(), uint32_t(CORE_ERR_INV));
    // The case's own question is the last one asked.
    const std::string shown = printed();
    const size_t asked = shown.rfind(c.lastQuestion);
    ASSERT_NE(asked, std::string::npos) << shown;
    EXPECT_EQ(shown.find('?', asked + strlen(c.lastQuestion)), std::string::npos) << shown;
    uint32_t pending = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) pending += hba.TgtTbl[slot].modified;
    EXPECT_EQ(pending, 1u);
  }
}

}  // namespace
