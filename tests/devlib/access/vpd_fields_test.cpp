// The VPD routines on byte buffers: keyword search, tags, checksum, the package version hidden in a
// vendor field, and the parsed record, also over truncated and malformed bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "access/vpd.h"
#include "base/status.h"

namespace {

using Vpd = std::array<uint8_t, kVpdSize>;
using Field = std::pair<std::string_view, std::string_view>;

constexpr uint8_t kIdTag = 0x82;
constexpr uint8_t kReadOnlyTag = 0x90;

void put(Vpd& vpd, size_t& at, std::string_view text) {
  memcpy(vpd.data() + at, text.data(), text.size());
  at += text.size();
}

void putLength(Vpd& vpd, size_t& at, size_t length) {
  vpd[at++] = uint8_t(length);
  vpd[at++] = uint8_t(length >> 8);
}

/// An identifier string, a read-only area holding `fields`, and the end tag.
Vpd makeVpd(std::string_view id, const std::vector<Field>& fields) {
  Vpd vpd{};
  size_t at = 0;
  vpd[at++] = kIdTag;
  putLength(vpd, at, id.size());
  put(vpd, at, id);
  vpd[at++] = kReadOnlyTag;
  size_t area = 0;
  for (const auto& [keyword, value] : fields) area += 3 + value.size();
  putLength(vpd, at, area);
  for (const auto& [keyword, value] : fields) {
    put(vpd, at, keyword);
    vpd[at++] = uint8_t(value.size());
    put(vpd, at, value);
  }
  vpd[at] = kVpdEndTag;
  return vpd;
}

std::string field(const Vpd& vpd, const char* keyword, uint32_t* offset = nullptr) {
  char value[kVpdValueMin];
  memset(value, '#', sizeof value);
  if (GetVpdFieldFromBuf(vpd.data(), kVpdSize, keyword, value, offset) != RVXGT_NONE) return "-";
  return std::string(value, strnlen(value, sizeof value));
}

std::vector<std::pair<std::string, std::string>> entries(const VPDINFOV2& info) {
  std::vector<std::pair<std::string, std::string>> held;
  for (uint32_t i = 0; i <= info.NumEntries && i < kVpdEntries; ++i) {
    held.emplace_back(info.Entries[i].Tag, info.Entries[i].Data);
  }
  return held;
}

TEST(VpdFieldSearch, FindsTheLastValidMatchAnywhereInTheBytes) {
  // "SN" also appears inside the later "V0" value, whose pair then wins; a shorter value replaces
  // a longer one whole.
  const Vpd vpd = makeVpd("Board", {{"SN", "SERIAL0123"},
                                    {"V0",
                                     "SN\x03"
                                     "ABC"}});
  uint32_t offset = 0;
  EXPECT_EQ(field(vpd, "SN", &offset), "ABC");
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(vpd.data()) + offset, 3), "ABC");
  EXPECT_EQ(field(vpd, "V0"),
            "SN\x03"
            "ABC");
  EXPECT_EQ(field(vpd, "PN"), "-");
}

TEST(VpdFieldSearch, SkipsOverlongValuesAndNeedsBothTags) {
  const std::string longValue(kVpdValueMin, 'L');
  const Vpd vpd = makeVpd("Board", {{"PN", "P1"}, {"PN", longValue}});
  EXPECT_EQ(field(vpd, "PN"), "P1");

  Vpd noEnd = makeVpd("Board", {{"SN", "S1"}});
  std::replace(noEnd.begin(), noEnd.end(), kVpdEndTag, uint8_t(0));
  EXPECT_EQ(field(noEnd, "SN"), "-");
  Vpd noStart = makeVpd("Board", {{"SN", "S1"}});
  noStart[0] = 0;
  EXPECT_EQ(field(noStart, "SN"), "-");
}

TEST(VpdFieldSearch, AValueCutByTheBufferEndIsReadBounded) {
  // The keyword sits in the last three bytes with a length that runs past the end.
  std::vector<uint8_t> bytes = {kIdTag, kVpdEndTag, 'S', 'N', 20};
  char value[kVpdValueMin];
  memset(value, '#', sizeof value);
  ASSERT_EQ(GetVpdFieldFromBuf(bytes.data(), uint32_t(bytes.size()), "SN", value, nullptr),
            RVXGT_NONE);
  EXPECT_STREQ(value, "");
  bytes.pop_back();  // no length byte at all
  EXPECT_EQ(GetVpdFieldFromBuf(bytes.data(), uint32_t(bytes.size()), "SN", value, nullptr),
            RVXGT_UNKNOWN);
}

