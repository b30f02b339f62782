// The checks of boot-code components: the chain's headers against the PCI function the boot code is
// for, the versions of its images, and the flash layout locator after its last image.
#include <array>

#include "oxfu/component_validators.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"

namespace {

using HeaderCheck = int (*)(Bytes chain, uint16_t deviceId);

struct BootCodeRule {
  const char* name;  // the validator's name in its logs
  HeaderCheck headers;
  const char* headersName;  // the header check's name in the logs
  uint16_t kind;            // BootVersionKind
  bool checksLocator;
};

constexpr BootCodeRule kNicRule{"ValidateNICBootCode", oxfuValidateNICPciHeaders,
                                "ValidateNICPciHeaders", kBootKindNic, true};
constexpr BootCodeRule kFcoeRule{"ValidateFCoEBootCode", oxfuValidateFCoEPciHeaders,
                                 "ValidateFCoEPciHeaders", kBootKindFcoe, true};
constexpr BootCodeRule kK7KNicRule{"ValidateK7KNICBootCode", oxfuValidateNICPciHeaders,
                                   "ValidateNICPciHeaders", kBootKindNic, true};
constexpr BootCodeRule kK7KIscsiRule{"ValidateK7KiSCSIBootCode", oxfuValidateiSCSIPciHeaders,
                                     "ValidateAllPciHeaders", kBootKindIscsi, true};
constexpr BootCodeRule kK7KFcoeRule{"ValidateK7KFCoEBootCode", oxfuValidateFCoEPciHeaders,
                                    "ValidateFCoEPciHeaders", kBootKindFcoe, true};
constexpr BootCodeRule kBrisaNicRule{"ValidateBrisaNICBootCode", oxfuValidateNICPciHeaders,
                                     "ValidateNICPciHeaders", kBootKindNic, false};
constexpr BootCodeRule kBrisaIscsiRule{"ValidateBrisaiSCSIBootCode", oxfuValidateiSCSIPciHeaders,
                                       "ValidateAllPciHeaders", kBootKindIscsi, false};
constexpr BootCodeRule kBrisaFcoeRule{"ValidateBrisaFCoEBootCode", oxfuValidateFCoEPciHeaders,
                                      "ValidateFCoEPciHeaders", kBootKindFcoe, false};
constexpr BootCodeRule kBrisaFcRule{"ValidateBrisaFCBootCode", oxfuValidateNICPciHeaders,
                                    "ValidateNICPciHeaders", kBootKindFc, false};

// A locator is checked only where "OXFT" follows the last image inside the component: boot code
// without one is valid, and one that is there must be whole and sum to zero.
bool locatorAcceptable(Bytes chain) {
  const std::optional<uint32_t> end = oxfuGetBootCodeEnd(chain);
  if (!end || !oxfuCompareSignature(chain, *end, kFltLocatorSignature)) return true;
  const std::optional<FLTDS> locator = chainLocator(chain);
  return locator && oxfuValidateFLTLocator(*locator);
}

int validateBootCode(const BootCodeRule& rule, Bytes image, const ILT_Region_t& region,
                     uint16_t deviceId, OXFU_COMPONENT_VERSIONS* versions) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (!component) {
    oxfuLogMessage(kOxfuDetail, "%s: component 0x%x lies outside the image", rule.name,
                   region.RegionType);
    return 0;
  }
  if (!rule.headers(*component, deviceId)) {
    oxfuLogMessage(kOxfuDetail, "%s: %s Failed!", rule.name, rule.headersName);
    return 0;
  }
  if (oxfuGetImageBootVersions(*component, versions, rule.kind) != 0) {
    oxfuLogMessage(kOxfuDetail, "%s: GetImageBootVersions Failed!", rule.name);
    return 0;
  }
  if (rule.checksLocator && !locatorAcceptable(*component)) {
    oxfuLogMessage(kOxfuDetail, "%s: Unable to validate FLTDS.", rule.name);
    return 0;
  }
  return 1;
}

