// The read-back comparison of a card's flash with what an update from an image would have written
// there.
#include "oxfu/binding_calls.h"
#include "oxfu/component_validators.h"
#include "oxfu/family_update.h"
#include "oxfu/image_combination.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/region_writers.h"

namespace {

constexpr const char* kName = "oxfuPostValidateFlash";

struct Comparison {
  const DeviceUpdateFunctions_t& functions;
  void* context;
  MutableBytes combined;
};

/// Compares one flash region of the card with the bytes an update writes into it.
uint32_t compareRegion(const Comparison& comparison, const RegionVisit& visit) {
  if (visit.row == nullptr || !visit.row->compared) return OXFU_STATUS_SUCCESS;
  const RegionRow& row = *visit.row;
  const uint32_t code = visit.flash.code;
  const uint32_t size = visit.flash.size;
  const uint32_t table = row.compareTable ? oxfuILT_Header_GetTableLength(comparison.combined) : 0;

  OwnedBuffer card(size);
  if (!card) {
    oxfuLogMessage(kOxfuError, "%s: romRegionBuf ERROR_MEMORY_ALLOC_FAILURE", kName);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  OwnedBuffer expected(size);
  if (!expected) {
    oxfuLogMessage(kOxfuError, "%s: pFlashImageFileBuffer ERROR_MEMORY_ALLOC_FAILURE", kName);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  const uint32_t read =
      comparison.functions.ReadFlashRegion == nullptr
          ? OXFU_STATUS_FAIL
          : comparison.functions.ReadFlashRegion(comparison.context, code, size, card.data());
  if (read != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x read failed with error %u", kName, code, read);
    return OXFU_STATUS_ERROR_READ_CARD_FLASH;
  }
  const std::optional<Bytes> component = iltComponent(comparison.combined, visit.region);
  if (!component || component->size() > size) return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  if (row.compareKeepsDefaults) {
    const MutableBytes inPlace =
        clip(comparison.combined, iltRegionOffset(visit.region), component->size());
    const uint32_t kept = oxfuPreserveOXCDefaults(card.bytes(), inPlace);
    if (kept != 0) {
      oxfuLogMessage(kOxfuDetail, "%s: Region No=0x%02x oxfuPreserveOXCDefaults() failed", kName,
                     code);
      return kept;
    }
  }
  // The card's own copy of the table counts as expected: its time stamp is that of its update.
  // A table that ends at the region's end was written all the same.
  const MutableBytes bytes = expected.bytes();
  std::fill(bytes.begin(), bytes.end(), 0xFF);
  copyBytes(bytes, *component);
  if (table != 0 && uint64_t{component->size()} + table <= size) {
    copyBytes(bytes.subspan(component->size()), card.bytes().subspan(component->size(), table));
  }
  if (!sameBytes(card.bytes(), bytes)) {
    oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x validation failed.", kName, code);
    return OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH;
  }
  oxfuLogMessage(kOxfuDetail, "%s: Region 0x%x validation success.", kName, code);
  return OXFU_STATUS_SUCCESS;
}

uint32_t compareCard(const FamilyUpdate& family, void* context, int32_t entry, uint32_t deviceId,
                     uint32_t subsystemDeviceId, uint32_t subsystemVendorId, uint16_t chipRevision,
                     const char* modelText, Bytes image) {
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  if (functions == nullptr) return OXFU_STATUS_UNKNOWN_DEVICE;
  const std::vector<uint32_t> sequence = updateSequence(family, chipRevision, true);
  OXFU_ADAPTER_IDENTITY identity;
  oxfuMakeAdapterIdentity(subsystemVendorId, subsystemDeviceId, static_cast<uint16_t>(deviceId),
                          chipRevision, modelText, &identity);

  OwnedBuffer combined(image.size());
  if (!combined) {
    oxfuLogMessage(kOxfuError, "%s: ERROR_MEMORY_ALLOC_FAILURE", kName);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  OwnedFltList list;
  switch (fetchFlashLayout(*functions, context, &list)) {
    case LayoutFetch::kRead:
      break;
    case LayoutFetch::kFailed:
      oxfuLogMessage(kOxfuError, "%s: FAIL - oxfuGetFlashLayoutTable() failed", kName);
      return OXFU_STATUS_FAIL;
    case LayoutFetch::kEmptyResponse:
      oxfuLogMessage(kOxfuError, "%s: FAIL - oxfuGetFlashLayoutTable() failed with empty response",
                     kName);
      return OXFU_STATUS_FAIL;
  }
  if (list->count == 0) {
    oxfuLogMessage(kOxfuError, "%s: No valid region", kName);
    return OXFU_STATUS_FAIL;
  }

  uint16_t cardType = kNoCardType;
  const uint32_t status = oxfuValidateFlash(deviceId, subsystemDeviceId, subsystemVendorId,
                                            chipRevision, image, nullptr, &cardType, list.get());
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "%s: FAIL - oxfuValidateFlash returns %d", kName, int(status));
    return status;
  }
  const int32_t expected = oxfuHowManyImagesForCardType(image, cardType, chipRevision);
  const int32_t count =
      combineImageComponents(family.family, combined.bytes(), image, cardType, identity);
  if (count < 0 || count != expected) {
    oxfuLogMessage(kOxfuDetail, "%s: Failed to modify all images!", kName);
    return OXFU_STATUS_ERROR_MODIFY_FLASH_IMAGE;
  }
  const Comparison comparison{*functions, context, combined.bytes()};
  return walkUpdateRegions(
      family, kName, sequence, combined.bytes(), chipRevision, cardType, *list,
      [&comparison](const RegionVisit& visit) { return compareRegion(comparison, visit); });
}

}  // namespace

uint32_t oxfuPostValidateFlash(void* context, int32_t entry, uint32_t deviceId,
                               uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                               uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                               const uint8_t* image) {
  oxfuLogMessage(kOxfuDetail, "%s: Enter...", kName);
  const FamilyUpdate* family = familyUpdateFor(deviceId);
  const uint32_t status = family == nullptr
                              ? OXFU_STATUS_UNKNOWN_DEVICE
                              : compareCard(*family, context, entry, deviceId, subsystemDeviceId,
                                            subsystemVendorId, chipRevision, modelText,
                                            image == nullptr ? Bytes{} : Bytes(image, imageSize));
  oxfuLogMessage(kOxfuDetail, "%s: exit response=%d", kName, int(status));
  return status;
}
