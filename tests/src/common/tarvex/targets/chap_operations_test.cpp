// The CHAP operations on a port record of the test's own: choosing entries by display number,
// the free index, deleting, the copies into the boot CHAP slots, the menu add with its warnings,
// and the refusals of the command-line forms that come before any save.
#include "targets/chap_operations.h"
#include "adapter/chap_dialogs.h"
#include "adapter/chap_save.h"

#include <cstring>
#include <string>

#include "chap_port_fixture.h"
#include "core/core_errors.h"
#include "params/chap_param_table.h"
#include "support/scratch.h"
#include "targets/chap_table.h"

namespace {

class ChapOperations : public ChapPortTest {
 protected:
  void TearDown() override {
    // Values entered for an entry wait in the global ChapParam table; left there, they could
    // become the answers of a later test.
    FW_clearParamTbl(ChapParam);
    ChapPortTest::TearDown();
  }
  /// Boot enabled, with `slot` the valid primary boot target.
  static void bootFrom(hbaEntry_t& hba, uint8_t slot) {
    hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
    hba.BootcodeInfo.BootcodeData.PriID = static_cast<uint8_t>(kBootTargetValid | slot);
  }
};

TEST_F(ChapOperations, DisplayNumbersSkipDeletedEntriesAndFreeIndexesStartAtFive) {
  hbaEntry_t& hba = chapPort(kModelJ339);
  // The entry at index 0 counts as number 1 despite its empty name, the deleted one at 5 gets no
  // number, and the one at 6 becomes number 2. Number 3 therefore does not exist.
  place(hba, 0, "", kChapBidi);
  place(hba, 5, "a").deleted = 1;
  place(hba, 6, "b");
  uint32_t index = 0;
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(&hba, 2, &index), kChapFree);
  EXPECT_EQ(index, 6u);
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(&hba, 3, &index), kChapNoSuchEntry);
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(nullptr, 1, &index), static_cast<int32_t>(CORE_ERR_NO_HBA));
  // The deleted entry's index is the next to be taken.
  EXPECT_EQ(FindAvailableChap(hba.ChapTbl.ct, &index), 0);
  EXPECT_EQ(index, 5u);

  // Indexes 5 and up all taken: no room, even with 1 to 4 free.
  for (uint32_t i = 5; i < kChapDefaultCapacity; ++i) place(hba, i, "x");
  // Indexes 1 to 4 are empty here, but the search starts at 5 and does not fall back to them.
  EXPECT_EQ(FindAvailableChap(hba.ChapTbl.ct, &index), -1);
  // The two forms report a full table differently: the command-line form returns an error code,
  // the menu form prints a message and returns 0.
  EXPECT_EQ(hbaChap_AddByInst_CL(0), static_cast<int32_t>(CORE_ERR_CHAP_TBL_FULL));
  EXPECT_EQ(hbaChap_AddByInst(0), 0);
  EXPECT_TRUE(shows("CHAP Table is full.  Cannot add entry.\n"));
}

TEST_F(ChapOperations, DeleteEmptiesTheEntryAndTurnsChapOffInEveryTargetThatUsesIt) {
  hbaEntry_t& hba = chapPort(kModelY623);
  place(hba, 8, "shared");
  DEVICEENTRYISCSI& one = linked(hba, 2, 8);
  DEVICEENTRYISCSI& two = linked(hba, 3, 8);
  // Points at index 9, where no entry exists. It serves as the target that must stay untouched.
  DEVICEENTRYISCSI& other = linked(hba, 4, 9);

  // Takes the table index, not a display number: the single entry here would be number 1.
  EXPECT_EQ(hbaChap_DeleteByInst(0, 8), 0);
  // The record is not freed. It stays in the table flagged as deleted and modified, with its
  // secret wiped.
  const ChapTblEntry& entry = *hba.ChapTbl.ct[8];
  EXPECT_EQ(entry.deleted, 1u);
  EXPECT_EQ(entry.modified, 1u);
  EXPECT_EQ(entry.ce.ChapSecretLength, 0);
  EXPECT_EQ(entry.ce.ChapSecret[0], 0);
  EXPECT_EQ(hba.ChapTbl.modified, 1u);
  EXPECT_EQ(one.DeviceInfo.iSCSIOptions & kUsesChap, 0);
  EXPECT_EQ(two.DeviceInfo.iSCSIOptions & kUsesChap, 0);
  EXPECT_EQ(hba.TgtTbl[2].modified, 1);
  EXPECT_EQ(hba.TgtTbl[3].modified, 1);
  // Unlinking is decided by index, so the target on 9 keeps its CHAP bit and is not flagged as
  // modified.
  EXPECT_EQ(other.DeviceInfo.iSCSIOptions & kUsesChap, kUsesChap);
  EXPECT_EQ(hba.TgtTbl[4].modified, 0);

  EXPECT_EQ(hbaChap_DeleteByInst(0, 9), static_cast<int32_t>(CORE_ERR_NO_CHAP));
  EXPECT_EQ(hbaChap_DeleteByInst(4, 8), static_cast<int32_t>(CORE_ERR_NO_HBA));
}

