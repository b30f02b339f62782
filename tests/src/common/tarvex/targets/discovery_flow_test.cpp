// Discovered targets carried to the adapter on both generations, through the driver and through the
// closed library: three targets found at the simulated portal are logged in and saved, a duplicate
// joins them and another is removed, and the entries survive a power cycle and a fresh load; a
// cleaned send target stays on the adapter until the save deletes it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "access/device_table.h"
#include "api/send_targets_api.h"
#include "api/target_api.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "dialog_fixture.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/disco_login.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"
#include "targets/target_table.h"

namespace {

// A target passes through four places here: the portal's answer, a record in discoTgtList, an
// entry in TgtTbl and, after hbaTgt_saveTgtsByHBA, the adapter. Steps before the save change
// memory only, so the cases check the outcome on a port loaded anew after a power cycle. The bool
// parameter selects the driver or the closed library through closedLibrary(), and the same steps
// must give the same result on both.
constexpr uint32_t kAnswerRoom = 16;
constexpr uint32_t kNetworkTargets = 3;
const ISCSIIPADDR kPortalAddress{{192, 0, 2, 100}, kAddressIPv4, 0};

class DiscoveryFlow : public DialogTest<LoadedPortsConsoleTest> {
 protected:
  /// The ports loaded through the closed library when closedLibrary() says so.
  void chooseLibrary() override {
    if (!closedLibrary()) return LoadedPortsConsoleTest::chooseLibrary();
    // The library's features and the two configuration switches go together: the simulated library
    // has to offer the features, and the switches turn its use on.
    constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
    ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
    trace_config_values* settings = cfg_get_trace_cfg_values();
    setText(settings->iscsi_cli_trace_irvx_0_code, "1");
    setText(settings->iscsi_cli_trace_irvx_1_code, kLibraryMask);
  }
  virtual bool closedLibrary() const { return false; }
  static void setText(CfgSwitch& field, const char* text) {
    // The text is set together with the active flag, as a pair. strncpy fills the rest of the
    // field with zeros when the text is shorter.
    field.active = 1;
    strncpy(field.text, text, sizeof field.text - 1);
  }
  static constexpr const char* kLibraryMask = "0x00000034";
  /// The port's table loaded, then the portal's answer as one node of its list.
  static void discover(hbaEntry_t& hba) {
    // The table has to be loaded before a login can place entries in it.
    ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    auto node = std::make_unique<discoTargetList_t>();
    node->targets = std::make_unique<DISCOVERED_TARGET[]>(kAnswerRoom);
    // count goes in as the room in the array and comes back as the number of targets found: 16 in,
    // 3 out. Only those three become part of the node.
    uint32_t count = kAnswerRoom;
    ASSERT_EQ(RVSetSendTarget(hba.device, kPortalAddress, 0, 0, node->targets.get(), &count), 0u);
    ASSERT_EQ(count, kNetworkTargets);
    node->count = node->remaining = count;
    appendDiscoTarget(&hba, std::move(node));
  }
  static uint32_t adapterEntries(const hbaEntry_t& hba, const std::string& prefix) {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* e = hba.TgtTbl[slot].dev.get();
      // An entry can exist in memory and still be unassigned; that one is no saved target.
      if (!e || e->DeviceState == kDeviceUnassigned) continue;
      if (std::string(reinterpret_cast<const char*>(e->EntryInfo.iSCSIName)).starts_with(prefix))
        ++count;
    }
    return count;
  }
  static int32_t sendTargetSlot(const hbaEntry_t& hba) {
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot)
      if (isPersistentSendTarget(hba.TgtTbl[slot])) return static_cast<int32_t>(slot);
    return -1;
  }
  /// The port of `model` after the power cycle, loaded afresh.
  hbaEntry_t& reloaded(int32_t model) {
    // The port table is dropped before the power cycle and built again after it, so nothing in
    // memory can stand in for what the adapter kept. References to the earlier port record end
    // here; callers use the returned one.
    HBA_cleanHBATable();
    EXPECT_TRUE(simctl::powerCycle());
    EXPECT_EQ(HBA_initHBATable(), 0);
    hbaEntry_t& hba = current(model);
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    return hba;
  }
};

class DiscoveryFlowOnBothPaths : public DiscoveryFlow, public testing::WithParamInterface<bool> {
 protected:
  bool closedLibrary() const override { return GetParam(); }
};

