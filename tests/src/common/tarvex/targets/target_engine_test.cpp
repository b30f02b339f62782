// The slot operations of the target-entry engine on port records of the tests' own: the free-slot
// search, bind, move and unbind marks with the ISID twin check, the boot-target gate and the
// CHAP-use marks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "core/core_errors.h"
#include "target_port_fixture.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

// The tests fill slots of a port table in memory, call the engine and check the marks it leaves on
// both the source and the destination slot. The engine finds the port by instance 0, which stands
// for the port made last, so a test that makes a second port works on that one from then on.
// Entries placed through put carry the not-saved link, which makes a change to kDdbLinkNew visible
// as the work of a bind.
class TargetEngine : public TargetPortTest {
 protected:
  static DEVICEENTRYISCSI& put(hbaEntry_t& hba, uint32_t slot, const char* name,
                               uint32_t state = kDeviceSessionActive) {
    return placeEntry(hba, slot, name, state, kDdbLinkNotSaved);
  }
};

TEST_F(TargetEngine, FreeSlotSearchSkipsLowSlotsAndReusesUnassigned) {
  hbaEntry_t& hba = port(kModelJ327);
  EXPECT_EQ(HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba), 2);
  put(hba, 2, "iqn.a:two");
  put(hba, 3, "iqn.a:gone", kDeviceUnassigned);
  hba.TgtTbl[3].modified = 1;
  // The search changes the table: slot 3 holds an unassigned entry, so it is emptied and its mark
  // cleared before its number is returned.
  EXPECT_EQ(HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba), 3);
  EXPECT_EQ(hba.TgtTbl[3].dev, nullptr);
  EXPECT_EQ(hba.TgtTbl[3].modified, 0);

  for (uint32_t slot = 2; slot < kPersistentSlotsJxxx; ++slot) put(hba, slot, "iqn.a:full");
  EXPECT_EQ(HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba), -1);
  // Slot 70 is still empty here, and the table is full as well: the missing source is reported
  // ahead of the missing space. Once slot 70 is filled, the same call gives CORE_ERR_NOSPACE.
  EXPECT_EQ(HBATGT_ReIndexTgt(0, 70, kReIndexAnySlot, kReIndexBind), int32_t(CORE_ERR_INV));
  put(hba, 70, "iqn.a:dynamic", kDeviceNoSession);
  EXPECT_EQ(HBATGT_ReIndexTgt(0, 70, kReIndexAnySlot, kReIndexBind), int32_t(CORE_ERR_NOSPACE));
  EXPECT_EQ(hba.TgtTbl[70].modified, 0);

  hbaEntry_t& converged = port(kModelY623);
  for (uint32_t slot = 2; slot < kPersistentSlotsJxxx; ++slot) put(converged, slot, "iqn.b:x");
  // The same range is filled as on the first port, yet this model still offers slot 64, the first
  // one past it.
  EXPECT_EQ(HBATGT_findIdx(converged.TgtTbl.get(), 1, &converged), 64);

  // With boot on and both boot bytes 0, slot 0 is a boot target; slots 0 and 1 are never offered.
  hbaEntry_t& boot = port(kModelJ327);
  boot.BootcodeInfo.BootcodeData.PriID = 0;
  boot.BootcodeInfo.BootcodeData.SecID = 0;
  boot.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  EXPECT_EQ(hbaTgt_TgtEditable(0, &boot), kTgtBootEnabled);
  EXPECT_EQ(hbaTgt_TgtEditable(2, &boot), kTgtEditable);
  EXPECT_EQ(HBATGT_findIdx(boot.TgtTbl.get(), 1, &boot), 2);
}

