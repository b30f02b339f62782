// The LUN scan of a simulated target in session, its display and prompt, and the LUN list and
// WWULN texts.
#include "targets/lun_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "dialog_fixture.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "targets/target_table.h"

namespace {

// Exercises the LUN scan and its display on a simulated target, and the text builders on plain
// structures that need no port. For the scan tests a target is added to the simulation and the
// port's table reloaded, after which a load fills the slot's LUN table and a separate call prints
// it. HBATGT_DisplayLUN does the whole round in one call: it scans, asks for a LUN in interactive
// mode, prints and releases the table. The tests therefore look at the slot's table pointer as
// well as at the output.
constexpr uint32_t kSlot = 3;
constexpr uint32_t kNetworkTarget = 1;
// What the load returns for a target without a session; HBATGT_DisplayLUN passes the same value
// on.
constexpr int32_t kScanFailed = 99;

class LunDisplay : public DialogTest<LoadedPortsConsoleTest> {
 protected:
  /// The first Y623 port with network target 1 in RAM slot 3 in `state`, its table reloaded.
  hbaEntry_t& portWithTarget(uint32_t state) {
    hbaEntry_t& hba = current(kModelY623);
    EXPECT_TRUE(
        simctl::addTarget(static_cast<uint32_t>(hba.driverInst), kSlot, kNetworkTarget, state));
    // Adding the target changes the simulation alone. Without this reload the port's own table
    // would not show it, and the tests would look at an outdated slot.
    EXPECT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), kTgtLoadRam), 0u);
    return hba;
  }
};

TEST_F(LunDisplay, ATargetInSessionIsScannedAndShown) {
  hbaEntry_t& hba = portWithTarget(kDeviceSessionActive);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ASSERT_EQ(HBATGT_LoadTgtLunInfo(instance, kSlot, 0), 0);
  const TGTENTRY& slot = hba.TgtTbl[kSlot];
  ASSERT_EQ(slot.NumberOfLuns, 2u);
  ASSERT_NE(slot.LunTbl, nullptr);
  for (uint16_t lun : {0, 1}) {
    const LUNENTRY& entry = slot.LunTbl[lun];
    EXPECT_EQ(entry.LunNum, lun);
    EXPECT_STREQ(entry.Vendor, "EXAMPLE ");
    EXPECT_STREQ(entry.ProdID, "SIMDISK         ");
    EXPECT_STREQ(entry.ProdRv, "0001");
    EXPECT_GT(entry.LunSize, 0.0F);
    // The designator: the vendor field, then "SIMDISK", the network target and the LUN.
    EXPECT_EQ(entry.WWULNSize, 17u);
    // The identifier is compared by length, as bytes and not as a terminated string: 8 for the
    // padded vendor, 7 for SIMDISK, and one digit each for target and LUN make 17.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.WWULN), 17),
              "EXAMPLE SIMDISK1" + std::to_string(lun));
  }

  EXPECT_EQ(HBATGT_DispTgtLunInfo(instance, kSlot, kAllLuns), 0);
  // The middle number is the slot, 3, and not the network target number, 1.
  const std::string prefix = "HBA/Target/Lun Number = " + std::to_string(instance) + "/3/";
  EXPECT_TRUE(shows(prefix + "0\n"));
  EXPECT_TRUE(shows(prefix + "1\n"));
  EXPECT_TRUE(shows("   Vend   = EXAMPLE \n"));
  // The identifier of LUN 0 in hex: the closing 31-30 are the characters 1 for the network target
  // and 0 for the LUN.
  EXPECT_TRUE(shows("   WWULN   = 45-58-41-4D-50-4C-45-20-53-49-4D-44-49-53-4B-31-30\n"));

  clearPrinted();
  EXPECT_EQ(HBATGT_DispTgtLunInfo(instance, kSlot, 1), 0);
  EXPECT_FALSE(shows(prefix + "0\n"));
  EXPECT_TRUE(shows(prefix + "1\n"));
  clearPrinted();
  // The target has LUNs 0 and 1. Asking for another one prints a message but still counts as
  // success.
  EXPECT_EQ(HBATGT_DispTgtLunInfo(instance, kSlot, 3), 0);
  EXPECT_TRUE(shows("The LUN number specified was not found on the target.\n"));
}

