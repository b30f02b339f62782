// The validator of each chip family, which checks one component by the family's table, and the two
// walks over a whole image: the components that apply to one adapter, and the versions of all.
#include "oxfu/component_validators.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The name each family validator's messages begin with.
const char* validatorName(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kDorvan:
      return "ValidateImages";
    case OxfuFamily::kK7K:
      return "ValidateK7KImages";
    case OxfuFamily::kBrisa:
      return "oxfuValidateBrisaImages";
    case OxfuFamily::kCorra:
      return "oxfuValidateCorraImages";
    case OxfuFamily::kNone:
      break;
  }
  return "ValidateImages";
}

// 1 when the component passes the row's check.
int runCheck(const ComponentRule& rule, const ILT_Region_t& region, Bytes image,
             OXFU_COMPONENT_VERSIONS* versions) {
  const uint16_t deviceId = uint16_t(rule.argument);
  switch (rule.check) {
    case ComponentCheck::kNone:
      return 1;
    case ComponentCheck::kRiscFirmware:
      return oxfuValidateRiscFirmwareImage(image, region, versions, rule.argument);
    case ComponentCheck::kEdcFirmware:
      return oxfuValidateEdcFirmwareImage(image, region, versions);
    case ComponentCheck::kMpiFirmware:
      return oxfuValidateMpiFirmwareImage(image, region, versions);
    case ComponentCheck::kMpiConfig:
      return oxfuValidateMpiConfigParamImage(image, region, versions);
    case ComponentCheck::kBootLoader:
      return oxfuValidateBootloaderImage(image, region, versions);
    case ComponentCheck::kCrbInit:
      return oxfuValidateCRBinitImage(image, region, versions);
    case ComponentCheck::kPegtune:
      return oxfuValidatePegtuneImage(image, region, versions);
    case ComponentCheck::kConvergedFirmware:
      return oxfuValidateK7KFirmwareImage(image, region, versions);
    case ComponentCheck::kNicBootCode:
      return oxfuValidateNICBootCode(image, region, deviceId, versions);
    case ComponentCheck::kFcoeBootCode:
      return oxfuValidateFCoEBootCode(image, region, deviceId, versions);
    case ComponentCheck::kK7KNicBootCode:
      return oxfuValidateK7KNICBootCode(image, region, deviceId, versions);
    case ComponentCheck::kK7KIscsiBootCode:
      return oxfuValidateK7KiSCSIBootCode(image, region, deviceId, versions);
    case ComponentCheck::kK7KFcoeBootCode:
      return oxfuValidateK7KFCoEBootCode(image, region, deviceId, versions);
    case ComponentCheck::kBrisaNicBootCode:
      return oxfuValidateBrisaNICBootCode(image, region, deviceId, versions);
    case ComponentCheck::kBrisaIscsiBootCode:
      return oxfuValidateBrisaiSCSIBootCode(image, region, deviceId, versions);
    case ComponentCheck::kBrisaFcoeBootCode:
      return oxfuValidateBrisaFCoEBootCode(image, region, deviceId, versions);
    case ComponentCheck::kBrisaFcBootCode:
      return oxfuValidateBrisaFCBootCode(image, region, deviceId, versions);
  }
  return 0;
}

// The one family validator behind the four.
uint32_t validateComponent(OxfuFamily family, const ILT_Region_t& region, Bytes image,
                           OXFU_COMPONENT_VERSIONS* versions) {
  const char* name = validatorName(family);
  const ComponentRule* rule = findComponentRule(family, uint8_t(region.RegionType));
  if (rule == nullptr || rule->code != region.RegionType) {
    if (family == OxfuFamily::kDorvan) {
      oxfuLogMessage(kOxfuDetail, "ValidateImages: Unrecognized Image Type...");
      return kFailUnknownDorvanRegion;
    }
    oxfuLogMessage(kOxfuWarning, "%s: Unrecognized Image Region Type... 0x%x", name,
                   region.RegionType);
    return kValidatorPassed;
  }
  if (rule->name != nullptr) oxfuLogMessage(kOxfuDetail, "%s: %s", name, rule->name);
  return runCheck(*rule, region, image, versions) ? kValidatorPassed : rule->failure;
}

uint32_t validateForDevice(uint32_t deviceId, const ILT_Region_t& region, Bytes image,
                           OXFU_COMPONENT_VERSIONS* versions) {
  if (oxfuIsDorvanDevice(deviceId)) return oxfuValidateImages(region, image, versions);
  if (oxfuIsK7KDevice(deviceId)) return oxfuValidateK7KImages(region, image, versions);
  if (oxfuIsBrisaDevice(deviceId)) return oxfuValidateBrisaImages(region, image, versions);
  if (oxfuIsCorraDevice(deviceId)) return oxfuValidateCorraImages(region, image, versions);
  return OXFU_STATUS_UNKNOWN_DEVICE;
}

// Every component must lie in the image, also one that no validator reads: it is written, or
// copied with the table, all the same.
bool componentInside(Bytes image, const ILT_Region_t& region) {
  if (iltComponent(image, region)) return true;
  oxfuLogMessage(kOxfuError,
                 "ValidateImageComponents: region 0x%x at 0x%x (0x%x bytes) lies "
                 "outside the image of 0x%zx bytes",
                 region.RegionType, iltRegionOffset(region), iltRegionSize(region), image.size());
  return false;
}

template <typename Visit>
void forEachRegionEntry(Bytes image, Visit visit) {
  const int32_t last = int32_t(oxfuILT_Header_GetNumOfRegionEntries(image)) - 2;
  for (int32_t index = 0; index <= last; ++index) {
    const std::optional<ILT_Region_t> region = oxfuILT_Region_GetRegionByIndex(image, index);
    if (!region) return;
    visit(*region);
  }
}

