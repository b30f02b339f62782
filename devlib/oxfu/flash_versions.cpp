// The versions that a card's flash holds, region by region: the multi-boot version from the VPD,
// then per chip family the firmware, the boot-code chains and the small components with a version
// trailer.
#include <string_view>

#include "base/text.h"
#include "oxfu/component_validators.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/version_texts.h"
#include "oxfu/vpd_update.h"

namespace {

using ReportText = char (OXFU_IMAGE_VERSIONS::*)[kImageVersionChars];

// The multi-boot version in the VPD: six decimal digits, two each for major and minor.
constexpr std::string_view kMultiBootKeywords[] = {"RM", "V9"};
constexpr size_t kVersionPartDigits = 2;
constexpr size_t kMultiBootMinDigits = 2 * kVersionPartDigits + 1;

// The firmware region's version: bytes 4 and 5, and the u16 at 6.
constexpr uint32_t kFirmwareMajorOffset = 4;
constexpr uint32_t kFirmwareMinorOffset = 5;
constexpr uint32_t kFirmwareSubOffset = 6;

// The version text of an FC or FCoE firmware region: after the first "ersion" that starts within
// the first 224 bytes of a region of at least 256, up to white space, '$' or a byte 0xFF (erased
// flash), and within the first 255 bytes.
constexpr std::string_view kVersionWord = "ersion";
constexpr size_t kVersionWordWithin = 224;
constexpr size_t kVersionTextRegionMin = 256;
constexpr size_t kVersionTextEnd = 255;
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
// What ends the text: white space, '$' and a byte 0xFF.
constexpr char kVersionTextStopChars[] = " \t\n\v\f\r$\xFF";
constexpr std::string_view kVersionTextStops{kVersionTextStopChars};

/// How a step reads its region.
enum class StepKind : uint8_t {
  kFirmware,     ///< "%u.%u.%u" of the firmware region's version bytes
  kVersionText,  ///< the text after "ersion"
  kBootChain,    ///< the expansion-ROM chain's versions
  kTrailer,      ///< bytes 4, 5 and 6 of the last 32
};

/// One step; a code of 0 leaves the step out on that family.
struct FlashVersionStep {
  const char* name;
  uint8_t k7kCode;
  uint8_t brisaCode;
  uint8_t corraCode;
  StepKind kind;
  ReportText text;      ///< the text the step fills (none for a chain)
  uint16_t bootKind;    ///< the chain's kind
  uint8_t k7kFallback;  ///< read instead when the K7K layout lacks the region
};

using R = OXFU_IMAGE_VERSIONS;
constexpr FlashVersionStep kSteps[] = {
    {"firmware", kRegionFirmwareK7K84, kRegionFirmware, kRegionFirmware, StepKind::kFirmware,
     &R::NICFirmwareVersion, 0, kRegionFirmware},
    {"FCoE firmware", 0, kRegionFcoeFirmware, 0, StepKind::kVersionText, &R::FCoEFirmwareVersion},
    {"FC firmware", 0, kRegionFcFirmware, 0, StepKind::kVersionText, &R::FCFirmwareVersion},
    {"NIC boot code", kRegionNicBoot, kRegionNicBoot, kRegionNicBoot, StepKind::kBootChain, nullptr,
     kBootKindNic},
    {"FCoE boot code", kRegionFcoeBootK7K, kRegionFcoeBoot, kRegionFcoeBoot, StepKind::kBootChain,
     nullptr, kBootKindFcoe},
    {"FC boot code", 0, kRegionFcoeBootK7K, 0, StepKind::kBootChain, nullptr, kBootKindFc},
    {"iSCSI boot code", kRegionIscsiBoot, kRegionIscsiBoot, kRegionIscsiBoot, StepKind::kBootChain,
     nullptr, kBootKindIscsi},
    {"pegtune", kRegionPegtune, kRegionPegtune, kRegionPegtune, StepKind::kTrailer, &R::PegTune},
    {"CRBinit", kRegionCrbInit, kRegionCrbInit, kRegionCrbInit, StepKind::kTrailer, &R::CRBInit},
    {"boot loader", kRegionBootLoader, kRegionBootLoader, kRegionBootLoader, StepKind::kTrailer,
     &R::BootLoader},
};

uint8_t codeFor(const FlashVersionStep& step, OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kK7K:
      return step.k7kCode;
    case OxfuFamily::kBrisa:
      return step.brisaCode;
    case OxfuFamily::kCorra:
      return step.corraCode;
    default:
      return 0;
  }
}

bool allDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

uint32_t numberOf(std::string_view digits) {
  uint32_t number = 0;
  for (const char digit : digits) number = number * 10 + uint32_t(digit - '0');
  return number;
}