TEST_F(LunDisplay, ATargetWithoutSessionGivesNoTable) {
  hbaEntry_t& hba = portWithTarget(kDeviceNoSession);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  EXPECT_EQ(HBATGT_LoadTgtLunInfo(instance, kSlot, 1), kScanFailed);
  EXPECT_EQ(hba.TgtTbl[kSlot].LunTbl, nullptr);
  // Printing a slot without a table is no error, whereas the combined call below reports the
  // failed scan with its own message and result.
  EXPECT_EQ(HBATGT_DispTgtLunInfo(instance, kSlot, kAllLuns), 0);
  EXPECT_TRUE(shows("No Luns for this target.\n"));
  clearPrinted();
  EXPECT_EQ(HBATGT_DisplayLUN(&hba, kSlot), kScanFailed);
  EXPECT_TRUE(shows("Cannot obtain Lun Information for this target.\n"));
  // The highest port index, with no port behind it, gives the missing-port error and not the scan
  // failure.
  EXPECT_EQ(HBATGT_LoadTgtLunInfo(kMaxPorts - 1, kSlot, 0), CORE_ERR_NO_HBA);
}

TEST_F(LunDisplay, TheDisplayAsksForALunOnlyInInteractiveModeAndFreesTheTable) {
  hbaEntry_t& hba = portWithTarget(kDeviceSessionActive);
  const std::string prefix = "HBA/Target/Lun Number = " + std::to_string(hba.tableInst) + "/3/";
  EXPECT_EQ(HBATGT_DisplayLUN(&hba, kSlot), 0);
  EXPECT_FALSE(shows("Enter a LUN Number"));
  EXPECT_TRUE(shows(prefix + "0\n"));
  EXPECT_TRUE(shows(prefix + "1\n"));
  // The table lives no longer than the call, so code that needs it afterwards has to load it
  // again.
  EXPECT_EQ(hba.TgtTbl[kSlot].LunTbl, nullptr);

  struct Case {
    const char* answer;
    int32_t result;
    const char* shown;
  };
  // The answers in turn; the last prompt meets the end of input.
  static char on[] = "on";
  // The option holds a plain pointer to this text, which is why the array is static and outlives
  // the test body.
  paramTable[kOptInteractive].value = on;
  // Four lines for five calls: each call takes one, so their order must match the cases, and the
  // fifth finds the input at its end.
  typeInput("1\nall\n3\nx1\n");
  for (const Case& c : {Case{"1", 0, "/3/1\n"}, Case{"all", 0, "/3/0\n"},
                        Case{"3", 0, "The LUN number specified was not found on the target.\n"},
                        Case{"x1", CORE_ERR_INV, "Enter a LUN Number[0,1,(ALL)]:"},
                        Case{"(end)", CORE_ERR_INV, "Enter a LUN Number[0,1,(ALL)]:"}}) {
    clearPrinted();
    EXPECT_EQ(HBATGT_DisplayLUN(&hba, kSlot), c.result) << c.answer;
    EXPECT_TRUE(shows("Enter a LUN Number[0,1,(ALL)]:")) << c.answer;
    EXPECT_TRUE(shows(c.shown)) << c.answer;
    // The table is released on the refused answers too, not just after a display.
    EXPECT_EQ(hba.TgtTbl[kSlot].LunTbl, nullptr) << c.answer;
  }
}

TEST(WwulnQuery, OneStorageArrayIsNeverAskedForItsWwuln) {
  struct Case {
    const char* vendor;
    const char* product;
    bool asked;
  };
  // Vendor and product both have to match. The same vendor with the shorter product KT2 is still
  // asked, and so is a product starting with KT218 from another vendor.
  for (const Case& c : {Case{"JORL    ", "KT218-A         ", false}, Case{"JORL", "KT2", true},
                        Case{"EXAMPLE ", "KT218           ", true}, Case{"", "", true}}) {
    WwulnQuery query{};
    std::strncpy(query.Vendor, c.vendor, sizeof query.Vendor - 1);
    std::strncpy(query.ProdID, c.product, sizeof query.ProdID - 1);
    EXPECT_EQ(HBATGT_UpdateTargetWithOEMParameters(&query), 0) << c.vendor;
    EXPECT_EQ((query.flags & kWwulnQueryAsk) != 0, c.asked) << c.vendor << c.product;
    EXPECT_EQ(query.offset, kDeviceIdOffset);
    if (c.asked) continue;
    // Without the flag nothing is sent, and the record keeps no identifier.
    WwulnRecord record{};
    EXPECT_EQ(HBATGT_RetrieveWWULunNumberForLun_impl(0, &query, &record), 0);
    EXPECT_EQ(record.WWULNSize, 0u);
  }
  EXPECT_EQ(HBATGT_UpdateTargetWithOEMParameters(nullptr), CORE_ERR_INV);
}

