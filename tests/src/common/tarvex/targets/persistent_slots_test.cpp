// Saved targets keep their slots across power cycles on simulated ports, so that a later unbind
// and save frees the flash copy the adapter loads them from.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/ids.h"
#include "base/text.h"
#include "control/sim_control.h"
#include "support/loaded_ports_console.h"
#include "targets/target_commit.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

class PersistentSlots : public LoadedPortsConsoleTest {
 protected:
  /// The slot of the port's table whose entry is named `name`, or -1.
  static int32_t slotNamed(const hbaEntry_t& hba, std::string_view name) {
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* entry = hba.TgtTbl[slot].dev.get();
      if (entry != nullptr && textOf(entry->EntryInfo.iSCSIName) == name)
        return static_cast<int32_t>(slot);
    }
    return -1;
  }
  /// The port of table instance `inst` after a power cycle and a new load, or nullptr.
  static hbaEntry_t* powerCycled(uint32_t inst) {
    HBA_cleanHBATable();
    if (!simctl::powerCycle() || HBA_initHBATable() != 0) return nullptr;
    hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(inst));
    return hba != nullptr && hba->TgtTbl != nullptr ? hba : nullptr;
  }
};

TEST_F(PersistentSlots, AnUnboundTargetStaysGoneAfterThePowerCycleThatBroughtItBack) {
  constexpr uint32_t kUnbound = 5;
  constexpr uint32_t kKept = 6;
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const uint32_t inst = static_cast<uint32_t>(hba.tableInst);
    const uint32_t simPort = static_cast<uint32_t>(hba.driverInst);
    ASSERT_TRUE(simctl::addTarget(simPort, kUnbound, 0));
    ASSERT_TRUE(simctl::addTarget(simPort, kKept, 1));
    ASSERT_EQ(HBA_LoadDDBs(inst, 'r'), 0u);
    ASSERT_NE(hba.TgtTbl[kUnbound].dev, nullptr);
    ASSERT_NE(hba.TgtTbl[kKept].dev, nullptr);
    const std::string unbound(textOf(hba.TgtTbl[kUnbound].dev->EntryInfo.iSCSIName));
    const std::string kept(textOf(hba.TgtTbl[kKept].dev->EntryInfo.iSCSIName));
    ASSERT_NE(unbound, kept);
    hba.TgtTbl[kUnbound].modified = 1;
    hba.TgtTbl[kKept].modified = 1;
    ASSERT_EQ(hbaTgt_saveToFlashByInst(inst), 0);

    // Both come back where they were saved.
    hbaEntry_t* again = powerCycled(inst);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(slotNamed(*again, unbound), int32_t(kUnbound));
    EXPECT_EQ(slotNamed(*again, kept), int32_t(kKept));
    const int32_t slot = slotNamed(*again, unbound);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(HBATGT_ReIndexTgt(inst, static_cast<uint32_t>(slot), 0, kReIndexUnbind), 0);
    ASSERT_EQ(hbaTgt_saveToFlashByInst(inst), 0);

    // The unbind freed the flash copy: the next power cycle does not bring it back.
    again = powerCycled(inst);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(slotNamed(*again, unbound), -1);
    EXPECT_EQ(slotNamed(*again, kept), int32_t(kKept));
  }
}

}  // namespace