TEST_F(ChapOperations, BootTargetsGetTheirOwnSlotAndOrdinaryTargetsAnOrdinaryEntry) {
  hbaEntry_t& hba = chapPort(kModelJ339);
  place(hba, 1, "boot-copy");
  place(hba, 3, "chosen");
  // Identical to the entry at 3, so that an ordinary target has a twin outside the boot slots to
  // find.
  place(hba, 7, "chosen");
  bootFrom(hba, 2);
  placeEntry(hba, 2, "iqn.boot", kDeviceSessionActive, kDdbLinkNew);
  placeEntry(hba, 6, "iqn.plain", kDeviceSessionActive, kDdbLinkNew);

  // The index works both ways: it goes in as the chosen entry and comes back as the one the target
  // must use. For boot target 2 it goes in as 3 and returns as 1, with the chosen entry copied
  // over "boot-copy".
  uint32_t index = 3;
  EXPECT_EQ(bootTgtMirrorChap(&hba, 2, &index), 0);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(hba.ChapTbl.ct[1]->ce.ChapName)), "chosen");
  EXPECT_EQ(hba.ChapTbl.ct[1]->modified, 1u);

  // An ordinary target takes the identical entry at 7 ...
  index = 3;
  EXPECT_EQ(bootTgtMirrorChap(&hba, 6, &index), 0);
  EXPECT_EQ(index, 7u);
  // ... and an entry of a boot slot with no ordinary twin is copied to the first free index.
  std::strcpy(reinterpret_cast<char*>(hba.ChapTbl.ct[1]->ce.ChapName), "only-boot");
  index = 1;
  EXPECT_EQ(bootTgtMirrorChap(&hba, 6, &index), 0);
  EXPECT_EQ(index, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(hba.ChapTbl.ct[5]->ce.ChapName)), "only-boot");
}

TEST_F(ChapOperations, EntriesABootTargetUsesWarnWhileBootIsEnabled) {
  hbaEntry_t& hba = chapPort(kModelJ339);
  place(hba, 6, "boot");
  place(hba, 7, "free");
  linked(hba, 2, 6);
  uint32_t index = 0;
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(&hba, 1, &index), kChapFree);
  // The same lookup is made before and after boot is enabled, so the changed answer comes from the
  // boot settings and not from the link, which existed all along.
  bootFrom(hba, 2);
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(&hba, 1, &index), kChapBootInUse);
  EXPECT_EQ(hbaChap_TranslateEntryToIdx(&hba, 2, &index), kChapFree);
  EXPECT_EQ(hbaChap_ChapWarning(kChapBootBidi1), 0);
}

TEST_F(ChapOperations, CommandLineLinkRefusesBootTargetsBidiEntriesAndUnknownOnesUnchanged) {
  hbaEntry_t& hba = chapPort(kModelJ339);
  place(hba, 5, "local");
  place(hba, 6, "bidi", kChapBidi);
  DEVICEENTRYISCSI& boot = placeEntry(hba, 2, "iqn.boot", kDeviceSessionActive, kDdbLinkNew);
  DEVICEENTRYISCSI& plain = placeEntry(hba, 3, "iqn.plain", kDeviceSessionActive, kDdbLinkNew);
  bootFrom(hba, 2);

  // Display entry 1 is the local one at index 5, so the entry is acceptable and the refusal is due
  // to target 2. The checks below show that neither the target nor boot slot 1 was touched.
  EXPECT_EQ(hbaChap_LinkToDDB_CL(0, 1, 2, 1), static_cast<int32_t>(CORE_ERR_BOOT_TARGET));
  EXPECT_EQ(boot.DeviceInfo.iSCSIOptions, 0);
  EXPECT_EQ(hba.TgtTbl[2].modified, 0);
  EXPECT_EQ(hba.ChapTbl.ct[1], nullptr);

  clearPrinted();
  // Number 2 is the BIDI entry at index 6. Number 9, which does not exist, gets the same code
  // below.
  EXPECT_EQ(hbaChap_LinkToDDB_CL(0, 2, 3, 1), static_cast<int32_t>(CORE_ERR_INV_CHAP));
  EXPECT_TRUE(
      shows("Failed to assign CHAP to target.\n"
            "Note: Only local CHAP can be assigned to target.\n"));
  EXPECT_EQ(hbaChap_LinkToDDB_CL(0, 9, 3, 1), static_cast<int32_t>(CORE_ERR_INV_CHAP));
  EXPECT_EQ(hbaChap_LinkToDDB_CL(0, 1, 9, 1), static_cast<int32_t>(CORE_ERR_TGT_INV));
  EXPECT_EQ(hbaChap_LinkToDDB_CL(7, 1, 3, 1), static_cast<int32_t>(CORE_ERR_HBAINV));
  // Checked once after all the refusals aimed at this table, so none of them may have altered
  // target 3.
  EXPECT_EQ(plain.DeviceInfo.iSCSIOptions, 0);
  EXPECT_EQ(hba.TgtTbl[3].modified, 0);
}

