// The rewrite of a card's VPD region after a flash update: the version fields that the card
// already holds take the versions of the components just written, in place and at the same
// length, the RV checksum follows, and the region goes back whole. Fields of components that the
// image did not hold stay as the card has them.
#include <cstdio>
#include <cstring>
#include <new>

#include "oxfu/binding_calls.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/region_writers.h"
#include "oxfu/vpd_update.h"

namespace {

constexpr char kImageVersionKeyword[] = "RM";
constexpr char kAlternateVersionKeyword[] = "V9";
/// A version number from this one on takes three digits in the firmware field.
constexpr uint8_t kThreeDigitMajor = 100;
constexpr size_t kVersionTextSize = 16;

bool isVpdRegion(uint32_t code) {
  return code == kRegionVpd || code == kRegionFcPort0Vpd || code == kRegionFcPort1Vpd;
}

/// The text a field takes, or false when the image holds no such component.
bool versionText(const VpdVersionField& field, const OXFU_COMPONENT_VERSIONS& versions,
                 uint32_t deviceId, char (&text)[kVersionTextSize]) {
  if (field.source == VpdVersionSource::kFirmware) {
    const OxfuComponentVersion* version = vpdFirmwareVersion(versions);
    if (version == nullptr) return false;
    snprintf(text, sizeof text,
             version->major >= kThreeDigitMajor ? "%03d.%03d.%03d" : "%02d.%02d.%02d",
             version->major, version->minor, version->sub);
    return true;
  }
  const OxfuBootVersion* version = vpdBootVersion(versions, field.source, deviceId);
  if (version == nullptr) return false;
  snprintf(text, sizeof text, "%02d.%02d", version->major, version->minor);
  return true;
}

/// V1, V3, V4 and V5: 0, or the first failure other than a missing field.
uint32_t updateVersionFields(MutableBytes vpd, const OXFU_COMPONENT_VERSIONS& versions,
                             uint32_t deviceId) {
  for (const VpdVersionField& field : kVpdVersionFields) {
    char text[kVersionTextSize];
    if (!versionText(field, versions, deviceId, text)) {
      oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: %s kept, the image holds no such component",
                     field.keyword);
      continue;
    }
    oxfuLogMessage(kOxfuDetail, field.newText, text);
    const uint32_t status =
        oxfuUpdateVpdField(vpd, field.keyword, text, static_cast<uint32_t>(strlen(text)));
    if (status == OXFU_STATUS_ERROR_RETRIEVE_VPD) {
      oxfuLogMessage(kOxfuDetail, "%s", field.notFound);
    } else if (status != OXFU_STATUS_SUCCESS) {
      oxfuLogMessage(kOxfuDetail, field.failed, int(status));
      return status;
    }
  }
  return OXFU_STATUS_SUCCESS;
}

/// The image version into RM, else V9 (Brisa and Corra), else the vendor field that embeds it.
uint32_t updateImageVersion(MutableBytes vpd, const OXFU_COMPONENT_VERSIONS& versions,
                            uint32_t deviceId) {
  const OxfuComponentVersion& image = versions.ImageVersion;
  char text[kVersionTextSize];
  snprintf(text, sizeof text, "%02d%02d%02d", image.major, image.minor, image.sub);
  const uint32_t length = static_cast<uint32_t>(strlen(text));
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: New Flash Image Version=%s", text);
  uint32_t status = oxfuUpdateVpdField(vpd, kImageVersionKeyword, text, length);
  if (status != OXFU_STATUS_SUCCESS &&
      (oxfuIsBrisaDevice(deviceId) || oxfuIsCorraDevice(deviceId))) {
    status = oxfuUpdateVpdField(vpd, kAlternateVersionKeyword, text, length);
  }
  if (status == OXFU_STATUS_SUCCESS) return status;
  char keyword[3] = {};
  status = oxfuFindEmbeddedFFVTag(vpd, keyword);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail,
                   "UpdateK7KVpdRegion: No Flash Image Version tag found (both checked)");
    return status;
  }
  snprintf(text, sizeof text, "FFV%02d.%02d.%02d", image.major, image.minor, image.sub);
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Use alternage Flash Image Version tag %s=%s",
                 keyword, text);
  status = oxfuUpdateVpdField(vpd, keyword, text, static_cast<uint32_t>(strlen(text)));
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail,
                   "UpdateK7KVpdRegion: Failed to update Flash Image Version, status=%d",
                   int(status));
  }
  return status;
}

