// The target and LUN switches on simulated ports: argument checks, the displays and their
// results, and what a new process finds after a change.
#include "commands/target_switches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ids.h"
#include "commands/command_frame.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/tarvex_run.h"
#include "targets/target_commit.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kSlot = 3;
constexpr uint32_t kNetworkTarget = 1;

class TargetSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    FW_clearParamTbl(paramTable);
    LoadedPortsConsoleTest::TearDown();
  }
  /// The first Y623 port with network target 1 in session in RAM slot 3, its table reloaded.
  uint32_t portWithTarget() {
    hbaEntry_t& hba = current(kModelY623);
    EXPECT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, kNetworkTarget));
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    return static_cast<uint32_t>(hba.tableInst);
  }
  /// Runs tarvex in a new process on this case's simulated host.
  static ProgramRun newProcess(const std::vector<std::string>& arguments) {
    const std::string tarvex =
        (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
    return runProgram(tarvex, arguments);
  }
  /// Runs a parameter handler on the positional texts.
  static uint32_t check(uint32_t (*handler)(uint32_t, char**), std::vector<std::string> texts) {
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    return handler(static_cast<uint32_t>(texts.size()), arguments.data());
  }
};

TEST_F(TargetSwitches, ArgumentCountsAreChecked) {
  const std::string port = std::to_string(portWithTarget());
  struct Case {
    uint32_t (*handler)(uint32_t, char**);
    std::vector<std::string> texts;
    uint32_t result;
  };
  const Case cases[] = {
      {cl_BindTgt_params, {port}, CORE_ERR_INV},
      {cl_BindTgt_params, {port, "3", "4"}, CORE_ERR_INV},
      {cl_BindTgt_params, {port, "3"}, 0},
      {cl_allluns_display_params, {port, port}, CORE_ERR_INV},
      {cl_allluns_display_params, {}, 0},
      {cl_displayTF_params, {}, 0},
      {cl_displayTR_params, {port}, 0},
      {cl_displayTR_params, {port, "3"}, CORE_ERR_INV},
      {cl_displayTF_params, {"x"}, CORE_ERR_INV},
      {cl_lunDisp_params, {}, CORE_ERR_NO_HBA},
      {cl_lunDisp_params, {port}, CORE_ERR_NO_TGT},
  };
  for (const Case& c : cases) {
    FW_clearParamTbl(paramTable);
    EXPECT_EQ(check(c.handler, c.texts), c.result) << c.texts.size();
  }
}

TEST_F(TargetSwitches, TargetsAreListedWithTheirLuns) {
  const uint32_t instance = portWithTarget();
  const std::string inst = "inst " + std::to_string(instance);
  EXPECT_EQ(cl_DispAllTgtsWithLUNs(instance), 0);
  EXPECT_TRUE(shows(inst + " Targets:\n"));
  EXPECT_TRUE(shows("    ISCSI Name: iqn.2026-01.example.store:disk1\n"));
  EXPECT_TRUE(shows("HBA/Target/Lun Number = " + std::to_string(instance) + "/3/1\n"));
  EXPECT_TRUE(shows(inst + " Number of displayed targets: 1\n"));

  // A port without targets, and an empty slot.
  clearPrinted();
  EXPECT_EQ(cl_DispAllTgtsWithLUNs(instance + 1), CORE_ERR_NOCOUNT);
  EXPECT_TRUE(shows("inst " + std::to_string(instance + 1) + " No targets to display\n"));
  EXPECT_EQ(cl_DispAllTgtsWithLUNs(kMaxPorts - 1), CORE_ERR_HBAINV);

  clearPrinted();
  ASSERT_EQ(check(cl_OptHbaAndTgt, {std::to_string(instance + 1)}), 0u);
  EXPECT_EQ(cl_DispAllTgt(), 0u);
  EXPECT_TRUE(shows("inst " + std::to_string(instance + 1) + " No targets to display\n"));
}

