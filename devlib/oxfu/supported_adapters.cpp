// The adapters an image supports and the chip revisions it holds firmware for: FC firmware images
// by their marker, combined images by their card-type lists and layout entries.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "base/ids.h"
#include "oxfu/flash_update.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The FC firmware marker: "OXC", the two chip-type characters, "xx", any byte, "Firmware".
constexpr std::string_view kMarkerChip = "OXC";
constexpr std::string_view kMarkerFill = "xx";
constexpr std::string_view kMarkerWord = "Firmware";
constexpr uint32_t kChipTypeLength = 2;
constexpr uint32_t kMarkerTypeAt = 3;
constexpr uint32_t kMarkerFillAt = 5;
constexpr uint32_t kMarkerWordAt = 8;
static_assert(kMarkerWordAt + kMarkerWord.size() == kFcMarkerSize);

// The revisions that an image listing these adapters holds besides those its entries name.
constexpr uint16_t kDorvanFcRevisions[] = {1, 2};
constexpr uint16_t kK7K84Revision = 84;
constexpr uint16_t kK7KFirmwareRevision = 88;
constexpr uint16_t kDorvanRevision2 = 2;

bool sameAdapter(const OXFU_SUPPORTED_ADAPTER& a, const OXFU_SUPPORTED_ADAPTER& b) {
  return a.deviceId == b.deviceId && a.vendorId == b.vendorId &&
         a.subsystemDeviceId == b.subsystemDeviceId && a.subsystemVendorId == b.subsystemVendorId;
}

bool matchesMarker(Bytes at, const char* chipType) {
  const auto text = [&](uint32_t offset, std::string_view expected) {
    return memcmp(at.data() + offset, expected.data(), expected.size()) == 0;
  };
  return text(0, kMarkerChip) && text(kMarkerTypeAt, std::string_view(chipType, kChipTypeLength)) &&
         text(kMarkerFillAt, kMarkerFill) && text(kMarkerWordAt, kMarkerWord);
}

/// The fixed list of an FC chip generation.
uint32_t listFcGeneration(const FcChipGeneration& generation,
                          std::vector<OXFU_SUPPORTED_ADAPTER>* list, uint32_t* count,
                          std::string* revisionText) {
  try {
    for (uint32_t n = 0; n < generation.deviceCount; ++n) {
      list->push_back(OXFU_SUPPORTED_ADAPTER{generation.deviceIds[n], kVendorId, kAnyId, kAnyId});
    }
    revisionText->reserve(kFcRevisionTextSize);
    *revisionText = kFcRevisionText;
  } catch (const std::bad_alloc&) {
    list->clear();
    *count = 0;
    return OXFU_STATUS_MALLOC_ERROR;
  }
  *count = uint32_t(list->size());
  return OXFU_STATUS_SUCCESS;
}

void appendRevisionName(uint16_t revision, bool listsDorvan, std::string* text) {
  if (revision == 0) return;
  if (!text->empty()) *text += kRevisionSeparator;
  if (revision == kDorvanRevision2 && listsDorvan) {
    *text += kDorvanRevision2Text;
    *text += kRevisionSeparator;
  }
  if (const char* name = chipRevisionName(revision)) {
    *text += name;
  } else {
    char hex[sizeof "0xFFFF"];
    snprintf(hex, sizeof hex, "0x%2.2X", revision);
    *text += hex;
  }
}

}  // namespace

uint32_t oxfuValidateFCFirmwareImage(const uint8_t* image, uint32_t imageSize, const char* chipType,
                                     uint32_t chipTypeLength) {
  if (chipTypeLength != kChipTypeLength) {
    oxfuLogMessage(kOxfuWarning, "oxfuValidateFCFirmwareImage chipHWTypeLen=%u but s/b 2",
                   chipTypeLength);
  }
  if (image == nullptr || chipType == nullptr ||
      strnlen(chipType, kChipTypeLength) < kChipTypeLength) {
    return 0;
  }
  const Bytes bytes(image, imageSize);
  for (size_t at = 0; at + kFcMarkerSize <= bytes.size(); ++at) {
    if (matchesMarker(bytes.subspan(at, kFcMarkerSize), chipType)) return 1;
  }
  return 0;
}

void oxfuAddChipIDToList(uint16_t revision, uint16_t* list, uint32_t* count) {
  if (list == nullptr || count == nullptr || *count >= kMaxChipRevisions) return;
  if (std::find(list, list + *count, revision) != list + *count) return;
  list[(*count)++] = revision;
}

uint32_t oxfuGetFirmwareImageSupportedAdaptersV3(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                                 uint32_t* count, std::string* revisionText,
                                                 const uint8_t* image, uint32_t imageSize) {
  if (list == nullptr || count == nullptr || revisionText == nullptr) return OXFU_STATUS_FAIL;
  list->clear();
  *count = 0;
  revisionText->clear();
  for (const FcChipGeneration* generation : {&kOlderFcGeneration, &kNewerFcGeneration}) {
    if (oxfuValidateFCFirmwareImage(image, imageSize, generation->chipType, kChipTypeLength)) {
      return listFcGeneration(*generation, list, count, revisionText);
    }
  }
  return oxfuGetFirmwareImageSupportedAdaptersV2(list, count, revisionText, image, imageSize);
}

