// The DCBX TLV displays on simulated ports: the decoded and raw reports of a Brisa and a Corra
// port, the per-set lines of a set that was not fetched, the families without TLVs, a failed
// fetch, and the all-ports forms.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/port_table.h"
#include "screens/dcbx_tlv_display.h"
#include "sim_control.h"
#include "support/driver_port.h"
#include "support/startup.h"

namespace {

// Catches what the displays print by pointing the trace output at a buffer of its own for as long
// as the object lives. A test therefore creates it before the call whose text it wants, and a new
// one starts empty.
class Console {
 public:
  Console() : buffer_(1 << 18, '\0') {
    cfg_init_trace_cfg_values();
    set_config_info("tarvex", 0);
    trace_set_output_buffer__info(buffer_.data(), buffer_.size());
  }
  // The redirection has to end here, before the buffer is freed; later trace output would
  // otherwise be written to released memory.
  ~Console() { trace_set_output_buffer__info(nullptr, 0); }
  // The buffer is zero-filled at its full size of 256 KiB, so going through c_str cuts the copy at
  // the end of the printed text.
  std::string text() const { return buffer_.c_str(); }

 private:
  std::string buffer_;
};

size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class TlvDisplays : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }
  // Also called by hand in the middle of tests that change models. Running it again is harmless,
  // because the slots are null by then. The device handle lives in the entry, so it must be closed
  // before the slot is reset.
  void TearDown() override {
    for (auto& slot : HBA_hbaTable) {
      if (slot != nullptr) RVCloseDeviceiSCSI(slot->device);
      slot.reset();
    }
    currentHBAInstance = kNoCurrentPort;
  }

  /// Loads the first port of the model as the current port.
  static hbaEntry_t& current(std::string_view model) {
    const uint32_t instance = firstPortOf(model);
    auto hba = std::make_unique<hbaEntry_t>();
    hba->tableInst = static_cast<int32_t>(instance);
    hba->device = openPort(instance);
    // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function.
    EXPECT_EQ(RVGetHbaDeviceChipPropertyiSCSI(hba->device, &hba->chipInfo), RVXGT_NONE);
    hba->hbaModel = static_cast<uint32_t>(globalDevice[hba->device].hbaModel);
    std::snprintf(hba->BoardType, sizeof hba->BoardType, "%s", hba->chipInfo.BoardType);
    HBA_hbaTable[instance] = std::move(hba);
    currentHBAInstance = static_cast<int32_t>(instance);
    // The table owns the entry by now and the local pointer is empty, so the reference is taken
    // from the slot. It stays valid until TearDown resets that slot.
    return *HBA_hbaTable[instance];
  }
};

TEST_F(TlvDisplays, TheDecodedReportShowsEverySetInOrder) {
  for (const char* model : {"Y623", "Y734"}) {
    SCOPED_TRACE(model);
    const hbaEntry_t& hba = current(model);
    Console console;
    EXPECT_EQ(hbaDisplayDetailedTLVPortSettings(), RVXGT_NONE);
    const std::string text = console.text();
    EXPECT_NE(text.find("DCBX Parameters Details for CNA instance " +
                        std::to_string(hba.tableInst) + " - " + hba.BoardType),
              std::string::npos);
    EXPECT_EQ(occurrences(text, "DCBX Parameter Type and Length\n"), 3u);
    // Priority 7 is the last of eight, so three hits show that each of the three sets was listed
    // to its end.
    EXPECT_EQ(occurrences(text, "   Priority Group ID of Priority 7:"), 3u);
    EXPECT_EQ(occurrences(text, "   PFC Enabled on Priority 7:"), 3u);
    const size_t current = text.find("   Parameter Type: Current");
    const size_t local = text.find("   Parameter Type: Local");
    const size_t remote = text.find("   Parameter Type: Remote");
    EXPECT_LT(current, local);
    EXPECT_LT(local, remote);
    EXPECT_NE(text.find("DCBX OperModeOfPGFeature: "), std::string::npos);
    // Closes this model's port before the next one is loaded, so that each pass has a single port
    // in the table.
    TearDown();
  }
}