/// Reads, rewrites and writes back one VPD region of the cleared `vpd` buffer.
uint32_t rewriteVpd(void* context, int32_t entry, uint32_t deviceId,
                    const OXFU_COMPONENT_VERSIONS& versions, uint32_t code, MutableBytes vpd,
                    ByteBuffer* copy) {
  uint32_t status = oxfuGetHBAOptionROMInfos(context, entry, vpd, code);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: getHBAOptionROMInfos failed, returns %d",
                   int(status));
    return status;
  }
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Get VPD completed successfully!");
  if (oxfuIsBlankVpd(vpd)) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Detected a blank VPD!");
    return OXFU_STATUS_BLANK_VPD;
  }
  if (oxfuVerifyVpdStartTag(vpd) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: No start tag found");
    return OXFU_STATUS_CORRUPTED_VPD;
  }
  if (oxfuVerifyVpdEndTag(vpd, nullptr) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: No end tag found");
    return OXFU_STATUS_CORRUPTED_VPD;
  }
  status = updateVersionFields(vpd, versions, deviceId);
  if (status != OXFU_STATUS_SUCCESS) return status;
  status = updateImageVersion(vpd, versions, deviceId);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: UpdateVpdField failed, returns %d",
                   int(status));
    return status;
  }

  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Updating Region=0x%X to HBA...", code);
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  status = functions == nullptr || functions->WriteFlashRegion == nullptr
               ? OXFU_STATUS_FAIL
               : functions->WriteFlashRegion(context, code, static_cast<uint32_t>(vpd.size()),
                                             vpd.data());
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Unable to flash VPD (0x%X).\n", code);
    return status;
  }
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: VPD update completes successfully!");
  if (copy != nullptr && copy->size() == vpd.size()) {
    copyBytes(*copy, vpd);
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: VPD data was saved for restore!");
  }
  return OXFU_STATUS_SUCCESS;
}

uint32_t updateAndRestore(void* context, int32_t entry, uint32_t deviceId,
                          const OXFU_COMPONENT_VERSIONS& versions, uint32_t code,
                          uint32_t regionSize) {
  oxfuLogMessage(kOxfuDetail, "UpdateAndRestoreK7KVPD: Enter");
  ByteBuffer copy;
  try {
    copy.assign(regionSize, 0);
  } catch (const std::bad_alloc&) {
    oxfuLogMessage(kOxfuDetail, "UpdateAndRestoreK7KVPD:: Unable to allocate memory for VPD!");
    return OXFU_STATUS_MALLOC_ERROR;
  }
  const uint32_t status =
      oxfuUpdateK7KVpdRegion(context, entry, deviceId, versions, code, regionSize, &copy);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Unable to update PD (0x%X).\n", code);
  } else {
    oxfuLogMessage(kOxfuDetail, "UpdateAndRestoreK7KVPD: K7K VPD updated successfully");
  }
  oxfuLogMessage(kOxfuDetail, "UpdateAndRestoreK7KVPD: Exit, status=%d", int(status));
  return status;
}

}  // namespace

const OxfuBootVersion* vpdBootVersion(const OXFU_COMPONENT_VERSIONS& versions,
                                      VpdVersionSource source, uint32_t deviceId) {
  const bool fc = deviceId == kDeviceIdBrisaFc;
  const OxfuBootVersion* version = nullptr;
  switch (source) {
    case VpdVersionSource::kFcEfi:
      version = &versions.FCEfi;
      break;
    case VpdVersionSource::kBios:
      version = fc ? &versions.FCBios : &versions.FCoEBios;
      break;
    case VpdVersionSource::kFCode:
      version = fc ? &versions.FCFCode : &versions.FCoEFCode;
      break;
    case VpdVersionSource::kFirmware:
      break;
  }
  return version != nullptr && isPresent(*version) ? version : nullptr;
}

const OxfuComponentVersion* vpdFirmwareVersion(const OXFU_COMPONENT_VERSIONS& versions) {
  if (isPresent(versions.FCFirmware)) return &versions.FCFirmware;
  if (isPresent(versions.FCoEFirmware)) return &versions.FCoEFirmware;
  return nullptr;
}

uint32_t oxfuUpdateK7KVpdRegion(void* context, int32_t entry, uint32_t deviceId,
                                const OXFU_COMPONENT_VERSIONS& versions, uint32_t code,
                                uint32_t regionSize, ByteBuffer* copy) {
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Enter, iRegionNo=0x%X", code);
  uint32_t status = OXFU_STATUS_ERROR_VALIDATE_CARD_FLASH;
  if (!isVpdRegion(code)) {
    oxfuLogMessage(kOxfuDetail,
                   "UpdateK7KVpdRegion: Detected invalid region number, iRegionNo=0x%X", code);
  } else if (OwnedBuffer vpd(regionSize); !vpd) {
    oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion:: Unable to allocate memory for VPD!");
    status = OXFU_STATUS_MALLOC_ERROR;
  } else {
    status = rewriteVpd(context, entry, deviceId, versions, code, vpd.bytes(), copy);
  }
  oxfuLogMessage(kOxfuDetail, "UpdateK7KVpdRegion: Exit, status=%d", int(status));
  return status;
}

uint32_t oxfuUpdateAndRestoreK7KVPD(void* context, int32_t entry, uint32_t deviceId,
                                    const OXFU_COMPONENT_VERSIONS& versions, uint32_t regionSize) {
  return updateAndRestore(context, entry, deviceId, versions, kRegionVpd, regionSize);
}

uint32_t oxfuUpdateAndRestoreBrisaVPD(void* context, int32_t entry, uint32_t deviceId,
                                      const OXFU_COMPONENT_VERSIONS& versions, uint32_t code,
                                      uint32_t regionSize) {
  return updateAndRestore(context, entry, deviceId, versions, code, regionSize);
}