TEST_P(DiscoveryFlowOnBothPaths, DiscoveredTargetsLoggedInAndSavedSurviveAPowerCycle) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    // Shows that the chosen path is really in use; otherwise both runs could pass through the
    // driver unnoticed.
    EXPECT_EQ(globalDevice[hba.device].isOPXAPIMode, GetParam() ? 1u : 0u);
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    discover(hba);
    ASSERT_EQ(hbaTgtDisco_loginAllTgts(&hba), 0);
    // A second session to the first target, and a duplicate that is dropped again.
    ASSERT_EQ(paramTable[kOptTarget].set(std::to_string(kFirstNewTargetSlot).c_str()), 0u);
    // The duplicate adds a fourth record, and the next login makes it the fourth entry. The
    // duplicate after that is never logged in.
    ASSERT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), 0);
    ASSERT_EQ(hbaTgtDisco_loginAllTgts(&hba), 0);
    ASSERT_EQ(hbaTgtDisco_DupTgtByHBA(&hba), 0);
    // The option changes meaning from a slot to a position in the list. Every other record is
    // logged in, so number 1 is the spare duplicate.
    ASSERT_EQ(paramTable[kOptTarget].set("1"), 0u);
    ASSERT_EQ(hbaTgtDisco_RemDiscoTgtByHBA(&hba), 0);
    EXPECT_EQ(listShownDiscoveredTargets(&hba, 1, nullptr, false), 0u);
    ASSERT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, instance), 0);

    hbaEntry_t& back = reloaded(model);
    // The firmware may place the entries anew when it reloads them.
    EXPECT_EQ(adapterEntries(back, "iqn.2026-01.example.store:disk"), kNetworkTargets + 1);
    // The two sessions to disk0 are found by name, as their slots may have changed, and must still
    // differ in the qualifier after the reload.
    std::vector<const DEVICEENTRYISCSI*> twins;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* e = back.TgtTbl[slot].dev.get();
      if (e && std::string(reinterpret_cast<const char*>(e->EntryInfo.iSCSIName)) ==
                   "iqn.2026-01.example.store:disk0")
        twins.push_back(e);
    }
    // Stops the case before twins[1] is read from a shorter vector.
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_NE(twins[0]->InitiatorSessID[kIsidQualifierByte],
              twins[1]->InitiatorSessID[kIsidQualifierByte]);
    EXPECT_EQ(targetPortOf(*twins[1]), 3260);
  }
}

TEST_P(DiscoveryFlowOnBothPaths, ACleanedSendTargetStaysOnTheAdapterUntilTheSave) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    ASSERT_EQ(HBA_LoadDDBs(instance, kTgtLoadRam), 0u);
    constexpr uint32_t kSlot = 6;
    auto entry = std::make_unique<DEVICEENTRYISCSI>();
    // The adapter's defaults fill the fields not set below. The entry gets an address and a port
    // but no target name, and isPersistentSendTarget accepts it once it is saved.
    ASSERT_EQ(RVGetDefaultDDBEntry(hba.device, entry.get(), 0), 0u);
    entry->TargetID = kSlot;
    entry->DeviceState = kDeviceNoSession;
    entry->DDBLink = kDdbLinkNew;
    entry->EntryInfo.IPAddr = kPortalAddress;
    entry->DeviceInfo.portNumber = 3260;
    hba.TgtTbl[kSlot].dev = std::move(entry);
    hba.TgtTbl[kSlot].modified = 1;
    ASSERT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, instance), 0);

    ASSERT_TRUE(isPersistentSendTarget(hba.TgtTbl[kSlot]));
    interactive();
    // Picks the only send target listed.
    typeInput("1\n");
    EXPECT_EQ(hbaTgtDisco_CleanSendTgt(), 0u);
    // Interactive mode ends before the save, so that the save does not run as a dialog.
    paramTable[kOptInteractive].value = nullptr;
    DEVICEENTRYISCSI onAdapter{};
    // Reads the slot from the adapter itself, since the table in memory may already show the
    // cleaning.
    ASSERT_EQ(RVGetInitialDDBEntry(hba.device, &onAdapter, kSlot, 0), 0u);
    EXPECT_NE(onAdapter.DeviceState, uint32_t(kDeviceUnassigned)) << "nothing written yet";
    // This second save carries the deletion out, and the reload then finds no send target in any
    // slot.
    ASSERT_EQ(hbaTgt_saveTgtsByHBA(&hba, hba.device, instance), 0);
    EXPECT_EQ(sendTargetSlot(reloaded(model)), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, DiscoveryFlowOnBothPaths, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           // The name becomes the suffix of each case, so a failure tells which
                           // path it ran on.
                           return info.param ? "ClosedLibrary" : "Driver";
                         });

}  // namespace
