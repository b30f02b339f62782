// The target, CHAP and discovery declarations compile together, and their small accessors give
// the words, labels and tests the listings and files rely on.
#include <gtest/gtest.h>

#include <memory>

#include "commands/chap_switches.h"
#include "commands/discovery_switches.h"
#include "commands/target_switches.h"
#include "dumps/target_dumps.h"
#include "menus/chap_menu.h"
#include "menus/discovery_menu.h"
#include "menus/target_menu.h"
#include "targets/chap_conversion.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/disco_login.h"
#include "targets/discovery_format.h"
#include "targets/discovery_save.h"
#include "targets/lun_display.h"
#include "targets/send_target_add.h"
#include "targets/send_targets.h"
#include "targets/target_commit.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

// Checks small helpers that turn the raw fields of a target entry into a word, a port number or a
// yes or no. The records are local to each test, so no port or console is involved. The unsaved
// link changes the word for kDeviceNoSession to "Not Saved", but an active session with the same
// link stays "Session Active". A state outside the known ones, such as 7, still gives a printable
// word.
TEST(TargetRecords, StateWordsFollowTheStateAndTheUnsavedLink) {
  struct Case {
    uint32_t state;
    uint16_t link;
    const char* word;
  };
  const Case cases[] = {
      {kDeviceUnassigned, kDdbLinkNew, "Unassigned"},
      {kDeviceNoSession, kDdbLinkNew, "No Session"},
      {kDeviceNoSession, kDdbLinkNotSaved, "Not Saved"},
      {kDeviceSessionActive, kDdbLinkNotSaved, "Session Active"},
      {kDeviceSessionFailed, 0, "Session Failed"},
      {7, 0, "Unknown."},
  };
  for (const Case& c : cases) EXPECT_STREQ(deviceStateWord(c.state, c.link), c.word) << c.state;
}

TEST(TargetRecords, ReservedChapIndexesHaveLabelsAndOrdinaryOnesNone) {
  EXPECT_STREQ(hbaChap_reservedLabel(kChapDefaultBidi), "DEFAULT BIDI CHAP entry");
  EXPECT_STREQ(hbaChap_reservedLabel(kChapBootBidi2), "FCode BOOT BIDI CHAP Entry 2");
  // An ordinary index gives null rather than an empty text, so a caller has to test the label
  // before printing it.
  EXPECT_EQ(hbaChap_reservedLabel(kChapFirstOrdinary), nullptr);
}

TEST(TargetRecords, AnIPv6EntryKeepsItsPortInTheIPv6Field) {
  DEVICEENTRYISCSI entry{};
  // Both port fields are filled with different numbers, so the result shows which one the entry's
  // option selects.
  entry.DeviceInfo.portNumber = 3260;
  entry.DeviceInfo.IPv6PortNumber = 3261;
  EXPECT_EQ(targetPortOf(entry), 3260);
  entry.Options = kEntryIPv6;
  EXPECT_EQ(targetPortOf(entry), 3261);
}

TEST(TargetRecords, ACleanedSendTargetIsNoLongerListedWhileItWaitsForTheCommit) {
  TGTENTRY slot{};
  EXPECT_FALSE(isPersistentSendTarget(slot));
  slot.dev = std::make_unique<DEVICEENTRYISCSI>();
  slot.dev->DeviceState = kDeviceNoSession;
  EXPECT_TRUE(isPersistentSendTarget(slot));
  slot.dev->DeviceState = kDeviceUnassigned;
  slot.logout = 1;
  slot.modified = 1;
  EXPECT_FALSE(isPersistentSendTarget(slot));
  // The state is back to no session with both marks still set, but the entry now has a name and is
  // not listed.
  slot.dev->DeviceState = kDeviceNoSession;
  slot.dev->EntryInfo.iSCSIName[0] = 'i';
  EXPECT_FALSE(isPersistentSendTarget(slot));
}

TEST(TargetRecords, ANameThatWouldForgeARecordIsNotWritable) {
  EXPECT_TRUE(discoNameWritable("iqn.2026-01.example.store:disk0"));
  // A single comma, equals sign, hash, line break or tab is enough to refuse the whole name.
  for (const char* name : {"a,b", "a=b", "a#b", "a\nb", "a\rb", "a\tb"}) {
    EXPECT_FALSE(discoNameWritable(name)) << name;
  }
}

}  // namespace
