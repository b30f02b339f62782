// The VPD rewrite after an update, on VPD bytes of the tests' own: which fields take which
// versions, what stays, the checksum, and the parse of a raw region into the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/vpd_update.h"
#include "test_card.h"

namespace {

using testcard::Buffer;
using testcard::buildVpd;
using testcard::vpdField;

constexpr size_t kRegionSize = 0x1000;

OXFU_COMPONENT_VERSIONS versionsOf(uint8_t major) {
  OXFU_COMPONENT_VERSIONS versions{};
  versions.ImageVersion = {{}, major, 2, 3};
  return versions;
}

/// A VPD region on a K7K card (the fields given), updated with `versions`.
struct Rewrite {
  uint32_t status;
  Buffer vpd;
  std::vector<uint8_t> writes;
};
Rewrite rewrite(const std::vector<sim::image::VpdField>& fields,
                const OXFU_COMPONENT_VERSIONS& versions, uint32_t deviceId = kK7KIscsiDeviceId,
                Buffer vpd = {}) {
  testcard::Card card(*sim::findModel("Y512"));
  *card.region(0x81) = vpd.empty() ? buildVpd(fields, kRegionSize) : vpd;
  const uint32_t status =
      oxfuUpdateAndRestoreK7KVPD(card.context(), card.entry(), deviceId, versions, kRegionSize);
  return {status, *card.region(0x81), card.writes};
}

const std::vector<sim::image::VpdField> kFields = {{"PN", "OXE-1"},    {"V1", "01.01"},
                                                   {"V3", "01.01.01"}, {"V4", "01.01"},
                                                   {"V5", "01.01"},    {"RM", "010101"}};

// A component the image lacks leaves its field as the card has it; a firmware entry of FCoE
// stands in for the FC one.
TEST(VpdUpdate, FieldsTakeOnlyTheVersionsTheImageHolds) {
  struct Case {
    const char* name;
    void (*fill)(OXFU_COMPONENT_VERSIONS&);
    uint32_t deviceId;
    std::vector<std::pair<const char*, const char*>> fields;
  };
  const Case kCases[] = {
      {"only the image version",
       [](OXFU_COMPONENT_VERSIONS&) {},
       kK7KIscsiDeviceId,
       {{"V1", "01.01"}, {"V3", "01.01.01"}, {"V4", "01.01"}, {"V5", "01.01"}, {"RM", "070203"}}},
      {"every field",
       [](OXFU_COMPONENT_VERSIONS& v) {
         v.FCEfi = {{}, 4, 5};
         v.FCFirmware = {{}, 8, 9, 10};
         v.FCoEFirmware = {{}, 3, 3, 3};
         v.FCoEBios = {{}, 2, 7};
         v.FCoEFCode = {{}, 2, 8};
       },
       kK7KIscsiDeviceId,
       {{"V1", "04.05"}, {"V3", "08.09.10"}, {"V4", "02.07"}, {"V5", "02.08"}}},
      {"FCoE firmware without FC firmware",
       [](OXFU_COMPONENT_VERSIONS& v) {
         v.FCoEFirmware = {{}, 3, 4, 5};
       },
       kK7KIscsiDeviceId,
       {{"V3", "03.04.05"}, {"V1", "01.01"}}},
      {"the FC function takes the FC boot versions",
       [](OXFU_COMPONENT_VERSIONS& v) {
         v.FCBios = {{}, 6, 1};
         v.FCoEBios = {{}, 2, 7};
         v.FCFCode = {{}, 6, 2};
       },
       kDeviceIdBrisaFc,
       {{"V4", "06.01"}, {"V5", "06.02"}}},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    OXFU_COMPONENT_VERSIONS versions = versionsOf(7);
    test.fill(versions);
    const Rewrite done = rewrite(kFields, versions, test.deviceId);
    ASSERT_EQ(done.status, OXFU_STATUS_SUCCESS);
    EXPECT_EQ(done.writes, (std::vector<uint8_t>{0x81}));
    for (const auto& [keyword, value] : test.fields) EXPECT_EQ(vpdField(done.vpd, keyword), value);
    EXPECT_EQ(vpdField(done.vpd, "RM"), "070203");
    EXPECT_EQ(vpdField(done.vpd, "PN"), "OXE-1");
    EXPECT_TRUE(testcard::vpdChecksumHolds(done.vpd));
  }
}

// A field keeps its length: a text of another length leaves it, and a three-digit major only fits
// an eleven-character field; every field of the keyword is rewritten.
TEST(VpdUpdate, FieldsKeepTheirLengths) {
  OXFU_COMPONENT_VERSIONS versions = versionsOf(7);
  versions.FCEfi = {{}, 4, 5};
  versions.FCFirmware = {{}, 100, 2, 3};
  const Rewrite done = rewrite(
      {{"V1", "4.5"}, {"V3", "000.000.000"}, {"RM", "000000"}, {"VA", "x"}, {"RM", "111111"}},
      versions);
  ASSERT_EQ(done.status, OXFU_STATUS_SUCCESS);
  EXPECT_EQ(vpdField(done.vpd, "V1"), "4.5");
  EXPECT_EQ(vpdField(done.vpd, "V3"), "100.002.003");
  const std::string text(done.vpd.begin(), done.vpd.end());
  EXPECT_EQ(text.find("111111"), std::string::npos);
  EXPECT_NE(text.find("070203", text.find("070203") + 1), std::string::npos);
  EXPECT_TRUE(testcard::vpdChecksumHolds(done.vpd));
}

// Without RM the image version goes into V9 on Brisa and Corra, else into the vendor field that
// embeds "FFV"; a field "V" and a byte 0 does not count.
TEST(VpdUpdate, TheImageVersionFindsItsField) {
  struct Case {
    const char* name;
    std::vector<sim::image::VpdField> fields;
    uint32_t deviceId;
    uint32_t status;
    const char* keyword;
    const char* value;
  };
  const Case kCases[] = {
      {"V9 on Brisa", {{"V9", "010101"}}, kBrisaIscsiDeviceId, 0, "V9", "070203"},
      {"no V9 on K7K",
       {{"V9", "010101"}},
       kK7KIscsiDeviceId,
       OXFU_STATUS_INVALID_VPD_DATA,
       "V9",
       "010101"},
      {"embedded on K7K", {{"VA", "FFV01.02.03"}}, kK7KIscsiDeviceId, 0, "VA", "FFV07.02.03"},
      {"embedded on Corra", {{"VB", "FFV01.02.03"}}, kCorraIscsiDeviceId, 0, "VB", "FFV07.02.03"},
      {"no letter",
       {{std::string("V\0", 2), "FFV01.02.03"}},
       kK7KIscsiDeviceId,
       OXFU_STATUS_INVALID_VPD_DATA,
       nullptr,
       nullptr},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    const Rewrite done = rewrite(test.fields, versionsOf(7), test.deviceId);
    EXPECT_EQ(done.status, test.status);
    EXPECT_EQ(done.writes.empty(), test.status != 0);
    if (test.keyword != nullptr) {
      EXPECT_EQ(vpdField(done.vpd, test.keyword), test.value);
    }
  }
}

// Before anything is written the VPD must be there: a blank one, or one without its tags, is left.
TEST(VpdUpdate, ABrokenVpdIsNotWritten) {
  Buffer noEnd = buildVpd(kFields, kRegionSize);
  std::replace(noEnd.begin(), noEnd.end(), uint8_t{0x78}, uint8_t{0x77});
  const std::pair<Buffer, uint32_t> kCases[] = {
      {Buffer(kRegionSize, 0xFF), OXFU_STATUS_BLANK_VPD},
      {Buffer(kRegionSize, 0x00), OXFU_STATUS_BLANK_VPD},
      {noEnd, OXFU_STATUS_CORRUPTED_VPD},
  };
  for (const auto& [vpd, status] : kCases) {
    const Rewrite done = rewrite({}, versionsOf(7), kK7KIscsiDeviceId, vpd);
    EXPECT_EQ(done.status, status);
    EXPECT_TRUE(done.writes.empty());
    EXPECT_EQ(done.vpd, vpd);
  }
  testcard::Card card(*sim::findModel("Y512"));
  EXPECT_EQ(oxfuUpdateK7KVpdRegion(card.context(), card.entry(), kK7KIscsiDeviceId, versionsOf(7),
                                   0x97, kRegionSize, nullptr),
            OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH);
}

TEST(VpdUpdate, AFieldUpdateNeedsTheFieldAndItsChecksum) {
  Buffer vpd = buildVpd({{"V1", "01.01"}}, 256);
  EXPECT_EQ(oxfuUpdateVpdField(vpd, "V4", "02.02", 5), OXFU_STATUS_ERROR_RETRIEVE_VPD);
  EXPECT_EQ(oxfuUpdateVpdField(vpd, "V1", "02.02", 5), OXFU_STATUS_SUCCESS);
  EXPECT_TRUE(testcard::vpdChecksumHolds(vpd));
  // Without RV the data is in, and the result says the checksum could not follow.
  Buffer unsummed = vpd;
  const size_t rv = std::string(vpd.begin(), vpd.end()).find("RV");
  unsummed[rv] = 'X';
  EXPECT_EQ(oxfuUpdateVpdField(unsummed, "V1", "03.03", 5), OXFU_STATUS_CORRUPTED_VPD);
  EXPECT_EQ(vpdField(unsummed, "V1"), "03.03");
  // An area that claims to run past the buffer is refused.
  vpd[3 + vpd[1] + 1] = 0xFF;
  EXPECT_EQ(oxfuUpdateVpdField(vpd, "V1", "04.04", 5), OXFU_STATUS_INVALID_VPD_DATA);
}

TEST(VpdUpdate, TheParserFillsTheRecordWithinItsBuffer) {
  VPDINFOV2 info{};
  const Buffer vpd = buildVpd({{"PN", "OXE-1"}, {"VA", "FFV05.04.03"}}, 256);
  ASSERT_EQ(oxfuGetVPDInfoFromBuf(vpd, &info), OXFU_STATUS_SUCCESS);
  EXPECT_STREQ(info.Entries[0].Tag, "00");
  EXPECT_STREQ(info.Entries[0].Data, "Converged Network Adapter");
  EXPECT_STREQ(info.Entries[1].Description, "Part Number");
  ASSERT_TRUE(oxfuIsVPDTagAlreadyDiscovered(info, "RM"));
  const VpdEntry& version = info.Entries[info.NumEntries];
  EXPECT_STREQ(version.Tag, "RM");
  EXPECT_STREQ(version.Data, "050403");
  EXPECT_STREQ(version.Description, "Flash Image Version");

  // Many fields: the record holds what fits; a buffer cut inside a field stops the walk there.
  std::vector<sim::image::VpdField> many;
  for (char c = 'A'; c <= 'Z'; ++c) many.push_back({std::string("Y") + c, "value"});
  for (char c = 'A'; c <= 'J'; ++c) many.push_back({std::string("Z") + c, "value"});
  ASSERT_EQ(oxfuGetVPDInfoFromBuf(buildVpd(many, 1024), &info), OXFU_STATUS_SUCCESS);
  EXPECT_EQ(info.NumEntries + 1, kVpdEntries);
  const Buffer full = buildVpd(many, 1024);
  const Buffer cut(full.begin(), full.begin() + 60);
  Buffer withEnd = cut;
  withEnd.push_back(0x78);
  ASSERT_EQ(oxfuGetVPDInfoFromBuf(withEnd, &info), OXFU_STATUS_SUCCESS);
  EXPECT_LT(info.NumEntries, 6u);
  EXPECT_EQ(oxfuGetVPDInfoFromBuf(cut, &info), OXFU_STATUS_CORRUPTED_VPD);
  EXPECT_STREQ(oxfuGetVPDFieldDescripton("FFV"), "Flash Image Version");
  EXPECT_STREQ(oxfuGetVPDFieldDescripton("Q"), "UNKNOWN");
}

}  // namespace
