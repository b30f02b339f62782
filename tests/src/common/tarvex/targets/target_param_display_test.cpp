// The parameter displays of a port's targets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/api_records.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "support/bare_port.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

// Builds a port record with one IPv4 iSCSI entry in an otherwise empty target table, runs the two
// parameter displays on it and searches the captured console text. HBATGT_DispTgtParams is
// addressed by slot and shows rows of both address families, while HBATGT_DispOneTgtParams is
// addressed by target ID and picks its rows by the entry's family. Captured text gathers until
// clearPrinted(), so a new display is judged after a clear.
constexpr uint32_t kSlot = 5;
constexpr uint32_t kTargetId = 5;

class TargetParamDisplay : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    hba_ = &placeBarePort(kModelJ315);
    hba_->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    auto entry = std::make_unique<DEVICEENTRYISCSI>();
    entry->DeviceState = kDeviceNoSession;
    entry->TargetID = kTargetId;
    entry->DeviceInfo.keepAliveTimeout = 45;
    strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), "iqn.2026-01.example:disk");
    hba_->TgtTbl[kSlot].dev = std::move(entry);
  }
  void TearDown() override {
    removeBarePort();
    ConsoleTest::TearDown();
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  hbaEntry_t* hba_ = nullptr;
};

TEST_F(TargetParamDisplay, ASlotShowsEveryRowWithItsReadOnlyMark) {
  EXPECT_EQ(HBATGT_DispTgtParams(0, kSlot, kTgtLoadRam), 0);
  const std::string shown = printed();
  EXPECT_TRUE(has(shown, "TGT_KeepAliveTimeout                :  45\n")) << shown;
  EXPECT_TRUE(has(shown, "TGT_Target_ID                       :  5(*)\n")) << shown;
  EXPECT_TRUE(has(shown, "TGT_IPv6_Flow_Label")) << shown;
  EXPECT_TRUE(has(shown, "Values noted with (*) are read only.\n")) << shown;
  // Slot 6 is inside the table but holds no entry, and kTargetSlots is one past the last index;
  // both are refused with 100.
  EXPECT_EQ(HBATGT_DispTgtParams(0, kSlot + 1, kTgtLoadRam), 100);
  EXPECT_EQ(HBATGT_DispTgtParams(0, kTargetSlots, kTgtLoadRam), 100);
}

TEST_F(TargetParamDisplay, ATargetIdShowsItsFamilysRowsOnly) {
  EXPECT_EQ(HBATGT_DispOneTgtParams(0, kTargetId), 0);
  std::string shown = printed();
  EXPECT_TRUE(has(shown, "TGT_KeepAliveTimeout")) << shown;
  EXPECT_FALSE(has(shown, "TGT_IPv6_Flow_Label")) << shown;
  EXPECT_FALSE(has(shown, "TGT_J327_Deleyed_ACK")) << shown;
  EXPECT_TRUE(has(shown, "Values noted with (*) are read only.\n")) << shown;

  clearPrinted();
  // Turns the same entry into an IPv6 one. The port's IPv6 support and a current IP record are set
  // along with it, and the flow label row, absent from the first display, now appears.
  hba_->TgtTbl[kSlot].dev->Options = kEntryIPv6;
  hba_->IPv6Supported = 1;
  hba_->TgtTbl[kSlot].CurrentIPInfo = std::make_unique<DDB_CURRENT_IP>();
  EXPECT_EQ(HBATGT_DispOneTgtParams(0, kTargetId), 0);
  shown = printed();
  EXPECT_TRUE(has(shown, "TGT_IPv6_Flow_Label")) << shown;
  EXPECT_TRUE(has(shown, "TGT_Redirect_IPAddr ")) << shown;

  clearPrinted();
  // An ID that no entry carries is not an error: the call returns 0 and the notice is the whole
  // output.
  EXPECT_EQ(HBATGT_DispOneTgtParams(0, kTargetId + 1), 0);
  EXPECT_EQ(printed(), "No targets to display on this hba.\n");
}

}  // namespace
