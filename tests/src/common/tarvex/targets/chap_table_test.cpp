// The CHAP table of a port record of the test's own: the listings with their display numbers and
// masked secrets, the target-to-CHAP map, the clear and the counts.
#include "targets/chap_table.h"
#include "adapter/chap_dialogs.h"

#include "chap_port_fixture.h"
#include "core/core_errors.h"
#include "support/scratch.h"

namespace {

// Each case fills the table of one port record, calls the hbaChap functions for instance 0 and
// compares the result and the captured console text. The text gathers until clearPrinted empties
// it, so a check that something was not shown covers all calls since the last clear. Entries are
// put in with place and links from targets with placeEntry or linked, with no adapter read in
// between. The plain text of this secret doubles as the string the listings must not contain.
constexpr const char* kSecret = "twelve-bytes";  // 12 characters

class ChapTable : public ChapPortTest {};

// Entry numbers count what is listed and are not table indexes. With index 5 deleted, the entry at
// index 7 is number 2; listing the deleted one too makes it number 3, and the local-only listing,
// which skips the BIDI entry, makes it number 1. The result is the number of entries listed.
TEST_F(ChapTable, ListingNumbersLiveEntriesLabelsReservedOnesAndMasksEverySecret) {
  hbaEntry_t& hba = chapPort(kModelJ339);
  place(hba, kChapDefaultBidi, "", kChapBidi, kSecret);
  // A deleted entry stays in its slot with its mark set, so each listing has to test the mark and
  // not just whether the slot is filled.
  place(hba, 5, "gone", kChapLocal, kSecret).deleted = 1;
  place(hba, 7, "local", kChapLocal, kSecret);
  EXPECT_EQ(hbaChap_displayTblByInst(0, 0), 2);
  EXPECT_TRUE(
      shows("CHAP TABLE\nEntry: 1 (DEFAULT BIDI CHAP entry)\n    Name: \n"
            "    Secret: ************\n    This is a BIDI Chap Entry\n"
            "Entry: 2\n    Name: local\n    Secret: ************\n"));
  EXPECT_FALSE(shows("gone"));
  EXPECT_FALSE(shows(kSecret));

  clearPrinted();
  EXPECT_EQ(hbaChap_displayTblByInst_including_deleted(0, 0), 3);
  EXPECT_TRUE(shows("Deleted entry:\nEntry: 2\n    Name: gone\n"));
  EXPECT_TRUE(shows("Active entry:\nEntry: 3\n    Name: local\n"));

  clearPrinted();
  EXPECT_EQ(hbaChap_displayLocalChapsByInst(0, 0), 1);
  EXPECT_TRUE(shows("CHAP TABLE\nEntry: 1\n    Name: local\n"));
  EXPECT_FALSE(shows(kSecret));
}

TEST_F(ChapTable, EmptyTableAndOldLayoutAreReported) {
  hbaEntry_t& hba = chapPort(kModelJ315);
  EXPECT_EQ(hbaChap_displayTbl_CL(0, 0), 0u);
  EXPECT_TRUE(shows("CHAP table is empty.\n"));
  EXPECT_EQ(hbaChap_displayTbl_CL(5, 0), static_cast<uint32_t>(CORE_ERR_HBAINV));

  // With the old layout marked, the command line form returns an error without asking, and the
  // count gives -1, which a caller can tell from a table with no BIDI entries.
  hba.ChapTbl.need_conv = 1;
  EXPECT_EQ(hbaChap_displayTbl_CL(0, 0), static_cast<uint32_t>(CORE_ERR_CHAP_CONV));
  EXPECT_EQ(hbaChap_countBIDIChaps(0), -1);
  // The menu form asks; the end of input is no consent, and nothing is listed.
  clearPrinted();
  EXPECT_EQ(hbaChap_displayTblByInst(0, 0), -1);
  EXPECT_TRUE(shows("Would you like to convert the CHAP Table now? [YES]\n"));
  EXPECT_FALSE(shows("CHAP TABLE"));
}

TEST_F(ChapTable, TargetMapShowsEachTargetsEntryByTheTargetsFamily) {
  hbaEntry_t& hba = chapPort(kModelY623);
  place(hba, 6, "used", kChapLocal, kSecret);
  DEVICEENTRYISCSI& v4 = placeEntry(hba, 3, "iqn.v4", kDeviceSessionActive, kDdbLinkNew);
  v4.DeviceInfo.iSCSIOptions = kUsesChap | kUsesBidi;
  v4.CHAPTableIndex = 6;
  v4.DeviceInfo.portNumber = 3260;
  DEVICEENTRYISCSI& v6 = placeEntry(hba, 4, "iqn.v6", kDeviceSessionActive, kDdbLinkNew);
  // The family decides which port field is printed: 3260 comes from portNumber for the first
  // target, 3261 from IPv6PortNumber for this one.
  v6.Options = kEntryIPv6;
  v6.EntryInfo.IPAddr.Type = kAddressIPv6;
  v6.DeviceInfo.iSCSIOptions = kUsesChap;
  // No entry is placed at 600, so the target is still listed, with the invalid-entry line in place
  // of a name and secret.
  v6.CHAPTableIndex = 600;
  v6.DeviceInfo.IPv6PortNumber = 3261;
  // This target lacks the CHAP option and must stay out of the map; it is also the one left when
  // the two others are dropped below.
  placeEntry(hba, 5, "iqn.none", kDeviceSessionActive, kDdbLinkNew);

  EXPECT_EQ(hbaChap_displayTgtToChapByInst(0), 0);
  EXPECT_TRUE(
      shows("Target ID: 3 IP: 0.0.0.0 Port: 3260\n    ISCSI Name: iqn.v4\n    Alias: \n"
            "    Name: used\n    Secret: ************\n"
            "    This target uses a BIDI Chap Entry\n"));
  EXPECT_TRUE(shows("Target ID: 4 IP: :: Port: 3261\n"));
  EXPECT_TRUE(shows("Target references an Invalid CHAP entry.\n"));
  EXPECT_FALSE(shows("iqn.none"));
  EXPECT_FALSE(shows(kSecret));

  hba.TgtTbl[3].dev.reset();
  hba.TgtTbl[4].dev.reset();
  clearPrinted();
  EXPECT_EQ(hbaChap_displayTgtToChapByInst(0), 0);
  EXPECT_TRUE(shows("No Targets mapped to CHAP entries.\n"));
  EXPECT_EQ(hbaChap_displayTgtToChapByInst(9), static_cast<int32_t>(CORE_ERR_NO_HBA));
}

TEST_F(ChapTable, TargetMapOfAnOldTableListsAfterTheConversionAndReturnsItsFailure) {
  // listed covers both the boot message and the links, since the two appear or stay away together.
  struct Case {
    const char* answer;
    int32_t result;
    bool listed;
  };
  // A conversion refused while boot is enabled is reported, and the links are still listed; a
  // declined one lists nothing.
  const Case cases[] = {{"\n", CORE_ERR_BOOTCODE_ENABLED, true}, {"no\n", 0, false}};
  for (const Case& c : cases) {
    hbaEntry_t& hba = chapPort(kModelJ315);
    place(hba, 6, "used", kChapLocal, kSecret);
    linked(hba, 3, 6);
    hba.ChapTbl.need_conv = 1;
    hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
    clearPrinted();
    // An empty line accepts the prompt's default of YES, so the conversion is tried and then
    // refused because of the boot port set above.
    typeInput(c.answer);
    EXPECT_EQ(hbaChap_displayTgtToChapByInst(0), c.result) << c.answer;
    EXPECT_EQ(shows("Please disable the FCode before running.\n"), c.listed) << c.answer;
    EXPECT_EQ(shows("Targets configured for CHAP:\nTarget ID: 3"), c.listed) << c.answer;
    EXPECT_EQ(shows("    Name: used\n"), c.listed) << c.answer;
    // Neither answer may move the entry: it is still live at index 6.
    EXPECT_EQ(nameAt(hba, 6), "used");
  }
}

TEST_F(ChapTable, ClearFreesEverySlotAndTheMarksAndCountsFollowTheTable) {
  hbaEntry_t& hba = chapPort(kModelY734, kChapTableRoom);
  place(hba, 0, "", kChapBidi, kSecret);
  place(hba, 200, "high", kChapBidi, kSecret);
  // The last slot of the array shows that the clear runs to the very end and does not stop at the
  // three entries counted.
  place(hba, kChapTableRoom - 1, "last", kChapLocal, kSecret);
  // place leaves the table's own mark alone, so it is set by hand; the clear has to reset it too,
  // or checkChanges would still report 1.
  hba.ChapTbl.modified = 1;
  EXPECT_EQ(hbaChap_checkChanges(0), 1);
  EXPECT_EQ(hbaChap_checkChanges(3), 0);
  EXPECT_EQ(hbaChap_countBIDIChaps(0), 2);

  hbaChap_clearTbl(&hba.ChapTbl);
  for (const auto& entry : hba.ChapTbl.ct) EXPECT_FALSE(entry);
  EXPECT_EQ(hba.ChapTbl.entries, 0u);
  EXPECT_EQ(hbaChap_checkChanges(0), 0);
  EXPECT_EQ(hbaChap_countBIDIChaps(0), 0);
}

// The result is the smaller of the secret's length and the buffer size less one, which leaves room
// for the terminator: 255 in a buffer of 101 gives 100. A size of 0 gives 0, where a plain
// unsigned subtraction would wrap round to a huge bound.
TEST_F(ChapTable, SecretLengthIsBoundedByTheLineBuffer) {
  EXPECT_EQ(hbaChap_determine_max_chap_len(12, 101), 12u);
  EXPECT_EQ(hbaChap_determine_max_chap_len(255, 101), 100u);
  EXPECT_EQ(hbaChap_determine_max_chap_len(5, 0), 0u);
}

}  // namespace
