// The DCBX calls on simulated ports: settings written through the driver read back through the
// closed library and after a power cycle, an unchanged record writes nothing, the TLV sets of the
// firmware with their raw bytes, and the models and records that are refused.
#include "api/dcbx_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

// Checks the DCBX calls against simulated ports by comparing returned records and counting the
// requests in the simulator's log. A test chooses or opens a port by model, starts the log after
// the open so that the open's own requests stay out, makes its calls and then looks at what was
// sent. Settings are followed through the driver, the closed library and a power cycle, while the
// TLV data is checked set by set and as one joined run of raw bytes. The chosen port is kept in
// instance_, which openThroughLibrary() relies on.
class DcbxCalls : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }

  /// Makes the first port of model `name` the test\'s port.
  void choose(std::string_view name) { instance_ = firstPortOf(name); }

  /// Opens the first port of model `name` through the driver.
  RVXGT_HANDLE open(std::string_view name) {
    choose(name);
    return openPort(instance_);
  }

  /// Opens the chosen port through the closed library; only the process's first open takes it up.
  RVXGT_HANDLE openThroughLibrary() {
    return openThroughClosedLibrary(instance_, {kM1UseClosedLibrary, kM2AcceptY734});
  }

  // Adds the driver's and the library's form of a flash write, so the same check serves either
  // path. The count grows with the log and is not cleared by reading it.
  static size_t flashWrites() {
    return simLogLines("request INT_CC_SET_DATA").size() +
           simLogLines("request OPXSetFlash").size();
  }

  // A member, so it is taken before SetUp runs and held until the fixture is destroyed after the
  // test.
  const TestLockSet lock;
  uint32_t instance_ = 0;
};

TEST_F(DcbxCalls, SettingsWrittenThroughTheDriverReadBackThroughTheLibraryAfterAPowerCycle) {
  choose("Y734");
  RVXGT_HANDLE device = openThroughLibrary();
  RVX_DCBX_CONFIG before{};
  ASSERT_EQ(RVGetiDCBXConfig(device, &before), RVXGT_NONE);
  // The first handle is closed before the same port is opened again on the other path.
  ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);

  // Puts the first mask back to 0, so that the next open goes through the driver; the check of
  // isOPXAPIMode confirms it.
  g_IRVApiFeatures = {0, kM2AcceptY734};
  device = open("Y734");
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 0u);
  RVX_DCBX_CONFIG config{};
  ASSERT_EQ(RVGetiDCBXConfig(device, &config), RVXGT_NONE);
  // Compares the whole record, so both paths must decode every field of the same flash alike.
  EXPECT_EQ(memcmp(&config, &before, sizeof config), 0);
  startSimLog();
  // Writing back exactly what was read must be recognised as no change and leave flash alone.
  ASSERT_EQ(RVSetiDCBXConfig(device, &config), RVXGT_NONE);
  EXPECT_EQ(flashWrites(), 0u);
  // Negating and toggling guarantee a difference whatever the port held before. 0x08 is bit 3, the
  // PFC bit of priority 3.
  config.Willing = !config.Willing;
  config.IEEEPFCEnabledMask ^= 0x08;
  config.FCoEPriorityCoS = 5;
  ASSERT_EQ(RVSetiDCBXConfig(device, &config), RVXGT_NONE);
  // The three changed fields go out in one write. The unchanged write before it added nothing, so
  // the running count is 1.
  EXPECT_EQ(flashWrites(), 1u);
  ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);

  // After a power cycle the values can only come from what was stored, not from the port's memory.
  ASSERT_TRUE(simctl::powerCycle());
  device = openThroughLibrary();
  RVX_DCBX_CONFIG seen{};
  memset(&seen, 0xA5, sizeof seen);  // cleared by the read
  ASSERT_EQ(RVGetiDCBXConfig(device, &seen), RVXGT_NONE);
  EXPECT_EQ(seen.Willing, config.Willing);
  EXPECT_EQ(seen.IEEEPFCEnabledMask, config.IEEEPFCEnabledMask);
  EXPECT_EQ(seen.FCoEPriorityCoS, 5u);
  // Not touched by the test, so it shows that the write kept the neighbouring settings.
  EXPECT_EQ(seen.SANPriorityCoS, 3u);
}

