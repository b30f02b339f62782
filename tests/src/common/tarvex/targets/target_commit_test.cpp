// The commit of target changes on simulated ports: the first failed write or logout is the result
// and its edit survives the re-read, saved entries survive a power cycle, a user without write
// privilege changes nothing, and the logout before an address rewrite stops at a boot edit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "base/ids.h"
#include "base/text.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kHeld = 5;  ///< a slot the adapter holds with a session
/// Enough failed mailbox commands for every attempt of a forced logout.
constexpr uint32_t kForcedLogoutCommands = 10;

class TargetCommit : public LoadedPortsConsoleTest {
 protected:
  /// The first port of `model` with a target session in slot kHeld, loaded into its table.
  hbaEntry_t& portWithSession(int32_t model) {
    hbaEntry_t& hba = current(model);
    EXPECT_TRUE(simctl::addTarget(port(hba), kHeld, 0));
    EXPECT_EQ(HBA_LoadDDBs(instance(hba), 'r'), 0u);
    EXPECT_NE(hba.TgtTbl[kHeld].dev, nullptr);
    return hba;
  }
  static uint32_t port(const hbaEntry_t& hba) { return static_cast<uint32_t>(hba.driverInst); }
  static uint32_t instance(const hbaEntry_t& hba) { return static_cast<uint32_t>(hba.tableInst); }
  /// A new entry in `slot`, copied from the held one and marked for the commit.
  static TGTENTRY& newEntry(hbaEntry_t& hba, uint32_t slot, uint32_t actionFlags = 0) {
    TGTENTRY& tgt = hba.TgtTbl[slot];
    tgt = TGTENTRY{};
    tgt.dev = std::make_unique<DEVICEENTRYISCSI>(*hba.TgtTbl[kHeld].dev);
    tgt.dev->TargetID = slot;
    tgt.dev->DDBLink = kDdbLinkNew;
    tgt.modified = 1;
    tgt.ActionFlags = actionFlags;
    return tgt;
  }
};

TEST_F(TargetCommit, SavedEntriesSurviveAPowerCycleAndANewLoad) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = portWithSession(model);
    const uint32_t inst = instance(hba);
    const std::string name(textOf(newEntry(hba, 7).dev->EntryInfo.iSCSIName));
    ASSERT_FALSE(name.empty());
    // Slot 7 is new to the adapter: its logout fails there and is no failure of the save.
    EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), 0);
    EXPECT_EQ(hba.TgtTbl[7].modified, 0);
    EXPECT_TRUE(shows("Done with saving modified target entries.\n"));

    ASSERT_TRUE(simctl::powerCycle());
    HBA_cleanHBATable();
    ASSERT_EQ(HBA_initHBATable(), 0);
    hbaEntry_t* again = HBA_getHBA(static_cast<int32_t>(inst));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->TgtTbl, nullptr);
    // The firmware loads each persistent entry into the slot of its flash index; the session
    // that was never saved went with the power cycle.
    uint32_t loaded = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot)
      loaded += again->TgtTbl[slot].dev != nullptr;
    EXPECT_EQ(loaded, 1u);
    ASSERT_NE(again->TgtTbl[7].dev, nullptr);
    EXPECT_EQ(textOf(again->TgtTbl[7].dev->EntryInfo.iSCSIName), name);
    // So does a new process.
    const std::string tarvex =
        (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
    const ProgramRun run = runProgram(tarvex, {"-ps", std::to_string(inst)});
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
  }
}

TEST_F(TargetCommit, AFailedWriteIsTheResultAndItsEditSurvivesTheReread) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = portWithSession(model);
    const uint32_t inst = instance(hba);
    // Flash-only boot edits are not logged out, so the first request is the write of slot 3;
    // the write of slot 9 after it succeeds and must not hide the failure.
    newEntry(hba, 3, kTgtActionBootEdited);
    newEntry(hba, 9, kTgtActionBootEdited);
    ASSERT_TRUE(simctl::failNextRequest(port(hba), 1));
    EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), int32_t(CORE_ERR_DDB_SAVE_FAIL));
    EXPECT_EQ(hba.TgtTbl[3].modified, 1);
    EXPECT_EQ(hba.TgtTbl[9].modified, 0);

    EXPECT_EQ(HBA_RefreshByInst(inst), 0);
    ASSERT_NE(hba.TgtTbl[3].dev, nullptr);
    EXPECT_EQ(hba.TgtTbl[3].modified, 1);
    EXPECT_EQ(hba.TgtTbl[3].ActionFlags, kTgtActionBootEdited);
    // The retry writes it.
    EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), 0);
    EXPECT_EQ(hba.TgtTbl[3].modified, 0);
  }
}

