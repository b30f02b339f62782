// Disabling and enabling a target on simulated ports, seen through the device: the states each
// needs, the prompt, the privilege gate and the boot target that the host runs from.
#include <gtest/gtest.h>

#include <cstdlib>

#include "api/target_api.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kSlot = 5;
constexpr uint16_t kBootOn = 0x108;  ///< boot enabled, as the adapter stores it

class TargetState : public LoadedPortsConsoleTest {
 protected:
  /// The first port of `model` current, with a logged-in target in kSlot.
  hbaEntry_t& withTarget(int32_t model) {
    hbaEntry_t& hba = current(model);
    EXPECT_TRUE(simctl::addTarget(portOf(hba), kSlot, 0));
    EXPECT_EQ(HBA_LoadDDBs(instanceOf(hba), 'r'), 0u);
    return hba;
  }
  static uint32_t portOf(const hbaEntry_t& hba) { return static_cast<uint32_t>(hba.driverInst); }
  static uint32_t instanceOf(const hbaEntry_t& hba) { return static_cast<uint32_t>(hba.tableInst); }
};

TEST_F(TargetState, DisableAndEnableWriteAtOnceAndEachNeedsItsState) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = withTarget(model);
    const uint32_t instance = instanceOf(hba);
    clearPrinted();
    EXPECT_EQ(hbaTgt_enableTgtByInstance(instance, kSlot), kTgtWrongState);
    EXPECT_TRUE(shows("Target is not in disabled stated.\n"));

    EXPECT_EQ(hbaTgt_logoutTgtByInstance(instance, kSlot), 0);
    EXPECT_TRUE(shows("Target disable complete.\n"));
    EXPECT_EQ(simctl::targetState(portOf(hba), kSlot), int64_t(kDeviceNoConnection));
    DEVICEENTRYISCSI stored{};
    ASSERT_EQ(RVGetInitialDDBEntry(hba.device, &stored, kSlot, 0), 0u);
    EXPECT_NE(stored.Options & kEntryDisabled, 0);

    // The table as it was loaded still holds the session; a fresh load sees the disabled target.
    ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), 0u);
    clearPrinted();
    EXPECT_EQ(hbaTgt_logoutTgtByInstance(instance, kSlot), kTgtWrongState);
    EXPECT_TRUE(shows("Target is not in enabled state.\n"));

    EXPECT_EQ(hbaTgt_enableTgtByInstance(instance, kSlot), 0);
    EXPECT_TRUE(shows("Target enable complete.\n"));
    EXPECT_EQ(simctl::targetState(portOf(hba), kSlot), int64_t(kDeviceSessionActive));
    ASSERT_EQ(RVGetInitialDDBEntry(hba.device, &stored, kSlot, 0), 0u);
    EXPECT_EQ(stored.Options & kEntryDisabled, 0);
  }
}

TEST_F(TargetState, RefusalsChangeNothing) {
  hbaEntry_t& hba = withTarget(kModelJ339);
  const uint32_t instance = instanceOf(hba);
  struct Case {
    int32_t id;
    int32_t result;
    const char* text;
  };
  for (const Case& c : {Case{7, int32_t(CORE_ERR_INV), "Invalid Target.\n"},
                        Case{int32_t(kTargetSlots), int32_t(CORE_ERR_INV), ""}}) {
    SCOPED_TRACE(c.id);
    clearPrinted();
    EXPECT_EQ(hbaTgt_logoutTgtByInstance(instance, c.id), c.result);
    EXPECT_EQ(hbaTgt_enableTgtByInstance(instance, c.id), c.result);
    EXPECT_TRUE(shows(c.text));
  }
  EXPECT_EQ(hbaTgt_logoutTgtByInstance(kMaxPorts, kSlot), int32_t(CORE_ERR_NO_HBA));
  clearPrinted();
  EXPECT_EQ(hbaTgt_enableTgtByInstance(kMaxPorts, kSlot), int32_t(CORE_ERR_NO_HBA));
  EXPECT_TRUE(shows("Invalid HBA.\n"));

  // A user who may not write keeps the session: nothing is logged out before the gate.
  setenv("TARVSIM_USER", "nobody", 1);
  EXPECT_EQ(hbaTgt_logoutTgtByInstance(instance, kSlot), 169);
  setenv("TARVSIM_USER", "root", 1);
  EXPECT_EQ(simctl::targetState(portOf(hba), kSlot), int64_t(kDeviceSessionActive));
}

TEST_F(TargetState, TheBootTargetIsNotLoggedOutWhileBootIsEnabled) {
  const uint32_t port = portOf(withTarget(kModelY512));
  ASSERT_TRUE(simctl::setBootSettings(port, kBootOn, kBootTargetValid | kSlot, 0));
  ASSERT_EQ(HBA_initHBATable(), 0);
  hbaEntry_t& hba = current(kModelY512);
  ASSERT_EQ(hbaTgt_TgtEditable(kSlot, &hba), kTgtBootEnabled);
  clearPrinted();
  EXPECT_EQ(hbaTgt_logoutTgtByInstance(instanceOf(hba), kSlot), kTgtBootEnabled);
  EXPECT_TRUE(shows("the Primary or Secondary BOOT target.\n"));
  EXPECT_EQ(simctl::targetState(port, kSlot), int64_t(kDeviceSessionActive));
}

TEST_F(TargetState, TheMenuItemsPromptForTheTarget) {
  hbaEntry_t& hba = withTarget(kModelJ327);
  typeInput("5\n");
  EXPECT_EQ(HBATGT_logoutTgt(), 0u);
  EXPECT_TRUE(shows("Enter a Target ID:"));
  EXPECT_EQ(simctl::targetState(portOf(hba), kSlot), int64_t(kDeviceNoConnection));

  // "ALL" is no target for either; the enable refuses any failed prompt.
  for (auto item : {HBATGT_logoutTgt, HBATGT_enableTgt}) {
    typeInput("all\n");
    clearPrinted();
    EXPECT_EQ(item(), uint32_t(kTgtIdAll));
    EXPECT_TRUE(shows("Invalid Target.\n"));
  }
  typeInput("");
  clearPrinted();
  EXPECT_EQ(HBATGT_enableTgt(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid Target.\n"));
  typeInput("");
  EXPECT_EQ(HBATGT_logoutTgt(), uint32_t(CORE_ERR_INV));

  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(HBATGT_logoutTgt(), uint32_t(CORE_ERR_NO_HBA));
}

}  // namespace