TEST_F(TargetEngine, MoveMarksBothSlotsAndUnbindMarksForRemoval) {
  hbaEntry_t& hba = port(kModelJ327);
  put(hba, 70, "iqn.c:moved", kDeviceNoSession).InitiatorSessID[5] = 7;
  // Gives the source a LUN table so that the null checks below show the move dropping it from both
  // slots.
  hba.TgtTbl[70].LunTbl = std::make_unique<LUNENTRY[]>(1);
  ASSERT_EQ(HBATGT_ReIndexTgt(0, 70, kReIndexAnySlot, kReIndexBind), 0);
  // References to the slots, not to their entries: they stay valid when a later bind replaces the
  // dev pointer in slot 2.
  const TGTENTRY& from = hba.TgtTbl[70];
  const TGTENTRY& to = hba.TgtTbl[2];
  ASSERT_NE(to.dev, nullptr);
  EXPECT_EQ(to.dev->TargetID, 2u);
  EXPECT_EQ(to.dev->DDBLink, kDdbLinkNew);
  EXPECT_EQ(to.modified, 1);
  EXPECT_EQ(to.LunTbl, nullptr);
  // The source keeps its entry, now unassigned, and NewTargetID records where the target went: 70
  // to 2.
  EXPECT_EQ(from.dev->DeviceState, uint32_t(kDeviceUnassigned));
  EXPECT_EQ(from.logout, 1);
  EXPECT_EQ(from.modified, 1);
  EXPECT_EQ(from.ActionFlags & kTgtActionMoved, kTgtActionMoved);
  EXPECT_EQ(from.NewTargetID, 2u);
  EXPECT_EQ(from.LunTbl, nullptr);

  ASSERT_EQ(HBATGT_ReIndexTgt(0, 2, 0, kReIndexUnbind), 0);
  EXPECT_EQ(to.dev->DeviceState, uint32_t(kDeviceUnassigned));
  EXPECT_EQ(to.logout, 1);
  EXPECT_EQ(to.modified, 1);

  // A target moved into the unbound slot: the session the adapter holds there still goes.
  put(hba, 71, "iqn.c:next", kDeviceNoSession);
  // Slot 2 is unassigned after the unbind, so the search picks it again. The entry is replaced but
  // the logout mark from the unbind must remain.
  ASSERT_EQ(HBATGT_ReIndexTgt(0, 71, kReIndexAnySlot, kReIndexBind), 0);
  ASSERT_NE(to.dev, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(to.dev->EntryInfo.iSCSIName)), "iqn.c:next");
  EXPECT_EQ(to.modified, 1);
  EXPECT_EQ(to.logout, 1);
}

