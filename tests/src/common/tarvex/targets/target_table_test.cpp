// The target listings and the choice of a target id on port records of the tests' own: which
// slots each list takes on both generations, the checks of an id by kind, and the prompts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ids.h"
#include "commands/target_switches.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "target_port_fixture.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

// Sets up small target tables in memory and checks how slot number, entry state and link value
// decide what a target counts as. On kModelJ327 slots from 64 on are dynamic, and so is a lower
// slot whose link is unsaved; on kModelY623 slot 70 is listed as persistent. Tests call port() for
// a new record, put() to fill slots, then a listing or a prompt, mostly by port instance 0.
// typeInput() has to come before the call that prompts, and clearPrinted() before a check that
// earlier text would satisfy or spoil.
class TargetTable : public TargetPortTest {
 protected:
  /// An entry at 192.0.2.100 port 3260.
  static DEVICEENTRYISCSI& put(hbaEntry_t& hba, uint32_t slot, const char* name,
                               uint32_t state = kDeviceSessionActive, uint16_t link = kDdbLinkNew) {
    DEVICEENTRYISCSI& entry = placeEntry(hba, slot, name, state, link);
    entry.DeviceInfo.portNumber = 3260;
    entry.EntryInfo.IPAddr.IPAddress[0] = 192;
    entry.EntryInfo.IPAddr.IPAddress[1] = 0;
    entry.EntryInfo.IPAddr.IPAddress[2] = 2;
    entry.EntryInfo.IPAddr.IPAddress[3] = 100;
    return entry;
  }
};

TEST_F(TargetTable, ListsTakeTheirSlotsOnBothGenerations) {
  hbaEntry_t& first = port(kModelJ327);
  put(first, 3, "iqn.a:persistent");
  // Slot 10 lies in the persistent range, yet its unsaved link moves it to the dynamic list; slot
  // 70 gets there by its number alone.
  put(first, 10, "iqn.a:isns", kDeviceNoSession, kDdbLinkNotSaved);
  put(first, 70, "iqn.a:dynamic", kDeviceNoSession);
  put(first, 5, "iqn.a:unused", kDeviceUnassigned);

  EXPECT_EQ(HBATGT_genDispPersistTgts(0, kTgtListVerbose, 0), 0);
  EXPECT_TRUE(shows("iqn.a:persistent"));
  EXPECT_FALSE(shows("iqn.a:isns"));
  EXPECT_FALSE(shows("iqn.a:dynamic"));
  EXPECT_FALSE(shows("iqn.a:unused"));
  clearPrinted();
  EXPECT_EQ(HBATGT_displayDynamicTgts(0, 0), 0);
  EXPECT_TRUE(shows("iqn.a:isns") && shows("iqn.a:dynamic") && shows("Not Saved"));
  EXPECT_FALSE(shows("iqn.a:persistent"));
  clearPrinted();
  // Active only: the unsaved iSNS entry is in neither list; slots from 64 on still are.
  EXPECT_EQ(HBATGT_displayDynamicTgts(0, 1), 0);
  EXPECT_FALSE(shows("iqn.a:isns"));
  EXPECT_TRUE(shows("iqn.a:dynamic"));

  // The new record takes over instance 0, so the same calls now read this port, where slot 70
  // belongs to the persistent list.
  hbaEntry_t& converged = port(kModelY623);
  put(converged, 70, "iqn.b:high");
  clearPrinted();
  EXPECT_EQ(HBATGT_genDispPersistTgts(0, kTgtListVerbose, 0), 0);
  EXPECT_TRUE(shows("iqn.b:high"));
  clearPrinted();
  EXPECT_EQ(HBATGT_displayDynamicTgts(0, 0), int32_t(CORE_ERR_NOCOUNT));
  EXPECT_TRUE(shows("No dynamic targets to display.\n"));
  clearPrinted();
  EXPECT_EQ(HBATGT_genDispPersistTgts(0, kTgtListVerbose, 1), 0);
  // Dropping the session leaves the active-only list empty, which is reported as CORE_ERR_NOCOUNT
  // and a notice, not as 0.
  converged.TgtTbl[70].dev->DeviceState = kDeviceNoSession;
  EXPECT_EQ(HBATGT_genDispPersistTgts(0, kTgtListVerbose, 1), int32_t(CORE_ERR_NOCOUNT));
  EXPECT_TRUE(shows("No persistent targets to display for hba instance 0.\n"));
}

