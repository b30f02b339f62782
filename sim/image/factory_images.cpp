// What a new converged adapter's flash regions hold: every boot region a valid chain with the
// adapter's own OXC defaults, every component at the factory version, those with a version trailer
// exactly as long as their region; and the version fields of its VPD.
#include <cstdio>

#include "image/image_parts.h"

namespace sim::image {
namespace {

constexpr uint8_t kFactoryCodes[] = {
    kCodeBootLoader,    kCodeCrbInit,     kCodePegtune,      kCodeIscsiBoot,
    kCodeNicBoot,       kCodeFcoeBootK7K, kCodeFcoeBoot,     kCodeFirmwareRevision84,
    kCodeFirmware,      kCodeFcFirmware,  kCodeFcoeFirmware, kCodeMinidumpTemplate,
    kCodeResetSequence,
};

bool isBootRegion(uint8_t code) {
  return code == kCodeIscsiBoot || code == kCodeNicBoot || code == kCodeFcoeBootK7K ||
         code == kCodeFcoeBoot;
}

std::string versionText(const char* format, ImageVersion version) {
  char text[16];
  snprintf(text, sizeof text, format, version.major, version.minor, version.sub);
  return text;
}

}  // namespace

std::vector<uint8_t> factoryRegionCodes(const Model& model) {
  std::vector<uint8_t> codes;
  for (uint8_t code : kFactoryCodes) {
    if (findRegion(model.family, code)) codes.push_back(code);
  }
  return codes;
}

bool fillFactoryRegion(const Model& model, uint8_t code, std::span<uint8_t> region) {
  const FlashRegion* layout = findRegion(model.family, code);
  if (!layout) return false;
  const ImageVersion version = factoryVersion(model);
  ByteBuffer content;
  if (isBootRegion(code)) {
    content = regionBootChain(model, code, version, OxcDefaults::kFactory);
  } else {
    bool known = false;
    for (uint8_t factoryCode : kFactoryCodes) known = known || factoryCode == code;
    if (!known) return false;
    content = buildComponent(model, code, version, 0);
  }
  if (content.empty() || content.size() > region.size()) return false;
  putBytes(region, 0, content);
  return true;
}

std::vector<VpdField> factoryVpdFields(const Model& model) {
  const ImageVersion version = factoryVersion(model);
  const std::string twoParts = versionText("%02d.%02d", version);
  return {
      {"V1", twoParts},
      {"V3", versionText(version.major >= 100 ? "%03d.%03d.%03d" : "%02d.%02d.%02d", version)},
      {"V4", twoParts},
      {"V5", twoParts},
  };
}

}  // namespace sim::image