uint32_t oxfuGetFirmwareImageSupportedAdaptersV2(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                                 uint32_t* count, std::string* revisionText,
                                                 const uint8_t* image, uint32_t imageSize) {
  if (list == nullptr || count == nullptr || revisionText == nullptr) return OXFU_STATUS_FAIL;
  try {
    revisionText->clear();
    revisionText->reserve(kRevisionTextSize);
  } catch (const std::bad_alloc&) {
    return OXFU_STATUS_MALLOC_ERROR;
  }
  const uint32_t status = oxfuGetFirmwareImageSupportedAdapters(list, count, image, imageSize);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetFirmwareImageSupportedAdaptersV2: Failure retrieving cardList");
    return status;
  }
  const bool listsK7K = std::any_of(list->begin(), list->end(), [](const auto& adapter) {
    return oxfuIsK7KDevice(adapter.deviceId) != 0;
  });
  const bool listsDorvan = std::any_of(list->begin(), list->end(), [](const auto& adapter) {
    return oxfuIsDorvanDevice(adapter.deviceId) != 0;
  });

  uint16_t revisions[kMaxChipRevisions] = {};
  uint32_t found = 0;
  const Bytes bytes(image, imageSize);
  const int32_t regions = int32_t(oxfuILT_Header_GetNumOfRegionEntries(bytes)) - 1;
  for (int32_t index = 0; index < regions; ++index) {
    const std::optional<ILT_Region_t> region = oxfuILT_Region_GetRegionByIndex(bytes, index);
    if (!region) break;
    oxfuAddChipIDToList(region->chipRevision, revisions, &found);
    if (listsDorvan && region->RegionType == kRegionFcFirmware) {
      for (const uint16_t revision : kDorvanFcRevisions) {
        oxfuAddChipIDToList(revision, revisions, &found);
      }
    }
    if (listsK7K && region->RegionType == kRegionFirmwareK7K84) {
      oxfuAddChipIDToList(kK7K84Revision, revisions, &found);
    }
    if (listsK7K && region->RegionType == kRegionFirmware) {
      oxfuAddChipIDToList(kK7KFirmwareRevision, revisions, &found);
    }
  }

  // The text's room was reserved above and the names are short: these appends do not allocate.
  if (found == 0) *revisionText = kNoRevisionText;
  for (uint32_t n = 0; n < found; ++n) appendRevisionName(revisions[n], listsDorvan, revisionText);
  oxfuLogMessage(kOxfuInfo, "oxfuGetFirmwareImageSupportedAdaptersV2 reporting chipID's [%s]",
                 revisionText->c_str());
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuGetFirmwareImageSupportedAdapters(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                               uint32_t* count, const uint8_t* image,
                                               uint32_t imageSize) {
  if (list == nullptr || count == nullptr) return OXFU_STATUS_FAIL;
  list->clear();
  *count = 0;
  if (g_oxfuLogMsg == nullptr && gDeviceUpdateFunctionCount > 0) {
    g_oxfuLogMsg = gDeviceUpdateFunctions[gDeviceUpdateFunctionCount - 1].LogMessage;
  }
  const Bytes bytes = image == nullptr ? Bytes() : Bytes(image, imageSize);
  if (!oxfuILT_ValidateILTHeader(bytes)) {
    oxfuLogMessage(kOxfuError, "oxfuGetFirmwareImageSupportedAdapters: Invalid ILTHeader");
    return OXFU_STATUS_CORRUPT_ILT;
  }
  if (!oxfuILT_Header_CompareSignature(bytes)) {
    oxfuLogMessage(kOxfuError,
                   "oxfuGetFirmwareImageSupportedAdapters: Invalid ILTHeader signature");
    return OXFU_STATUS_CORRUPT_ILT;
  }

  // The default list counts only where it is the only one.
  const bool onlyList = oxfuILT_CardType_Header_GetNumOfCardTypeList(bytes) == 1;
  bool outOfMemory = false;
  const CardListRead read = iltWalkCardLists(bytes, [&](uint32_t, const IltCardList& cards) {
    if (cards.head.cardType == kDefaultCardType && !onlyList) return true;
    ByteReader entries(cards.entries);
    for (uint32_t n = 0; n < cards.head.noEntriesInList; ++n) {
      const auto entry =
          entries.record<ILT_CardTypeList_Entry_t>(uint64_t{n} * sizeof(ILT_CardTypeList_Entry_t));
      if (!entries.ok()) break;
      const OXFU_SUPPORTED_ADAPTER adapter{entry.deviceId, entry.vendorId, entry.subsystemDeviceId,
                                           entry.subsystemVendorId};
      if (std::any_of(list->begin(), list->end(),
                      [&](const auto& listed) { return sameAdapter(listed, adapter); })) {
        continue;
      }
      try {
        list->push_back(adapter);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
        return false;
      }
    }
    return true;
  });
  if (outOfMemory) {
    list->clear();
    *count = 0;
    return OXFU_STATUS_MALLOC_ERROR;
  }
  *count = uint32_t(list->size());
  const uint32_t status =
      read == CardListRead::kRead ? OXFU_STATUS_SUCCESS : OXFU_STATUS_VALIDATE_FLASH_IMAGE;
  oxfuLogMessage(kOxfuInfo, "oxfuGetFirmwareImageSupportedAdapters: returns %u entries", *count);
  return status;
}
