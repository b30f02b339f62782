// Adding a persistent target and configuring a target's settings on simulated ports: the slot a
// new target takes, the family checks, the duplicate name, and where the prompts' values come
// from and go to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "base/text.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_commit.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

// Runs the add and configure calls against simulated ports and looks at the result in the port's
// target table, in the TgtParam rows and in the simulator's own state. A value goes from the
// command line's rows or a typed answer to a slot marked modified, and an added target reaches the
// adapter only at the save. The parameter tables and the current port are shared by the whole
// process, so an add must leave no row pending, whether it succeeds or fails.
constexpr const char kDisk0[] = "iqn.2026-01.example.store:disk0";
constexpr uint32_t kSlot = 5;

class TargetAdd : public LoadedPortsConsoleTest {
 protected:
  // A row left set would be taken as an argument by the next test, so both tables are emptied
  // before the base fixture goes down.
  void TearDown() override {
    FW_clearParamTbl(TgtParam);
    FW_clearParam(paramTable, kOptIpAddress);
    LoadedPortsConsoleTest::TearDown();
  }
  /// The first port of `model` current with its table loaded, a session to disk0 in kSlot when
  /// `withTarget`.
  hbaEntry_t& loaded(int32_t model, bool withTarget) {
    hbaEntry_t& hba = current(model);
    if (withTarget) {
      // The target must be in the simulator before the load below, which fills the table from it.
      // The simulator is addressed by driverInst and the load by tableInst; the two must not be
      // mixed up. EXPECT is used because ASSERT cannot return from a function that returns a
      // reference.
      EXPECT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, 0));
    }
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), 'r'), 0u);
    return hba;
  }
  /// What the command line stores before it adds: the -IP address and the named rows.
  static void commandLine(const char* address, const char* name) {
    // The address is stored twice, once as the general option and once as the target's own row. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(paramTable[kOptIpAddress].set(address), 0u);
    ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTIPADD", address), 0u);
    if (name != nullptr) {
      ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTINAME", name), 0u);
    }
  }
  static std::string nameOf(const TGTENTRY& slot) {
    return std::string(textOf(slot.dev->EntryInfo.iSCSIName));
  }
  /// Renames the target of kSlot through the prompts; the name shown as current is the stored
  /// one or the one in memory.
  void configure(int32_t model, bool showsStored) {
    hbaEntry_t& hba = loaded(model, true);
    // Only the copy in memory is renamed, so the name shown in the prompt's brackets tells which
    // copy was read: disk0 for the stored one, memory for the other.
    std::strcpy(reinterpret_cast<char*>(hba.TgtTbl[kSlot].dev->EntryInfo.iSCSIName),
                "iqn.2026-01.example.store:memory");
    // 5 picks kSlot and the second line answers the name; the rows after it meet the end of input
    // and keep their values.
    typeInput("5\niqn.2026-01.example.store:renamed\n");
    EXPECT_EQ(HBATGT_ParamConfig(), 0u);
    EXPECT_EQ(shows(std::string("[") + kDisk0 + "]"), showsStored);
    EXPECT_EQ(nameOf(hba.TgtTbl[kSlot]), "iqn.2026-01.example.store:renamed");
    EXPECT_EQ(hba.TgtTbl[kSlot].modified, 1);
    // This target is not a boot target, so the edit must not be flagged as one.
    EXPECT_EQ(hba.TgtTbl[kSlot].ActionFlags & kTgtActionBootEdited, 0u);
    EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);
  }
};