TEST_F(TargetCommit, AFailedLogoutIsTheResultAndTheSlotIsNotWritten) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = portWithSession(model);
    const uint32_t inst = instance(hba);
    ASSERT_EQ(HBATGT_ReIndexTgt(inst, kHeld, 0, kReIndexUnbind), 0);
    // Neither the driver's logout nor the forced one through the mailbox takes.
    ASSERT_TRUE(simctl::ignoreLogouts(port(hba), 1));
    ASSERT_TRUE(simctl::failMailbox(port(hba), kForcedLogoutCommands));
    EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), int32_t(CORE_ERR_EXT));
    EXPECT_EQ(hba.TgtTbl[kHeld].logout, 1);
    EXPECT_EQ(hba.TgtTbl[kHeld].modified, 1);
    EXPECT_EQ(simctl::targetState(port(hba), kHeld), int64_t(kDeviceSessionActive));

    EXPECT_EQ(HBA_RefreshByInst(inst), 0);
    EXPECT_EQ(hba.TgtTbl[kHeld].logout, 1);
    EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), 0);
    EXPECT_EQ(simctl::targetState(port(hba), kHeld), int64_t(kDeviceUnassigned));
    EXPECT_EQ(hba.TgtTbl[kHeld].modified, 0);
  }
}

TEST_F(TargetCommit, AUserWithoutWritePrivilegeChangesNothing) {
  hbaEntry_t& hba = portWithSession(kModelY623);
  const uint32_t inst = instance(hba);
  ASSERT_EQ(HBATGT_ReIndexTgt(inst, kHeld, 0, kReIndexUnbind), 0);
  newEntry(hba, 7);
  setenv("TARVSIM_USER", "nobody", 1);
  const int64_t requests = simctl::requestCount(port(hba));
  EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), 169);
  EXPECT_EQ(hbaTgt_logoutTgtsByHBA(&hba, hba.device), 169);
  EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), 169);
  EXPECT_EQ(simctl::requestCount(port(hba)), requests);
  EXPECT_EQ(hba.TgtTbl[kHeld].logout, 1);
  EXPECT_EQ(hba.TgtTbl[7].modified, 1);
  EXPECT_EQ(simctl::targetState(port(hba), kHeld), int64_t(kDeviceSessionActive));
}

TEST_F(TargetCommit, TheLogoutOfAllTargetsStopsAtABootEdit) {
  hbaEntry_t& hba = portWithSession(kModelY623);
  ASSERT_TRUE(simctl::addTarget(port(hba), 9, 1));
  ASSERT_EQ(HBA_LoadDDBs(instance(hba), 'r'), 0u);
  // An unsaved iSNS entry nobody changed is left alone.
  TGTENTRY& isns = newEntry(hba, 2);
  isns.modified = 0;
  isns.dev->DeviceState = kDeviceNoSession;
  isns.dev->DDBLink = kDdbLinkNotSaved;
  newEntry(hba, 7, kTgtActionBootEdited);

  EXPECT_EQ(hbaTgt_logoutTgtsByHBA(&hba, hba.device), int32_t(CORE_ERR_BOOTCODE_ENABLED));
  EXPECT_EQ(hba.TgtTbl[2].modified, 0);
  EXPECT_EQ(hba.TgtTbl[kHeld].modified, 1);
  EXPECT_NE(simctl::targetState(port(hba), kHeld), int64_t(kDeviceSessionActive));
  EXPECT_EQ(hba.TgtTbl[9].modified, 0);
  EXPECT_EQ(simctl::targetState(port(hba), 9), int64_t(kDeviceSessionActive));
}

TEST_F(TargetCommit, ASaveWithNothingMarkedSendsNothing) {
  hbaEntry_t& hba = portWithSession(kModelJ327);
  const int64_t requests = simctl::requestCount(port(hba));
  clearPrinted();
  EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, instance(hba)), 0);
  EXPECT_EQ(simctl::requestCount(port(hba)), requests);
  EXPECT_EQ(printed(), "");
}

