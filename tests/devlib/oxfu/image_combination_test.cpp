// The combination of an image's components for one adapter: what lands in the buffer, what does
// not, and the table at its start.
#include <gtest/gtest.h>

#include <cstring>

#include "image/image_builder.h"
#include "oxfu/component_validators.h"
#include "oxfu/image_combination.h"
#include "oxfu/oxfu_regions.h"

namespace {

using Buffer = std::vector<uint8_t>;

constexpr sim::image::ImageVersion kVersion{6, 1, 3};
constexpr uint16_t kCardType = 0x0001;
constexpr uint16_t kOtherCardType = 0x0002;
constexpr size_t kStampEntry = 32;  // the time stamp entry follows the region entries

TEST(ImageCombination, OnlyTheAdaptersComponentsLandAndTheTableIsRestamped) {
  const sim::Model& model = *sim::findModel("Y512");
  auto plan = sim::image::defaultCombinedPlan(model, kVersion);
  plan.components.push_back({0x72, {9, 9, 9}, kOtherCardType, 0});  // another card type
  plan.components.push_back({0x73, {9, 9, 9}, 0, 84});              // another chip revision
  plan.components.push_back({0x81, {1, 1, 1}, 0, 0});               // a code without a row
  const Buffer image = sim::image::buildCombinedImage(model, plan);

  OXFU_ADAPTER_IDENTITY identity;
  oxfuMakeAdapterIdentity(sim::kSubVendorId, model.subSystemId, uint16_t(model.code),
                          model.chipRevision, "OXE Converged Adapter", &identity);
  Buffer combined(image.size(), 0);
  const int32_t count =
      oxfuCombineK7KImageComponentsInBuffer(combined, image, 0, kCardType, identity);
  EXPECT_EQ(count, oxfuHowManyImagesForCardType(image, kCardType, model.chipRevision));
  EXPECT_EQ(count, int32_t(plan.components.size()) - 2);

  const auto places = sim::image::componentPlaces(image);
  for (size_t index = 0; index < places.size(); ++index) {
    const sim::image::ComponentPlace& place = places[index];
    SCOPED_TRACE(place.code);
    const Buffer source(image.begin() + place.offset, image.begin() + place.offset + place.size);
    const Buffer landed(combined.begin() + place.offset,
                        combined.begin() + place.offset + place.size);
    const bool personalised = place.code == 0x07 || place.code == 0x4F;
    const bool skipped = index + 3 >= places.size();  // the three added last
    if (skipped) {
      EXPECT_EQ(landed, Buffer(place.size, 0));
    } else if (personalised) {
      EXPECT_NE(landed, source);
    } else {
      EXPECT_EQ(landed, source);
    }
  }
  // The table differs from the source's only in its time stamp entry and its checksum.
  const uint16_t entries = oxfuILT_Header_GetNumOfRegionEntries(image);
  const uint16_t tableLength = oxfuILT_Header_GetTableLength(image);
  Buffer table(combined.begin(), combined.begin() + tableLength);
  Buffer original(image.begin(), image.begin() + tableLength);
  const size_t stamp = kStampEntry * entries;
  EXPECT_NE(Buffer(table.begin() + long(stamp), table.begin() + long(stamp) + 32),
            Buffer(original.begin() + long(stamp), original.begin() + long(stamp) + 32));
  for (Buffer* each : {&table, &original}) {
    std::fill_n(each->begin() + long(stamp), 32, 0);
    std::fill_n(each->begin() + 8, 2, 0);
  }
  EXPECT_EQ(table, original);
  EXPECT_EQ(oxfuHLPR_Sum16(combined, tableLength / 2), 0);
}

}  // namespace