TEST_F(TargetSwitches, AllTargetsListRefusesAnIdOutsideTheTableItself) {
  const std::string port = std::to_string(portWithTarget());
  ProgramRun run = newProcess({"-ts", port, "600"});
  EXPECT_EQ(run.status, static_cast<int>(CORE_ERR_TGT_INV)) << run.text;
  run = newProcess({"-ts", port, "3"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("disk1"), std::string::npos) << run.out;
  EXPECT_EQ(newProcess({"-ts", port, "x"}).status, static_cast<int>(CORE_ERR_INV));
  EXPECT_EQ(newProcess({"-ts", port, "3", "4"}).status, static_cast<int>(CORE_ERR_INV));
}

TEST_F(TargetSwitches, PersistentAndBootableListsRefuseOtherIds) {
  const uint32_t instance = portWithTarget();
  hbaEntry_t& first = current(kModelJ327);
  const std::string jxxx = std::to_string(first.tableInst);
  // Slot 100 of a first-generation port is a dynamic one.
  ASSERT_EQ(check(cl_OptHbaAndTgt, {jxxx, "100"}), 0u);
  EXPECT_EQ(cl_DispBindTgt(), CORE_ERR_TGT_INV);

  FW_clearParamTbl(paramTable);
  clearPrinted();
  ASSERT_EQ(check(cl_ReqHbaOptTgt_v2, {std::to_string(instance)}), 0u);
  cl_displayTB();
  EXPECT_TRUE(shows("\ninst " + std::to_string(instance) + " *** Bootable Target(s) ***\n"));
}

TEST_F(TargetSwitches, LunsOfATargetAreListedByANewProcess) {
  const uint32_t instance = portWithTarget();
  const std::string port = std::to_string(instance);
  ProgramRun run = newProcess({"-l", port, "3"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("HBA/Target/Lun Number = " + port + "/3/0\n"), std::string::npos);
  EXPECT_NE(run.out.find("HBA/Target/Lun Number = " + port + "/3/1\n"), std::string::npos);

  run = newProcess({"-l", port, "3", "1"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(run.out.find("/3/0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("/3/1\n"), std::string::npos) << run.out;

  run = newProcess({"-l", port, "3", "7"});
  EXPECT_NE(run.out.find("The LUN number specified was not found on the target.\n"),
            std::string::npos)
      << run.text;
  EXPECT_EQ(newProcess({"-l", port}).status, static_cast<int>(CORE_ERR_NO_TGT));
}

TEST_F(TargetSwitches, BindAndUnbindAreWrittenAndSeenByANewProcess) {
  hbaEntry_t& hba = current(kModelJ327);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const auto driver = static_cast<uint32_t>(hba.driverInst);
  const std::string port = std::to_string(instance);
  ASSERT_TRUE(simctl::addTarget(driver, 100, kNetworkTarget));
  ASSERT_EQ(HBA_LoadDDBs(instance, kTgtLoadRam), 0u);

  // A persistent id is no dynamic target to bind.
  ASSERT_EQ(check(cl_BindTgt_params, {port, "2"}), 0u);
  EXPECT_EQ(cl_BindTgt(), CORE_ERR_INV);
  ASSERT_EQ(check(cl_BindTgt_params, {port, "100"}), 0u);
  EXPECT_EQ(cl_BindTgt(), 0u);
  ProgramRun run = newProcess({"-ps", port});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("TGT Instance #: 2\n    ISCSI Name: iqn.2026-01.example.store:disk1\n"),
            std::string::npos)
      << run.out;

  run = newProcess({"-pu", port, "2"});
  EXPECT_EQ(run.status, 0) << run.text;
  run = newProcess({"-ps", port, "2"});
  EXPECT_EQ(run.out.find("disk1"), std::string::npos) << run.out;

  // A port without targets passes over every slot.
  EXPECT_EQ(newProcess({"-px", std::to_string(instance + 1)}).status, 0);
}

TEST_F(TargetSwitches, ABootTargetWhileBootIsEnabledIsNotUnbound) {
  hbaEntry_t& hba = current(kModelY623);
  const auto driver = static_cast<uint32_t>(hba.driverInst);
  ASSERT_TRUE(simctl::addTarget(driver, kSlot, kNetworkTarget));
  ASSERT_TRUE(simctl::addTarget(driver, kSlot + 1, kNetworkTarget + 1));
  // Manual boot mode, the primary boot target in slot 3.
  ASSERT_TRUE(simctl::setBootSettings(driver, 0x100, 0x80 | kSlot, 0));
  const std::string port = std::to_string(hba.tableInst);
  ProgramRun run = newProcess({"-pu", port, "3"});
  EXPECT_EQ(run.status, static_cast<int>(CORE_ERR_INV)) << run.text;
  EXPECT_NE(run.out.find("the Primary or Secondary BOOT target.\n"), std::string::npos) << run.out;

  run = newProcess({"-px", port});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.text.find("Could not Unbind target 3\n"), std::string::npos) << run.text;
  run = newProcess({"-ps", port});
  EXPECT_NE(run.out.find("disk1"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("disk2"), std::string::npos) << run.out;
}

TEST_F(TargetSwitches, DisableAndEnableNeedAPortAndATarget) {
  const std::string port = std::to_string(portWithTarget());
  struct Case {
    uint32_t (*handler)(uint32_t, char**);
    std::vector<std::string> texts;
    uint32_t result;
    const char* shown;
  };
  const Case cases[] = {
      {cl_logout_target_params, {}, CORE_ERR_NO_HBA, "No HBA was specified.\n"},
      {cl_enable_target_params, {port}, CORE_ERR_INV, "No TargetID was specified.\n"},
      {cl_logout_target_params,
       {port, "3", "1"},
       CORE_ERR_INV,
       "Number of parameters (3) out of range.\n"},
      {cl_enable_target_params, {port, "3"}, 0, ""},
  };
  for (const Case& c : cases) {
    FW_clearParamTbl(paramTable);
    clearPrinted();
    EXPECT_EQ(check(c.handler, c.texts), c.result) << c.shown;
    EXPECT_TRUE(shows(c.shown)) << c.shown;
  }
}

TEST_F(TargetSwitches, ADisabledTargetIsEnabledAgainAndABootTargetIsNeverDisabled) {
  hbaEntry_t& hba = current(kModelY623);
  const auto driver = static_cast<uint32_t>(hba.driverInst);
  ASSERT_TRUE(simctl::addTarget(driver, kSlot, kNetworkTarget));
  const std::string port = std::to_string(hba.tableInst);
  ProgramRun run = newProcess({"-pdt", port, "3"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(simctl::targetState(driver, kSlot), kDeviceSessionActive);
  run = newProcess({"-pet", port, "3"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(simctl::targetState(driver, kSlot), kDeviceSessionActive);

  ASSERT_TRUE(simctl::setBootSettings(driver, 0x100, 0, 0x80 | kSlot));
  run = newProcess({"-pdt", port, "3"});
  EXPECT_EQ(run.status, static_cast<int>(CORE_ERR_BOOT_TARGET)) << run.text;
  EXPECT_NE(run.out.find("Bootcode BOOT is Enabled"), std::string::npos) << run.out;
  EXPECT_EQ(simctl::targetState(driver, kSlot), kDeviceSessionActive);
}

TEST_F(TargetSwitches, TargetSettingsTakeWholePairsWithTheTargetPrefix) {
  const std::string port = std::to_string(portWithTarget());
  struct Case {
    std::vector<std::string> texts;
    uint32_t result;
    const char* shown;
  };
  const Case cases[] = {
      {{port, "3", "TGTxyz"}, CORE_ERR_NO_PAIR, ""},
      {{port, "3", "TGTKATO", "30", "b"}, CORE_ERR_NO_PAIR, ""},
      {{port, "3"}, CORE_ERR_NO_PAIR, ""},
      {{"1x", "3", "TGTKATO", "30"}, CORE_ERR_INV, "Suspected hba instance: 1x\n"},
      {{"31", "3", "TGTKATO", "30"}, CORE_ERR_NO_HBA, "Suspected hba instance: 31\n"},
      {{port, "t3", "TGTKATO", "30"}, CORE_ERR_INV, "Suspected target instance: t3\n"},
      {{port, "600", "TGTKATO", "30"}, CORE_ERR_INV, ""},
      {{port, "7", "TGTKATO", "30"}, CORE_ERR_INV, ""},  // no target there
      {{port, "3", "TGTxyz", "1"}, CORE_ERR_INV, ""},
      {{port, "3", "TGTKATO", "30", "TGT_DefaultTimeout", "20"}, 0, ""},
      // A refused pair is the result, and the pairs after it are still tried.
      {{port, "3", "AB", "1", "TGTxyz", "1"},
       CORE_ERR_INV,
       "Suspected parameter name (no TGT prefix): AB\n"},
  };
  for (const Case& c : cases) {
    FW_clearParamTbl(paramTable);
    clearPrinted();
    EXPECT_EQ(check(cl_SETTGT_params, c.texts), c.result) << c.texts[1] << " " << c.texts.size();
    EXPECT_TRUE(shows(c.shown)) << c.shown;
  }
}

TEST_F(TargetSwitches, AFailedApplyLeavesTheTargetAsItWas) {
  const uint32_t instance = portWithTarget();
  const std::string port = std::to_string(instance);
  hbaEntry_t& hba = current(kModelY623);
  const TGTENTRY& slot = hba.TgtTbl[kSlot];
  const DEVICEENTRYISCSI before = *slot.dev;
  // The keep-alive row comes first and applies; the IPv6 flow label refuses an IPv4 entry.
  ASSERT_EQ(check(cl_SETTGT_params, {port, "3", "TGTKATO", "45", "TGTFLWLBL", "0x1"}), 0u);
  EXPECT_NE(cl_SETTGT(), 0u);
  EXPECT_EQ(slot.modified, 0);
  EXPECT_EQ(slot.ActionFlags, 0u);
  EXPECT_EQ(std::memcmp(slot.dev.get(), &before, sizeof before), 0);
  // A later save of the port writes nothing of the failed command.
  EXPECT_EQ(hbaTgt_saveToFlash(), 0u);
  const ProgramRun run = newProcess({"-tp", port, "3"});
  EXPECT_EQ(run.out.find("TGT_KeepAliveTimeout                :  45\n"), std::string::npos)
      << run.out;
}

TEST_F(TargetSwitches, AnAddedAndConfiguredTargetIsSeenByANewProcess) {
  const hbaEntry_t& hba = current(kModelY623);
  const std::string port = std::to_string(hba.tableInst);
  ProgramRun run = newProcess(
      {"-pa", port, "192.0.2.100", "-PORT", "3260", "-INAME", "iqn.2026-01.example.store:disk0"});
  ASSERT_EQ(run.status, 0) << run.text;
  run = newProcess({"-ps", port, "2"});
  EXPECT_NE(run.out.find("ISCSI Name: iqn.2026-01.example.store:disk0\n"), std::string::npos)
      << run.out;

  run = newProcess({"-tc", port, "2", "TGTKATO", "45"});
  EXPECT_EQ(run.status, 0) << run.text;
  // The flash listing shows the stored entry.
  run = newProcess({"-tp", port, "2"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("\ninst " + port + " *** Target(s) from FLASH ***\n"), std::string::npos);
  EXPECT_NE(run.out.find("TGT_KeepAliveTimeout                :  45\n"), std::string::npos)
      << run.out;

  // A refused value is the result, and nothing is written.
  run = newProcess({"-tc", port, "2", "TGTKATO", "45", "TGTPORT", "port"});
  EXPECT_NE(run.status, 0) << run.text;
  run = newProcess({"-pa", port, "192.0.2.100", "-INAME", "iqn.2026-01.example.store:disk0"});
  EXPECT_EQ(run.status, static_cast<int>(CORE_ERR_INV)) << run.text;  // the name is taken
  run = newProcess({"-pa", port, "192.0.2.300"});
  EXPECT_NE(run.status, 0) << run.text;
}

TEST_F(TargetSwitches, FlashAndRamListingsShowTheStoredTargetsAndKeepTheTable) {
  hbaEntry_t& hba = current(kModelJ327);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const std::string port = std::to_string(instance);
  ASSERT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, kNetworkTarget));
  ASSERT_EQ(HBA_LoadDDBs(instance, kTgtLoadRam), 0u);
  // A pending change of the port's table, which the listings must neither show nor lose.
  TGTENTRY& pending = hba.TgtTbl[kSlot];
  std::strcpy(reinterpret_cast<char*>(pending.dev->EntryInfo.iSCSIName), "iqn.pending");
  pending.modified = 1;

  ASSERT_EQ(check(cl_displayTF_params, {port}), 0u);
  EXPECT_EQ(cl_displayTF(), 0u);
  EXPECT_TRUE(shows("\ninst " + port + " *** Target(s) from Flash ***\n"));
  EXPECT_TRUE(shows("ISCSI Name: iqn.2026-01.example.store:disk1\n"));
  clearPrinted();
  EXPECT_EQ(cl_displayTR(), 0u);
  EXPECT_FALSE(shows("***"));
  EXPECT_TRUE(shows("ISCSI Name: iqn.2026-01.example.store:disk1\n"));
  clearPrinted();
  EXPECT_EQ(cl_DispTgtPropFromFlash(), 0u);
  EXPECT_TRUE(shows("\ninst " + port + " *** Target(s) from FLASH ***\n"));
  EXPECT_TRUE(shows("ISCSI Name: iqn.2026-01.example.store:disk1\n"));
  EXPECT_FALSE(shows("iqn.pending"));
  ASSERT_NE(hba.TgtTbl, nullptr);
  EXPECT_EQ(hba.TgtTbl[kSlot].modified, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(hba.TgtTbl[kSlot].dev->EntryInfo.iSCSIName),
               "iqn.pending");

  FW_clearParamTbl(paramTable);
  clearPrinted();
  EXPECT_EQ(cl_displayTR(), 0u);  // every port
  EXPECT_TRUE(shows("ISCSI Name: iqn.2026-01.example.store:disk1\n"));
}

TEST_F(TargetSwitches, APortTakesNewPersistentTargetsUntilItsSlotsAreFull) {
  for (const int32_t model : {kModelJ327, kModelY623}) {
    const hbaEntry_t& hba = current(model);
    const std::string port = std::to_string(hba.tableInst);
    const uint32_t slots = HBATGT_persistentLimit(static_cast<uint32_t>(hba.tableInst));
    // New targets go from slot 2 on: 62 on a first-generation port, 510 on a converged one.
    for (uint32_t n = kFirstNewTargetSlot; n <= slots; ++n) {
      FW_clearParamTbl(paramTable);
      ASSERT_EQ(check(cl_AddTarget_params, {port, "192.0.2.100"}), 0u);
      const std::string name = "iqn.2026-01.example.store:t" + std::to_string(n);
      ASSERT_EQ(paramTable[kOptIscsiName].set(name.c_str()), 0u);
      const uint32_t expected = n < slots ? 0u : static_cast<uint32_t>(CORE_ERR_NOSPACE);
      ASSERT_EQ(cl_AddTarget(), expected) << model << " " << n;
    }
    // A new load finds every one of them.
    HBA_cleanHBATable();
    ASSERT_EQ(HBA_initHBATable(), 0);
    const hbaEntry_t& loaded = current(model);
    ASSERT_NE(loaded.TgtTbl, nullptr);
    uint32_t found = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) found += loaded.TgtTbl[slot].dev ? 1 : 0;
    EXPECT_EQ(found, slots - kFirstNewTargetSlot) << model;
  }
}

TEST_F(TargetSwitches, ABootTargetWhileBootIsEnabledIsConfiguredInFlashOnly) {
  hbaEntry_t& hba = current(kModelY623);
  const auto driver = static_cast<uint32_t>(hba.driverInst);
  const std::string port = std::to_string(hba.tableInst);
  ProgramRun run =
      newProcess({"-pa", port, "192.0.2.100", "-INAME", "iqn.2026-01.example.store:disk1"});
  ASSERT_EQ(run.status, 0) << run.text;
  ASSERT_EQ(simctl::targetState(driver, 2), kDeviceSessionActive);
  ASSERT_TRUE(simctl::setBootSettings(driver, 0x100, 0x80 | 2, 0));

  run = newProcess({"-tc", port, "2", "TGTKATO", "45"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("The target being configured is a boot target and\n"), std::string::npos)
      << run.out;
  // The session of the disk the host runs from stays; the flash entry has the new value.
  EXPECT_EQ(simctl::targetState(driver, 2), kDeviceSessionActive);
  run = newProcess({"-tp", port, "2"});
  EXPECT_NE(run.out.find("TGT_KeepAliveTimeout                :  45\n"), std::string::npos)
      << run.out;
}

TEST_F(TargetSwitches, DiscoveredTargetsLoggedInShowTheirLuns) {
  for (const int32_t model : {kModelY623, kModelJ327}) {
    const std::string port = std::to_string(current(model).tableInst);
    ProgramRun run = newProcess({"-stadd", port, "192.0.2.100"});
    ASSERT_EQ(run.status, 0) << run.text;
    run = newProcess({"-dtlia", port});
    ASSERT_EQ(run.status, 0) << run.text;
    run = newProcess({"-la", port});
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.out.find("inst " + port + " Number of displayed targets: 3\n"), std::string::npos)
        << run.out;
    size_t luns = 0;
    for (size_t at = run.out.find("HBA/Target/Lun Number = "); at != std::string::npos;
         at = run.out.find("HBA/Target/Lun Number = ", at + 1))
      ++luns;
    EXPECT_EQ(luns, 6u) << run.out;
  }
}

}  // namespace