TEST_F(DcbxCalls, TheFirmwaresSetsComeWithTheirFieldsAndRawBytes) {
  const RVXGT_HANDLE device = open("Y623");
  RVX_DCBX_CONTROL control;
  auto tlvs = std::make_unique<RVX_DCBX_TLV_DATA>();
  // A non-zero fill makes bytes the call leaves alone visible; the zero expected after the last
  // raw byte depends on it.
  memset(&control, 0xA5, sizeof control);
  memset(tlvs.get(), 0xA5, sizeof *tlvs);
  ASSERT_EQ(RVGetiDCBXData(device, &control, tlvs.get()), RVXGT_NONE);
  EXPECT_EQ(control.PeerRLVDataValid, 1u);
  EXPECT_EQ(control.EnabledInFW, 1u);
  // Running offset into AllRawTLVData, where the sets lie end to end in the order Current, Local,
  // Remote. With sizes of, say, 100 bytes each, Local would start at 100, Remote at 200, and byte
  // 300 would have to be 0.
  uint32_t raw = 0;
  for (const RVX_DCBX_TLV_SET* set : {&tlvs->Current, &tlvs->Local, &tlvs->Remote}) {
    EXPECT_EQ(set->Valid, 1u);
    EXPECT_EQ(set->AppCount, 2u);
    EXPECT_EQ(set->PriorityTable[3].group, 1);  // the simulated SAN priority's group
    EXPECT_EQ(set->GroupTable[1].bandwidth, 40);
    // A bit mask of priorities: 1 << 3 = 8 means that group 1 holds priority 3 alone, which
    // matches the PriorityTable entry above.
    EXPECT_EQ(set->GroupTable[1].priorities, 1 << 3);
    EXPECT_EQ(set->PriorityTable[3].pfcEnabled, 1);
    EXPECT_EQ(set->PFCNumTCs, 8u);
    const uint32_t size = set->TLVParmsAndData.SizeTLVData;
    ASSERT_GT(size, 0u);
    EXPECT_EQ(memcmp(tlvs->AllRawTLVData + raw, set->TLVParmsAndData.rawTLVData, size), 0);
    raw += size;
  }
  EXPECT_EQ(tlvs->AllRawTLVData[raw], 0);
}

TEST_F(DcbxCalls, TheLibrarysPortGetsEmptySetsWithoutAMailbox) {
  choose("Y623");
  const RVXGT_HANDLE device = openThroughLibrary();
  startSimLog();
  RVX_DCBX_CONTROL control{};
  auto tlvs = std::make_unique<RVX_DCBX_TLV_DATA>();
  ASSERT_EQ(RVGetiDCBXData(device, &control, tlvs.get()), RVXGT_NONE);
  // Current and Local are marked valid although they carry no TLV bytes, so Valid alone does not
  // promise data. Only Remote and the peer flag report that nothing is there.
  EXPECT_EQ(tlvs->Current.Valid, 1u);
  EXPECT_EQ(tlvs->Local.Valid, 1u);
  EXPECT_EQ(tlvs->Remote.Valid, 0u);
  EXPECT_EQ(tlvs->Local.TLVParmsAndData.SizeTLVData, 0u);
  EXPECT_EQ(control.PeerRLVDataValid, 0u);
  EXPECT_EQ(simLogLines("request").size(), 0u);
}

TEST_F(DcbxCalls, ModelsAndRecordsThatAreRefused) {
  RVX_DCBX_CONFIG config{};
  RVX_DCBX_CONTROL control{};
  auto tlvs = std::make_unique<RVX_DCBX_TLV_DATA>();
  RVXGT_HANDLE device = open("Y512");
  // This model refuses the TLV data but does serve the configuration, as the successful read below
  // shows.
  EXPECT_EQ(RVGetiDCBXData(device, &control, tlvs.get()), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVGetiDCBXConfig(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVSetiDCBXConfig(device, nullptr), RVXGT_INVALID_PARAMETER);
  ASSERT_EQ(RVGetiDCBXConfig(device, &config), RVXGT_NONE);
  // The record is otherwise just as the port returned it, so the refusal comes from the two
  // shares, which add up to 90. It must happen before anything reaches flash.
  config.LANBandwidthPercentage = 60;
  config.SANBandwidthPercentage = 30;
  startSimLog();
  EXPECT_EQ(RVSetiDCBXConfig(device, &config), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(flashWrites(), 0u);
  // A model that does serve the TLV data, so the null control record is what gets refused here and
  // not the model.
  device = open("Y623");
  EXPECT_EQ(RVGetiDCBXData(device, nullptr, tlvs.get()), RVXGT_INVALID_PARAMETER);
  device = open("J339");
  EXPECT_EQ(RVGetiDCBXConfig(device, &config), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVGetiDCBXData(device, &control, tlvs.get()), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  // One past the last slot, the lowest handle that is out of range.
  EXPECT_EQ(RVGetiDCBXConfig(RVXGT_HANDLE(kDeviceSlots), &config), RVXGT_INVALID_HANDLE);
}

}  // namespace