TEST_F(TargetTable, OneSlotShowsItsLinesAndAnIPv6PortFromItsOwnField) {
  hbaEntry_t& hba = port(kModelY734);
  // The table exists but slot 4 has no entry yet, so there is nothing to show.
  EXPECT_EQ(HBATGT_dispTgt(0, 4, kTgtListVerbose), int32_t(CORE_ERR_INV));
  DEVICEENTRYISCSI& entry = put(hba, 4, "iqn.c:six", kDeviceNoSession);
  entry.Options = kEntryIPv6;
  entry.EntryInfo.IPAddr = ISCSIIPADDR{};
  entry.EntryInfo.IPAddr.Type = kAddressIPv6;
  entry.EntryInfo.IPAddr.IPAddress[0] = 0x20;
  entry.EntryInfo.IPAddr.IPAddress[1] = 0x01;
  entry.EntryInfo.IPAddr.IPAddress[15] = 0x01;
  // A wrong number in the IPv4 field: the line below must show 3261, so a display that read
  // portNumber would print 1 and fail.
  entry.DeviceInfo.portNumber = 1;
  entry.DeviceInfo.IPv6PortNumber = 3261;
  EXPECT_EQ(HBATGT_dispTgt(0, 4, kTgtListVerbose), 0);
  EXPECT_TRUE(shows("Target ID: 4  hba_no: 0   IP: 2001::1    Port: 3261 TGT Instance #: 4\n"));
  EXPECT_TRUE(shows("    ISCSI Name: iqn.c:six\n"));
  EXPECT_TRUE(shows("    State: No Session\n"));
  clearPrinted();
  // Count-only mode accepts the slot with 0 but prints nothing, so a caller can count targets
  // without listing them.
  EXPECT_EQ(HBATGT_dispTgt(0, 4, kTgtListCountOnly), 0);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(HBATGT_dispTgt(0, 600, kTgtListVerbose), int32_t(CORE_ERR_INV));
}

TEST_F(TargetTable, ExtraDisplayScansTheLunsAndStillShowsATargetWhoseLunsCannotBeRead) {
  hbaEntry_t& hba = port(kModelJ327);
  put(hba, 3, "iqn.c:extra");
  // With this switch active and "l" in its text, the state line gains the link, the SID and the
  // LUN count, and the LUNs are scanned for it.
  CfgSwitch& extra = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_23_code;
  extra.active = 1;
  std::strncpy(extra.text, "l", sizeof extra.text - 1);
  // The bare port has no device behind it, so the scan fails.
  EXPECT_EQ(HBATGT_dispTgt(0, 3, kTgtListVerbose), int32_t(CORE_ERR_EXT));
  EXPECT_TRUE(
      shows("    State: Session Active (0x4) DDBLink: 0xffff  SID: 000000000000 "
            "(bootable: 1 luns: 0)\n"));
  EXPECT_EQ(hba.TgtTbl[3].LunTbl, nullptr);
  clearPrinted();
  // The failed scan that made the single display return CORE_ERR_EXT does not fail the list, which
  // still shows the target and returns 0.
  EXPECT_EQ(HBATGT_genDispPersistTgts(0, kTgtListVerbose, 0), 0);
  EXPECT_TRUE(shows("iqn.c:extra"));
}

TEST_F(TargetTable, ATableThatFailsToLoadIsNeitherListedNorChosenFrom) {
  // The bare port has no device behind it: the load allocates the table, every read fails.
  hbaEntry_t& hba = port(kModelJ327);
  hba.TgtTbl.reset();
  // The test takes the failure code from a real load and then expects the same code from each
  // caller, which shows that they pass it on unchanged.
  const auto failed = static_cast<int32_t>(HBA_LoadDDBs(0, kTgtLoadRam));
  ASSERT_NE(failed, 0);
  // CORE_ERR_INV is also the answer for an empty slot, so a load failing with that code would
  // prove nothing in the comparisons below.
  ASSERT_NE(failed, int32_t(CORE_ERR_INV));

  // A failed load leaves an allocated table behind. It is dropped before each call so that the
  // call has to load again instead of finding that empty table.
  hba.TgtTbl.reset();
  EXPECT_EQ(HBATGT_displayTgts(), static_cast<uint32_t>(failed));
  EXPECT_FALSE(shows("Target ID:"));
  hba.TgtTbl.reset();
  EXPECT_EQ(cl_DispAllTgts(0), failed);
  EXPECT_FALSE(shows("Target ID:"));

  hba.TgtTbl.reset();
  clearPrinted();
  // An answer is ready, but the failed load must end the call before the prompt, leaving id at -1.
  typeInput("ALL\n");
  int32_t id = -1;
  EXPECT_EQ(HBATGT_readUnBindTgt(&id, &hba, "Delete which target:", 0), failed);
  EXPECT_EQ(id, -1);
  EXPECT_FALSE(shows("Delete which target:"));
}

