// The flash-update library's entry points that check and write an image: the chip revision check,
// the update through the family drivers, validation alone, and the comparison of a card's flash
// with a reference image.
#include "oxfu/flash_update.h"

#include "oxfu/family_update.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The K7K revisions that an update accepts: three early steppings, then every later one.
constexpr uint16_t kK7KRevisions[] = {80, 84, 88};
constexpr uint16_t kK7KLaterRevisions = 92;
constexpr uint16_t kBrisaRevisionFirst = 1;
constexpr uint16_t kBrisaRevisionLast = 2;

bool revisionSuits(OxfuFamily family, uint16_t revision) {
  switch (family) {
    case OxfuFamily::kDorvan:
      return true;
    case OxfuFamily::kK7K:
      for (const uint16_t accepted : kK7KRevisions) {
        if (revision == accepted) return true;
      }
      return revision >= kK7KLaterRevisions;
    case OxfuFamily::kBrisa:
      return revision >= kBrisaRevisionFirst && revision <= kBrisaRevisionLast;
    case OxfuFamily::kCorra:
      return revision != 0;
    case OxfuFamily::kNone:
      break;
  }
  return false;
}

using FamilyDriver = uint32_t (*)(void*, int32_t, uint32_t, uint32_t, uint32_t, uint16_t,
                                  const char*, uint32_t, const uint8_t*, OXFU_PROGRESS_CALLBACK);

/// The driver of a family that the update writes, or null.
FamilyDriver driverOf(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kK7K:
      return oxfuFlashUpdateK7K;
    case OxfuFamily::kBrisa:
      return oxfuFlashUpdateBrisa;
    case OxfuFamily::kCorra:
      return oxfuFlashUpdateCorra;
    default:
      return nullptr;
  }
}

Bytes imageBytes(const uint8_t* image, uint32_t imageSize) {
  return image == nullptr ? Bytes() : Bytes(image, imageSize);
}

}  // namespace

uint32_t oxfuValidateChipRevision(uint32_t deviceId, uint16_t chipRevision) {
  oxfuFindDeviceEntry(deviceId);
  const OxfuFamily family = oxfuFamilyOf(deviceId);
  const uint32_t status = family == OxfuFamily::kNone           ? OXFU_STATUS_UNKNOWN_DEVICE
                          : revisionSuits(family, chipRevision) ? OXFU_STATUS_SUCCESS
                                                                : OXFU_STATUS_UNKNOWN_CHIP;
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuValidateChipRevision( %4.4x, %u ) fails with error %u",
                   deviceId, chipRevision, status);
  }
  return status;
}

uint32_t oxfuUpdateFirmwareImage2(void* context, uint32_t deviceId, uint16_t chipRevision,
                                  uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                                  const char* modelText, uint32_t imageSize, const uint8_t* image,
                                  OXFU_PROGRESS_CALLBACK progress) {
  const int32_t entry = oxfuFindDeviceEntry(deviceId);
  if (entry < 0) {
    oxfuLogMessage(kOxfuError, "oxfuUpdateFirmwareImage2: deviceID %4.4x not found in OXFU",
                   deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  if (image == nullptr) {
    oxfuLogMessage(kOxfuError, "oxfuUpdateFirmwareImage2: no image");
    return OXFU_STATUS_FAIL;
  }
  uint32_t status = oxfuValidateChipRevision(deviceId, chipRevision);
  if (status != OXFU_STATUS_SUCCESS) return status;
  status = oxfuValidateILTChipVersion(chipRevision, imageBytes(image, imageSize));
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuUpdateFirmwareImage2: image fails chip revision %u check, %u",
                   chipRevision, status);
    return status;
  }
  const FamilyDriver driver = driverOf(oxfuFamilyOf(deviceId));
  if (driver == nullptr) {
    oxfuLogMessage(kOxfuError, "oxfuUpdateFirmwareImage2: deviceID %4.4x has no update", deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  return driver(context, entry, deviceId, subsystemDeviceId, subsystemVendorId, chipRevision,
                modelText, imageSize, image, progress);
}

uint32_t oxfuUpdateFirmwareImage(void* context, uint32_t deviceId, uint16_t chipRevision,
                                 uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                                 const char* modelText, uint32_t imageSize, const uint8_t* image) {
  return oxfuUpdateFirmwareImage2(context, deviceId, chipRevision, subsystemDeviceId,
                                  subsystemVendorId, modelText, imageSize, image, nullptr);
}

uint32_t oxfuValidateFirmwareImage(uint32_t deviceId, uint32_t subsystemDeviceId,
                                   uint32_t subsystemVendorId, uint16_t chipRevision,
                                   uint32_t imageSize, const uint8_t* image) {
  if (image == nullptr) return OXFU_STATUS_FAIL;
  oxfuFindDeviceEntry(deviceId);
  if (oxfuFamilyOf(deviceId) == OxfuFamily::kNone) {
    oxfuLogMessage(kOxfuError, "oxfuValidateFirmwareImage: deviceID %4.4x not supported", deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  OXFU_COMPONENT_VERSIONS versions{};
  uint16_t cardType = kNoCardType;
  return oxfuValidateFlash(deviceId, subsystemDeviceId, subsystemVendorId, chipRevision,
                           imageBytes(image, imageSize), &versions, &cardType, nullptr);
}

uint32_t oxfuPostValidateFirmwareImage(void* context, uint32_t deviceId, uint32_t subsystemDeviceId,
                                       uint32_t subsystemVendorId, uint16_t chipRevision,
                                       const char* modelText, uint32_t imageSize,
                                       const uint8_t* image) {
  if (image == nullptr) return OXFU_STATUS_FAIL;
  const int32_t entry = oxfuFindDeviceEntry(deviceId);
  if (entry < 0 || driverOf(oxfuFamilyOf(deviceId)) == nullptr) {
    oxfuLogMessage(kOxfuError, "oxfuPostValidateFirmwareImage: deviceID %4.4x not supported",
                   deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  return oxfuPostValidateFlash(context, entry, deviceId, subsystemDeviceId, subsystemVendorId,
                               chipRevision, modelText, imageSize, image);
}
