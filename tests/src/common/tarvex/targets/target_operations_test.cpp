// Binding and unbinding targets of a port's table: the slots each marks for the commit, the boot
// targets that stay, and the refused choices.
#include <gtest/gtest.h>

#include "core/core_errors.h"
#include "support/scratch.h"
#include "target_port_fixture.h"
#include "targets/target_operations.h"

namespace {

// Each test places entries in a port's table, queues the answer with typeInput and then runs the
// bind or unbind menu function, which reads that answer. The outcome is read from the slots, the
// boot settings and the printed text; nothing is sent to an adapter. The input has to be queued
// before the call that consumes it.
class TargetOperations : public TargetPortTest {
 protected:
  /// Boot on, with the primary boot byte naming `slot`.
  static void bootOn(hbaEntry_t& hba, uint32_t slot) {
    // The valid bit makes the byte name a slot, and the boot switch below makes that slot
    // protected. With the switch off the same byte does not prevent an unbind.
    hba.BootcodeInfo.BootcodeData.PriID = static_cast<uint8_t>(kBootTargetValid | slot);
    hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  }
};

TEST_F(TargetOperations, BindMovesADynamicTargetAndPersistsAnIsnsEntryInPlace) {
  hbaEntry_t& hba = port(kModelJ327);
  placeEntry(hba, 70, "iqn.a:dynamic", kDeviceSessionActive, 0x10);
  placeEntry(hba, 80, "iqn.a:isns", kDeviceNoSession, kDdbLinkNotSaved);
  typeInput("70\n");
  EXPECT_EQ(HBATGT_TgtPersist(), 0u);
  ASSERT_NE(hba.TgtTbl[kFirstNewTargetSlot].dev, nullptr);
  // The typed 70 names only the source; the destination is the first slot open to new targets.
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].modified, 1);
  EXPECT_EQ(hba.TgtTbl[kFirstNewTargetSlot].dev->TargetID, kFirstNewTargetSlot);
  EXPECT_NE(hba.TgtTbl[70].ActionFlags & kTgtActionMoved, 0u);
  EXPECT_EQ(hba.TgtTbl[70].logout, 1);

  typeInput("80\n");
  EXPECT_EQ(HBATGT_TgtPersist(), 0u);
  EXPECT_EQ(hba.TgtTbl[80].modified, 1);
  EXPECT_EQ(hba.TgtTbl[80].dev->DDBLink, kDdbLinkNew);
  // The unsaved entry keeps slot 80 and only its link changes, so no move is recorded, unlike for
  // slot 70.
  EXPECT_EQ(hba.TgtTbl[80].ActionFlags & kTgtActionMoved, 0u);
}

TEST_F(TargetOperations, AnIsnsEntryWhoseInPlaceBindIsRefusedStaysUnmarked) {
  // Every session-id qualifier of the name is taken: the bind fails and nothing is left marked
  // for the save to write with a clashing id.
  constexpr size_t kQualifierByte = 3;
  constexpr uint8_t kQualifierShift = 5;
  hbaEntry_t& hba = port(kModelJ327);
  // Eight entries take the eight qualifier values, q shifted left by 5: 0x00, 0x20 and so on up to
  // 0xE0.
  for (uint8_t q = 0; q < 8; ++q)
    placeEntry(hba, kFirstNewTargetSlot + q, "iqn.e:crowd", kDeviceSessionActive, kDdbLinkNew)
        .InitiatorSessID[kQualifierByte] = static_cast<uint8_t>(q << kQualifierShift);
  placeEntry(hba, 80, "iqn.e:crowd", kDeviceNoSession, kDdbLinkNotSaved);
  hba.TgtTbl[80].modified = 0;
  typeInput("80\n");
  EXPECT_EQ(HBATGT_TgtPersist(), uint32_t(CORE_ERR_NOSPACE));
  EXPECT_EQ(hba.TgtTbl[80].modified, 0);
  // A successful in-place bind would leave kDdbLinkNew here, so the old link shows that the change
  // was undone.
  EXPECT_EQ(hba.TgtTbl[80].dev->DDBLink, kDdbLinkNotSaved);
}