TEST_F(TargetAdd, TheFirstTargetOfAnEmptyPortGoesIntoSlotTwoAndWaitsForTheCommit) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = loaded(model, false);
    commandLine("192.0.2.100", "iqn.2026-01.example.store:disk1");
    EXPECT_EQ(HBATGT_addTarget(0), 0);
    const TGTENTRY& slot = hba.TgtTbl[kFirstNewTargetSlot];
    ASSERT_NE(slot.dev, nullptr);
    EXPECT_EQ(slot.dev->TargetID, kFirstNewTargetSlot);
    EXPECT_EQ(slot.dev->DeviceState, kDeviceNoSession);
    EXPECT_EQ(slot.dev->DDBLink, kDdbLinkNew);
    // No port number was given; 3260 is the standard iSCSI port, filled in as the default.
    EXPECT_EQ(slot.dev->DeviceInfo.portNumber, 3260);
    EXPECT_EQ(nameOf(slot), "iqn.2026-01.example.store:disk1");
    EXPECT_EQ(slot.modified, 1);
    EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);
    // Nothing reached the adapter.
    EXPECT_EQ(simctl::targetState(static_cast<uint32_t>(hba.driverInst), kFirstNewTargetSlot),
              int64_t(kDeviceUnassigned));
  }
}

TEST_F(TargetAdd, APortTakesNewTargetsUpToItsPersistentSlotsAndRefusesTheNextWith111) {
  struct Case {
    int32_t model;
    uint32_t room;
  };
  // New targets start at slot 2, so 62 of them fill slots 2 to 63 and 510 fill slots 2 to 511.
  for (const Case& c : {Case{kModelJ327, 62}, Case{kModelY623, 510}}) {
    SCOPED_TRACE(c.model);
    hbaEntry_t& hba = loaded(c.model, false);
    for (uint32_t added = 0; added < c.room; ++added) {
      // Each name must differ, since a repeated one would be refused as a duplicate before the
      // table is full.
      const std::string name = "iqn.2026-01.example.store:many" + std::to_string(added);
      commandLine("192.0.2.100", name.c_str());
      ASSERT_EQ(HBATGT_addTarget(0), 0) << added;
    }
    commandLine("192.0.2.100", "iqn.2026-01.example.store:one-too-many");
    EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_NOSPACE));
    EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);
    // Slots 0 and 1 are not used for new targets even when no other room is left.
    EXPECT_EQ(hba.TgtTbl[0].dev, nullptr);
    EXPECT_EQ(hba.TgtTbl[1].dev, nullptr);
  }
}

TEST_F(TargetAdd, AnIPv4TargetNeedsThePortsAddressAndAnIPv6OneDoesNot) {
  hbaEntry_t& hba = loaded(kModelJ339, false);
  // An address of all zeros means that the port's IPv4 settings were never made.
  std::memset(hba.IFW->IFW_image.IPAddr.IPAddress, 0, sizeof hba.IFW->IFW_image.IPAddr.IPAddress);
  commandLine("192.0.2.100", "iqn.2026-01.example.store:disk1");
  EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("IP settings must be configured prior to adding a target.\n"));
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);

  commandLine("2001:db8::100", "iqn.2026-01.example.store:disk1");
  // The same name is accepted now, so the refused attempt left no entry behind that would count as
  // a duplicate.
  EXPECT_EQ(HBATGT_addTarget(0), 0);
  ASSERT_NE(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  EXPECT_TRUE(isIPv6Entry(*hba.TgtTbl[kFirstNewTargetSlot].dev));

  // A port without IPv6 refuses an IPv6 target; an address of neither family is refused.
  loaded(kModelJ327, false);
  for (const char* address : {"2001:db8::100", "not-an-address"}) {
    SCOPED_TRACE(address);
    ASSERT_EQ(paramTable[kOptIpAddress].set(address), 0u);
    EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
  }
  // With no address at all the add is refused as well.
  FW_clearParam(paramTable, kOptIpAddress);
  EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
}

TEST_F(TargetAdd, ANameThatDiffersOnlyByBlanksIsADuplicateAndLeavesTheTableAsItWas) {
  hbaEntry_t& hba = loaded(kModelY512, true);
  // The blank in front and the tab and blank behind are ignored in the comparison, which leaves
  // the name of the target already in kSlot.
  commandLine("192.0.2.100", (std::string(" ") + kDisk0 + "\t ").c_str());
  EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("ALREADY exists.\n"));
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  // The free slot must not stay marked either, or the next save would treat it as a change.
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].modified, 0);
  EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);
}