TEST_F(TlvDisplays, TheRawReportShowsEveryRawTlvInFull) {
  current("Y734");
  Console console;
  EXPECT_EQ(hbaDisplayRAWTLVPortSettings(), RVXGT_NONE);
  const std::string text = console.text();
  EXPECT_EQ(occurrences(text, " - App Raw TLVs:\n"), 3u);
  EXPECT_EQ(occurrences(text, "- Pri Flow Control Raw TLVs:\n"), 3u);
  // Nine raw TLVs of 16 lines each, after the combined bytes.
  EXPECT_GE(occurrences(text, " \n"), 9u * 16u);
}

TEST_F(TlvDisplays, ASetThatWasNotFetchedShowsNoAndZeros) {
  const RVX_DCBX_TLV_SET empty{};
  Console console;
  displayDCBXDetailTLV_PFCEnabledParams("Remote", &empty);
  displayDCBXDetailTLV_PFCEnabledParams(nullptr, &empty);
  displayDCBXDetailTLVOtherParams("Local", &empty);
  const std::string text = console.text();
  EXPECT_EQ(occurrences(text, "   DCBX Parameter Valid: No\n"), 1u);
  EXPECT_EQ(occurrences(text, "   DCBX Parameter Valid: N/A\n"), 1u);
  // There is no space after the colon in this pattern, so the "Valid: No" line is not among the
  // eight.
  EXPECT_EQ(occurrences(text, ":No\n"), 8u);
  EXPECT_EQ(occurrences(text,
                        "Group ID: 0, Group SelectionAlg: 0, Group PriorityBits: 0, Priority "
                        "Strict: false, Group Priorities: \n"),
            8u);
}

TEST_F(TlvDisplays, GroupPrioritiesAreListed) {
  RVX_DCBX_TLV_SET set{};
  // The priorities are the set bits of the map: 0x86 is 134, or 128 + 4 + 2, which gives bits 1, 2
  // and 7. The strict flag comes from a separate table.
  set.GroupTable[1] = DcbxGroupEntry{1, 50, 0x86, 0, {}};
  set.PriorityTable[1].strict = 1;
  Console console;
  displayDCBXDetailTLVOtherParams("Current", &set);
  EXPECT_NE(console.text().find("Group ID: 1, Group SelectionAlg: 0, Group PriorityBits: 134, "
                                "Priority Strict: true, Group Priorities: 1, 2, 7\n"),
            std::string::npos);
}

TEST_F(TlvDisplays, OtherFamiliesAndFailedFetchesPrintNoReport) {
  current("Y512");
  {
    Console console;
    EXPECT_EQ(hbaDisplayDetailedTLVPortSettings(), RVXGT_NONE);
    EXPECT_EQ(hbaDisplayRAWTLVPortSettings(), RVXGT_NONE);
    EXPECT_EQ(console.text(), "");
  }
  TearDown();
  const hbaEntry_t& hba = current("Y623");
  // The busy replies make the fetch fail. The error must reach the caller and the console must
  // stay empty, so no heading may be printed ahead of the fetch.
  ASSERT_TRUE(simctl::setBusyReplies(static_cast<uint32_t>(hba.tableInst), 1000));
  Console console;
  EXPECT_NE(hbaDisplayDetailedTLVPortSettings(), RVXGT_NONE);
  EXPECT_EQ(console.text(), "");
}

TEST_F(TlvDisplays, AllPortsFormsVisitEveryPortAndKeepTheCurrentOne) {
  // This has to come before the first port is loaded, while the table is still empty.
  EXPECT_EQ(hbaDisplayRAWTLVSettingsForAllPorts(), RVXGT_STATUS(CORE_ERR_NO_HBAS));
  const hbaEntry_t& corra = current("Y734");
  // No TearDown in between: both ports stay in the table, which accounts for the two headings, and
  // the Y623 port, loaded last, is the current one that the walk over all ports must leave in
  // place.
  const hbaEntry_t& brisa = current("Y623");
  Console console;
  EXPECT_EQ(hbaDisplayDetailedTLVSettingsForAllPorts(), RVXGT_NONE);
  EXPECT_EQ(occurrences(console.text(), " *** Detailed TLV***\n"), 2u);
  EXPECT_NE(console.text().find("inst " + std::to_string(corra.tableInst) + " *** Detailed TLV***"),
            std::string::npos);
  EXPECT_EQ(currentHBAInstance, brisa.tableInst);
}

}  // namespace