TEST(VpdTags, EndTagIsTheLastOneAndChecksumCoversThroughTheRvByte) {
  Vpd vpd = makeVpd("Board", {{"PN", "P1"}, {"RV", std::string_view("\0", 1)}});
  uint32_t end = 0;
  ASSERT_EQ(VerifyVpdEndTag(kVpdSize, &end, vpd.data()), RVXGT_NONE);
  EXPECT_EQ(vpd[end], kVpdEndTag);
  EXPECT_EQ(std::count(vpd.begin() + end + 1, vpd.end(), kVpdEndTag), 0);

  // Make the bytes through the checksum byte add up to 0x100.
  const size_t rv =
      std::string_view(reinterpret_cast<const char*>(vpd.data()), kVpdSize).find("RV");
  unsigned sum = 0;
  for (size_t i = 0; i < rv + 3; ++i) sum += vpd[i];
  vpd[rv + 3] = uint8_t(0x100 - sum % 0x100);
  EXPECT_EQ(VerifyVpdChecksum(vpd.data(), kVpdSize), RVXGT_NONE);
  vpd[rv + 3] ^= 1;
  EXPECT_EQ(VerifyVpdChecksum(vpd.data(), kVpdSize), RVXGT_VPD_BAD_CHECKSUM);

  const uint8_t rvAtEnd[] = {kVpdEndTag, 'R', 'V', 1};  // no room for the checksum byte
  EXPECT_EQ(VerifyVpdChecksum(rvAtEnd, sizeof rvAtEnd), RVXGT_VPD_CORRUPTED);
  const uint8_t noEndTag[] = {'R', 'V', 1, 0};
  EXPECT_EQ(VerifyVpdChecksum(noEndTag, sizeof noEndTag), RVXGT_VPD_CORRUPTED);
  EXPECT_EQ(VerifyVpdEndTag(sizeof noEndTag, &end, noEndTag), RVXGT_VPD_CORRUPTED);
  EXPECT_EQ(end, 0u);
}

TEST(VpdTags, BlankMeansAllErasedOrAllZero) {
  const struct {
    std::vector<uint8_t> bytes;
    int blank;
  } kCases[] = {
      {{0xFF, 0xFF, 0xFF}, 1}, {{0, 0, 0}, 1},    {{0xFF, 0, 0xFF}, 0},
      {{0, 0, 1}, 0},          {{0x82, 0x82}, 0},
  };
  for (const auto& row : kCases) {
    EXPECT_EQ(isBlankVpd(row.bytes.data(), uint32_t(row.bytes.size())), row.blank);
  }
}

TEST(VpdDescriptions, ComparesTheFirstTwoCharacters) {
  EXPECT_STREQ(RVGetVPDFieldDescripton("SN"), "Serial Number");
  EXPECT_STREQ(RVGetVPDFieldDescripton("FFV"), "Flash Image Version");
  EXPECT_STREQ(RVGetVPDFieldDescripton("V9"), "Flash Image Version");
  EXPECT_STREQ(RVGetVPDFieldDescripton("RWX"), "Remaining RW Data");
  EXPECT_STREQ(RVGetVPDFieldDescripton("ZZ"), "UNKNOWN");
  EXPECT_STREQ(RVGetVPDFieldDescripton(nullptr), "UNKNOWN");
}

TEST(VpdPackageVersion, EmbeddedInTheFirstVendorFieldThatHoldsOne) {
  // "VV" is tried before "VA"; "VB" does not hold a version and "VW" is never tried.
  const struct {
    std::vector<Field> fields;
    const char* version;  // null: none found
  } kCases[] = {
      {{{"VA", "FFV04.02.07"}}, "040207"},
      {{{"VB", "04.02.07"}, {"VC", "FFV01.02.03"}}, "010203"},
      {{{"VA", "FFV04.02.07"}, {"VV", "FFV09.08.07"}}, "090807"},
      {{{"VW", "FFV04.02.07"}}, nullptr},
      {{}, nullptr},
  };
  for (const auto& row : kCases) {
    const Vpd vpd = makeVpd("Board", row.fields);
    char version[kPackageVersionChars] = {'0', '0', '0', '0', '0', '0'};
    const RVXGT_STATUS found = oxutil_GetVPDEmbeddedFlashPackageVersion(vpd.data(), version);
    EXPECT_EQ(found, row.version ? 0u : 1u);
    EXPECT_EQ(std::string(version, sizeof version), row.version ? row.version : "000000");
  }
}

