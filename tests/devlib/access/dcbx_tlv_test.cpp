// The DCBX decoders on crafted bytes and words: feature headers, application entries, the 32-bit
// swap, the control words and a whole view of TLVs, short and overlong ones included.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "access/dcbx.h"
#include "base/status.h"
#include "base/trace.h"
#include "support/device_fixtures.h"

namespace {

/// A feature TLV: its header, then `body` from byte 6 on.
std::vector<uint8_t> featureTlv(uint32_t type, uint32_t length, std::vector<uint8_t> body = {}) {
  std::vector<uint8_t> tlv = {uint8_t(type << 1 | (length >> 8 & 1)), uint8_t(length), 0, 0, 0, 0};
  tlv.insert(tlv.end(), body.begin(), body.end());
  return tlv;
}

void setRaw(uint8_t (&field)[kDcbxRawTlvSize], uint32_t& size, const std::vector<uint8_t>& tlv) {
  memset(field, 0, sizeof field);
  memcpy(field, tlv.data(), tlv.size());
  size = uint32_t(tlv.size());
}

TEST(DcbxTlvHeader, DecodesEveryFieldAndRefusesAShortOne) {
  const uint8_t bytes[] = {0x05, 0x23, 1, 2, 0xE0, 9};
  RVX_DCBX_TLV_HEADER header;
  ASSERT_EQ(oxutil_ExtractTLVFeaturHeader(6, bytes, &header), RVXGT_NONE);
  EXPECT_EQ(header.type, 2u);
  EXPECT_EQ(header.length, 0x123u);
  EXPECT_EQ(header.operatingVersion, 1u);
  EXPECT_EQ(header.maximumVersion, 2u);
  EXPECT_EQ(header.enabled, 1u);
  EXPECT_EQ(header.willing, 1u);
  EXPECT_EQ(header.error, 1u);
  EXPECT_EQ(header.subtype, 9u);

  memset(&header, 0xAA, sizeof header);
  EXPECT_EQ(oxutil_ExtractTLVFeaturHeader(5, bytes, &header), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(header.type, 0u);
  EXPECT_EQ(header.subtype, 0u);
  EXPECT_EQ(oxutil_ExtractTLVFeaturHeader(6, nullptr, &header), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_ExtractTLVFeaturHeader(6, bytes, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(DcbxTlvHeader, DecodesAnApplicationEntryButNotItsNumber) {
  const uint8_t entry[] = {0x89, 0x06, 0xFC, 0x12, 0x34, 0x08};
  RVX_DCBX_APP_ENTRY app{};
  app.entry = 5;
  ASSERT_EQ(oxutil_ExtractAppTLVRecord(entry, &app), RVXGT_NONE);
  EXPECT_EQ(app.protocolId, 0x8906);
  EXPECT_EQ(app.selector, 0);  // only bits 0 and 1
  EXPECT_EQ(app.oui, 0x1234);
  EXPECT_EQ(app.userPriorityMap, 0x08);
  EXPECT_EQ(app.entry, 5);
  EXPECT_EQ(oxutil_ExtractAppTLVRecord(nullptr, &app), RVXGT_INVALID_PARAMETER);
}

TEST(DcbxTlvSwap, ReversesWholeWordsAndLeavesTheRest) {
  uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(oxutil_TLVBuffer32bitSwap(sizeof bytes, bytes), RVXGT_NONE);
  const uint8_t expected[] = {4, 3, 2, 1, 8, 7, 6, 5, 9, 10};
  EXPECT_EQ(0, memcmp(bytes, expected, sizeof bytes));
  EXPECT_EQ(oxutil_TLVBuffer32bitSwap(4, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(DcbxControl, TakesEachListedBitAndNothingElse) {
  uint32_t status[8] = {0x4000, 0x81FF0370, 0x03000000};
  RVX_DCBX_CONTROL control;
  memset(&control, 0xAA, sizeof control);
  ASSERT_EQ(oxutil_TranslateDCBXCtrl(status, &control), RVXGT_NONE);
  EXPECT_EQ((std::array<uint8_t, 8>{1, 0, 0, 0, 0, 0, 0, 1}), std::to_array(control.FeatureFlags1));
  EXPECT_EQ((std::array<uint8_t, 8>{1, 1, 0, 0, 0, 0, 0, 0}), std::to_array(control.FeatureFlags2));
  EXPECT_EQ((std::array<uint8_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}), std::to_array(control.FeatureFlags3));
  // 0x370: bits 4, 5, 6, 8 and 9.
  EXPECT_EQ(control.OperationMode, 0u);
  EXPECT_EQ(control.FIPMisMatch, 0u);
  EXPECT_EQ(control.FCoEHasBandwidth, 0u);
  EXPECT_EQ(control.PeerRLVDataValid, 1u);
  EXPECT_EQ(control.EnabledInFW, 1u);
  EXPECT_EQ(control.OperModeOfFIPApp, 0u);
  EXPECT_EQ(control.OperModeOfFCoEApp, 1u);
  EXPECT_EQ(control.OperModeOfPFCFeature, 1u);
  EXPECT_EQ(control.OperModeOfPGFeature, 1u);
  EXPECT_EQ(control.Reserved0[0], 0xAA);
  EXPECT_EQ(control.Reserved1[2], 0xAAAAAAAAu);
  EXPECT_EQ(oxutil_TranslateDCBXCtrl(nullptr, &control), RVXGT_INVALID_PARAMETER);
}

class DcbxView : public testing::Test {
 protected:
  void SetUp() override {
    memset(&set_, 0, sizeof set_);
    DcbxTlvParms& raw = set_.TLVParmsAndData;
    // Priority groups: 2j in the low nibble, 2j + 1 in the high one; priority 5 in group 15.
    setRaw(raw.rawPriorityGroups, raw.sizePriorityGroups,
           featureTlv(kTlvPriorityGroups, 15,
                      {0, 0, 0x10, 0x20, 0xF2, 0x07, 10, 20, 30, 40, 0, 0, 0, 0, 8}));
    setRaw(raw.rawPfc, raw.sizePfc, featureTlv(kTlvPfc, 4, {0, 0, 0x12, 6}));
  }

  void setApplication(size_t size) {
    std::vector<uint8_t> tlv = featureTlv(kTlvApplication, uint32_t(size - 2));
    for (uint8_t i = 0; tlv.size() < size; ++i) tlv.push_back(uint8_t(0x40 + i));
    tlv.resize(size);
    DcbxTlvParms& raw = set_.TLVParmsAndData;
    setRaw(raw.rawApplication, raw.sizeApplication, tlv);
  }

  RVX_DCBX_TLV_SET set_;
};

TEST_F(DcbxView, DecodesPrioritiesGroupsAndClasses) {
  setApplication(18);
  const uint32_t status[8] = {0x4000, 0x00F5AB82, 0x7, 0, 44};
  ASSERT_EQ(oxutil_TranslateDCBXTlvParams(status, &set_), RVXGT_NONE);
  EXPECT_EQ(set_.PGType, kTlvPriorityGroups);
  EXPECT_EQ(set_.PGLength, 15u);
  EXPECT_EQ(set_.PFCType, kTlvPfc);
  EXPECT_EQ(set_.AppType, kTlvApplication);
  EXPECT_EQ(set_.PFCNumTCs, 6u);
  EXPECT_EQ(set_.PGNumTCs, 8u);

  const uint8_t groups[8] = {0, 1, 0, 2, 2, 15, 7, 0};
  for (uint32_t p = 0; p < 8; ++p) {
    EXPECT_EQ(set_.PriorityTable[p].priority, p);
    EXPECT_EQ(set_.PriorityTable[p].group, groups[p]) << p;
    EXPECT_EQ(set_.PriorityTable[p].pfcEnabled, p == 3 || p == 6 ? 1 : 0) << p;  // 0x12
  }
  const uint8_t members[8] = {0x85, 0x02, 0x18, 0, 0, 0, 0, 0x40};
  const uint8_t bandwidths[8] = {10, 20, 30, 40, 0, 0, 0, 0};
  for (uint32_t g = 0; g < 8; ++g) {
    EXPECT_EQ(set_.GroupTable[g].group, g);
    EXPECT_EQ(set_.GroupTable[g].bandwidth, bandwidths[g]) << g;
    EXPECT_EQ(set_.GroupTable[g].priorities, members[g]) << g;
  }

  const DcbxTlvParms& parms = set_.TLVParmsAndData;
  // Status word 1 0x00F5AB82: bits 23-20 1111, 18-16 101; byte 1 0xAB; bits 7-1 1000001.
  EXPECT_EQ(std::to_array(parms.statusFlagsHigh), (std::array<uint8_t, 7>{1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(std::to_array(parms.statusFlagsLow), (std::array<uint8_t, 7>{1, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(parms.status2Bits, 3);
  EXPECT_EQ(parms.status1Byte1, 0xABu);
  EXPECT_EQ(parms.tlvLength, 44u);

  ASSERT_EQ(set_.AppCount, 2u);
  EXPECT_EQ(set_.AppTable[1].entry, 1);
  EXPECT_EQ(set_.AppTable[1].protocolId, 0x4647);
  EXPECT_EQ(set_.AppTable[1].userPriorityMap, 0x4B);
}

TEST_F(DcbxView, CountsApplicationEntriesByTheTlvSize) {
  const struct {
    size_t size;
    uint32_t entries;
  } cases[] = {{4, 0}, {5, 0}, {6, 0}, {11, 0}, {12, 1}, {18, 2}, {20, 2}, {60, 8}, {128, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    memset(set_.AppTable, 0xAA, sizeof set_.AppTable);
    setApplication(c.size);
    const uint32_t status[8] = {};
    const RVXGT_STATUS result = oxutil_TranslateDCBXTlvParams(status, &set_);
    EXPECT_EQ(result, c.size < kTlvHeaderSize ? RVXGT_INVALID_PARAMETER : RVXGT_NONE);
    EXPECT_EQ(set_.AppCount, c.entries);
    for (uint32_t i = c.entries; i < kDcbxAppEntries; ++i) {
      EXPECT_EQ(set_.AppTable[i].protocolId, 0) << "entry " << i << " is no entry";
    }
  }
}

TEST_F(DcbxView, ReadsNoBytesBeyondTheSizesItIsGiven) {
  DcbxTlvParms& raw = set_.TLVParmsAndData;
  memset(raw.rawPfc, 0xFF, sizeof raw.rawPfc);
  raw.sizePfc = 9;  // the class count at byte 9 was not received
  raw.sizePriorityGroups = 1000;
  setApplication(18);
  raw.sizeApplication = 1000;
  const uint32_t status[8] = {};
  ASSERT_EQ(oxutil_TranslateDCBXTlvParams(status, &set_), RVXGT_NONE);
  EXPECT_EQ(set_.PFCNumTCs, 0u);
  EXPECT_EQ(set_.PGNumTCs, 8u);
  EXPECT_EQ(set_.AppCount, kDcbxAppEntries);
  EXPECT_EQ(oxutil_TranslateDCBXTlvParams(status, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(DcbxMailboxStatus, NamesEachStatusInTheTrace) {
  const struct {
    uint32_t status;
    const char* name;
  } cases[] = {
      {0x4003, "FW MB General Failure Error"},
      {0x4005, "FW MB Command Error"},
      {0x4006, "FW MB Parameter Error"},
      {0x4999, "Unknown FW MB Error, returned unknown return code"},
  };
  traceDeviceLibrary(kDevTrace);
  for (const auto& c : cases) {
    const size_t before = deviceTraceText().size();
    oxutil_HandleDCBXErrorStatus(3, 0, c.status, kDcbxTlv);
    const std::string text = deviceTraceText().substr(before);
    char block[64];
    snprintf(block, sizeof block, "CmdType=0x132, Driver_RC=0x0, FW-MB_RC=0x%x \n", c.status);
    EXPECT_NE(text.find(block), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Error Type=") + c.name + "\n"), std::string::npos) << text;
  }
  const size_t before = deviceTraceText().size();
  oxutil_HandleDCBXErrorStatus(3, 5, kDcbxMailboxComplete, kDcbxControl);
  const std::string text = deviceTraceText().substr(before);
  EXPECT_EQ(text.find("CTRL Block Error"), std::string::npos) << text;
  EXPECT_NE(text.find("Error Type=FW MB Success"), std::string::npos) << text;
}

}  // namespace