TEST_F(TargetOperations, BindRefusals) {
  hbaEntry_t& hba = port(kModelJ327);
  clearPrinted();
  EXPECT_EQ(HBATGT_TgtPersist(), 112u);  // nothing to bind: no prompt, no complaint
  EXPECT_FALSE(shows("Invalid input.\n"));

  placeEntry(hba, 3, "iqn.b:persistent", kDeviceSessionActive, kDdbLinkNew);
  // Gives the menu something to bind, so that it reads the answer; slot 3 is then refused because
  // its entry is persistent already.
  placeEntry(hba, 70, "iqn.b:dynamic", kDeviceSessionActive, 0x10);
  typeInput("3\n");
  EXPECT_EQ(HBATGT_TgtPersist(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input.\n"));

  // Fills the slots still empty, leaving slot 3 as it is, so that the valid choice 70 finds no
  // destination.
  for (uint32_t slot = kFirstNewTargetSlot; slot < kPersistentSlotsJxxx; ++slot)
    if (hba.TgtTbl[slot].dev == nullptr) placeEntry(hba, slot, "iqn.b:full", 4, kDdbLinkNew);
  typeInput("70\n");
  EXPECT_EQ(HBATGT_TgtPersist(), uint32_t(CORE_ERR_NOSPACE));
  EXPECT_EQ(hba.TgtTbl[70].modified, 0);

  removeBarePort();
  EXPECT_EQ(HBATGT_TgtPersist(), uint32_t(CORE_ERR_NO_HBA));
  EXPECT_EQ(HBATGT_TgtDelete(), uint32_t(CORE_ERR_NO_HBA));
}

TEST_F(TargetOperations, DeleteUnbindsOneTargetAndDropsItFromTheBootSettings) {
  hbaEntry_t& hba = port(kModelY623);
  placeEntry(hba, 4, "iqn.c:primary", kDeviceSessionActive, kDdbLinkNew);
  // The byte names slot 4, but with boot off that does not protect it: the unbind goes through and
  // resets the byte to 0.
  hba.BootcodeInfo.BootcodeData.PriID = kBootTargetValid | 4;  // boot off
  typeInput("4\n");
  EXPECT_EQ(HBATGT_TgtDelete(), 0u);
  EXPECT_TRUE(shows("Enter a Target ID or \"ALL\":"));
  EXPECT_EQ(hba.TgtTbl[4].dev->DeviceState, kDeviceUnassigned);
  EXPECT_EQ(hba.TgtTbl[4].logout, 1);
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.PriID, 0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1u);

  // A bound target is present again, so the refusal below is due to the typed text, which is
  // neither a number nor "ALL".
  placeEntry(hba, 6, "iqn.c:left", kDeviceSessionActive, kDdbLinkNew);
  typeInput("nine\n");
  clearPrinted();
  EXPECT_EQ(HBATGT_TgtDelete(), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input.\n"));
}

TEST_F(TargetOperations, DeleteAllKeepsTheBootTargetsWhileBootIsEnabled) {
  hbaEntry_t& hba = port(kModelJ327);
  placeEntry(hba, 3, "iqn.d:boot", kDeviceSessionActive, kDdbLinkNew);
  placeEntry(hba, 5, "iqn.d:other", kDeviceSessionActive, kDdbLinkNew);
  placeEntry(hba, 90, "iqn.d:dynamic", kDeviceSessionActive, 0x10);
  bootOn(hba, 3);
  // Lower case is accepted although the prompt shows "ALL".
  typeInput("all\n");
  // The result is still 0 when a boot target is kept; only the printed text tells the user about
  // it.
  EXPECT_EQ(HBATGT_TgtDelete(), 0u);
  EXPECT_EQ(hba.TgtTbl[3].dev->DeviceState, kDeviceSessionActive);
  EXPECT_EQ(hba.TgtTbl[3].modified, 0);
  EXPECT_TRUE(shows("Could not Unbind target 3\n"));
  EXPECT_TRUE(shows("Removing it is not permitted.\n"));
  // One persistent and one dynamic slot, both after the kept slot 3: the refusal there does not
  // end the loop.
  for (uint32_t slot : {5u, 90u}) {
    EXPECT_EQ(hba.TgtTbl[slot].dev->DeviceState, kDeviceUnassigned) << slot;
    EXPECT_EQ(hba.TgtTbl[slot].logout, 1) << slot;
  }
  EXPECT_EQ(hba.BootcodeInfo.BootcodeData.PriID, kBootTargetValid | 3);
  // Valid instances lie below kMaxPorts, so this one finds no port.
  EXPECT_EQ(HBATGT_RemoveAllTgts(kMaxPorts, 0), int32_t(CORE_ERR_NO_HBA));
}

}  // namespace
