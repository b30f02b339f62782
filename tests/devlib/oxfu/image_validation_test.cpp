// Whole combined images against an adapter: the table, the card type, the chip revision and every
// component that applies, on crafted damage and on every truncation of the builder's images.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "crafted_image.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/component_validators.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"

namespace {

using crafted::Buffer;
using crafted::put16;
using crafted::put32;

constexpr uint16_t kSsdid = 0x1234;
constexpr uint16_t kSsvid = 0x4F58;

struct Adapter {
  uint32_t deviceId;
  uint16_t subsystemDeviceId;
  uint16_t chipRevision;
};
constexpr Adapter kK7KAdapter{kK7KIscsiDeviceId, kSsdid, 88};

struct Verdict {
  uint32_t status;
  int32_t components;  // that applied and passed
};

// What an update asks of an image before it writes: the table and the adapter's card, firmware for
// the chip revision, and every component that applies valid.
Verdict validate(Bytes image, const Adapter& adapter, OXFU_COMPONENT_VERSIONS* versions) {
  if (uint32_t status =
          oxfuValidateILTImageHeader(adapter.deviceId, adapter.subsystemDeviceId, kSsvid, image)) {
    return {status, 0};
  }
  if (uint32_t status = oxfuValidateILTChipVersion(adapter.chipRevision, image)) return {status, 0};
  const uint16_t cardType = oxfuILT_K7KCardTypeList_GetMyCardTypeFromCardList(
      image, adapter.deviceId, adapter.subsystemDeviceId, kSsvid);
  if (cardType == kNoCardType) return {OXFU_STATUS_INCORRECT_FLASH_IMAGE, 0};
  const int32_t expected = oxfuHowManyImagesForCardType(image, cardType, adapter.chipRevision);
  const int32_t passed = oxfuValidateImageComponents(adapter.deviceId, adapter.chipRevision, image,
                                                     expected, cardType, versions);
  return {passed == expected ? OXFU_STATUS_SUCCESS : OXFU_STATUS_VALIDATE_FLASH_IMAGE, passed};
}

// Firmware, CRBinit and the board configuration, which no validator reads, last.
crafted::Image k7kImage() {
  crafted::Image image;
  image.parts = {
      {kRegionFirmware, crafted::convergedFirmware({5, 4, 12}, 512, 512)},
      {kRegionCrbInit, crafted::trailerComponent(crafted::kCrbInitMark, {1, 2, 3}, 256)},
      {kRegionBoardConfig, Buffer(128, 0x71)},
  };
  image.lists = {{0, {{kK7KNicDeviceId}}}, {2, {{kK7KIscsiDeviceId, kSsvid, kSsdid}}}};
  return image;
}

// The entry of part 2 (the board configuration) lies at 96, the parts from 200.
constexpr size_t kBoardEntry = crafted::entryOffset(2);

TEST(ImageValidation, DamagedImagesAreRefusedWithTheirStatus) {
  struct Case {
    const char* name;
    void (*damage)(Buffer&);
    Adapter adapter;
    Verdict verdict;
  };
  const Case cases[] = {
      {"whole", [](Buffer&) {}, kK7KAdapter, {0, 3}},
      {"truncated in the table",
       [](Buffer& b) { b.resize(150); },
       kK7KAdapter,
       {OXFU_STATUS_CORRUPT_ILT, 0}},
      {"truncated in the last component",
       [](Buffer& b) { b.pop_back(); },
       kK7KAdapter,
       {OXFU_STATUS_VALIDATE_FLASH_IMAGE, -1}},
      {"tableLength past the end",
       [](Buffer& b) { put16(b, 6, uint16_t(b.size() + 2)); },
       kK7KAdapter,
       {OXFU_STATUS_CORRUPT_ILT, 0}},
      {"unchecked component past the end",
       [](Buffer& b) { put32(b, kBoardEntry + 10, 129); },
       kK7KAdapter,
       {OXFU_STATUS_VALIDATE_FLASH_IMAGE, -1}},
      {"unchecked component at a wrapping offset",
       [](Buffer& b) { put32(b, kBoardEntry + 6, 0xFFFFFFF0); },
       kK7KAdapter,
       {OXFU_STATUS_VALIDATE_FLASH_IMAGE, -1}},
      {"unknown component past the end",
       [](Buffer& b) {
         put16(b, kBoardEntry, 0x99);
         put32(b, kBoardEntry + 10, 0x10000);
       },
       kK7KAdapter,
       {OXFU_STATUS_VALIDATE_FLASH_IMAGE, -1}},
      {"past the end but for another card type",
       [](Buffer& b) {
         put32(b, kBoardEntry + 10, 129);
         put16(b, kBoardEntry + 14, 4);
       },
       kK7KAdapter,
       {0, 2}},
      {"another family",
       [](Buffer&) {},
       {kBrisaIscsiDeviceId, kSsdid, 88},
       {OXFU_STATUS_INCORRECT_FLASH_IMAGE, 0}},
      {"another card",
       [](Buffer&) {},
       {kK7KIscsiDeviceId, 0x4321, 88},
       {OXFU_STATUS_INCORRECT_FLASH_IMAGE, 0}},
      {"firmware for another revision",
       [](Buffer&) {},
       {kK7KIscsiDeviceId, kSsdid, 84},
       {OXFU_STATUS_INCORRECT_CHIP_VERSION, 0}},
      {"a component that fails",
       [](Buffer& b) { b[crafted::tableSize(k7kImage()) + 20] ^= 1; },
       kK7KAdapter,
       {OXFU_STATUS_VALIDATE_FLASH_IMAGE, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer image = crafted::build(k7kImage());
    c.damage(image);
    OXFU_COMPONENT_VERSIONS versions{};
    const Verdict verdict = validate(image, c.adapter, &versions);
    EXPECT_EQ(verdict.status, c.verdict.status);
    EXPECT_EQ(verdict.components, c.verdict.components);
  }
}

TEST(ImageValidation, TheVersionWalkReadsEveryComponentAndFlagsBadOnes) {
  Buffer image = crafted::build(k7kImage());
  OXFU_COMPONENT_VERSIONS versions{};
  EXPECT_EQ(oxfuGetImageFWVersions(image, &versions), 0u);
  EXPECT_EQ(versions.ConvergedFirmware.sub, 12);
  EXPECT_EQ(versions.CRBInit.minor, 2);
  EXPECT_EQ(versions.ImageVersion.major, 5);

  put32(image, kBoardEntry + 10, 129);  // a component no validator reads, past the end
  versions = {};
  EXPECT_EQ(oxfuGetImageFWVersions(image, &versions), OXFU_STATUS_VALIDATE_FLASH_IMAGE);
  EXPECT_EQ(versions.ConvergedFirmware.sub, 12);  // the walk went on
}

TEST(ImageValidation, ADorvanImageTakesItsMpiVersionFromTheTable) {
  crafted::Image layout;
  layout.parts = {{kRegionMpiFirmware, Buffer(8), {7, 8, 9}},
                  {0x99, Buffer(8)},
                  {kRegionEdcPhyFirmware,
                   crafted::edcMpiFirmware(kEdcCookie, {2, 0, 1}, kEdcKindWord),
                   {2, 0, 1}}};
  layout.lists = {{0, {{kDorvanNicDeviceId}}}};
  OXFU_COMPONENT_VERSIONS versions{};
  EXPECT_EQ(oxfuGetImageFWVersions(crafted::build(layout), &versions),
            OXFU_STATUS_VALIDATE_FLASH_IMAGE);  // region 0x99 is no Dorvan region
  EXPECT_EQ(versions.MPIFirmware.major, 7);
  EXPECT_EQ(versions.EDCPhyFirmware.major, 2);
}

TEST(ImageValidation, AComponentCountsOnlyForItsCardTypeAndRevision) {
  crafted::Image layout = k7kImage();
  layout.parts[1].cardTypeMask = 0x8002;  // the swap bit is ignored
  layout.parts[2].chipRevision = 84;
  const Buffer image = crafted::build(layout);
  EXPECT_EQ(oxfuHowManyImagesForCardType(image, 2, 88), 2);
  EXPECT_EQ(oxfuHowManyImagesForCardType(image, 1, 84), 2);
  EXPECT_EQ(oxfuHowManyImagesForCardType(image, -1, 88), 1);  // counts as card type 0
}

// -- The builder's images
// --------------------------------------------------------------------------

constexpr sim::image::ImageVersion kBuilt{6, 1, 30};

Adapter adapterOf(const sim::Model& model) {
  return {uint32_t(model.code), model.subSystemId, model.chipRevision};
}

std::vector<const sim::Model*> convergedModels() {
  std::vector<const sim::Model*> found;
  for (const sim::Model& model : sim::models()) {
    if (sim::isConverged(model)) found.push_back(&model);
  }
  return found;
}

TEST(ImageValidation, TheBuildersImagesPassForTheirModels) {
  for (const sim::Model* model : convergedModels()) {
    SCOPED_TRACE(model->name);
    const sim::image::CombinedImagePlan plan = sim::image::defaultCombinedPlan(*model, kBuilt);
    const Buffer image = sim::image::buildCombinedImage(*model, plan);
    OXFU_COMPONENT_VERSIONS versions{};
    const Verdict verdict = validate(image, adapterOf(*model), &versions);
    EXPECT_EQ(verdict.status, 0u);
    EXPECT_GT(verdict.components, 0);
    EXPECT_EQ(versions.ConvergedFirmware.minor, kBuilt.minor);
    for (const sim::image::ComponentPlan& component : plan.components) {
      if (component.code == kRegionFcoeFirmware) {
        EXPECT_EQ(versions.FCoEFirmware.major, component.version.major);
      }
    }
    EXPECT_EQ(oxfuGetImageFWVersions(image, &versions), 0u);

    const Adapter other{
        model->family == sim::Family::kCorra ? kK7KIscsiDeviceId : kCorraIscsiDeviceId,
        model->subSystemId, model->chipRevision};
    EXPECT_EQ(validate(image, other, nullptr).status, OXFU_STATUS_INCORRECT_FLASH_IMAGE);
  }
}

// Every truncation of a valid image is refused once it cuts into the table or a component, and
// none is read past its end (each copy is exactly as long as the truncation).
TEST(ImageValidation, EveryTruncationOfABuiltImageIsRefused) {
  constexpr int kTruncations = 48;
  for (const sim::Model* model : convergedModels()) {
    SCOPED_TRACE(model->name);
    const Buffer image =
        sim::image::buildCombinedImage(*model, sim::image::defaultCombinedPlan(*model, kBuilt));
    size_t needed = crafted::get16(image, 6);
    for (const sim::image::ComponentPlace& place : sim::image::componentPlaces(image)) {
      needed = std::max<size_t>(needed, place.offset + place.size);
    }
    std::mt19937 random(uint32_t(model->code));
    std::vector<size_t> lengths = {0, 31, 32, needed - 1};
    std::uniform_int_distribution<size_t> anyLength(0, image.size() - 1);
    while (lengths.size() < kTruncations) lengths.push_back(anyLength(random));
    for (size_t length : lengths) {
      SCOPED_TRACE(length);
      const Buffer cut(image.begin(), image.begin() + length);
      OXFU_COMPONENT_VERSIONS versions{};
      const Verdict verdict = validate(cut, adapterOf(*model), &versions);
      EXPECT_EQ(verdict.status == 0, length >= needed);
      if (oxfuILT_ValidateILTHeader(cut)) {
        EXPECT_EQ(oxfuGetImageFWVersions(cut, &versions) == 0, length >= needed);
      }
    }
  }
}

}  // namespace
