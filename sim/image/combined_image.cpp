// A converged adapter's combined flash image: the image layout table (header, one entry per
// component, time stamp, card-type lists) with its checksum, then the components.
#include "base/ids.h"
#include "image/image_parts.h"

namespace sim::image {
namespace {

constexpr size_t kEntrySize = 32;
constexpr const char* kSignatureVersion1 = "OXFM";
constexpr const char* kSignatureVersion2 = "OXLT";
constexpr uint16_t kTableVersion1 = 1;

// Header fields.
constexpr size_t kTableVersion = 4;
constexpr size_t kTableLength = 6;
constexpr size_t kTableChecksum = 8;
constexpr size_t kEntryCount = 10;  // the header counts itself
constexpr size_t kImageVersion = 13;

// Region entry fields.
constexpr size_t kRegionCode = 0;
constexpr size_t kRegionVersion = 3;
constexpr size_t kRegionOffsetLow = 6;
constexpr size_t kRegionOffsetHigh = 8;
constexpr size_t kRegionSizeLow = 10;
constexpr size_t kRegionSizeHigh = 12;
constexpr size_t kRegionCardTypeMask = 14;
constexpr size_t kRegionChipRevision = 16;

// The time stamp entry: a fixed moment, and the two bytes every stamp carries.
constexpr size_t kStampYear = 6;
constexpr size_t kStampMonth = 8;
constexpr uint8_t kStampMoment[] = {1, 15, 12, 0};  // month, day, hour, minute
constexpr uint16_t kStampYearValue = 2026;
constexpr size_t kStampFixedBytes = 12;
constexpr uint8_t kStampFixed[] = {0, 4};

// Card-type lists: a header with their count, then each list's head and entries.
constexpr size_t kListHeaderSize = 8;
constexpr size_t kListHeadSize = 8;
constexpr size_t kListEntrySize = 8;
constexpr uint16_t kDefaultCardType = 0;
constexpr uint16_t kAnySubsystem = 0xFFFF;
constexpr uint16_t kModelCardType = 0x0001;

constexpr size_t kComponentAlign = 16;

constexpr size_t alignUp(size_t value, size_t to) { return (value + to - 1) / to * to; }

struct CardEntry {
  uint16_t deviceId;
  uint16_t subsystemVendorId;
  uint16_t subsystemDeviceId;
};

/// Writes one list at `at` and returns the offset after it.
size_t putList(MutableBytes table, size_t at, uint16_t cardType,
               std::span<const CardEntry> entries) {
  put16(table, at, cardType);
  put16(table, at + 2, static_cast<uint16_t>(entries.size()));
  at += kListHeadSize;
  for (const CardEntry& entry : entries) {
    put16(table, at, kVendorId);
    put16(table, at + 2, entry.deviceId);
    put16(table, at + 4, entry.subsystemVendorId);
    put16(table, at + 6, entry.subsystemDeviceId);
    at += kListEntrySize;
  }
  return at;
}

/// The codes a full update of the model's family writes, in its order.
std::vector<uint8_t> updateCodes(const Model& model) {
  switch (model.family) {
    case Family::kK7K:
      return {kCodeFcoeBootK7K,
              kCodeIscsiBoot,
              kCodeNicBoot,
              kCodeCrbInit,
              kCodeBootLoader,
              kCodePegtune,
              model.chipRevision == kK7KRevisionOf74 ? kCodeFirmwareRevision84 : kCodeFirmware};
    case Family::kBrisa:
      return {kCodeFcoeBootK7K, kCodeNicBoot, kCodeFcoeBoot,     kCodeIscsiBoot,  kCodeCrbInit,
              kCodeBootLoader,  kCodePegtune, kCodeFcoeFirmware, kCodeFcFirmware, kCodeFirmware};
    case Family::kCorra:
      return {kCodeNicBoot,  kCodeFcoeBoot,         kCodeIscsiBoot,
              kCodeCrbInit,  kCodeBootLoader,       kCodePegtune,
              kCodeFirmware, kCodeMinidumpTemplate, kCodeResetSequence};
    case Family::kJxxx:
      break;
  }
  return {};
}

std::vector<uint16_t> familyDeviceIds(const Model& model) {
  const DeviceIdRange range = model.family == Family::kK7K     ? kDeviceIdsK7K
                              : model.family == Family::kBrisa ? kDeviceIdsBrisa
                                                               : kDeviceIdsCorra;
  std::vector<uint16_t> ids;
  for (uint32_t id = range.first; id <= range.last; ++id) ids.push_back(static_cast<uint16_t>(id));
  if (model.family == Family::kBrisa) ids.push_back(kDeviceIdBrisaFc);
  return ids;
}

}  // namespace

CombinedImagePlan defaultCombinedPlan(const Model& model, ImageVersion version) {
  CombinedImagePlan plan{model.family,
                         version,
                         isConverged(model) ? familyDeviceIds(model) : std::vector<uint16_t>{},
                         kModelCardType,
                         model.subSystemId,
                         {},
                         2};
  for (uint8_t code : updateCodes(model)) {
    if (findRegion(model.family, code)) plan.components.push_back({code, version, 0, 0});
  }
  return plan;
}

ByteBuffer buildCombinedImage(const Model& model, const CombinedImagePlan& plan) {
  const uint32_t entries = static_cast<uint32_t>(plan.components.size()) + 1;
  std::vector<CardEntry> defaultList;
  defaultList.reserve(plan.deviceIds.size());
  for (uint16_t id : plan.deviceIds) defaultList.push_back({id, kAnySubsystem, kAnySubsystem});
  const CardEntry modelEntry{static_cast<uint16_t>(model.code), kSubVendorId,
                             plan.subsystemDeviceId};

  const size_t lists = kEntrySize * (entries + 1) + kListHeaderSize;
  const size_t tableEnd =
      lists + kListHeadSize + kListEntrySize + kListHeadSize + kListEntrySize * defaultList.size();
  const size_t tableLength = alignUp(tableEnd, 2);

  std::vector<ByteBuffer> components;
  size_t imageSize = alignUp(tableLength, kComponentAlign);
  std::vector<size_t> offsets;
  for (const ComponentPlan& component : plan.components) {
    components.push_back(buildComponent(model, component.code, component.version, component.size));
    offsets.push_back(imageSize);
    imageSize = alignUp(imageSize + components.back().size(), kComponentAlign);
  }

  ByteBuffer image(imageSize, 0);
  MutableBytes bytes(image);
  const bool first = plan.tableVersion == kTableVersion1;
  putBytes(bytes, 0, textBytes(first ? kSignatureVersion1 : kSignatureVersion2));
  put16(bytes, kTableVersion, plan.tableVersion);
  put16(bytes, kTableLength, static_cast<uint16_t>(tableLength));
  put16(bytes, kEntryCount, static_cast<uint16_t>(entries));
  put8(bytes, kImageVersion, plan.version.major);
  put8(bytes, kImageVersion + 1, plan.version.minor);
  put8(bytes, kImageVersion + 2, plan.version.sub);

  for (size_t i = 0; i < components.size(); ++i) {
    const ComponentPlan& component = plan.components[i];
    const size_t entry = kEntrySize * (i + 1);
    const uint32_t offset = static_cast<uint32_t>(offsets[i]);
    const uint32_t size = static_cast<uint32_t>(components[i].size());
    put16(bytes, entry + kRegionCode, component.code);
    put8(bytes, entry + kRegionVersion, component.version.major);
    put8(bytes, entry + kRegionVersion + 1, component.version.minor);
    put8(bytes, entry + kRegionVersion + 2, component.version.sub);
    put16(bytes, entry + kRegionOffsetLow, static_cast<uint16_t>(offset));
    put16(bytes, entry + kRegionOffsetHigh, static_cast<uint16_t>(offset >> 16));
    put16(bytes, entry + kRegionSizeLow, static_cast<uint16_t>(size));
    put16(bytes, entry + kRegionSizeHigh, static_cast<uint16_t>(size >> 16));
    put16(bytes, entry + kRegionCardTypeMask, component.cardTypeMask);
    put16(bytes, entry + kRegionChipRevision, component.chipRevision);
    putBytes(bytes, offset, components[i]);
  }

  const size_t stamp = kEntrySize * entries;
  put16(bytes, stamp + kStampYear, kStampYearValue);
  putBytes(bytes, stamp + kStampMonth, kStampMoment);
  putBytes(bytes, stamp + kStampFixedBytes, kStampFixed);

  // The model's own list first, so that it names the card type; then the default list.
  put16(bytes, stamp + kEntrySize, 2);
  size_t at = putList(bytes, lists, plan.cardType, std::span(&modelEntry, 1));
  putList(bytes, at, kDefaultCardType, defaultList);

  balanceWords16(slice(bytes, 0, tableLength), kTableChecksum);
  return image;
}

std::vector<ComponentPlace> componentPlaces(std::span<const uint8_t> image) {
  std::vector<ComponentPlace> places;
  const uint16_t entries = get16(image, kEntryCount);
  for (uint32_t i = 1; i < entries && kEntrySize * (i + 1) <= image.size(); ++i) {
    const size_t entry = kEntrySize * i;
    places.push_back({static_cast<uint8_t>(get16(image, entry + kRegionCode)),
                      uint32_t{get16(image, entry + kRegionOffsetHigh)} << 16 |
                          get16(image, entry + kRegionOffsetLow),
                      uint32_t{get16(image, entry + kRegionSizeHigh)} << 16 |
                          get16(image, entry + kRegionSizeLow),
                      static_cast<uint32_t>(entry)});
  }
  return places;
}

}  // namespace sim::image