/// The multi-boot texts from the first RM or V9 field of the VPD.
void setVpdMultiBoot(const VPDINFOV2& info, OXFU_IMAGE_VERSIONS* report) {
  // Entries 0 to NumEntries are held: the identifier string, then the fields.
  const uint32_t held = info.NumEntries < kVpdEntries ? info.NumEntries + 1 : kVpdEntries;
  for (uint32_t n = 0; n < held; ++n) {
    const std::string_view keyword = textOf(info.Entries[n].Tag);
    if (keyword != kMultiBootKeywords[0] && keyword != kMultiBootKeywords[1]) continue;
    const std::string_view digits = trimmed(textOf(info.Entries[n].Data));
    if (digits.size() < kMultiBootMinDigits || !allDigits(digits)) {
      oxfuLogMessage(kOxfuWarning, "oxfuGetFlashVersions: VPD %.2s holds no version [%.23s]",
                     info.Entries[n].Tag, std::string(digits).c_str());
      return;
    }
    setMultiBootTexts(numberOf(digits.substr(0, kVersionPartDigits)),
                      numberOf(digits.substr(kVersionPartDigits, kVersionPartDigits)),
                      numberOf(digits.substr(2 * kVersionPartDigits)), false, report);
    return;
  }
}

void setFirmwareText(Bytes region, char (&text)[kImageVersionChars]) {
  ByteReader reader(region);
  const uint8_t major = reader.u8(kFirmwareMajorOffset);
  const uint8_t minor = reader.u8(kFirmwareMinorOffset);
  const uint16_t sub = reader.le16(kFirmwareSubOffset);
  if (!reader.ok()) {
    copyText(text, "0.0.0");
    return;
  }
  snprintf(text, sizeof text, "%u.%u.%u", major, minor, sub);
}

void setVersionWordText(Bytes region, char (&text)[kImageVersionChars]) {
  if (region.size() < kVersionTextRegionMin) return;
  const std::string_view bytes(reinterpret_cast<const char*>(region.data()), kVersionTextEnd);
  const size_t word = bytes.find(kVersionWord);
  if (word >= kVersionWordWithin) return;  // also when it is missing: npos lies beyond
  size_t start = bytes.find_first_not_of(kWhiteSpace, word + kVersionWord.size());
  if (start == std::string_view::npos) return;
  std::string_view version = bytes.substr(start);
  version = version.substr(0, version.find_first_of(kVersionTextStops));
  copyText(text, version);
}

void setTrailerText(Bytes region, char (&text)[kImageVersionChars]) {
  if (region.size() < sizeof(ComponentTrailer)) return;
  ByteReader reader(region);
  const auto trailer = reader.record<ComponentTrailer>(region.size() - sizeof(ComponentTrailer));
  snprintf(text, sizeof text, "%u.%u.%u", trailer.major, trailer.minor, trailer.sub);
}

}  // namespace

uint32_t oxfuGetFlashVersions(void* context, uint32_t deviceId, uint16_t /*chipRevision*/,
                              OXFU_IMAGE_VERSIONS* versions) {
  if (versions == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  *versions = OXFU_IMAGE_VERSIONS{};
  if (oxfuFindDeviceEntry(deviceId) < 0) {
    oxfuLogMessage(kOxfuError, "oxfuGetFlashVersions: deviceID %4.4x not found in OXFU", deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }

  ByteBuffer region;
  uint32_t status = oxfuReadFlashRegionBuffer(context, deviceId, kRegionVpd, &region);
  VPDINFOV2 info{};
  if (status == OXFU_STATUS_SUCCESS) status = oxfuGetVPDInfoFromBuf(region, &info);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuGetFlashVersions: VPD region 0x%x failed with status %u",
                   kRegionVpd, status);
    return status;
  }
  setVpdMultiBoot(info, versions);

  const OxfuFamily family = oxfuFamilyOf(deviceId);
  if (family != OxfuFamily::kK7K && family != OxfuFamily::kBrisa && family != OxfuFamily::kCorra) {
    oxfuLogMessage(kOxfuError, "oxfuGetFlashVersions: DeviceID HW not supported");
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }

  for (const FlashVersionStep& step : kSteps) {
    uint8_t code = codeFor(step, family);
    if (code == 0) continue;
    status = oxfuReadFlashRegionBuffer(context, deviceId, code, &region);
    if (status == OXFU_STATUS_REGION_NOT_FOUND && family == OxfuFamily::kK7K &&
        step.k7kFallback != 0) {
      code = step.k7kFallback;
      status = oxfuReadFlashRegionBuffer(context, deviceId, code, &region);
    }
    if (status == OXFU_STATUS_SUCCESS) {
      switch (step.kind) {
        case StepKind::kFirmware:
          setFirmwareText(region, versions->*step.text);
          break;
        case StepKind::kVersionText:
          setVersionWordText(region, versions->*step.text);
          break;
        case StepKind::kTrailer:
          setTrailerText(region, versions->*step.text);
          break;
        case StepKind::kBootChain: {
          OXFU_COMPONENT_VERSIONS chain{};
          status = oxfuGetImageBootVersions(region, &chain, step.bootKind);
          if (status == OXFU_STATUS_SUCCESS) fillBootVersionTexts(chain, step.bootKind, versions);
          break;
        }
      }
    }
    if (status != OXFU_STATUS_SUCCESS) {
      oxfuLogMessage(kOxfuError, "oxfuGetFlashVersions: %s region 0x%x failed with status %u",
                     step.name, code, status);
      return status;
    }
  }
  return OXFU_STATUS_SUCCESS;
}
