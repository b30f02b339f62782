// The conversion of an old-layout CHAP table on a port record of the test's own: the re-laying in
// memory with the target links, its refusals, and the menus that stop at a refused conversion.
#include "targets/chap_conversion.h"

#include <string>

#include "adapter/chap_convert.h"
#include "adapter/chap_dialogs.h"
#include "chap_port_fixture.h"
#include "core/core_errors.h"
#include "params/chap_param_table.h"
#include "support/scratch.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"

namespace {

class ChapConversion : public ChapPortTest {};

TEST_F(ChapConversion, TwinsMergeAndTheirTargetsFollow) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  place(hba, 6, "twin");
  place(hba, 9, "twin");
  // The reference is taken before the conversion and read after it, so the target record must be
  // changed in place.
  DEVICEENTRYISCSI& target = linked(hba, 3, 9);
  EXPECT_EQ(convertCHAP(&hba), 0);
  EXPECT_EQ(nameAt(hba, 6), "twin");
  // The lower index of the twins survives. Entry 9 stays allocated and is flagged as both deleted
  // and modified, and the target that pointed at 9 now points at 6 and is flagged too.
  EXPECT_EQ(hba.ChapTbl.ct[9]->deleted, 1u);
  EXPECT_EQ(hba.ChapTbl.ct[9]->modified, 1u);
  EXPECT_EQ(target.CHAPTableIndex, 6);
  EXPECT_EQ(hba.TgtTbl[3].modified, 1);
  // The last index is written as not in use.
  ASSERT_TRUE(hba.ChapTbl.ct[kChapDefaultCapacity - 1]);
  EXPECT_EQ(hba.ChapTbl.ct[kChapDefaultCapacity - 1]->deleted, 1u);
  EXPECT_EQ(hba.ChapTbl.modified, 1u);
}

TEST_F(ChapConversion, PrimaryBootTargetGetsSlotOneAndItsFormerEntryMovesWithItsTargets) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  place(hba, 1, "old-one");
  place(hba, 7, "boot");
  // One byte holds the valid flag and the target number, so this makes target 2 the primary boot
  // target. Its entry at 7 has to move to slot 1, which is occupied.
  hba.BootcodeInfo.BootcodeData.PriID = kBootTargetValid | 2;
  DEVICEENTRYISCSI& boot = linked(hba, 2, 7);
  DEVICEENTRYISCSI& other = linked(hba, 4, 1);
  EXPECT_EQ(convertCHAP(&hba), 0);
  EXPECT_EQ(nameAt(hba, 1), "boot");
  EXPECT_EQ(boot.CHAPTableIndex, 1);
  // The displaced entry's new index is not fixed, so it is looked up through the target that
  // follows it; it must merely lie among the ordinary entries.
  EXPECT_EQ(nameAt(hba, other.CHAPTableIndex), "old-one");
  EXPECT_GE(other.CHAPTableIndex, kChapFirstOrdinary);
}

TEST_F(ChapConversion, OrdinaryBidiEntryMovesIntoTheFirstBootBidiSlot) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  place(hba, 12, "bidi", kChapBidi);
  EXPECT_EQ(convertCHAP(&hba), 0);
  EXPECT_EQ(nameAt(hba, kChapBootBidi1), "bidi");
  // The entry is moved, not copied: its old index no longer has a name.
  EXPECT_EQ(nameAt(hba, 12), "");
}

TEST_F(ChapConversion, FullTableCannotMakeRoomForTheBootEntry) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  // Fills every index from 1 up with a different name, so merging twins frees nothing and the
  // entry in slot 1 has nowhere to go.
  for (uint32_t i = 1; i < kChapDefaultCapacity; ++i)
    place(hba, i, ("e" + std::to_string(i)).c_str());
  hba.BootcodeInfo.BootcodeData.PriID = kBootTargetValid | 2;
  linked(hba, 2, 7);
  EXPECT_EQ(convertCHAP(&hba), kChapConvNoRoom);
  EXPECT_TRUE(shows("Could not relocate a CHAP.  CHAP table may be full.\n"));
  clearPrinted();
  // Runs on the table as the first attempt left it and must meet the same refusal.
  EXPECT_EQ(do_convert_save(&hba), kChapConvNoRoom);
  EXPECT_TRUE(shows("Failed to convert CHAP Table for HBA instance 0\n"));
}

TEST_F(ChapConversion, RefusedConversionChangesNothingAndEndsTheMenuOperation) {
  struct Case {
    uint8_t valid;
    uint8_t fcoeBoot;
    int32_t result;
    const char* line;
  };
  const Case cases[] = {
      {kBootcodeUnreadable, 0, CORE_ERR_NOT_SUPPORTED_BY_FW, "old to perform this operation.\n"},
      {0, 1, CORE_ERR_BOOTCODE_ENABLED, "Please disable the FCode before running.\n"},
  };
  for (const Case& c : cases) {
    hbaEntry_t& hba = chapPort(kModelJ315);
    place(hba, 6, "twin");
    place(hba, 9, "twin");
    // Marks the table as old layout. hbaChapConv_convert looks at this flag first; convertCHAP,
    // called directly in the tests above, does its work without it.
    hba.ChapTbl.need_conv = 1;
    hba.BootcodeInfo.BootcodeData.BootcodeValid = c.valid;
    hba.BootcodeInfo.BootcodeData.FCoEBootPorts = c.fcoeBoot;
    clearPrinted();
    EXPECT_EQ(hbaChapConv_convert(&hba, kChapConvPlain), c.result);
    EXPECT_TRUE(shows(c.line)) << c.line;
    // The twin at 9 would have been merged into 6 if the conversion had begun.
    EXPECT_EQ(nameAt(hba, 9), "twin");
    EXPECT_EQ(hba.ChapTbl.modified, 0u);
    // A menu operation that offered the conversion stops with its code: the old table stays
    // unedited.
    typeInput("\n");
    EXPECT_EQ(hbaChap_AddByInst(0), c.result);
    // Index 5 is where an added entry would go in this table, so a null there shows that the add
    // never started.
    EXPECT_EQ(hba.ChapTbl.ct[5], nullptr);
  }
}

TEST_F(ChapConversion, NothingToDoWithoutTheOldLayout) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  place(hba, 6, "twin");
  place(hba, 9, "twin");
  // Same twins as in the merge test, but with the flag unset the call succeeds and leaves both in
  // place.
  EXPECT_EQ(hbaChapConv_convert(&hba, kChapConvPlain), 0);
  EXPECT_EQ(nameAt(hba, 9), "twin");
  EXPECT_EQ(hbaChapConv_convert(nullptr, kChapConvPlain), static_cast<int32_t>(CORE_ERR_NO_HBA));
}

}  // namespace