// The entries each kind of boot code fills, by image type.
using BootEntry = OxfuBootVersion OXFU_COMPONENT_VERSIONS::*;
struct BootVersionRow {
  uint16_t kind;
  BootEntry bios;  // also PXE
  BootEntry fcode;
  BootEntry efi;
};
using V = OXFU_COMPONENT_VERSIONS;
constexpr std::array kBootVersionRows = {
    BootVersionRow{kBootKindNic, &V::NICBios, &V::NICFCode, &V::NICEfi},
    BootVersionRow{kBootKindFcoe, &V::FCoEBios, &V::FCoEFCode, &V::FCoEEfi},
    BootVersionRow{kBootKindIscsi, &V::iSCSIBios, &V::iSCSIFCode, &V::iSCSIEfi},
    BootVersionRow{kBootKindFc, &V::FCBios, &V::FCFCode, &V::FCEfi},
};

const BootVersionRow* bootVersionRow(uint16_t kind) {
  for (const BootVersionRow& row : kBootVersionRows) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

enum class ImageType : uint8_t { kUnknown, kBiosOrPxe, kFCode, kEfi };

ImageType imageType(const PciDataStructure& data) {
  if (oxfuIsBIOSImage(data) || oxfuIsPXEImage(data)) return ImageType::kBiosOrPxe;
  if (oxfuIsFcodeImage(data)) return ImageType::kFCode;
  if (oxfuIsEfiImage(data)) return ImageType::kEfi;
  return ImageType::kUnknown;
}

}  // namespace

uint32_t oxfuGetImageBootVersions(Bytes component, OXFU_COMPONENT_VERSIONS* versions,
                                  uint16_t kind) {
  uint32_t result = 0;
  const ChainWalk walk = walkPciChain(component, [&](const PciChainImage& image) {
    const PciDataStructure& data = image.headers.data;
    const ImageType type = imageType(data);
    if (type == ImageType::kUnknown) {
      oxfuLogMessage(kOxfuDetail, "oxfuGetImageBootVersions: Unknown Image");
      result = 2;
      return ChainStep::kStop;
    }
    const BootVersionRow* row = bootVersionRow(kind);
    if (row == nullptr) {
      oxfuLogMessage(kOxfuDetail, "oxfuGetImageBootVersions: Invalid BOOTCODE Type %u", kind);
      result = 4;
      return ChainStep::kStop;
    }
    const BootEntry entry = type == ImageType::kBiosOrPxe ? row->bios
                            : type == ImageType::kFCode   ? row->fcode
                                                          : row->efi;
    if (versions != nullptr) {
      OxfuBootVersion& version = versions->*entry;
      version.major = uint8_t(data.codeRevision >> 8);
      version.minor = uint8_t(data.codeRevision);
    }
    oxfuPrintDataStructure(data, image.number);
    return ChainStep::kContinue;
  });
  switch (walk.end) {
    case ChainEnd::kLastImage:
      oxfuLogMessage(kOxfuDetail, "oxfuGetImageBootVersions: IsThisLastImage TRUE. LAST IMAGE.");
      return 0;
    case ChainEnd::kStopped:
      return result;
    case ChainEnd::kBroken:
      break;
  }
  return 3;
}

int oxfuValidateNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                            OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kNicRule, image, region, deviceId, versions);
}

int oxfuValidateFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                             OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kFcoeRule, image, region, deviceId, versions);
}

int oxfuValidateK7KNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                               OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kK7KNicRule, image, region, deviceId, versions);
}

int oxfuValidateK7KiSCSIBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kK7KIscsiRule, image, region, deviceId, versions);
}

int oxfuValidateK7KFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kK7KFcoeRule, image, region, deviceId, versions);
}

int oxfuValidateBrisaNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kBrisaNicRule, image, region, deviceId, versions);
}

int oxfuValidateBrisaiSCSIBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                   OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kBrisaIscsiRule, image, region, deviceId, versions);
}

int oxfuValidateBrisaFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                  OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kBrisaFcoeRule, image, region, deviceId, versions);
}

int oxfuValidateBrisaFCBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                OXFU_COMPONENT_VERSIONS* versions) {
  return validateBootCode(kBrisaFcRule, image, region, deviceId, versions);
}