TEST_F(ChapOperations, CommandLineFormsRefuseBadNumbersAndOldLayoutsBeforeAnyChange) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  place(hba, 5, "only");
  // With a single entry in the table the valid display numbers end at 1.
  EXPECT_EQ(hbaChap_EditChap_CL(0, 4), static_cast<int32_t>(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input.\n"));
  EXPECT_EQ(hbaChap_Delete_CL(0, 4), static_cast<int32_t>(CORE_ERR_INV));
  EXPECT_EQ(hba.ChapTbl.modified, 0u);

  hba.ChapTbl.need_conv = 1;
  // All five calls run while the list is built, before the loop checks the first code. They use
  // entry 1, which exists, so the refusal comes from the old layout and not from a bad number.
  for (const int32_t rc :
       {hbaChap_AddByInst_CL(0), hbaChap_AddDefBidi_CL(0), hbaChap_EditChap_CL(0, 1),
        hbaChap_Delete_CL(0, 1), hbaChap_LinkToDDB_CL(0, 1, 2, 0)}) {
    EXPECT_EQ(rc, static_cast<int32_t>(CORE_ERR_CHAP_CONV));
  }
  EXPECT_EQ(hba.ChapTbl.modified, 0u);
}

TEST_F(ChapOperations, MenuAddWarnsOfAShortSecretAndDropsAnEntryWithoutName) {
  hbaEntry_t& hba = chapPort(kModelY512);
  // Name, secret and BIDI; then "no" keeps the short secret.
  typeInput("short-one\nsecret11\noff\nno\n");
  // The secret has 8 characters, below the 12 that the warning asks for. Answering "no" stores it
  // as typed, with a length of 8.
  EXPECT_EQ(hbaChap_AddByInst(0), 0);
  EXPECT_TRUE(shows("Warning: CHAP secret is less than the 12 characters (bytes)\n"));
  EXPECT_TRUE(shows("Do you wish to re-enter the CHAP secret? (no will accept as is): "));
  ASSERT_TRUE(hba.ChapTbl.ct[5]);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(hba.ChapTbl.ct[5]->ce.ChapName)), "short-one");
  EXPECT_EQ(hba.ChapTbl.ct[5]->ce.ChapSecretLength, 8);
  EXPECT_EQ(hba.ChapTbl.ct[5]->ce.Flags, kChapLocal);
  EXPECT_EQ(hba.ChapTbl.modified, 1u);
  // The typed secret must not be echoed anywhere in the output.
  EXPECT_FALSE(shows("secret11"));
}

TEST_F(ChapOperations, MenuAddWithoutNameLeavesTheEntryDeleted) {
  hbaEntry_t& hba = chapPort(kModelY512);
  typeInput("\n");
  // An abandoned add still returns 0, so a caller cannot tell it from a completed one by the
  // result.
  EXPECT_EQ(hbaChap_AddByInst(0), 0);
  EXPECT_TRUE(shows("CHAP entry has a NULL name and is invalid.\n"));
  ASSERT_TRUE(hba.ChapTbl.ct[5]);
  // The add has already created the record at index 5. Flagging it as deleted keeps it out of the
  // display numbers and leaves the index available for the next add.
  EXPECT_EQ(hba.ChapTbl.ct[5]->deleted, 1u);
}

}  // namespace
