// The check of a combined image against an adapter before anything is written: the layout table,
// the adapter's card type, every component that applies, the family's sequence and the sizes of
// the flash regions the components go to.
#include "oxfu/component_validators.h"
#include "oxfu/family_update.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

uint32_t oxfuValidateFlash(uint32_t deviceId, uint32_t subsystemDeviceId,
                           uint32_t subsystemVendorId, uint16_t chipRevision, Bytes image,
                           OXFU_COMPONENT_VERSIONS* versions, uint16_t* cardType,
                           const OXFU_FLT_LIST* list) {
  OXFU_COMPONENT_VERSIONS found{};
  oxfuLogMessage(kOxfuDetail, "oxfuValidateFlash: call oxfuValidateILTImageHeader");
  uint32_t status =
      oxfuValidateILTImageHeader(deviceId, subsystemDeviceId, subsystemVendorId, image);
  oxfuLogMessage(kOxfuDetail, "oxfuValidateFlash: oxfuValidateILTImageHeader returns %d",
                 int(status));
  uint16_t adapterCardType = kNoCardType;
  if (status == OXFU_STATUS_SUCCESS) {
    adapterCardType = oxfuILT_K7KCardTypeList_GetMyCardTypeFromCardList(
        image, deviceId, subsystemDeviceId, subsystemVendorId);
    oxfuLogMessage(kOxfuDetail, "oxfuValidateFlash: Adapter CardType=%d", adapterCardType);
    if (adapterCardType == kNoCardType) {
      oxfuLogMessage(kOxfuDetail,
                     "oxfuValidateFlash: Unable to find card type that matches current adapter "
                     "(ssdid=0x%x ssvid=0x%x)!",
                     subsystemDeviceId, subsystemVendorId);
      status = OXFU_STATUS_INCORRECT_FLASH_IMAGE;
    }
  }
  if (status == OXFU_STATUS_SUCCESS) {
    const int32_t expected = oxfuHowManyImagesForCardType(image, adapterCardType, chipRevision);
    oxfuLogMessage(kOxfuDetail, "oxfuValidateFlash: numberOfImagesForCardType=%d", expected);
    const int32_t validated = oxfuValidateImageComponents(deviceId, chipRevision, image, expected,
                                                          adapterCardType, &found);
    if (validated != expected) {
      oxfuLogMessage(kOxfuDetail, "oxfuValidateFlash: Failed to verify all images!");
      status = OXFU_STATUS_VALIDATE_FLASH_IMAGE;
    }
  }
  if (status != OXFU_STATUS_SUCCESS) return status;

  status = oxfuValidateFlashUpdateSequence(deviceId, chipRevision, image, list);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError,
                   "oxfuValidateFlash: oxfuValidateFlashUpdateSequence() return error %u", status);
    return status;
  }
  if (list != nullptr) {
    // The sequence check looks at the first entry of each code alone; every entry that applies
    // is written, so every one must fit, with the table that its region carries.
    status =
        oxfuCheckRegionFit(*familyUpdateFor(deviceId), image, adapterCardType, chipRevision, *list);
    if (status != OXFU_STATUS_SUCCESS) return status;
  }
  if (cardType != nullptr) *cardType = adapterCardType;
  if (versions != nullptr) *versions = found;
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuValidateFlashUpdateSequence(uint32_t deviceId, uint16_t chipRevision, Bytes image,
                                         const OXFU_FLT_LIST* list) {
  oxfuLogMessage(kOxfuDetail, "oxfuValidateFlashUpdateSequence()");
  const FamilyUpdate* family = familyUpdateFor(deviceId);
  if (family == nullptr) return OXFU_STATUS_UNKNOWN_DEVICE;
  const std::vector<uint32_t> sequence = updateSequence(*family, chipRevision, true);
  const uint16_t entries = oxfuILT_Header_GetNumOfRegionEntries(image);
  if (entries == 0) return OXFU_STATUS_CORRUPT_ILT;

  uint32_t status = OXFU_STATUS_SUCCESS;
  uint32_t foundCodes = 0;
  for (uint32_t code : sequence) {
    std::optional<ILT_Region_t> region;
    for (int32_t index = 0; index + 1 < entries && !region; ++index) {
      region = oxfuILT_Region_GetRegionByIndex(image, index);
      if (!region) break;
      if (region->RegionType != code) region.reset();
    }
    if (!region) {
      oxfuLogMessage(
          kOxfuWarning,
          "oxfuValidateFlashUpdateSequence() expected region %2.2x not found in flash ILT", code);
      continue;
    }
    ++foundCodes;
    if (list == nullptr) continue;
    const OxfuFltRegion* flash = nullptr;
    for (const OxfuFltRegion& candidate : fltRegions(*list)) {
      if (candidate.code == code) {
        flash = &candidate;
        break;
      }
    }
    if (flash != nullptr && iltRegionSize(*region) > flash->size) {
      oxfuLogMessage(kOxfuWarning,
                     "oxfuValidateFlashUpdateSequence() Region (0x%x) ILT Regions Size [%u] may "
                     "not be greater than FLT region size [%u]",
                     code, iltRegionSize(*region), flash->size);
      status = OXFU_STATUS_INCORRECT_FLASH_IMAGE;
    }
  }
  if (foundCodes == 0) {
    oxfuLogMessage(kOxfuWarning,
                   "oxfuValidateFlashUpdateSequence() At least ONE expected region must be found "
                   "in flash ILT");
    return OXFU_STATUS_REGION_NOT_FOUND;
  }
  return status;
}
