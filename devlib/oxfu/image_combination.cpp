// The combination of the components that concern one adapter into the buffer an update writes
// from: the one walk over the table, and the dispatcher that picks each component's copy operation
// from its family's table.
#include "oxfu/image_combination.h"

#include "oxfu/oxfu_utils.h"
#include "oxfu/region_writers.h"

namespace {

/// The name each family's dispatcher writes its messages under.
const char* dispatcherName(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kBrisa:
      return "CombineBrisaImage";
    case OxfuFamily::kCorra:
      return "oxfuCombineCorraImage";
    default:
      return "CombineK7KImage";
  }
}

uint32_t combineImage(OxfuFamily family, MutableBytes destination, const ILT_Region_t& region,
                      Bytes image, const OXFU_ADAPTER_IDENTITY& identity) {
  const char* name = dispatcherName(family);
  oxfuLogMessage(kOxfuDetail, "%s: region type=0x%x", name, region.RegionType);
  const CombineRow* row = region.RegionType <= UINT8_MAX
                              ? findCombineRow(family, static_cast<uint8_t>(region.RegionType))
                              : nullptr;
  if (row == nullptr) {
    // Nothing reads such a component: the VPD regions, for one, are rewritten from the card's own.
    oxfuLogMessage(kOxfuWarning, "%s: Unrecognized Image Region Type 0x%x", name,
                   region.RegionType);
    return 0;
  }
  oxfuLogMessage(kOxfuDetail, "%s: Updating %s...", name, row->label);
  if (copyComponent(row->copy, destination, image, region, identity, row->stampedDeviceId) == 0) {
    return row->failure;
  }
  oxfuLogMessage(kOxfuDetail, "%s: %s updated", name, row->label);
  return 0;
}

/// Whether the table and its time stamp entry lie in both buffers, so that they can be copied.
bool tableFits(MutableBytes destination, Bytes image) {
  const uint32_t entries = oxfuILT_Header_GetNumOfRegionEntries(image);
  const uint64_t table = oxfuILT_Header_GetTableLength(image);
  const uint64_t stampEnd = iltTimestampOffset(entries) + sizeof(ILT_Timestamp_t);
  return destination.size() >= image.size() && fits(image, 0, table) && fits(image, 0, stampEnd);
}

}  // namespace

int32_t combineImageComponents(OxfuFamily family, MutableBytes destination, Bytes image,
                               uint16_t cardType, const OXFU_ADAPTER_IDENTITY& identity) {
  oxfuLogMessage(kOxfuDetail, "CombineK7KImageComponentsInBuffer: cardtype %d", cardType);
  if (!tableFits(destination, image)) {
    oxfuLogMessage(kOxfuError, "CombineK7KImageComponentsInBuffer: the table leaves the image");
    return -1;
  }
  const int32_t entries = oxfuILT_Header_GetNumOfRegionEntries(image);
  int32_t combined = 0;
  for (int32_t index = 0; index < entries - 1; ++index) {
    const std::optional<ILT_Region_t> region = oxfuILT_Region_GetRegionByIndex(image, index);
    if (!region) return -1;
    if (!iltRegionApplies(*region, identity.chipRevision, cardType)) continue;
    const OXFU_ADAPTER_IDENTITY copy = identity;
    const uint32_t failure = combineImage(family, destination, *region, image, copy);
    if (failure != 0) {
      oxfuLogMessage(kOxfuDetail, "CombineK7KImageComponentsInBuffer: CombineK7KImage failed!");
      return -static_cast<int32_t>(failure);
    }
    ++combined;
  }
  oxfuUdpateTimeStamp(destination, image);
  oxfuLogMessage(kOxfuDetail,
                 "CombineK7KImageComponentsInBuffer: combined/updated %d images for cardtype %d",
                 combined, cardType);
  return combined;
}

int32_t oxfuCombineK7KImageComponentsInBuffer(MutableBytes destination, Bytes image, uint16_t,
                                              uint16_t cardType,
                                              const OXFU_ADAPTER_IDENTITY& identity) {
  return combineImageComponents(OxfuFamily::kK7K, destination, image, cardType, identity);
}

int32_t oxfuCombineBrisaImageComponentsInBuffer(MutableBytes destination, Bytes image, uint16_t,
                                                uint16_t cardType,
                                                const OXFU_ADAPTER_IDENTITY& identity) {
  return combineImageComponents(OxfuFamily::kBrisa, destination, image, cardType, identity);
}

int32_t oxfuCombineCorraImageComponentsInBuffer(MutableBytes destination, Bytes image, uint16_t,
                                                uint16_t cardType,
                                                const OXFU_ADAPTER_IDENTITY& identity) {
  return combineImageComponents(OxfuFamily::kCorra, destination, image, cardType, identity);
}

uint32_t oxfuCombineK7KImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                             OXFU_ADAPTER_IDENTITY identity) {
  return combineImage(OxfuFamily::kK7K, destination, region, image, identity);
}

uint32_t oxfuCombineBrisaImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                               OXFU_ADAPTER_IDENTITY identity) {
  return combineImage(OxfuFamily::kBrisa, destination, region, image, identity);
}

uint32_t oxfuCombineCorraImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                               OXFU_ADAPTER_IDENTITY identity) {
  return combineImage(OxfuFamily::kCorra, destination, region, image, identity);
}
