// The family drivers and the read-back comparison on a card of the tests' own: a full update of
// each converged model, the images that must be refused with the card left as it was, and the
// failures met half-way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/family_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"
#include "test_card.h"

namespace {

using testcard::Buffer;
using testcard::Card;

constexpr sim::image::ImageVersion kNewVersion{6, 1, 3};
constexpr char kModelText[] = "OXE Converged Adapter";
constexpr char kDefaultsMarker[] = "MEOXC ";
constexpr size_t kDefaultsSkip = 2;
constexpr size_t kDefaultsSize = 512;

const sim::Model& model(std::string_view name) { return *sim::findModel(name); }

uint32_t update(const sim::Model& adapter, Card& card, const Buffer& image,
                uint16_t chipRevision = 0) {
  const uint16_t revision = chipRevision != 0 ? chipRevision : adapter.chipRevision;
  const auto driver = adapter.family == sim::Family::kK7K     ? oxfuFlashUpdateK7K
                      : adapter.family == sim::Family::kBrisa ? oxfuFlashUpdateBrisa
                                                              : oxfuFlashUpdateCorra;
  return driver(card.context(), card.entry(), uint32_t(adapter.code), adapter.subSystemId,
                sim::kSubVendorId, revision, kModelText, uint32_t(image.size()), image.data(),
                testcard::recordProgress);
}

uint32_t compare(const sim::Model& adapter, Card& card, const Buffer& image) {
  return oxfuPostValidateFlash(card.context(), card.entry(), uint32_t(adapter.code),
                               adapter.subSystemId, sim::kSubVendorId, adapter.chipRevision,
                               kModelText, uint32_t(image.size()), image.data());
}

Buffer defaultImage(const sim::Model& adapter) {
  return sim::image::buildCombinedImage(adapter,
                                        sim::image::defaultCombinedPlan(adapter, kNewVersion));
}

/// The 512 bytes of OXC defaults after the first marker of a region, or none.
std::optional<Buffer> oxcDefaults(const Buffer& region) {
  const std::string_view text(reinterpret_cast<const char*>(region.data()), region.size());
  const size_t at = text.find(kDefaultsMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const auto start = region.begin() + long(at + kDefaultsSkip);
  return Buffer(start, start + kDefaultsSize);
}

std::string versionText(const char* format) {
  char text[16];
  snprintf(text, sizeof text, format, kNewVersion.major, kNewVersion.minor, kNewVersion.sub);
  return text;
}

struct FullUpdate {
  const char* model;
  std::vector<uint8_t> writes;
  std::vector<uint32_t> progress;
  std::vector<uint8_t> keptDefaults;   ///< boot regions that keep the card's OXC defaults
  std::vector<const char*> newFields;  ///< VPD fields that take the image's versions
};

const FullUpdate kFullUpdates[] = {
    {"Y512",
     {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97, 0x81},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {0x07},
     {"V4", "V5"}},
    {"Y623",
     {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01, 0x97, 0x81},
     {1, 11, 4, 2, 3, 5, 6, 7, 12, 13, 8, 9, 14, 15, 10},
     {0x07, 0xA2},
     {"V1", "V3", "V4", "V5"}},
    {"Y734",
     {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0xB1, 0x81},
     {1, 4, 2, 3, 5, 6, 7, 8, 16, 17, 9, 10},
     {0x4F, 0xA2},
     {"V4", "V5"}},
};

// Every region of the family's order is written from the image, the boot regions that keep them
// keep the card's own OXC defaults, the VPD takes the versions of the components the image holds
// and leaves the others, and the comparison then finds the card as the update left it.
TEST(FamilyUpdate, EachConvergedModelTakesItsImageInTheFamilysOrder) {
  for (const FullUpdate& expected : kFullUpdates) {
    SCOPED_TRACE(expected.model);
    const sim::Model& adapter = model(expected.model);
    Card card(adapter);
    const Buffer image = defaultImage(adapter);
    const Buffer factoryVpd = *card.region(0x81);
    std::vector<std::pair<uint8_t, Buffer>> factoryDefaults;
    for (uint8_t code : expected.keptDefaults) {
      factoryDefaults.emplace_back(code, *oxcDefaults(*card.region(code)));
    }

    ASSERT_EQ(update(adapter, card, image), OXFU_STATUS_SUCCESS);
    EXPECT_EQ(card.writes, expected.writes);
    EXPECT_EQ(card.progress, expected.progress);

    for (const sim::image::ComponentPlace& place : sim::image::componentPlaces(image)) {
      if (place.code == 0x07 || place.code == 0x2E || place.code == 0x4F || place.code == 0xA2) {
        continue;  // personalised
      }
      const Buffer& region = *card.region(place.code);
      SCOPED_TRACE(place.code);
      EXPECT_EQ(Buffer(region.begin(), region.begin() + place.size),
                Buffer(image.begin() + place.offset, image.begin() + place.offset + place.size));
      EXPECT_TRUE(std::all_of(region.begin() + place.size, region.end(),
                              [](uint8_t byte) { return byte == 0xFF; }));
    }
    for (const auto& [code, defaults] : factoryDefaults) {
      EXPECT_EQ(oxcDefaults(*card.region(code)), defaults) << int(code);
    }

    const Buffer& vpd = *card.region(0x81);
    EXPECT_EQ(testcard::vpdField(vpd, "RM"), versionText("%02d%02d%02d"));
    EXPECT_TRUE(testcard::vpdChecksumHolds(vpd));
    for (const char* keyword : {"PN", "SN", "V1", "V3", "V4", "V5"}) {
      const bool renewed = std::find_if(expected.newFields.begin(), expected.newFields.end(),
                                        [&](const char* field) {
                                          return strcmp(field, keyword) == 0;
                                        }) != expected.newFields.end();
      const std::string now = *testcard::vpdField(vpd, keyword);
      if (!renewed) {
        EXPECT_EQ(now, *testcard::vpdField(factoryVpd, keyword)) << keyword;
      } else {
        EXPECT_EQ(now, versionText(strcmp(keyword, "V3") == 0 ? "%02d.%02d.%02d" : "%02d.%02d"))
            << keyword;
      }
    }

    card.progress.clear();
    EXPECT_EQ(compare(adapter, card, image), OXFU_STATUS_SUCCESS);
    (*card.region(0x72))[100] ^= 1;
    EXPECT_EQ(compare(adapter, card, image), OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH);
    card.failReads = {0x72};
    EXPECT_EQ(compare(adapter, card, image), OXFU_STATUS_ERROR_READ_CARD_FLASH);
    EXPECT_TRUE(card.progress.empty());
  }
}

/// Changes the card so that region `code` holds `size` bytes.
void resizeRegion(Card& card, uint8_t code, size_t size) { card.region(code)->resize(size, 0xFF); }

size_t componentSize(const Buffer& image, uint8_t code) {
  for (const auto& place : sim::image::componentPlaces(image)) {
    if (place.code == code) return place.size;
  }
  return 0;
}

// Nothing is written for an image that fails any check, and the card keeps every byte; progress
// still opens and closes.
TEST(FamilyUpdate, ARefusedImageLeavesEveryByteOfTheCard) {
  struct Case {
    const char* name;
    const char* model;
    const char* imageModel;
    void (*damage)(Buffer& image, Card& card);
    uint32_t status;
  };
  const Case kCases[] = {
      {"for another family", "Y623", "Y512", [](Buffer&, Card&) {},
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {"for another family", "Y734", "Y623", [](Buffer&, Card&) {},
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {"truncated by a byte", "Y512", "Y512", [](Buffer& image, Card&) { image.pop_back(); },
       OXFU_STATUS_VALIDATE_FLASH_IMAGE},
      {"truncated to half", "Y623", "Y623",
       [](Buffer& image, Card&) { image.resize(image.size() / 2); },
       OXFU_STATUS_VALIDATE_FLASH_IMAGE},
      {"firmware too large for its region", "Y734", "Y734",
       [](Buffer& image, Card& card) { resizeRegion(card, 0x97, componentSize(image, 0x97) - 4); },
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      // The component alone fits; with the table appended after it, it does not.
      {"boot code and its table too large", "Y512", "Y512",
       [](Buffer& image, Card& card) { resizeRegion(card, 0x2E, componentSize(image, 0x2E) + 8); },
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      // The first region of the code fits; the second one that the update would write does not.
      {"second region of a code too small", "Y623", "Y623",
       [](Buffer& image, Card& card) {
         card.addRegion(0x72, Buffer(componentSize(image, 0x72) / 2, 0xFF));
       },
       OXFU_STATUS_INCORRECT_FLASH_IMAGE},
      {"failing its validator", "Y512", "Y512",
       [](Buffer& image, Card&) {
         for (const auto& place : sim::image::componentPlaces(image)) {
           if (place.code == 0x97) image[place.offset + 40] ^= 0x10;
         }
       },
       OXFU_STATUS_VALIDATE_FLASH_IMAGE},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(std::string(test.name) + " on " + test.model);
    const sim::Model& adapter = model(test.model);
    Card card(adapter);
    Buffer image = defaultImage(model(test.imageModel));
    test.damage(image, card);
    const std::vector<Buffer> before = card.snapshot();
    EXPECT_EQ(update(adapter, card, image), test.status);
    EXPECT_TRUE(card.writes.empty());
    EXPECT_TRUE(card.snapshot() == before);
    EXPECT_EQ(card.progress, (std::vector<uint32_t>{1, 10}));
  }
}

// What goes wrong half-way: the regions written before stay, those after are not written, and the
// result is the region's status, except where a failure is only logged.
TEST(FamilyUpdate, AFailureHalfWayEndsWithTheRegionsStatus) {
  struct Case {
    const char* name;
    const char* model;
    void (*fault)(Card& card);
    uint32_t status;
    std::vector<uint8_t> writes;
  };
  const Case kCases[] = {
      {"FCoE boot code unreadable",
       "Y512",
       [](Card& card) { card.failReads = {0x07}; },
       OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION,
       {}},
      {"FCoE boot code unreadable",
       "Y623",
       [](Card& card) { card.failReads = {0xA2}; },
       OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION,
       {0x07, 0x2E}},
      // Corra writes its boot code without the old defaults.
      {"iSCSI boot code unreadable",
       "Y734",
       [](Card& card) { card.failReads = {0x4F}; },
       OXFU_STATUS_SUCCESS,
       {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0xB1, 0x81}},
      {"firmware write fails",
       "Y623",
       [](Card& card) { card.failWrites = {0x97}; },
       OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION,
       {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01}},
      {"boot loader write fails",
       "Y734",
       [](Card& card) { card.failWrites = {0x72}; },
       OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION,
       {0x2E, 0xA2, 0x4F, 0x70}},
      {"CRBinit write fails",
       "Y512",
       [](Card& card) { card.failWrites = {0x70}; },
       OXFU_STATUS_SUCCESS,
       {0x07, 0x4F, 0x2E, 0x72, 0x73, 0x97, 0x81}},
      {"CRBinit write fails",
       "Y734",
       [](Card& card) { card.failWrites = {0x70}; },
       OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION,
       {0x2E, 0xA2, 0x4F}},
      {"VPD blank",
       "Y512",
       [](Card& card) { std::fill_n(card.region(0x81)->begin(), 0x1000, 0xFF); },
       OXFU_STATUS_SUCCESS,
       {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97}},
      {"VPD blank",
       "Y734",
       [](Card& card) { std::fill_n(card.region(0x81)->begin(), 0x1000, 0xFF); },
       kOxfuVpdUpdateFailed,
       {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0xB1}},
      {"no reset sequence region",
       "Y734",
       [](Card& card) { std::erase_if(card.regions, [](auto& r) { return r.code == 0xB1; }); },
       OXFU_STATUS_SUCCESS,
       {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0xA3, 0x81}},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(std::string(test.name) + " on " + test.model);
    const sim::Model& adapter = model(test.model);
    Card card(adapter);
    const Buffer image = defaultImage(adapter);
    test.fault(card);
    EXPECT_EQ(update(adapter, card, image), test.status);
    EXPECT_EQ(card.writes, test.writes);
    EXPECT_EQ(card.progress.back(), OXFU_STEP_COMPLETE);
  }
}

// The Brisa iSCSI function skips the CRBinit region while its running firmware is 5.2.14 to
// 5.2.18 or 5.6.2; the entry's answer comes first, the firmware region's header otherwise.
// A boot code whose appended table ends exactly at its region's end compares as written.
TEST(FamilyUpdate, ATableThatFillsItsRegionComparesAsWritten) {
  const sim::Model& adapter = model("Y512");
  Card card(adapter);
  const Buffer image = defaultImage(adapter);
  resizeRegion(card, 0x2E, componentSize(image, 0x2E) + oxfuILT_Header_GetTableLength(image));
  ASSERT_EQ(update(adapter, card, image), OXFU_STATUS_SUCCESS);
  EXPECT_EQ(compare(adapter, card, image), OXFU_STATUS_SUCCESS);
}

TEST(FamilyUpdate, BrisaSkipsTheCrbInitUnderSomeRunningFirmware) {
  struct Case {
    std::array<uint32_t, 3> running;
    bool written;
  };
  const Case kCases[] = {{{5, 2, 13}, true}, {{5, 2, 14}, false}, {{5, 2, 18}, false},
                         {{5, 2, 19}, true}, {{5, 6, 2}, false},  {{5, 6, 3}, true}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(std::to_string(test.running[1]) + "." + std::to_string(test.running[2]));
    const sim::Model& adapter = model("Y623");
    Card card(adapter);
    card.running = test.running;
    ASSERT_EQ(update(adapter, card, defaultImage(adapter)), OXFU_STATUS_SUCCESS);
    EXPECT_EQ(std::count(card.writes.begin(), card.writes.end(), 0x70), test.written ? 1 : 0);
    EXPECT_EQ(std::count(card.progress.begin(), card.progress.end(), OXFU_STEP_CRBINIT),
              test.written ? 1 : 0);
  }

  const sim::Model& adapter = model("Y623");
  Card card(adapter);
  Buffer& firmware = *card.region(0x97);
  firmware[4] = 5, firmware[5] = 6, firmware[6] = 2, firmware[7] = 0;
  uint32_t major = 0, minor = 0, sub = 0;
  ASSERT_EQ(oxfuGetAdapterFWVersion(card.context(), card.entry(), uint32_t(adapter.code), 2, &major,
                                    &minor, &sub),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ((std::array{major, minor, sub}), (std::array<uint32_t, 3>{5, 6, 2}));
}

// Of two components of one code, only the one for the adapter's card type is written; a K7K chip
// of a revision without a firmware region gets everything but the firmware.
TEST(FamilyUpdate, OnlyTheComponentsForThisAdapterAreWritten) {
  const sim::Model& adapter = model("Y512");
  auto plan = sim::image::defaultCombinedPlan(adapter, kNewVersion);
  plan.components.push_back({0x72, {9, 9, 9}, uint16_t(plan.cardType << 1), 0});
  plan.components.insert(plan.components.begin(),
                         {0x73, {9, 9, 9}, uint16_t(plan.cardType << 1), 0});
  const Buffer image = sim::image::buildCombinedImage(adapter, plan);
  {
    Card card(adapter);
    ASSERT_EQ(update(adapter, card, image), OXFU_STATUS_SUCCESS);
    EXPECT_EQ(std::count(card.writes.begin(), card.writes.end(), 0x72), 1);
    EXPECT_EQ(std::count(card.writes.begin(), card.writes.end(), 0x73), 1);
    const Buffer& bootLoader = *card.region(0x72);
    EXPECT_EQ(bootLoader[bootLoader.size() - 32 + 4], kNewVersion.major);
  }
  Card card(adapter);
  ASSERT_EQ(update(adapter, card, defaultImage(adapter), 80), OXFU_STATUS_SUCCESS);
  EXPECT_EQ(card.writes, (std::vector<uint8_t>{0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x81}));
}

TEST(FamilyUpdate, SequencesFollowTheFamilyAndTheChipRevision) {
  auto k7k = [](uint16_t revision, uint32_t skip) {
    std::vector<uint32_t> codes(kMaxSequence);
    uint32_t count = 0;
    oxfuInitK7KFlashUpdateSequence(codes.data(), &count, revision, skip);
    codes.resize(count);
    return codes;
  };
  EXPECT_EQ(k7k(84, 0), (std::vector<uint32_t>{0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x74, 0x81}));
  EXPECT_EQ(k7k(88, 1), (std::vector<uint32_t>{0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97}));
  EXPECT_EQ(k7k(93, 1), (std::vector<uint32_t>{0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97}));
  EXPECT_EQ(k7k(80, 0), (std::vector<uint32_t>{0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x81}));
  std::vector<uint32_t> codes(kMaxSequence);
  uint32_t count = 0;
  oxfuInitBrisaFlashUpdateSequence(codes.data(), &count, 1);
  EXPECT_EQ(count, 10u);
  oxfuInitBrisaFlashUpdateSequence(codes.data(), &count, 0);
  EXPECT_EQ(count, 13u);
  EXPECT_EQ(codes[12], 0x16u);
  oxfuInitCorraFlashUpdateSequence(codes.data(), &count);
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(codes[9], 0x81u);

  EXPECT_EQ(oxfuGetUpdateErrorCode(0x07, kBrisaIscsiDeviceId),
            OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION);
  EXPECT_EQ(oxfuGetUpdateErrorCode(0x07, kCorraIscsiDeviceId),
            OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION);
  EXPECT_EQ(oxfuGetUpdateErrorCode(0xB1, kCorraIscsiDeviceId),
            OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION);
  EXPECT_EQ(oxfuGetUpdateErrorCode(0x65, kCorraIscsiDeviceId), OXFU_STATUS_FAIL);
}

}  // namespace
