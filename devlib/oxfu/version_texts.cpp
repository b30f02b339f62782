// The version texts of the version reports of an image file and of a card's flash.
#include "oxfu/version_texts.h"

#include <cstdio>

#include "oxfu/component_validators.h"

namespace {

constexpr uint32_t kNibbleBits = 4;
constexpr uint8_t kNibbleMask = 0xF;
constexpr char kHexDigits[] = "0123456789abcdef";

/// How a boot text is written.
enum class BootStyle : uint8_t {
  kMajorMinor,  ///< "%u.%u"
  kNic,         ///< "%c.0.%c.%x": the major byte's two hexadecimal digits, the minor in hex
  kIscsiEfi,    ///< "%c.%c.%x"
};

using BootEntry = OxfuBootVersion OXFU_COMPONENT_VERSIONS::*;
using ReportText = char (OXFU_IMAGE_VERSIONS::*)[kImageVersionChars];

struct BootTextRow {
  uint16_t kind;
  BootEntry entry;
  ReportText text;
  BootStyle style;
};

using V = OXFU_COMPONENT_VERSIONS;
using R = OXFU_IMAGE_VERSIONS;
constexpr BootTextRow kBootTexts[] = {
    {kBootKindNic, &V::NICBios, &R::NicBiosBoot, BootStyle::kNic},
    {kBootKindNic, &V::NICFCode, &R::NicFCodeBoot, BootStyle::kNic},
    {kBootKindNic, &V::NICEfi, &R::NicEFIBoot, BootStyle::kNic},
    {kBootKindFcoe, &V::FCoEBios, &R::FCoEBiosBoot, BootStyle::kMajorMinor},
    {kBootKindFcoe, &V::FCoEFCode, &R::FCoEFCodeBoot, BootStyle::kMajorMinor},
    {kBootKindFcoe, &V::FCoEEfi, &R::FCoEEFIBoot, BootStyle::kMajorMinor},
    {kBootKindFc, &V::FCBios, &R::FCBiosBoot, BootStyle::kMajorMinor},
    {kBootKindFc, &V::FCFCode, &R::FCFCodeBoot, BootStyle::kMajorMinor},
    {kBootKindFc, &V::FCEfi, &R::FCEFIBoot, BootStyle::kMajorMinor},
    {kBootKindIscsi, &V::iSCSIBios, &R::iSCSIBiosBoot, BootStyle::kMajorMinor},
    {kBootKindIscsi, &V::iSCSIFCode, &R::iSCSIFCodeBoot, BootStyle::kMajorMinor},
    {kBootKindIscsi, &V::iSCSIEfi, &R::iSCSIEFIBoot, BootStyle::kIscsiEfi},
};

using ComponentEntry = OxfuComponentVersion OXFU_COMPONENT_VERSIONS::*;

struct ComponentTextRow {
  ComponentEntry entry;
  ReportText text;
  bool firmwareStyle;  ///< "%u.%.2u.%.2u", else "%u.%u.%u"
};

// In this order, so that the converged firmware overwrites the MPI firmware's text.
constexpr ComponentTextRow kComponentTexts[] = {
    {&V::FCFirmware, &R::FCFirmwareVersion, true},
    {&V::FCoEFirmware, &R::FCoEFirmwareVersion, true},
    {&V::MPIFirmware, &R::NICFirmwareVersion, true},
    {&V::ConvergedFirmware, &R::NICFirmwareVersion, true},
    {&V::CRBInit, &R::CRBInit, false},
    {&V::BootLoader, &R::BootLoader, false},
    {&V::PegTune, &R::PegTune, false},
};

char highDigit(uint8_t byte) { return kHexDigits[byte >> kNibbleBits & kNibbleMask]; }
char lowDigit(uint8_t byte) { return kHexDigits[byte & kNibbleMask]; }

void writeBootText(char (&field)[kImageVersionChars], const OxfuBootVersion& version,
                   BootStyle style) {
  switch (style) {
    case BootStyle::kMajorMinor:
      snprintf(field, sizeof field, "%u.%u", version.major, version.minor);
      break;
    case BootStyle::kNic:
      snprintf(field, sizeof field, "%c.0.%c.%x", highDigit(version.major), lowDigit(version.major),
               version.minor);
      break;
    case BootStyle::kIscsiEfi:
      snprintf(field, sizeof field, "%c.%c.%x", highDigit(version.major), lowDigit(version.major),
               version.minor);
      break;
  }
}

}  // namespace

void fillBootVersionTexts(const OXFU_COMPONENT_VERSIONS& versions, uint16_t kind,
                          OXFU_IMAGE_VERSIONS* report) {
  for (const BootTextRow& row : kBootTexts) {
    if (kind != kAllBootKinds && row.kind != kind) continue;
    const OxfuBootVersion& version = versions.*row.entry;
    if (isPresent(version)) writeBootText(report->*row.text, version, row.style);
  }
}

void fillComponentVersionTexts(const OXFU_COMPONENT_VERSIONS& versions,
                               OXFU_IMAGE_VERSIONS* report) {
  for (const ComponentTextRow& row : kComponentTexts) {
    const OxfuComponentVersion& version = versions.*row.entry;
    if (!isPresent(version)) continue;
    char(&field)[kImageVersionChars] = report->*row.text;
    snprintf(field, sizeof field, row.firmwareStyle ? "%u.%.2u.%.2u" : "%u.%u.%u", version.major,
             version.minor, version.sub);
  }
}

void setMultiBootTexts(uint32_t major, uint32_t minor, uint32_t sub, bool fromLayoutTable,
                       OXFU_IMAGE_VERSIONS* report) {
  snprintf(report->MultiBootVersion, sizeof report->MultiBootVersion, "%d.%.2d.%.2d", int(major),
           int(minor), int(sub));
  if (fromLayoutTable) {
    snprintf(report->MultiBootVersionF2, sizeof report->MultiBootVersionF2, "%u.%u.%u", major,
             minor, sub);
  } else {
    snprintf(report->MultiBootVersionF2, sizeof report->MultiBootVersionF2, "%d.%d.%d", int(major),
             int(minor), int(sub));
  }
}
