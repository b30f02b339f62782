// The listings read afresh from RAM or flash on simulated ports: they show the entries of their
// source and leave the port's own table, with its pending marks, as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_params.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kSlot = 5;
constexpr uint32_t kDynamicSlot = 70;
constexpr const char kMemoryName[] = "iqn.2026-01.example.store:memory";

class TargetSourceDisplay : public LoadedPortsConsoleTest {
 protected:
  /// A J327 port with a session in kSlot and a dynamic one past the flash entries, its table
  /// loaded and the first slot renamed in memory and marked.
  hbaEntry_t& withTargets() {
    hbaEntry_t& hba = current(kModelJ327);
    const auto port = static_cast<uint32_t>(hba.driverInst);
    EXPECT_TRUE(simctl::addTarget(port, kSlot, 0));
    EXPECT_TRUE(simctl::addTarget(port, kDynamicSlot, 1));
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), 'r'), 0u);
    std::strcpy(reinterpret_cast<char*>(hba.TgtTbl[kSlot].dev->EntryInfo.iSCSIName), kMemoryName);
    hba.TgtTbl[kSlot].modified = 1;
    return hba;
  }
};

TEST_F(TargetSourceDisplay, AFreshListingLeavesThePortsTableAsItWas) {
  hbaEntry_t& hba = withTargets();
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const TGTENTRY* table = hba.TgtTbl.get();
  for (uint8_t mode : {kTgtLoadRam, kTgtLoadFlash}) {
    SCOPED_TRACE(mode);
    clearPrinted();
    // Slots past the adapter's flash entries are no failure of the flash listing.
    EXPECT_EQ(HBATGT_display_target_invo_v2(instance, mode), 0);
    EXPECT_TRUE(shows("iqn.2026-01.example.store:disk0"));
    EXPECT_FALSE(shows(kMemoryName));
    EXPECT_EQ(shows("iqn.2026-01.example.store:disk1"), mode == kTgtLoadRam);
    EXPECT_EQ(hba.TgtTbl.get(), table);
    EXPECT_EQ(hba.TgtTbl[kSlot].modified, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(hba.TgtTbl[kSlot].dev->EntryInfo.iSCSIName),
                 kMemoryName);
  }
  EXPECT_EQ(HBATGT_display_target_invo_v2(kMaxPorts, kTgtLoadRam), int32_t(CORE_ERR_INV));
}

TEST_F(TargetSourceDisplay, AnEmptyPortSaysSoAndASlotIsShownFromItsSource) {
  hbaEntry_t& empty = current(kModelJ339);
  clearPrinted();
  EXPECT_EQ(HBATGT_display_target_invo_v2(static_cast<uint32_t>(empty.tableInst), kTgtLoadFlash),
            0);
  EXPECT_TRUE(shows("No targets to display on this hba.\n"));

  hbaEntry_t& hba = withTargets();
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // A loaded table is shown as it is; without one the source is read for the display alone.
  clearPrinted();
  EXPECT_EQ(HBATGT_DispTgtsFromSrc(instance, kSlot, kTgtLoadFlash, 1), 0);
  EXPECT_TRUE(shows(kMemoryName));
  EXPECT_TRUE(shows("Values noted with (*) are read only.\n"));
  EXPECT_EQ(HBATGT_DispTgtsFromSrc(instance, 9, kTgtLoadRam, 0), int32_t(CORE_ERR_INV));
  hba.TgtTbl.reset();
  clearPrinted();
  EXPECT_EQ(HBATGT_DispTgtsFromSrc(instance, kSlot, kTgtLoadRam, 0), 0);
  EXPECT_TRUE(shows("iqn.2026-01.example.store:disk0"));
  EXPECT_EQ(hba.TgtTbl, nullptr);
}

// The prompt reads to the end of input: one choice per case.
TEST_F(TargetSourceDisplay, TheMenuItemShowsTheChosenTargetsSettings) {
  withTargets();
  typeInput("5\n");
  EXPECT_EQ(HBATGT_displayTgtProp(), 0u);
  EXPECT_TRUE(shows("TGT_iSCSI_Name"));
  EXPECT_TRUE(shows(kMemoryName));
  EXPECT_FALSE(shows("Invalid input.\n"));
}

TEST_F(TargetSourceDisplay, TheMenuItemSaysSoForATargetThatIsNotThere) {
  withTargets();
  typeInput("9\n");
  EXPECT_EQ(HBATGT_displayTgtProp(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input.\n"));
  EXPECT_FALSE(shows("TGT_iSCSI_Name"));
}

}  // namespace
