// The versions an image file holds: the multi-boot marker of an image without a layout table, or
// the layout table's image version and the versions of its components.
#include <cstring>

#include "oxfu/component_validators.h"
#include "oxfu/flash_update.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/version_texts.h"

namespace {

constexpr uint32_t kMarkerSignatureSize = 4;
constexpr uint32_t kMarkerVersionOffset = kMultiBootMarkerOffset + kMarkerSignatureSize;

/// The marker's three version bytes; the image has been checked to carry the marker.
void setMarkerVersions(Bytes image, OXFU_IMAGE_VERSIONS* report) {
  ByteReader reader(image);
  setMultiBootTexts(reader.u8(kMarkerVersionOffset), reader.u8(kMarkerVersionOffset + 1),
                    reader.u8(kMarkerVersionOffset + 2), false, report);
}

}  // namespace

uint32_t oxfuValidateMBV(const uint8_t* image, uint32_t imageSize) {
  if (image == nullptr || imageSize <= kMultiBootMinSize) {
    oxfuLogMessage(kOxfuWarning, "oxfuValidateMBV: Image too small");
    return 0;
  }
  if (memcmp(image + kMultiBootMarkerOffset, kMultiBootMarker, kMarkerSignatureSize) != 0) {
    oxfuLogMessage(kOxfuWarning, "oxfuValidateMBV: Invalid signature");
    return 0;
  }
  return 1;
}

uint32_t oxfuGetFirmwareImageVersion(OXFU_IMAGE_VERSIONS* versions, uint32_t imageSize,
                                     const uint8_t* image) {
  if (versions == nullptr || image == nullptr) return OXFU_STATUS_FAIL;
  *versions = OXFU_IMAGE_VERSIONS{};
  const Bytes bytes(image, imageSize);
  if (!oxfuILT_ValidateILTHeader(bytes)) {
    if (oxfuValidateMBV(image, imageSize)) {
      setMarkerVersions(bytes, versions);
      return OXFU_STATUS_SUCCESS;
    }
    oxfuLogMessage(kOxfuError, "oxfuGetFirmwareImageVersion: Invalid ILTHeader");
    return OXFU_STATUS_CORRUPT_ILT;
  }
  if (!oxfuILT_Header_CompareSignature(bytes)) {
    oxfuLogMessage(kOxfuError, "oxfuGetFirmwareImageVersion: Invalid ILTHeader signature");
    return OXFU_STATUS_CORRUPT_ILT;
  }
  const std::optional<ILT_Header_t> header = oxfuILT_Header_Get(bytes);
  if (!header) return OXFU_STATUS_CORRUPT_ILT;
  setMultiBootTexts(header->imageVerMajor, header->imageVerMinor, header->imageVerSubMinor, true,
                    versions);

  // A component that fails its check leaves the report with the image's own version alone.
  OXFU_COMPONENT_VERSIONS components{};
  if (oxfuGetImageFWVersions(bytes, &components) == OXFU_STATUS_SUCCESS) {
    fillComponentVersionTexts(components, versions);
    fillBootVersionTexts(components, kAllBootKinds, versions);
  }
  return OXFU_STATUS_SUCCESS;
}
