// Applying target settings to a slot, and the name and address checks of a new target.
#include "targets/target_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/api_records.h"
#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "support/bare_port.h"
#include "targets/tgt_param_table.h"

namespace {

// Follows target settings from their typed text to the entry they end up in. FW_searchSetTgtParam
// leaves a value pending in the shared TgtParam table, and ParamsToDDB then writes the pending
// rows into the entry of one slot and marks that slot modified. The other tests cover what is
// asked before a target is added: whether its name is taken, whether the port has the address it
// needs, and which family an address text belongs to.
constexpr uint32_t kSlot = 2;

class TargetParams : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    hba_ = &placeBarePort(kModelJ315);
    hba_->TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
    hba_->TgtTbl[kSlot].dev = std::make_unique<DEVICEENTRYISCSI>();
  }
  void TearDown() override {
    // TgtParam outlives the fixture, so values left pending here would still be there for the next
    // test's apply.
    FW_clearParamTbl(TgtParam);
    removeBarePort();
    ConsoleTest::TearDown();
  }
  void addTarget(uint32_t slot, const char* name) {
    auto entry = std::make_unique<DEVICEENTRYISCSI>();
    entry->DeviceState = kDeviceNoSession;
    entry->TargetID = slot;
    strcpy(reinterpret_cast<char*>(entry->EntryInfo.iSCSIName), name);
    hba_->TgtTbl[slot].dev = std::move(entry);
  }
  DEVICEENTRYISCSI& entry() { return *hba_->TgtTbl[kSlot].dev; }
  hbaEntry_t* hba_ = nullptr;
};

TEST_F(TargetParams, TheApplyWritesThePendingRowsAndStopsAtTheFirstRefusal) {
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTKATO", "30"), kParamOk);
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTTOS", "9"), kParamOk);
  EXPECT_EQ(ParamsToDDB(TgtParam, hba_, kSlot), 0);
  EXPECT_EQ(entry().DeviceInfo.keepAliveTimeout, 30);
  EXPECT_EQ(entry().DeviceInfo.IPv4TOS, 9);
  EXPECT_EQ(hba_->TgtTbl[kSlot].modified, 1);

  // On an IPv6 entry the new type of service does not apply: the rows before it stay written,
  // the flow label after it is not.
  entry() = DEVICEENTRYISCSI{};
  // The reset above zeroed the entry but not the pending rows, so keepAliveTimeout is 30 again
  // below because the second apply writes it anew.
  entry().Options = kEntryIPv6;
  hba_->TgtTbl[kSlot].modified = 0;
  ASSERT_EQ(FW_searchSetTgtParam(TgtParam, "TGTFLWLBL", "0x5"), kParamOk);
  EXPECT_EQ(ParamsToDDB(TgtParam, hba_, kSlot), static_cast<int32_t>(kTgtRowWrongFamily));
  EXPECT_NE(printed().find("Error translating value. Entered.\n"), std::string::npos);
  EXPECT_EQ(entry().DeviceInfo.keepAliveTimeout, 30);
  EXPECT_EQ(entry().DeviceInfo.IPv6FlowLabel[2], 0);
  // A refused apply still marks the slot, since the keep alive row had already changed the entry.
  EXPECT_EQ(hba_->TgtTbl[kSlot].modified, 1);

  // Refused in turn: a slot with no entry, an index past the table and a missing parameter table.
  EXPECT_EQ(ParamsToDDB(TgtParam, hba_, kSlot + 1), static_cast<int32_t>(kParamInvalid));
  EXPECT_EQ(ParamsToDDB(TgtParam, hba_, kTargetSlots), static_cast<int32_t>(kParamInvalid));
  EXPECT_EQ(ParamsToDDB(nullptr, hba_, kSlot), static_cast<int32_t>(kParamInvalid));
}

TEST_F(TargetParams, ANameIsADuplicateWhateverBlanksSurroundIt) {
  addTarget(3, "iqn.2026-01.example:disk1");
  const struct {
    const char* name;
    int32_t result;
    int32_t found;
  } cases[] = {
      {" \tiqn.2026-01.example:disk1\n", 0, 1},
      {"iqn.2026-01.example:disk2", 1, 0},
      {"  ", 1, 0},
  };
  for (const auto& c : cases) {
    int32_t found = -1;
    EXPECT_EQ(checkTargetWithSameName(c.name, &found), c.result) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
  // An unassigned entry keeps its name bytes but no longer blocks the name, so the result is 1,
  // meaning no duplicate.
  hba_->TgtTbl[3].dev->DeviceState = kDeviceUnassigned;
  int32_t found = -1;
  EXPECT_EQ(checkTargetWithSameName("iqn.2026-01.example:disk1", &found), 1);
  // A null name returns 0 just as a duplicate does; found, which is 0 here and 1 for a duplicate,
  // tells the two apart.
  EXPECT_EQ(checkTargetWithSameName(nullptr, &found), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(TargetParams, AnIPv4TargetNeedsThePortsAddress) {
  EXPECT_EQ(HBA_CanAddTargetOnPort(hba_, 0), 0);
  EXPECT_EQ(HBA_CanAddTargetOnPort(hba_, 1), 1);
  // One non-zero byte is enough for the port's address to count as set, so the call with 0,
  // refused above, now passes.
  hba_->IFW->IFW_image.IPAddr.IPAddress[0] = 192;
  EXPECT_EQ(HBA_CanAddTargetOnPort(hba_, 0), 1);
  EXPECT_EQ(HBA_CanAddTargetOnPort(nullptr, 1), 0);
}

TEST_F(TargetParams, AddressTextsAreTestedByFamily) {
  const struct {
    const char* text;
    int32_t ipv4;
    int32_t ipv6;
  } cases[] = {
      {"192.0.2.1", 1, 0}, {"2001:db8::1", 0, 1}, {"192.0.2", 0, 0}, {"", 0, 0}, {nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isIPv4Address(c.text), c.ipv4) << (c.text ? c.text : "null");
    EXPECT_EQ(isIPv6Address(c.text), c.ipv6) << (c.text ? c.text : "null");
  }
}

}  // namespace
