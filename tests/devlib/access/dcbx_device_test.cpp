// DCBX on the simulated converged adapters: the settings in each port's DCBX flash region, read
// and written by model, and the firmware's control words and TLVs fetched by mailbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/dcbx.h"
#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "base/status.h"
#include "base/trace.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kRegionSize = 0x1000;  // as the simulated host lays its flash out

uint32_t instanceOf(std::string_view model, int physicalPort = 0) {
  for (uint32_t instance = 0; instance < simctl::portCount(); ++instance) {
    if (simctl::modelOf(instance) == model && simctl::physicalPortOf(instance) == physicalPort) {
      return instance;
    }
  }
  ADD_FAILURE() << "no " << model << " port " << physicalPort;
  return 0;
}

uint8_t regionCodeOf(uint32_t instance) {
  return simctl::physicalPortOf(instance) == 0 ? simctl::kRegionDcbxPort0
                                               : simctl::kRegionDcbxPort1;
}

std::vector<uint8_t> regionOf(uint32_t instance) {
  const int64_t start = simctl::regionStart(instance, regionCodeOf(instance));
  EXPECT_GE(start, 0);
  return simctl::readFlash(instance, uint32_t(start), kRegionSize);
}

void putRegion(uint32_t instance, uint32_t offset, std::vector<uint8_t> bytes) {
  ASSERT_TRUE(simctl::writeRegion(instance, regionCodeOf(instance), offset, bytes));
}

size_t flashWrites() { return simLogLines("request INT_CC_SET_DATA").size(); }

class Dcbx : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    const IRVApiFeatures masks{0, kM2AcceptY734};
    ASSERT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
    startSimLog();
  }

  RVXGT_HANDLE open(uint32_t instance) {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE);
    return device;
  }

  RVX_DCBX_CONFIG read(RVXGT_HANDLE device) {
    RVX_DCBX_CONFIG config{};
    EXPECT_EQ(oxutil_GetDCBXFlashConfig(device, &config), RVXGT_NONE);
    return config;
  }
};

TEST_F(Dcbx, Y512StoresTheSanShareOfAPairThatMakesAHundred) {
  const uint32_t instance = instanceOf("Y512");
  const RVXGT_HANDLE device = open(instance);
  const struct {
    uint32_t lan;
    uint32_t san;
    RVXGT_STATUS status;
    uint8_t stored;
  } cases[] = {
      {60, 40, RVXGT_NONE, 40},
      {60, 50, RVXGT_INVALID_PARAMETER, 25},
      {0, 0, RVXGT_NONE, 0},
      {0xFFFFFFF0, 116, RVXGT_INVALID_PARAMETER, 25},  // a sum that wraps to 100
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lan << " " << c.san);
    putRegion(instance, DcbxRegion::kY512SanBandwidth, {25});
    RVX_DCBX_CONFIG config = read(device);
    config.LANBandwidthPercentage = c.lan;
    config.SANBandwidthPercentage = c.san;
    EXPECT_EQ(oxutil_SetDCBXFlashConfig(device, &config), c.status);
    EXPECT_EQ(regionOf(instance)[DcbxRegion::kY512SanBandwidth], c.stored);
  }
}

TEST_F(Dcbx, Y512ReadsItsFlagsAndDerivesTheRest) {
  const uint32_t instance = instanceOf("Y512", 1);
  putRegion(instance, DcbxRegion::kEnableAndPause, {0x10 | 2 << 5});
  putRegion(instance, DcbxRegion::kY512Flags, {0x6});
  putRegion(instance, DcbxRegion::kY512SanBandwidth, {25});
  putRegion(instance, DcbxRegion::kFlags, {0x7F});  // another model's place
  const RVX_DCBX_CONFIG config = read(open(instance));
  EXPECT_EQ(config.DCBxEnabled, 1);
  EXPECT_EQ(config.PortPauseType, 2u);
  EXPECT_EQ(config.Willing, 0);
  EXPECT_EQ(config.LANUnusedBandwidthToSAN, 1);
  EXPECT_EQ(config.SANUnusedBandwidthToLAN, 1);
  EXPECT_EQ(config.SANBandwidthPercentage, 25u);
  EXPECT_EQ(config.LANBandwidthPercentage, 75u);
  EXPECT_EQ(config.SANPriorityCoS, 3u);
  EXPECT_EQ(config.PriorityTxMode, 0u);
  EXPECT_EQ(config.FCoEPriorityCoS, 0u);
}