TEST_F(TargetCommit, TheLeaveMenuQuestionSavesRefreshesOrKeeps) {
  struct Case {
    const char* answer;
    uint32_t slot;  ///< of the new entry; the adapter keeps what an earlier case saved
    bool saved;
    bool kept;
  };
  // The last answer is the end of input, which keeps the changes pending.
  for (const Case& c : {Case{"RR\n", 7, false, true}, Case{"r\n", 7, false, false},
                        Case{"\n", 7, true, false}, Case{"", 8, false, true}}) {
    SCOPED_TRACE(c.answer);
    hbaEntry_t& hba = portWithSession(kModelY623);
    const uint32_t simPort = port(hba);
    const uint32_t inst = instance(hba);
    newEntry(hba, c.slot);
    typeInput(c.answer);
    hbaTgt_askToSaveChanges(&hba);
    // A refresh rebuilds the port table.
    hbaEntry_t* now = HBA_getHBA(static_cast<int32_t>(inst));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->TgtTbl[c.slot].dev != nullptr && now->TgtTbl[c.slot].modified == 1, c.kept);
    EXPECT_EQ(shows("Save Target/CHAP complete\n"), c.saved);
    EXPECT_EQ(simctl::targetState(simPort, c.slot) != int64_t(kDeviceUnassigned), c.saved);
    clearPrinted();
  }
}

TEST_F(TargetCommit, TheChangeTestsCountPersistentSlotsAndTheChapTable) {
  hbaEntry_t& hba = portWithSession(kModelJ327);
  const uint32_t inst = instance(hba);
  // A dynamic slot of a first-generation port is never saved.
  newEntry(hba, 100);
  EXPECT_EQ(hbaTgt_checkChanges(inst), 0);
  EXPECT_EQ(HBA_checkForChanges(inst), 0);
  newEntry(hba, 7);
  EXPECT_EQ(hbaTgt_checkChanges(inst), 1);
  EXPECT_EQ(HBA_checkForChanges(inst), 1);
  hba.TgtTbl[7].modified = 0;
  hba.ChapTbl.modified = 1;
  EXPECT_EQ(hbaTgt_checkChanges(inst), 1);
  EXPECT_EQ(HBA_checkForChanges(inst), 1);
}

TEST_F(TargetCommit, AFailedChapSaveEndsTheSaveAndItsEditSurvivesTheReread) {
  hbaEntry_t& hba = portWithSession(kModelY623);
  const uint32_t inst = instance(hba);
  auto entry = std::make_unique<ChapTblEntry>();
  std::strcpy(reinterpret_cast<char*>(entry->ce.ChapName), "kept");
  entry->ce.ChapSecretLength = 12;
  entry->modified = 1;
  hba.ChapTbl.ct[kChapFirstOrdinary] = std::move(entry);
  hba.ChapTbl.modified = 1;
  hba.BootcodeInfo.modified = 1;
  ASSERT_TRUE(simctl::failNextRequest(port(hba), 1));
  EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), int32_t(CORE_ERR_CHAP_SAVE_FAIL));
  EXPECT_EQ(hba.BootcodeInfo.modified, 1u);

  EXPECT_EQ(HBA_RefreshByInst(inst), 0);
  ASSERT_NE(hba.ChapTbl.ct[kChapFirstOrdinary], nullptr);
  EXPECT_EQ(hba.ChapTbl.ct[kChapFirstOrdinary]->modified, 1u);
  EXPECT_EQ(HBA_checkForChanges(inst), 1);
  EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), 0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 0u);
  EXPECT_EQ(HBA_checkForChanges(inst), 0);
}

TEST_F(TargetCommit, ATargetFailureInsideTheChapSaveStillSavesTheSendTargets) {
  hbaEntry_t& hba = portWithSession(kModelY623);
  const uint32_t inst = instance(hba);
  auto entry = std::make_unique<ChapTblEntry>();
  std::strcpy(reinterpret_cast<char*>(entry->ce.ChapName), "written");
  entry->modified = 1;
  hba.ChapTbl.ct[kChapFirstOrdinary] = std::move(entry);
  hba.ChapTbl.modified = 1;
  hba.BootcodeInfo.modified = 1;
  auto portal = std::make_unique<sendTarget_t>();
  portal->address = ISCSIIPADDR{{192, 0, 2, 100}, 0, 0};
  portal->modified = 1;
  sendTarget_t* sendTarget = appendSendTarget(&hba, std::move(portal));
  // The CHAP entry is written; the logout of the unbound session is refused.
  ASSERT_EQ(HBATGT_ReIndexTgt(inst, kHeld, 0, kReIndexUnbind), 0);
  ASSERT_TRUE(simctl::ignoreLogouts(port(hba), 1));
  ASSERT_TRUE(simctl::failMailbox(port(hba), kForcedLogoutCommands));

  EXPECT_EQ(hbaTgt_saveToFlashByInst(inst), int32_t(CORE_ERR_DDB_SAVE_FAIL));
  EXPECT_EQ(hba.ChapTbl.modified, 0u);
  EXPECT_EQ(hba.TgtTbl[kHeld].logout, 1);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1u);
  EXPECT_EQ(sendTarget->modified, 0u);
  EXPECT_NE(hba.discoTgtList, nullptr);
}