TEST(LunListText, ListsAreJoinedByCommasAndCutToTheirBuffer) {
  LUNENTRY luns[3] = {};
  luns[0].LunNum = 0;
  luns[1].LunNum = 1;
  luns[2].LunNum = 5;
  uint32_t length = 0;
  EXPECT_EQ(estimate_buff_len_before_buildLunList(3, luns, &length), 0);
  // Five characters for 0,1,5 and one for the terminator. An empty list is estimated at 0, which
  // leaves no room even for a terminator.
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(estimate_buff_len_before_buildLunList(0, luns, &length), 0);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(estimate_buff_len_before_buildLunList(3, nullptr, &length), CORE_ERR_INV);
  EXPECT_EQ(estimate_buff_len_before_buildLunList(3, luns, nullptr), CORE_ERR_INV);

  struct Case {
    uint32_t size;
    const char* text;
  };
  // A number that does not fit is left out whole, together with its comma: the full text needs 6
  // bytes, so 5 gives 0,1, and 3 gives 0 with no trailing comma. The cut is not reported in the
  // result.
  for (const Case& c :
       {Case{32, "0,1,5"}, Case{5, "0,1"}, Case{4, "0,1"}, Case{3, "0"}, Case{1, ""}}) {
    char buffer[32];
    // The filler makes a missing terminator visible, since the comparison would then run on into
    // the x characters.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(buildLunList_v2(buffer, c.size, 3, luns), 0) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  char buffer[32];
  EXPECT_EQ(buildLunList_v2(nullptr, 8, 3, luns), CORE_ERR_INV);
  EXPECT_EQ(buildLunList_v2(buffer, 8, -1, luns), CORE_ERR_INV);
  EXPECT_EQ(buildLunList_v2(buffer, 8, 3, nullptr), CORE_ERR_INV);
  // This form takes no buffer size, so the caller must provide enough room. It returns the
  // position of the terminator, which is the buffer itself for an empty list.
  EXPECT_EQ(buildLunList(buffer, 3, luns), buffer + 5);
  EXPECT_STREQ(buffer, "0,1,5");
  EXPECT_EQ(buildLunList(buffer, 0, luns), buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(LunListText, WwulnTextsShowAtMost32Pairs) {
  uint8_t bytes[32];
  for (uint8_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  std::string sixteen = "A0";
  for (int i = 1; i < 16; ++i) {
    char pair[4];
    snprintf(pair, sizeof pair, "-%.2X", 0xA0 + i);
    sixteen += pair;
  }
  EXPECT_EQ(HBATGT_GetWWULNStr(bytes, 16), sixteen);
  // A length of 40 or -1 is treated like 32, the size of the array, so nothing past it is read.
  // The text is 32 pairs with 31 dashes, 95 characters, and ends in BF, the last byte (A0 plus
  // 31).
  for (int32_t length : {40, -1, 32}) {
    const std::string text = HBATGT_GetWWULNStr(bytes, length);
    EXPECT_EQ(text.size(), 32u * 3 - 1) << length;
    EXPECT_EQ(text.substr(text.size() - 2), "BF") << length;
  }
  // A null argument gives an empty text and not a null pointer, so the result can be printed
  // directly.
  EXPECT_STREQ(HBATGT_GetWWULNStr(nullptr, 16), "");
  EXPECT_STREQ(HBATGT_WWULN2Str(nullptr), "");
  WwulnRecord record{};
  record.WWULN[0] = 0x12;
  record.WWULNSize = 1;
  EXPECT_STREQ(HBATGT_WWULN2Str(&record), "12");
}

}  // namespace