TEST(VpdRecord, WalksTheReadOnlyAreaThenAddsWhatItFoundElsewhere) {
  // The "EC" field lies beyond the read-only area's length, so only the search finds it.
  Vpd vpd = makeVpd("Adapter Y512", {{"PN", "P-100"}, {"SN", "SER0001"}, {"VA", "FFV04.02.07"}});
  const size_t end = std::find(vpd.begin(), vpd.end(), kVpdEndTag) - vpd.begin();
  memcpy(vpd.data() + end,
         "EC\x02"
         "E1",
         5);
  vpd[end + 5] = kVpdEndTag;

  VPDINFOV2 info;
  memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(parseVpdInfo(vpd, &info), RVXGT_NONE);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00", "Adapter Y512"}, {"PN", "P-100"}, {"SN", "SER0001"},
      {"VA", "FFV04.02.07"},  {"EC", "E1"},    {"RM", "040207"}};
  EXPECT_EQ(entries(info), expected);
  EXPECT_EQ(info.NumEntries, 5u);
  EXPECT_STREQ(info.Entries[0].Description, "Description");
  EXPECT_STREQ(info.Entries[5].Description, "Flash Image Version");
  EXPECT_EQ(oxutil_IsVPDTagAlreadyDiscovered(&info, "EC"), 1);
  EXPECT_EQ(oxutil_IsVPDTagAlreadyDiscovered(&info, "RM"), 1);
  EXPECT_EQ(oxutil_IsVPDTagAlreadyDiscovered(&info, "V9"), 0);
}

TEST(VpdRecord, HoldsThirtyEntriesAtMost) {
  std::vector<std::string> names;
  std::vector<Field> fields;
  for (int i = 0; i < 31; ++i) names.push_back({char('A' + i % 26), char('a' + i / 26)});
  for (const std::string& name : names) fields.emplace_back(name, "v");
  VPDINFOV2 info{};
  ASSERT_EQ(parseVpdInfo(makeVpd("Board", fields), &info), RVXGT_NONE);
  EXPECT_EQ(info.NumEntries, kVpdEntries - 1);
  EXPECT_EQ(std::string(info.Entries[kVpdEntries - 1].Tag), names[kVpdEntries - 2]);
}

TEST(VpdRecord, RefusesMalformedBytesWithAStatus) {
  // Unreadable (all zero): only the empty identifier entry, and no end tag.
  VPDINFOV2 info{};
  EXPECT_EQ(parseVpdInfo(Vpd{}, &info), RVXGT_VPD_CORRUPTED);
  EXPECT_EQ(info.NumEntries, 0u);
  EXPECT_STREQ(info.Entries[0].Tag, "00");
  EXPECT_STREQ(info.Entries[0].Data, "");

  // An identifier string too long to leave room for anything else.
  Vpd tooLong = makeVpd("Board", {{"SN", "S"}});
  tooLong[1] = 1015 & 0xFF;
  tooLong[2] = 1015 >> 8;
  EXPECT_EQ(parseVpdInfo(tooLong, &info), RVXGT_UNKNOWN);
  tooLong[1] = 1014 & 0xFF;
  EXPECT_EQ(parseVpdInfo(tooLong, &info), RVXGT_NONE);

  // A read-only area and a field that claim to run past the end are cut at it.
  Vpd cut{};
  cut[0] = kIdTag;
  cut[3] = kReadOnlyTag;
  cut[4] = 0xFF;
  cut[5] = 0xFF;
  for (size_t i = 6; i + 3 <= kVpdSize; i += 3) {
    cut[i] = 'Q';
    cut[i + 1] = 'Q';
    cut[i + 2] = 0xFF;
  }
  cut[kVpdSize - 1] = kVpdEndTag;
  EXPECT_EQ(parseVpdInfo(cut, &info), RVXGT_NONE);
  EXPECT_GE(info.NumEntries, 1u);

  // Random bytes only ever give a status.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    Vpd noise;
    for (uint8_t& byte : noise) byte = uint8_t(random());
    if (round % 2) {
      noise[0] = kIdTag;
      noise[1] = uint8_t(random() % 40);
      noise[2] = 0;
    }
    parseVpdInfo(noise, &info);
    EXPECT_LE(info.NumEntries, kVpdEntries - 1);
  }
}

}  // namespace