TEST_F(TargetTable, IdsAreCheckedByKind) {
  struct Case {
    int32_t model;
    int32_t id;
    uint32_t kind;
    int32_t result;
  };
  // On kModelJ327 ID 63 is the last persistent one and 70 is dynamic. Below 64 the dynamic kind
  // needs an unsaved link, so 10 passes and 11 does not. On kModelY512 ID 70 passes as either
  // kind. IDs 63, 70 and 511 have no entry here and still pass, so a result of 0 does not mean
  // that a target is present.
  const Case cases[] = {
      {kModelJ327, 70, kTgtKindPersistent, 100}, {kModelJ327, 70, kTgtKindDynamic, 0},
      {kModelJ327, 10, kTgtKindDynamic, 0},      {kModelJ327, 11, kTgtKindDynamic, 100},
      {kModelJ327, 63, kTgtKindPersistent, 0},   {kModelJ327, 511, kTgtKindAny, 0},
      {kModelJ327, 512, kTgtKindAny, 100},       {kModelJ327, -1, kTgtKindDynamic, 100},
      {kModelY512, 70, kTgtKindPersistent, 0},   {kModelY512, 10, kTgtKindDynamic, 0},
      {kModelY512, 70, kTgtKindDynamic, 0},      {kModelY512, 512, kTgtKindPersistent, 100},
  };
  for (const Case& c : cases) {
    hbaEntry_t& hba = port(c.model);
    put(hba, 10, "iqn.d:isns", kDeviceNoSession, kDdbLinkNotSaved);
    put(hba, 11, "iqn.d:saved", kDeviceNoSession);
    EXPECT_EQ(HBATGT_checkTGTID(0, c.id, c.kind), c.result) << c.model << " id " << c.id;
  }
  removeBarePort();
  EXPECT_EQ(HBATGT_checkTGTID(0, 3, kTgtKindAny), int32_t(CORE_ERR_INV));
  // This check takes no port, so it works after the record is gone; 511 is the highest ID it
  // accepts.
  EXPECT_EQ(HBATGT_validate_tgtId(511), 0);
  EXPECT_EQ(HBATGT_validate_tgtId(512), int32_t(CORE_ERR_INV));
}

TEST_F(TargetTable, BootableNeedsNameLinkAndLuns) {
  hbaEntry_t& hba = port(kModelJ315);
  put(hba, 2, "iqn.e:ok");
  // The slots from here on each differ in one point: 3 has an ordinary link, 4 no name, 5 an
  // unsaved link, 6 the bootable link and 70 a number past the persistent range.
  put(hba, 3, "iqn.e:link", kDeviceSessionActive, 0x1234);
  put(hba, 4, "");
  put(hba, 5, "iqn.e:isns", kDeviceNoSession, kDdbLinkNotSaved);
  put(hba, 6, "iqn.e:bootable", kDeviceSessionActive, kDdbLinkBootable);
  put(hba, 70, "iqn.e:high");
  EXPECT_EQ(HBATGT_IsTargetBootable(0, 2, 0), 1);
  // A last argument of 1 also asks for LUNs: slot 2 passes without the demand, fails with it at
  // zero LUNs, and passes once NumberOfLuns is 2.
  EXPECT_EQ(HBATGT_IsTargetBootable(0, 2, 1), 0);
  hba.TgtTbl[2].NumberOfLuns = 2;
  EXPECT_EQ(HBATGT_IsTargetBootable(0, 2, 1), 1);
  EXPECT_EQ(HBATGT_IsTargetBootable(0, 6, 0), 1);
  for (uint32_t slot : {3u, 4u, 5u, 70u, 7u}) EXPECT_EQ(HBATGT_IsTargetBootable(0, slot, 0), 0);
  EXPECT_EQ(HBATGT_genDispPersistBootableTgts(0, kTgtListVerbose, 0, -1), 0);
  EXPECT_TRUE(shows("iqn.e:ok") && shows("iqn.e:bootable"));
  EXPECT_FALSE(shows("iqn.e:link") || shows("iqn.e:isns") || shows("iqn.e:high"));
}