TEST_F(TargetCommit, ThePortSaveFailsForTheSwitchedOffSendTargetsOnlyWhenOneIsMarked) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    hbaEntry_t& hba = portWithSession(kModelY623);
    newEntry(hba, 7);
    auto portal = std::make_unique<sendTarget_t>();
    portal->address = ISCSIIPADDR{{192, 0, 2, 100}, 0, 0};
    portal->modified = marked ? 1 : 0;
    appendSendTarget(&hba, std::move(portal));
    CfgSwitch& sendTargetsOff = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_14_code;
    sendTargetsOff.active = 1;
    std::strcpy(sendTargetsOff.text, "l");

    uint32_t reset = 0;
    const int32_t expected = marked ? int32_t(CORE_ERR_OPERATION_NOT_SUPPORTED) : 0;
    EXPECT_EQ(HBA_SavePort(&hba, &reset), expected);
    EXPECT_EQ(hba.TgtTbl[7].modified, 0);
    EXPECT_NE(simctl::targetState(port(hba), 7), int64_t(kDeviceUnassigned));
    cfg_init_trace_cfg_values();
  }
}

TEST_F(TargetCommit, TheMenuItemOfABootingAdapterShowsItsNoticeAndStillReturnsAFailure) {
  constexpr uint16_t kBootOn = 0x108;  // boot enabled, as the adapter stores it
  constexpr uint8_t kNoBootSlot = kBootTargetSlotMask;
  const uint32_t simPort = port(current(kModelY512));
  ASSERT_TRUE(simctl::setBootSettings(simPort, kBootOn, kNoBootSlot, kNoBootSlot));
  ASSERT_TRUE(simctl::setBootSettings(simPort + 1, kBootOn, kNoBootSlot, kNoBootSlot));
  HBA_cleanHBATable();
  ASSERT_EQ(HBA_initHBATable(), 0);
  hbaEntry_t& hba = portWithSession(kModelY512);
  const char* notice = "The action you have performed requires an HBA reset.\n";

  newEntry(hba, 7);
  EXPECT_EQ(hbaTgt_saveToFlash(), 0u);
  EXPECT_TRUE(shows("Save Target/CHAP complete\n"));
  EXPECT_TRUE(shows(notice));

  clearPrinted();
  newEntry(hba, 9, kTgtActionBootEdited);
  ASSERT_TRUE(simctl::failNextRequest(simPort, 1));
  EXPECT_EQ(hbaTgt_saveToFlash(), uint32_t(CORE_ERR_DDB_SAVE_FAIL));
  EXPECT_FALSE(shows("Save Target/CHAP complete\n"));
  EXPECT_TRUE(shows(notice));
  EXPECT_EQ(hba.TgtTbl[9].modified, 1);
}

TEST_F(TargetCommit, APersistentSendTargetIsReservedThenWrittenAndAFailedReservationIsTheResult) {
  hbaEntry_t& hba = portWithSession(kModelY623);
  const uint32_t inst = instance(hba);
  auto sendTarget = [&](uint32_t slot) -> TGTENTRY& {
    TGTENTRY& tgt = newEntry(hba, slot, kTgtActionBootEdited);
    std::memset(tgt.dev->EntryInfo.iSCSIName, 0, sizeof tgt.dev->EntryInfo.iSCSIName);
    tgt.dev->DeviceState = kDeviceNoConnection;
    return tgt;
  };
  sendTarget(9);
  EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), 0);
  EXPECT_EQ(hba.TgtTbl[9].modified, 0);
  // Nothing is logged out before a boot edit, so the reservation is the first request.
  sendTarget(11);
  ASSERT_TRUE(simctl::failNextRequest(port(hba), 1));
  EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), int32_t(CORE_ERR_EXT));
  EXPECT_EQ(hba.TgtTbl[11].modified, 1);
  EXPECT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, inst), 0);
  EXPECT_EQ(hba.TgtTbl[11].modified, 0);
}

}  // namespace
