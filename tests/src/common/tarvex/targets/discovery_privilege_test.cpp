// The write-privilege gate of the discovery operations on a simulated port: for a user without
// it every operation that changes a send target, a discovered record or a target, from the menu
// or the command line, is refused with 169 before it asks, discovers or writes anything, while
// the listings still answer.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/ids.h"
#include "commands/discovery_switches.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "dialog_fixture.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/disco_login.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

constexpr uint32_t kRecords = 3;
constexpr uint16_t kPortal = 3260;
const ISCSIIPADDR kPortalAddress{{192, 0, 2, 100}, kAddressIPv4, 0};

class DiscoveryPrivilege : public DialogTest<LoadedPortsConsoleTest> {
 protected:
  /// The port with one non-persistent send target and its node of discovered records, both
  /// written to the files.
  hbaEntry_t& preparedPort() {
    hbaEntry_t& hba = current(kModelY623);
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    auto sendTarget = std::make_unique<sendTarget_t>();
    sendTarget->address = kPortalAddress;
    sendTarget_t* portal = appendSendTarget(&hba, std::move(sendTarget));
    auto node = std::make_unique<discoTargetList_t>();
    node->targets = std::make_unique<DISCOVERED_TARGET[]>(kRecords);
    node->count = node->remaining = kRecords;
    node->sendTarget = portal;
    for (uint32_t i = 0; i < kRecords; ++i) {
      DISCOVERED_TARGET& t = node->targets[i];
      snprintf(t.Name, sizeof t.Name, "iqn.2026-01.example.store:disk%u", i);
      t.IPADD = kPortalAddress;
      t.Port = kPortal;
    }
    appendDiscoTarget(&hba, std::move(node));
    EXPECT_EQ(saveSendTargetByHBA(&hba), 0);
    EXPECT_EQ(saveDiscoTargetByHBA(&hba), 0);
    return hba;
  }
  /// Everything a refused operation must leave as it was: both files, the driver requests, the
  /// send targets and their marks, the records and their flags, the pending slots.
  static std::string state(const hbaEntry_t& hba) {
    std::ostringstream out;
    out << file(kSendTargetsFile) << "|" << file(kDiscoTargetsFile) << "|"
        << simctl::requestCount(static_cast<uint32_t>(hba.driverInst)) << "|";
    for (const sendTarget_t* t = hba.sendTgtList.get(); t; t = t->next.get())
      out << "s" << t->modified;
    for (const discoTargetList_t* n = hba.discoTgtList.get(); n; n = n->next.get()) {
      out << "n" << n->remaining;
      for (uint32_t i = 0; i < n->count; ++i) out << "f" << n->targets[i].Flags;
    }
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const TGTENTRY& tgt = hba.TgtTbl[slot];
      if (tgt.dev || tgt.modified != 0 || tgt.logout != 0) out << "t" << slot << tgt.modified;
    }
    return out.str();
  }
};

TEST_F(DiscoveryPrivilege, AUserWithoutWritePrivilegeChangesNoDiscoveryState) {
  hbaEntry_t& hba = preparedPort();
  const std::string instance = std::to_string(hba.tableInst);
  ASSERT_EQ(paramTable[kOptInstance].set(instance.c_str()), 0u);
  ASSERT_EQ(paramTable[kOptTarget].set("1"), 0u);
  ASSERT_NE(file(kDiscoTargetsFile).find("disk2"), std::string::npos);
  const std::string before = state(hba);

  struct Case {
    const char* name;
    bool menu;
    const char* typed;  // the answers a menu item would take
    uint32_t (*operation)();
  };
  const Case cases[] = {
      {"-stadd", false, "",
       [] {
         EXPECT_EQ(setIPADDR("192.0.2.101"), 0u);
         EXPECT_EQ(tgt_setTGTIPADD("192.0.2.101"), 0u);
         return cl_add_send_target();
       }},
      {"Add a Send Target", true, "no\noff\n192.0.2.101\nno\n", hbaTgtDisco_AddSendTgt},
      {"Mark Send Target for re-discovery", true, "ALL\n", hbaTgtDisco_DoSendTgtDisco},
      {"-strd", false, "", cl_redisco_targets},
      {"Remove a Send Target", true, "1\n", hbaTgtDisco_RemSendTgt},
      {"-strem", false, "", cl_rem_send_target},
      {"-strema", false, "", cl_rem_all_send_targets},
      {"clean a persistent send target", true, "ALL\n", hbaTgtDisco_CleanSendTgt},
      {"Login and persist a discovered target", true, "ALL\n", hbaTgtDisco_LoginTgt},
      {"-dtli", false, "", cl_login_disco_target},
      {"-dtlia", false, "", cl_login_all_disco_targets},
      {"Duplicate a Persistent Target", true, "0\n", hbaTgtDisco_DupTgt},
      {"-dtdupp", false, "", cl_duplicate_persist_target},
      {"Duplicate a Discovered Target", true, "1\n", hbaTgtDisco_DupDiscoTgt},
      {"-dtdupd", false, "", cl_duplicate_disco_target},
      {"Remove Discovered Target", true, "1\n", hbaTgtDisco_RemDiscoTgt},
      {"-dtrem", false, "", cl_remove_disco_target},
      {"-dtrema", false, "", cl_remove_all_disco_targets},
  };
  setenv("TARVSIM_USER", "guest", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearPrinted();
    paramTable[kOptInteractive].value = nullptr;
    if (c.menu) interactive();
    typeInput(c.typed);
    EXPECT_EQ(c.operation(), uint32_t(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION));
    EXPECT_TRUE(shows("User not privileged for this operation.")) << printed();
    // Refused before the first question: every answer is still there to read.
    char answer[kChoiceChars] = {};
    if (c.typed[0] != '\0') {
      EXPECT_EQ(ui_readUserInput(answer, sizeof answer), 0u);
    }
    EXPECT_EQ(state(hba), before);
    FW_clearParamTbl(TgtParam);
  }

  // The listings stay open, and a save with nothing marked for discovery writes nothing.
  paramTable[kOptInteractive].value = nullptr;
  clearPrinted();
  EXPECT_EQ(hbaTgtDisco_displaySendTbl(), 0u);
  EXPECT_EQ(cl_display_disco_targets(), 0u);
  EXPECT_TRUE(shows("disk2")) << printed();
  EXPECT_EQ(hbaTgtDisco_saveSendTargets(&hba), 0);
  EXPECT_EQ(state(hba), before);

  // With the privilege back the same portal is discovered at once.
  setenv("TARVSIM_USER", "root", 1);
  EXPECT_EQ(cl_redisco_targets(), 0u);
  EXPECT_NE(state(hba), before);
}

}  // namespace