TEST_F(TargetTable, ReadUserTargetStoresOnlyAnAcceptedId) {
  struct Case {
    const char* answer;
    int32_t result;
    int32_t id;
  };
  // "12a" is refused as a whole and not read as 12. 70 is a valid slot but not a persistent one on
  // this model, and 4 is in range but has no entry. In every refused case id keeps its -1.
  const Case cases[] = {
      {"3\n", 0, 3},    {"12a\n", 100, -1},        {"70\n", 100, -1},
      {"4\n", 100, -1}, {"4294967299\n", 100, -1},  // would be 3 when cut to 32 bits
  };
  for (const Case& c : cases) {
    hbaEntry_t& hba = port(kModelJ327);
    put(hba, 3, "iqn.f:three");
    typeInput(c.answer);
    int32_t id = -1;
    EXPECT_EQ(HBATGT_readUserTGT(&id, kTgtKindPersistent, &hba, 1, 0), c.result) << c.answer;
    EXPECT_EQ(id, c.id) << c.answer;
  }
  EXPECT_TRUE(shows("Enter a Target ID:"));

  // A boot target while boot is enabled comes back with its id and 151.
  hbaEntry_t& hba = port(kModelJ327);
  put(hba, 3, "iqn.f:boot");
  // port() points both boot bytes at slot 127, so slot 3 has to be named here, with the valid flag
  // joined to the slot number.
  hba.BootcodeInfo.BootcodeData.PriID = kBootTargetValid | 3;
  hba.BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  typeInput("3\n");
  int32_t id = -1;
  EXPECT_EQ(HBATGT_readUserTGT(&id, kTgtKindPersistent, &hba, 1, 0), kTgtBootEnabled);
  EXPECT_EQ(id, 3);

  hbaEntry_t& empty = port(kModelJ327);
  clearPrinted();
  // With no entry to choose from, the call returns before it prompts; a null port gets a code of
  // its own.
  EXPECT_EQ(HBATGT_readUserTGT(&id, kTgtKindPersistent, &empty, 0, 0), int32_t(CORE_ERR_NOCOUNT));
  EXPECT_FALSE(shows("Enter a Target ID:"));
  EXPECT_EQ(HBATGT_readUserTGT(&id, kTgtKindPersistent, nullptr, 0, 0), int32_t(CORE_ERR_HBAINV));

  // End of input is no answer.
  hbaEntry_t& ended = port(kModelJ327);
  put(ended, 3, "iqn.f:three");
  typeInput("");
  id = -1;
  EXPECT_EQ(HBATGT_readUserTGT(&id, kTgtKindPersistent, &ended, 0, 0), int32_t(CORE_ERR_INV));
  EXPECT_EQ(id, -1);
}

TEST_F(TargetTable, ReadUnbindTargetTakesAllInAnyCase) {
  struct Case {
    const char* answer;
    int32_t result;
    int32_t id;
  };
  // "All" comes back as kTgtIdAll in both the result and the id, so a caller that takes every
  // non-zero result for a failure would miss it. 80 is accepted because this prompt takes dynamic
  // slots too, while 9 has no entry and leaves id at -1.
  const Case cases[] = {
      {"all\n", kTgtIdAll, kTgtIdAll},
      {"ALL\n", kTgtIdAll, kTgtIdAll},
      {"12a\n", 100, -1},
      {"80\n", 0, 80},
      {"9\n", 100, -1},
  };
  for (const Case& c : cases) {
    hbaEntry_t& hba = port(kModelJ327);
    put(hba, 80, "iqn.g:dynamic");
    typeInput(c.answer);
    int32_t id = -1;
    EXPECT_EQ(HBATGT_readUnBindTgt(&id, &hba, "Delete which target:", 0), c.result) << c.answer;
    EXPECT_EQ(id, c.id) << c.answer;
  }
  hbaEntry_t& empty = port(kModelJ327);
  clearPrinted();
  int32_t id = -1;
  // No input is typed for this call: an empty table ends it with a notice and CORE_ERR_NOCOUNT.
  EXPECT_EQ(HBATGT_readUnBindTgt(&id, &empty, "Delete which target:", 0),
            int32_t(CORE_ERR_NOCOUNT));
  EXPECT_TRUE(shows("No targets are available for assignment.\n"));
}

}  // namespace