void setImageVersion(Bytes image, OXFU_COMPONENT_VERSIONS* versions) {
  const ILT_Header_t header = oxfuILT_Header_Get(image).value_or(ILT_Header_t{});
  versions->ImageVersion.major = header.imageVerMajor;
  versions->ImageVersion.minor = header.imageVerMinor;
  versions->ImageVersion.sub = header.imageVerSubMinor;
}

}  // namespace

uint32_t oxfuValidateImages(const ILT_Region_t& region, Bytes image,
                            OXFU_COMPONENT_VERSIONS* versions) {
  return validateComponent(OxfuFamily::kDorvan, region, image, versions);
}

uint32_t oxfuValidateK7KImages(const ILT_Region_t& region, Bytes image,
                               OXFU_COMPONENT_VERSIONS* versions) {
  return validateComponent(OxfuFamily::kK7K, region, image, versions);
}

uint32_t oxfuValidateBrisaImages(const ILT_Region_t& region, Bytes image,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  return validateComponent(OxfuFamily::kBrisa, region, image, versions);
}

uint32_t oxfuValidateCorraImages(const ILT_Region_t& region, Bytes image,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  return validateComponent(OxfuFamily::kCorra, region, image, versions);
}

int32_t oxfuHowManyImagesForCardType(Bytes image, int32_t cardType, uint16_t chipRevision) {
  if (cardType < 0) cardType = 0;
  oxfuLogMessage(kOxfuDetail, "HowManyImagesForCardType: for cardtype %d", cardType);
  int32_t count = 0;
  forEachRegionEntry(image, [&](const ILT_Region_t& region) {
    if (iltRegionApplies(region, chipRevision, uint16_t(cardType))) ++count;
  });
  oxfuLogMessage(kOxfuDetail, "HowManyImagesForCardType: %d images for cardtype %d", count,
                 cardType);
  return count;
}

int32_t oxfuValidateImageComponents(uint32_t deviceId, uint16_t chipRevision, Bytes image, int32_t,
                                    int32_t cardType, OXFU_COMPONENT_VERSIONS* versions) {
  OXFU_COMPONENT_VERSIONS scratch{};
  if (versions == nullptr) versions = &scratch;
  if (cardType < 0) cardType = 0;
  setImageVersion(image, versions);
  oxfuLogMessage(kOxfuDetail,
                 "ValidateImageComponents: for cardtype %d, mbi version=%2.2x.%2.2x.%2.2x",
                 cardType, versions->ImageVersion.major, versions->ImageVersion.minor,
                 versions->ImageVersion.sub);
  int32_t count = 0;
  bool failed = false;
  forEachRegionEntry(image, [&](const ILT_Region_t& region) {
    if (failed || !iltRegionApplies(region, chipRevision, uint16_t(cardType))) return;
    const uint32_t result = componentInside(image, region)
                                ? validateForDevice(deviceId, region, image, versions)
                                : OXFU_STATUS_INCORRECT_FLASH_IMAGE;
    if (result != kValidatorPassed) {
      oxfuLogMessage(kOxfuDetail, "ValidateImageComponents: Validated failed with error %u",
                     result);
      failed = true;
      return;
    }
    ++count;
  });
  if (failed) return -1;
  oxfuLogMessage(kOxfuDetail, "ValidateImageComponents: Validated %d images for cardtype %d", count,
                 cardType);
  return count;
}

uint32_t oxfuGetImageFWVersions(Bytes image, OXFU_COMPONENT_VERSIONS* versions) {
  OXFU_COMPONENT_VERSIONS scratch{};
  if (versions == nullptr) versions = &scratch;
  // The family is the first whose NIC function the image's default list names.
  uint32_t deviceId = kDorvanNicDeviceId;
  for (uint32_t candidate : {kK7KNicDeviceId, kBrisaNicDeviceId, kCorraNicDeviceId}) {
    if (oxfuILT_CardTypeList_SearchSignatureInDefaultCardList(image, candidate, kAnyId, kAnyId)) {
      deviceId = candidate;
      break;
    }
  }
  setImageVersion(image, versions);

  uint32_t result = OXFU_STATUS_SUCCESS;
  forEachRegionEntry(image, [&](const ILT_Region_t& region) {
    if (!componentInside(image, region)) {
      result = OXFU_STATUS_VALIDATE_FLASH_IMAGE;
      return;
    }
    if (oxfuIsDorvanDevice(deviceId) && region.RegionType == kRegionMpiFirmware) {
      versions->MPIFirmware.major = region.regionVerMajor;
      versions->MPIFirmware.minor = region.regionVerMinor;
      versions->MPIFirmware.sub = region.regionVerSubMinor;
      oxfuLogMessage(kOxfuDetail, "oxfuGetImageFWVersions() NewMpiFwVersion=[%u.%u.%u]",
                     region.regionVerMajor, region.regionVerMinor, region.regionVerSubMinor);
      return;
    }
    const uint32_t status = validateForDevice(deviceId, region, image, versions);
    if (status == OXFU_STATUS_UNKNOWN_DEVICE) {
      oxfuLogMessage(kOxfuDetail, "oxfuGetImageFWVersions: Unknown DeviceID %x", deviceId);
      result = OXFU_STATUS_UNKNOWN_DEVICE;
    } else if (status != kValidatorPassed) {
      result = OXFU_STATUS_VALIDATE_FLASH_IMAGE;
    }
  });
  oxfuLogMessage(kOxfuDetail, "oxfuGetImageFWVersions: complete with status=%u", result);
  return result;
}