TEST_F(TargetAdd, AnAddThatFailsLeavesATargetUnboundInItsSlotToBeRemovedByTheSave) {
  hbaEntry_t& hba = current(kModelY512);
  const auto port = static_cast<uint32_t>(hba.driverInst);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ASSERT_TRUE(simctl::addTarget(port, kFirstNewTargetSlot, 0));
  ASSERT_TRUE(simctl::addTarget(port, kSlot, 1));
  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), 0u);
  // The slot a new target would take holds a target unbound and not saved yet.
  ASSERT_EQ(HBATGT_ReIndexTgt(instance, kFirstNewTargetSlot, kReIndexAnySlot, kReIndexUnbind), 0);
  const std::string other = nameOf(hba.TgtTbl[kSlot]);
  // An unbound target keeps its entry, in the unassigned state, with both marks set until the
  // save. An add that tried this slot and failed must put all of that back, or the save would no
  // longer remove the target from the adapter.
  auto stillMarked = [&] {
    const TGTENTRY& slot = hba.TgtTbl[kFirstNewTargetSlot];
    ASSERT_NE(slot.dev, nullptr);
    EXPECT_EQ(slot.dev->DeviceState, kDeviceUnassigned);
    EXPECT_EQ(nameOf(slot), kDisk0);
    EXPECT_EQ(slot.modified, 1);
    EXPECT_EQ(slot.logout, 1);
  };

  // A reference to the whole array keeps its size, so the sizeof expressions below cover the full
  // address and not just a pointer.
  uint8_t(&address)[sizeof hba.IFW->IFW_image.IPAddr.IPAddress] =
      hba.IFW->IFW_image.IPAddr.IPAddress;
  uint8_t kept[sizeof address];
  std::memcpy(kept, address, sizeof kept);
  std::memset(address, 0, sizeof address);
  commandLine("192.0.2.100", "iqn.2026-01.example.store:new");
  // The first failure comes from the missing port address.
  EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
  stillMarked();
  // The address is restored so that the next add gets past that check and fails on the duplicate
  // name instead.
  std::memcpy(address, kept, sizeof kept);

  commandLine("192.0.2.100", other.c_str());
  EXPECT_EQ(HBATGT_addTarget(0), int32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("ALREADY exists.\n"));
  stillMarked();

  // The save acts on the marks that survived both failures: slot 2 is freed on the adapter and the
  // target in kSlot stays.
  EXPECT_EQ(hbaTgt_saveToFlashByInst(instance), 0);
  EXPECT_EQ(simctl::targetState(port, kFirstNewTargetSlot), int64_t(kDeviceUnassigned));
  EXPECT_NE(simctl::targetState(port, kSlot), int64_t(kDeviceUnassigned));
}

TEST_F(TargetAdd, TheMenuItemAsksForTheFamilyOnAnIPv6Port) {
  hbaEntry_t& hba = loaded(kModelJ339, false);
  // The first answer chooses IPv6 and the second is the address; the empty lines accept what the
  // remaining rows offer.
  typeInput("on\n2001:db8::100\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(HBATGT_addTgt(), 0u);
  EXPECT_TRUE(shows("IPv6 Target? ["));
  ASSERT_NE(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  EXPECT_TRUE(isIPv6Entry(*hba.TgtTbl[kFirstNewTargetSlot].dev));

  // Without a current port both menu items must report that instead of working on the port used
  // before.
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBATGT_addTgt(), uint32_t(CORE_ERR_NO_HBA));
  EXPECT_EQ(HBATGT_ParamConfig(), uint32_t(CORE_ERR_NO_HBA));
}

/// No slot of the port holds a new target or waits for the commit, and no row is pending.
void expectNothingAdded(const hbaEntry_t& hba) {
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  uint32_t pending = 0;
  // A slot can be marked without holding a new target, so the marks of the whole table are added
  // up.
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) pending += hba.TgtTbl[slot].modified;
  EXPECT_EQ(pending, 0u);
  EXPECT_EQ(TgtParam[TGT_iSCSI_Name].value, nullptr);
  EXPECT_EQ(TgtParam[TGT_TargetIPAddress].value, nullptr);
}