TEST_F(Dcbx, Y623TakesTheSanShareFromTheFcoePrioritysGroup) {
  const uint32_t instance = instanceOf("Y623");
  const RVXGT_HANDLE device = open(instance);
  putRegion(instance, DcbxRegion::kFlags, {0x8 | 3 << 4 | 0x1});
  // Group 0 in the most significant byte of the word: 40 percent; group 1: 60.
  putRegion(instance, DcbxRegion::kGroupBandwidth, {0, 0, 60, 40, 1, 2, 3, 4});
  const struct {
    uint8_t groupsLow;  ///< priorities 2 and 3 of the word at 372
    uint32_t san;
    uint32_t lan;
  } cases[] = {{0x01, 60, 40}, {0x00, 40, 60}, {0x0F, 0, 0}, {0x18, 0, 0}};
  for (const auto& c : cases) {
    putRegion(instance, DcbxRegion::kPriorityGroups0, {c.groupsLow, 0});
    const RVX_DCBX_CONFIG config = read(device);
    EXPECT_EQ(config.SANBandwidthPercentage, c.san) << int(c.groupsLow);
    EXPECT_EQ(config.LANBandwidthPercentage, c.lan) << int(c.groupsLow);
    EXPECT_EQ(config.FCoEPriorityCoS, 3u);
    EXPECT_EQ(config.PriorityTxMode, 1u);
    EXPECT_EQ(config.Willing, 1);
    const uint8_t groups[8] = {40, 60, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(0, memcmp(config.PGBandwidthPercentage, groups, 8));
  }
}

TEST_F(Dcbx, WritingBackWhatWasReadTouchesNoFlash) {
  for (std::string_view model : {"Y512", "Y623", "Y734"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(instanceOf(model));
    const size_t writes = flashWrites();
    const RVX_DCBX_CONFIG config = read(device);
    EXPECT_EQ(oxutil_SetDCBXFlashConfig(device, &config), RVXGT_NONE);
    EXPECT_EQ(flashWrites(), writes);
  }
}

TEST_F(Dcbx, Y734KeepsEveryFieldItWritesAndEveryByteItDoesNot) {
  const uint32_t instance = instanceOf("Y734", 1);
  const RVXGT_HANDLE device = open(instance);
  putRegion(instance, 0, {0x5A});
  putRegion(instance, 600, {0xA5});
  putRegion(instance, kRegionSize - 1, {0x3C});
  const std::vector<uint8_t> before = regionOf(instance);

  RVX_DCBX_CONFIG config = read(device);
  const uint8_t classes[8] = {1, 2, 3, 4, 5, 6, 7, 1};
  memcpy(config.IEEETrafficClass, classes, 8);
  const uint8_t shares[8] = {10, 20, 30, 40, 0, 0, 0, 0};
  memcpy(config.IEEETCBandwidth, shares, 8);
  memcpy(config.PGBandwidthPercentage, shares, 8);
  config.IEEETCTSA[7] = 2;
  config.CEEPFCEnabledMask = 0x81;
  config.IEEENumTCPFCs = 6;
  config.MakeRecommendation = 1;
  config.FCoEPriorityCoS = 5;
  config.SANPriorityCoS = 6;  // never stored
  ASSERT_EQ(oxutil_SetDCBXFlashConfig(device, &config), RVXGT_NONE);

  RVX_DCBX_CONFIG back = read(device);
  EXPECT_EQ(0, memcmp(back.IEEETrafficClass, classes, 8));
  EXPECT_EQ(0, memcmp(back.IEEETCBandwidth, shares, 8));
  EXPECT_EQ(0, memcmp(back.PGBandwidthPercentage, shares, 8));
  EXPECT_EQ(back.IEEETCTSA[7], 2);
  EXPECT_EQ(back.CEEPFCEnabledMask, 0x81u);
  EXPECT_EQ(back.IEEENumTCPFCs, 6u);
  EXPECT_EQ(back.MakeRecommendation, 1);
  EXPECT_EQ(back.FCoEPriorityCoS, 5u);
  EXPECT_EQ(back.SANPriorityCoS, 3u);

  // An even priority moved to class 0.
  back.IEEETrafficClass[2] = 0;
  ASSERT_EQ(oxutil_SetDCBXFlashConfig(device, &back), RVXGT_NONE);
  EXPECT_EQ(read(device).IEEETrafficClass[2], 0);
  EXPECT_EQ(read(device).IEEETrafficClass[3], 4);

  const std::vector<uint8_t> after = regionOf(instance);
  // Priority 0 in the top nibble of the little-endian word at 388.
  EXPECT_EQ((std::vector<uint8_t>(after.begin() + 388, after.begin() + 392)),
            (std::vector<uint8_t>{0x71, 0x56, 0x04, 0x12}));
  for (size_t at : {0, 372, 373, 378, 379, 600, int(kRegionSize) - 1}) {
    EXPECT_EQ(after[at], before[at]) << "byte " << at;
  }
}

TEST_F(Dcbx, RefusesAValueTooWideForItsPlace) {
  const RVXGT_HANDLE y623 = open(instanceOf("Y623"));
  const RVXGT_HANDLE y734 = open(instanceOf("Y734"));
  const RVX_DCBX_CONFIG y623Config = read(y623);
  const RVX_DCBX_CONFIG y734Config = read(y734);
  const size_t writes = flashWrites();
  for (int field = 0; field < 4; ++field) {
    RVX_DCBX_CONFIG config = field < 3 ? y623Config : y734Config;
    if (field == 0) config.FCoEPriorityCoS = 8;
    if (field == 1) config.PortPauseType = 4;
    if (field == 2) config.DCBxEnabled = 2;
    if (field == 3) config.IEEETrafficClass[0] = 16;
    EXPECT_EQ(oxutil_SetDCBXFlashConfig(field < 3 ? y623 : y734, &config), RVXGT_INVALID_PARAMETER)
        << field;
  }
  EXPECT_EQ(flashWrites(), writes);
}

TEST_F(Dcbx, ARegionTooShortToHoldTheSettingsFailsBothWays) {
  const uint32_t instance = instanceOf("Y623");
  const RVXGT_HANDLE device = open(instance);
  // The layout table's entry of the region, found by its code.
  const std::vector<uint8_t> table = simctl::readFlash(instance, kFltEntriesAddress, 0x400);
  size_t entry = 0;
  while (entry + 16 <= table.size() && table[entry] != regionCodeOf(instance)) entry += 16;
  ASSERT_LT(entry + 16, table.size());

  for (uint32_t length : {1023u, 0u}) {
    SCOPED_TRACE(length);
    const uint8_t bytes[4] = {uint8_t(length), uint8_t(length >> 8), 0, 0};
    ASSERT_TRUE(simctl::writeFlash(instance, uint32_t(kFltEntriesAddress + entry + 4), bytes));
    ASSERT_EQ(updateGen2FlashLayoutTable(device), RVXGT_NONE);
    RVX_DCBX_CONFIG config;
    memset(&config, 0x7, sizeof config);
    const RVX_DCBX_CONFIG untouched = config;
    EXPECT_EQ(oxutil_GetDCBXFlashConfig(device, &config), RVXGT_FAILED);
    EXPECT_EQ(0, memcmp(&config, &untouched, sizeof config));
    const size_t writes = flashWrites();
    config = RVX_DCBX_CONFIG{};
    EXPECT_EQ(oxutil_SetDCBXFlashConfig(device, &config), RVXGT_FAILED);
    EXPECT_EQ(flashWrites(), writes);
  }
}

TEST_F(Dcbx, RefusesFirstGenerationPortsBadHandlesAndNoRecord) {
  const RVXGT_HANDLE j327 = open(instanceOf("J327"));
  RVX_DCBX_CONFIG config{};
  EXPECT_EQ(oxutil_GetDCBXFlashConfig(j327, &config), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(oxutil_SetDCBXFlashConfig(j327, &config), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(oxutil_GetDCBXFlashConfig(kDeviceSlots, &config), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(oxutil_SetDCBXFlashConfig(kDeviceTableSize + 5, &config), RVXGT_INVALID_HANDLE);
  const RVXGT_HANDLE y512 = open(instanceOf("Y512"));
  EXPECT_EQ(oxutil_GetDCBXFlashConfig(y512, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_SetDCBXFlashConfig(y512, nullptr), RVXGT_INVALID_PARAMETER);
  uint8_t summary[kBandwidthSummarySize];
  EXPECT_EQ(oxutil_GetBandwidthConfig(j327, summary), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
}

TEST_F(Dcbx, AFailedWriteIsReported) {
  for (std::string_view model : {"Y512", "Y623"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(instanceOf(model));
    RVX_DCBX_CONFIG config = read(device);
    // A first change shows how many requests come before the write; the second one's write fails.
    const size_t requestsBefore = simLogLines("request").size();
    config.DCBxEnabled = !config.DCBxEnabled;
    ASSERT_EQ(oxutil_SetDCBXFlashConfig(device, &config), RVXGT_NONE);
    const std::vector<std::string> requests = simLogLines("request");
    size_t reads = 0;
    while (!requests[requestsBefore + reads].starts_with("request INT_CC_SET_DATA")) ++reads;
    const std::vector<uint8_t> stored = regionOf(instanceOf(model));

    setenv("TARVSIM_FAIL", std::to_string(requests.size() + reads + 1).c_str(), 1);
    config.DCBxEnabled = !config.DCBxEnabled;
    const RVXGT_STATUS status = oxutil_SetDCBXFlashConfig(device, &config);
    unsetenv("TARVSIM_FAIL");
    if (model == "Y512") {
      EXPECT_EQ(status, RVXGT_FAILED);
    } else {
      EXPECT_NE(status, RVXGT_NONE);
    }
    EXPECT_EQ(regionOf(instanceOf(model)), stored);

    // The change is still pending; a read of the region that fails gives its own status.
    const size_t writes = flashWrites();
    setenv("TARVSIM_FAIL", std::to_string(simLogLines("request").size() + 1).c_str(), 1);
    const RVXGT_STATUS readStatus = oxutil_SetDCBXFlashConfig(device, &config);
    unsetenv("TARVSIM_FAIL");
    EXPECT_NE(readStatus, RVXGT_NONE);
    EXPECT_NE(readStatus, RVXGT_FAILED) << "a failed read is no failed write";
    EXPECT_EQ(flashWrites(), writes);
    EXPECT_EQ(oxutil_SetDCBXFlashConfig(device, &config), RVXGT_NONE);
    EXPECT_NE(regionOf(instanceOf(model)), stored);
  }
}

TEST_F(Dcbx, SummarisesTheBandwidthSettings) {
  const uint32_t instance = instanceOf("Y623");
  putRegion(instance, DcbxRegion::kFlags, {0x8 | 3 << 4 | 0x2});
  uint8_t summary[kBandwidthSummarySize];
  memset(summary, 0xAA, sizeof summary);
  ASSERT_EQ(oxutil_GetBandwidthConfig(open(instance), summary), RVXGT_NONE);
  DcbxBandwidthSummary report;
  memcpy(&report, summary, sizeof report);
  EXPECT_EQ(report.strictPriority, 1u);
  EXPECT_EQ(report.lanUnusedToSan, 1u);
  EXPECT_EQ(report.sanUnusedToLan, 0u);
  EXPECT_EQ(report.priority, 3u);
  EXPECT_EQ(report.sanBandwidth + report.lanBandwidth, 100u);
  EXPECT_EQ(report.reserved[17], 0u);
}

class DcbxMailbox : public Dcbx {
 protected:
  DcbxTlvRequest request_{};
};

TEST_F(DcbxMailbox, OnlyBrisaAndCorraAnswer) {
  for (std::string_view model : {"J327", "Y512"}) {
    EXPECT_EQ(oxutil_GetDcbxTlvData(open(instanceOf(model)), kDcbxRequestSize, kDcbxControl, 0,
                                    nullptr, &request_),
              RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL)
        << model;
  }
  const RVXGT_HANDLE device = open(instanceOf("Y734"));
  EXPECT_EQ(oxutil_GetDcbxTlvData(device, kDcbxRequestSize, kDcbxControl, 0, nullptr, nullptr),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_GetDcbxTlvData(device, 32, kDcbxControl, 0, nullptr, &request_),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(
      oxutil_GetDcbxTlvData(device, kDcbxRequestSize + 1, kDcbxControl, 0, nullptr, &request_),
      RVXGT_INVALID_PARAMETER);
  EXPECT_TRUE(simLogLines("request INT_CC_GET_DCBX_TLV").empty());
}

TEST_F(DcbxMailbox, ReadsTheControlWords) {
  const RVXGT_HANDLE device = open(instanceOf("Y623"));
  uint32_t returned = 0;
  ASSERT_EQ(oxutil_GetDcbxTlvData(device, kDcbxRequestSize, kDcbxControl, 0, &returned, &request_),
            RVXGT_NONE);
  EXPECT_EQ(returned, kDcbxRequestSize);
  RVX_DCBX_CONTROL control{};
  ASSERT_EQ(oxutil_TranslateDCBXCtrl(request_.status, &control), RVXGT_NONE);
  EXPECT_EQ(control.EnabledInFW, 1u);
  EXPECT_EQ(control.PeerRLVDataValid, 1u);
}

TEST_F(DcbxMailbox, FetchesAndDecodesTheThreeTlvsOfAView) {
  const RVXGT_HANDLE device = open(instanceOf("Y734"));
  RVX_DCBX_TLV_SET set{};
  DcbxTlvParms& raw = set.TLVParmsAndData;
  ASSERT_EQ(
      oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &request_, kDcbxViewCurrent, &raw),
      RVXGT_NONE);
  EXPECT_EQ(raw.sizeApplication, 18u);
  EXPECT_EQ(raw.sizePfc, 10u);
  EXPECT_EQ(raw.sizePriorityGroups, 21u);
  const std::vector<std::string> fetches = simLogLines("request INT_CC_GET_DCBX_TLV");
  EXPECT_EQ(fetches.size(), 3u);

  ASSERT_EQ(oxutil_TranslateDCBXTlvParams(request_.status, &set), RVXGT_NONE);
  EXPECT_EQ(set.AppType, kTlvApplication);
  ASSERT_EQ(set.AppCount, 2u);
  EXPECT_EQ(set.AppTable[0].protocolId, 0x8906);
  EXPECT_EQ(set.AppTable[1].protocolId, 3260);
  EXPECT_EQ(set.AppTable[1].entry, 1);
  EXPECT_EQ(set.PriorityTable[3].group, 1);
  EXPECT_EQ(set.PriorityTable[3].pfcEnabled, 1);
  EXPECT_EQ(set.PriorityTable[2].pfcEnabled, 0);
  EXPECT_EQ(set.GroupTable[1].priorities, 0x08);
  EXPECT_EQ(set.GroupTable[1].bandwidth, 40);
  EXPECT_EQ(set.PFCNumTCs, 8u);
  EXPECT_EQ(set.PGNumTCs, 8u);
}

TEST_F(DcbxMailbox, TurnsATlvInTheOtherByteOrderBack) {
  const uint32_t instance = instanceOf("Y623", 1);
  // A priority-group TLV of 24 bytes: priority 3 in group 2 with 70 percent.
  std::vector<uint8_t> groups(24, 0);
  groups[0] = kTlvPriorityGroups << 1;
  groups[1] = 18;
  groups[9] = 0x20;
  groups[14] = 70;
  groups[20] = 4;
  std::vector<uint8_t> swapped = groups;
  for (size_t word = 0; word < swapped.size(); word += 4) {
    std::reverse(swapped.begin() + word, swapped.begin() + word + 4);
  }
  ASSERT_TRUE(simctl::setDcbxTlv(instance, 2, swapped));
  const RVXGT_HANDLE device = open(instance);
  RVX_DCBX_TLV_SET set{};
  ASSERT_EQ(oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &request_, kDcbxViewLocal,
                                        &set.TLVParmsAndData),
            RVXGT_NONE);
  ASSERT_EQ(set.TLVParmsAndData.sizePriorityGroups, 24u);
  EXPECT_EQ(0, memcmp(set.TLVParmsAndData.rawPriorityGroups, groups.data(), 24));
  oxutil_TranslateDCBXTlvParams(request_.status, &set);
  EXPECT_EQ(set.PGType, kTlvPriorityGroups);
  EXPECT_EQ(set.PriorityTable[3].group, 2);
  EXPECT_EQ(set.GroupTable[2].bandwidth, 70);
  EXPECT_EQ(set.PGNumTCs, 4u);
}

TEST_F(DcbxMailbox, AFailedFetchLeavesItsTlvEmptyAndTheOthersGoOn) {
  const uint32_t instance = instanceOf("Y623");
  const RVXGT_HANDLE device = open(instance);
  DcbxTlvParms raw;
  memset(&raw, 0xAA, sizeof raw);
  ASSERT_TRUE(simctl::failNextRequest(instance, 1));
  EXPECT_EQ(oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &request_, kDcbxViewRemote, &raw),
            RVXGT_NONE);
  EXPECT_EQ(raw.sizeApplication, 0u);
  EXPECT_EQ(raw.rawApplication[0], 0);
  EXPECT_EQ(raw.sizePfc, 10u);
  EXPECT_EQ(raw.sizePriorityGroups, 21u);
  EXPECT_EQ(oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &request_, 3, &raw),
            RVXGT_INVALID_PARAMETER);
}

TEST_F(DcbxMailbox, ACommandTheFirmwareRefusesIsAMailboxFailureNamedInTheTrace) {
  traceDeviceLibrary(kDevTrace);
  const RVXGT_HANDLE device = open(instanceOf("Y734"));
  EXPECT_EQ(oxutil_GetDcbxTlvData(device, kDcbxRequestSize, 0x133, 0, nullptr, &request_),
            RVXGT_FW_MAILBOX);
  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("FW-MB_RC=0x4005"), std::string::npos) << text;
  EXPECT_NE(text.find("Error Type=FW MB Command Error"), std::string::npos) << text;
}

TEST_F(DcbxMailbox, APortOfTheClosedLibraryAsksNothing) {
  char program[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
  std::string directory(program);
  directory.resize(directory.rfind('/') + 1);
  uint8_t init[272] = {};
  directory.copy(reinterpret_cast<char*>(init) + 8, 255);
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  const IRVApiFeatures masks{kM1UseClosedLibrary, kM2AcceptY734};
  ASSERT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
  const RVXGT_HANDLE device = open(instanceOf("Y623"));
  ASSERT_EQ(globalDevice[device].isOPXAPIMode, 1u);

  memset(&request_, 0xAA, sizeof request_);
  EXPECT_EQ(oxutil_GetDcbxTlvData(device, kDcbxRequestSize, kDcbxTlv, 0xE00001, nullptr, &request_),
            RVXGT_NONE);
  EXPECT_EQ(request_.command[0], kDcbxTlv);
  EXPECT_EQ(request_.command[1], 0xE00001u);
  EXPECT_EQ(request_.status[0], 0u);
  EXPECT_EQ(request_.data[255], 0);
  EXPECT_TRUE(simLogLines("request INT_CC_GET_DCBX_TLV").empty());
}

}  // namespace