TEST_F(TargetEngine, BindInPlaceGivesATwinANewIsidOrLeavesTheSlotsAlone) {
  hbaEntry_t& hba = port(kModelJ327);
  put(hba, 3, "iqn.d:twin");
  put(hba, 10, "iqn.d:twin", kDeviceNoSession);
  // Source and destination are both slot 10, so nothing moves; the twin in slot 3 is what forces
  // the new session id.
  ASSERT_EQ(HBATGT_ReIndexTgt(0, 10, 10, kReIndexBind), 0);
  EXPECT_EQ(hba.TgtTbl[10].dev->DDBLink, kDdbLinkNew);
  EXPECT_NE(std::memcmp(hba.TgtTbl[10].dev->InitiatorSessID, hba.TgtTbl[3].dev->InitiatorSessID,
                        sizeof(DEVICEENTRYISCSI::InitiatorSessID)),
            0);

  // Every qualifier taken: the move is undone and nothing of it is marked.
  constexpr size_t kQualifierByte = 3;
  constexpr uint8_t kQualifierShift = 5;
  hbaEntry_t& full = port(kModelJ327);
  // Uses up all eight values of the top three bits of byte 3 in slots 2 to 9: q = 3 gives 0x60 and
  // q = 7 gives 0xE0. Slot 10 is then the first free one, which is why the refused bind is checked
  // there.
  for (uint8_t q = 0; q < 8; ++q)
    put(full, 2u + q, "iqn.d:crowd").InitiatorSessID[kQualifierByte] =
        static_cast<uint8_t>(q << kQualifierShift);
  put(full, 70, "iqn.d:crowd", kDeviceNoSession);
  full.TgtTbl[70].modified = 0;
  // A full copy, compared byte by byte after the refusal, so that a leftover state, link or
  // session id change in the source would show.
  const DEVICEENTRYISCSI before = *full.TgtTbl[70].dev;
  clearPrinted();
  EXPECT_EQ(HBATGT_ReIndexTgt(0, 70, kReIndexAnySlot, kReIndexBind), int32_t(CORE_ERR_NOSPACE));
  EXPECT_TRUE(shows("There are too many targets with iSCSName:\niqn.d:crowd\nCan not log in"));
  EXPECT_EQ(full.TgtTbl[10].dev, nullptr);
  EXPECT_EQ(full.TgtTbl[10].modified, 0);
  EXPECT_EQ(full.TgtTbl[70].modified, 0);
  EXPECT_EQ(full.TgtTbl[70].logout, 0);
  EXPECT_EQ(full.TgtTbl[70].ActionFlags, 0u);
  EXPECT_EQ(std::memcmp(full.TgtTbl[70].dev.get(), &before, sizeof before), 0);

  // The free slot found was an unbound target not saved yet: it stays marked for removal.
  put(full, 10, "iqn.d:unbound", kDeviceUnassigned);
  full.TgtTbl[10].modified = 1;
  full.TgtTbl[10].logout = 1;
  // The search empties an unassigned slot it reuses, so a refused bind has to put back the old
  // entry of slot 10 together with both its marks.
  EXPECT_EQ(HBATGT_ReIndexTgt(0, 70, kReIndexAnySlot, kReIndexBind), int32_t(CORE_ERR_NOSPACE));
  ASSERT_NE(full.TgtTbl[10].dev, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.TgtTbl[10].dev->EntryInfo.iSCSIName)),
            "iqn.d:unbound");
  EXPECT_EQ(full.TgtTbl[10].modified, 1);
  EXPECT_EQ(full.TgtTbl[10].logout, 1);

  // Binding that unbound entry itself takes another slot rather than its own freed one.
  EXPECT_EQ(HBATGT_ReIndexTgt(0, 10, kReIndexAnySlot, kReIndexBind), 0);
  ASSERT_NE(full.TgtTbl[10].dev, nullptr);
  ASSERT_NE(full.TgtTbl[11].dev, nullptr);
  EXPECT_EQ(full.TgtTbl[10].NewTargetID, 11u);
}

TEST_F(TargetEngine, BootBytesAndChapMarks) {
  hbaEntry_t& hba = port(kModelJ327);
  BootcodeData& boot = hba.BootcodeInfo.BootcodeData;
  boot.PriID = 5;  // no valid bit: left alone
  // With the valid bit set the byte names slot 5, so it is cleared and the boot settings are
  // marked.
  boot.SecID = kBootTargetValid | 5;
  EXPECT_EQ(hbaTgt_FixBootcodeInfoIfBootTgt(5, &hba), 0);
  EXPECT_EQ(boot.PriID, 5);
  EXPECT_EQ(boot.SecID, 0);
  EXPECT_EQ(hba.BootcodeInfo.modified, 1);

  put(hba, 4, "iqn.e:chap").CHAPTableIndex = 9;
  // Slot 80 shares CHAP index 9 with slot 4, which shows that the marking also reaches slots
  // beyond the low range.
  put(hba, 80, "iqn.e:chap2").CHAPTableIndex = 9;
  put(hba, 6, "iqn.e:other").CHAPTableIndex = 8;
  EXPECT_EQ(hbaTgt_ChapModified(&hba, 9), 1);
  EXPECT_EQ(hba.TgtTbl[4].modified, 1);
  EXPECT_EQ(hba.TgtTbl[80].modified, 1);
  EXPECT_EQ(hba.TgtTbl[6].modified, 0);
  // No entry uses index 20, so nothing is marked and the result is 0.
  EXPECT_EQ(hbaTgt_ChapModified(&hba, 20), 0);

  hbaTgt_PrintDDBNotEditable();
  EXPECT_TRUE(shows("Removing it is not permitted.\n"));
}

}  // namespace