TEST_F(TargetAdd, TheMenuItemAddsNoTargetWithoutAnAddressOrAtTheEndOfInput) {
  hbaEntry_t& hba = loaded(kModelJ327, false);
  // Enter on every row keeps the default entry's empty address, which names no portal.
  typeInput("\n\n\n\n");
  EXPECT_EQ(HBATGT_addTgt(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("You must enter an IP Address\n"));
  expectNothingAdded(hba);

  // The answers are the name, an empty line that keeps the row after it, and the address.
  typeInput("iqn.2026-01.example.store:disk1\n\n192.0.2.100\n");
  EXPECT_EQ(HBATGT_addTgt(), 0u);
  ASSERT_NE(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  EXPECT_EQ(nameOf(hba.TgtTbl[kFirstNewTargetSlot]), "iqn.2026-01.example.store:disk1");
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].dev->EntryInfo.IPAddr.IPAddress[0], 192);
  // The slot is emptied by hand, because the check after the next attempt requires it to hold
  // nothing.
  hba.TgtTbl[kFirstNewTargetSlot] = TGTENTRY{};

  // The end of input after the name is no answer to the other rows.
  typeInput("iqn.2026-01.example.store:disk1\n");
  // An empty line accepts a row's value, but the end of input gives up the whole add, including
  // the name already typed.
  EXPECT_EQ(HBATGT_addTgt(), uint32_t(CORE_ERR_INV));
  expectNothingAdded(hba);
}

TEST_F(TargetAdd, TheEndOfInputAtTheRowsOfAnIPv6TargetAddsNothing) {
  hbaEntry_t& hba = loaded(kModelJ339, false);
  // Family and address are answered and the input then ends at the remaining rows. A valid address
  // alone is not enough to add the target.
  typeInput("on\n2001:db8::100\n");
  EXPECT_EQ(HBATGT_addTgt(), uint32_t(CORE_ERR_INV));
  expectNothingAdded(hba);
}

// The prompts read to the end of input, which no later prompt of the process may read past: one
// port per case.
TEST_F(TargetAdd, ConfigurePromptsWithTheStoredValuesOnAFirstGenerationPort) {
  // The prompt must show disk0, the name the adapter has stored, and not the one changed in
  // memory.
  configure(kModelJ327, true);
}

TEST_F(TargetAdd, ConfigurePromptsWithTheRamValuesOnAConvergedPort) {
  // Here the changed name in memory is the current one, so disk0 must not be shown.
  configure(kModelY623, false);
}

TEST_F(TargetAdd, ConfigureRefusesATargetThatIsNotThere) {
  loaded(kModelJ327, true);
  // Only kSlot holds a target, so 77 names nothing that could be configured.
  typeInput("77\n");
  EXPECT_EQ(HBATGT_ParamConfig(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input.\n"));
}

TEST_F(TargetAdd, ConfiguringTheBootTargetWhileBootIsEnabledEditsFlashOnly) {
  // This load serves to get the simulator's port number; only that number is kept, since the table
  // is set up again below.
  const auto port = static_cast<uint32_t>(loaded(kModelY512, true).driverInst);
  // PriID marks kSlot as a valid boot target. The settings are changed in the simulator, so the
  // port records must be built again before they show there.
  ASSERT_TRUE(simctl::setBootSettings(port, 0x108, kBootTargetValid | kSlot, 0));
  ASSERT_EQ(HBA_initHBATable(), 0);
  // The port is fetched anew after the table was set up again, because a reference taken before it
  // may no longer be good.
  hbaEntry_t& hba = current(kModelY512);
  typeInput("5\n");
  EXPECT_EQ(HBATGT_ParamConfig(), 0u);
  EXPECT_TRUE(shows("The target being configured is a boot target and\nFCode boot is enabled."));
  // The flag sets this edit apart from an ordinary one, where configure expects it to stay clear.
  EXPECT_NE(hba.TgtTbl[kSlot].ActionFlags & kTgtActionBootEdited, 0u);
}

}  // namespace
