// Boot-code chains: PCI expansion-ROM images one after another, the last one marked, each summing
// to zero with its byte S - 2 zero so that both checksum rules of boot code hold.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ids.h"
#include "image/image_parts.h"
#include "model/wire.h"

namespace sim::image {
namespace {

constexpr uint8_t kRomSignature[2] = {0x55, 0xAA};
constexpr uint32_t kRomUnit = 512;

// The ROM header, from the image start. Bytes 3 onward are the maker's.
constexpr size_t kSizeUnits = 2;
constexpr size_t kChipNumber = 9;  // four characters, converged BIOS images
constexpr size_t kDataOffset = 0x18;
constexpr size_t kSvidMark = 28;
constexpr size_t kSubVendor = 32;  // also the vendor a first-generation BIOS image is made for
constexpr size_t kBiosDeviceId = 42;
constexpr size_t kModelArea = 64;     // the common-image mark and the model text
constexpr size_t kModelAreaEnd = 90;  // zero until personalised
constexpr size_t kVersionMarkerAt = 0xC0;
constexpr size_t kDefaultsMarkerAt = 0x100;
constexpr size_t kDefaultsSkip = 2;  // the defaults start two bytes into the marker
constexpr size_t kDefaultsBytes = 512;
constexpr const char* kSvidText = "SVID";
constexpr const char* kDefaultsMarker = "MEOXC ";
constexpr const char* kVersionMarker = "$$OXVER$$";

// The PCI data structure, from its start.
constexpr size_t kDataSignature = 0;
constexpr size_t kDataVendor = 4;
constexpr size_t kDataDevice = 6;
constexpr size_t kDataLength = 10;
constexpr size_t kDataImageUnits = 16;
constexpr size_t kDataRevision = 18;
constexpr size_t kDataCodeType = 20;
constexpr size_t kDataIndicator = 21;
constexpr size_t kDataBootLevel = 0x3C;  // first-generation BIOS images
constexpr uint16_t kDataStructureSize = 24;
constexpr uint8_t kLastImage = 0x80;
constexpr const char* kDataText = "PCIR";

constexpr uint8_t kCodeTypeBios = 0;
constexpr uint8_t kCodeTypeFcode = 1;
constexpr uint8_t kCodeTypeEfi = 3;

// The flash layout locator.
constexpr size_t kLocatorSize = 16;
constexpr size_t kLocatorTableLow = 4;
constexpr size_t kLocatorTableHigh = 6;
constexpr size_t kLocatorBalance = 14;
constexpr const char* kLocatorText = "OXFT";

constexpr uint32_t kBiosUnits = 8;
constexpr uint32_t kOtherUnits = 4;
constexpr uint8_t kFactoryDefaultsSeed = 0x3D;

void putText(MutableBytes bytes, size_t at, std::string_view text) {
  putBytes(bytes, at, textBytes(text));
}

void clear(MutableBytes bytes) { std::fill(bytes.begin(), bytes.end(), 0); }

/// Sets the checksum of an image: byte S - 2 zero, byte S - 1 balancing all the others.
void sealImage(MutableBytes image) {
  if (image.size() < 2) return;
  image[image.size() - 2] = 0;
  uint8_t sum = 0;
  for (size_t at = 0; at + 1 < image.size(); ++at) sum = static_cast<uint8_t>(sum + image[at]);
  image[image.size() - 1] = static_cast<uint8_t>(0 - sum);
}

void buildImage(const BootImagePlan& plan, bool last, MutableBytes image, OxcDefaults defaults) {
  fillPattern(image, static_cast<uint8_t>(plan.codeType * 0x21 + plan.major));
  putBytes(image, 0, kRomSignature);
  put8(image, kSizeUnits, static_cast<uint8_t>(plan.units));
  put16(image, kDataOffset, plan.dataOffset);

  const size_t data = plan.dataOffset;
  clear(slice(image, data, kDataStructureSize));
  putText(image, data + kDataSignature, kDataText);
  put16(image, data + kDataVendor, plan.vendorId);
  put16(image, data + kDataDevice, plan.deviceId);
  put16(image, data + kDataLength, kDataStructureSize);
  put16(image, data + kDataImageUnits, static_cast<uint16_t>(plan.units));
  put16(image, data + kDataRevision, static_cast<uint16_t>(plan.major << 8 | plan.minor));
  put8(image, data + kDataCodeType, plan.codeType);
  put8(image, data + kDataIndicator, last ? kLastImage : 0);

  if (plan.codeType == kCodeTypeBios) {
    put16(image, kSubVendor, kSubVendorId);
    char version[32];
    snprintf(version, sizeof version, "%s %u.%02u", kVersionMarker, plan.major, plan.minor);
    putBytes(image, kVersionMarkerAt,
             Bytes(reinterpret_cast<const uint8_t*>(version), strlen(version) + 1));
    if (plan.dataOffset >= kModelAreaEnd) {
      // A converged BIOS image names its chip and device and has room for the model text.
      char chip[8];
      snprintf(chip, sizeof chip, "%04X", plan.deviceId);
      putText(image, kChipNumber, std::string_view(chip, 4));
      put16(image, kBiosDeviceId, plan.deviceId);
      clear(slice(image, kModelArea, kModelAreaEnd - kModelArea));
    } else {
      put8(image, data + kDataBootLevel, 0);
    }
    if (plan.oxcDefaults) {
      putText(image, kSvidMark, kSvidText);
      putText(image, kDefaultsMarkerAt, kDefaultsMarker);
      MutableBytes values = slice(image, kDefaultsMarkerAt + strlen(kDefaultsMarker),
                                  kDefaultsBytes - (strlen(kDefaultsMarker) - kDefaultsSkip));
      if (defaults == OxcDefaults::kFactory) {
        fillPattern(values, kFactoryDefaultsSeed);
      } else {
        clear(values);
      }
    }
  }
  sealImage(image);
}

ByteBuffer buildChain(std::span<const BootImagePlan> images, OxcDefaults defaults) {
  size_t total = 0;
  for (const BootImagePlan& plan : images) total += size_t{plan.units} * kRomUnit;
  ByteBuffer chain(total);
  size_t at = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t length = size_t{images[i].units} * kRomUnit;
    buildImage(images[i], i + 1 == images.size(), slice(MutableBytes(chain), at, length), defaults);
    at += length;
  }
  return chain;
}

/// The images of a converged region's chain, for the device ID of the function it serves.
std::vector<BootImagePlan> regionImages(uint16_t deviceId, bool withFcode, ImageVersion version) {
  auto image = [&](uint8_t codeType, uint32_t units, bool defaults) {
    return BootImagePlan{
        codeType, kVendorId, deviceId, version.major, version.minor, units, kConvergedDataOffset,
        defaults};
  };
  std::vector<BootImagePlan> images{image(kCodeTypeBios, kBiosUnits, true)};
  if (withFcode) images.push_back(image(kCodeTypeFcode, kOtherUnits, false));
  images.push_back(image(kCodeTypeEfi, kOtherUnits, false));
  return images;
}

/// The device ID a region's chain is for, and whether it holds an FCode image; 0 for a code that
/// is no boot region of the family.
uint16_t regionDeviceId(const Model& model, uint8_t code, bool* withFcode) {
  *withFcode = false;
  switch (code) {
    case kCodeIscsiBoot:
      return functionDeviceId(model, Function::kIscsi);
    case kCodeNicBoot:
      return functionDeviceId(model, Function::kNic);
    case kCodeFcoeBootK7K:
      *withFcode = true;
      if (model.family == Family::kBrisa) return kDeviceIdBrisaFc;
      return model.family == Family::kK7K ? functionDeviceId(model, Function::kFcoe) : 0;
    case kCodeFcoeBoot:
      *withFcode = true;
      return model.family == Family::kK7K ? 0 : functionDeviceId(model, Function::kFcoe);
    default:
      return 0;
  }
}

}  // namespace

ByteBuffer buildBootChain(std::span<const BootImagePlan> images) {
  return buildChain(images, OxcDefaults::kBlank);
}

void appendLayoutLocator(ByteBuffer& chain) {
  const size_t at = chain.size();
  chain.resize(at + kLocatorSize, 0);
  MutableBytes locator = slice(MutableBytes(chain), at, kLocatorSize);
  putText(locator, 0, kLocatorText);
  put16(locator, kLocatorTableLow, static_cast<uint16_t>(wire::kLayoutHeaderAddress));
  put16(locator, kLocatorTableHigh, static_cast<uint16_t>(wire::kLayoutHeaderAddress >> 16));
  balanceWords16(locator, kLocatorBalance);
}

ByteBuffer regionBootChain(const Model& model, uint8_t code, ImageVersion version,
                           OxcDefaults defaults) {
  bool withFcode = false;
  const uint16_t deviceId = regionDeviceId(model, code, &withFcode);
  if (deviceId == 0) return {};
  ByteBuffer chain = buildChain(regionImages(deviceId, withFcode, version), defaults);
  if (model.family == Family::kK7K) appendLayoutLocator(chain);
  return chain;
}

ByteBuffer buildRegionBootChain(const Model& model, uint8_t code, ImageVersion version) {
  return regionBootChain(model, code, version, OxcDefaults::kBlank);
}

ByteBuffer buildBootImage(const Model& model, ImageVersion version) {
  if (isConverged(model)) {
    const auto images = regionImages(functionDeviceId(model, Function::kIscsi), false, version);
    return buildBootChain(images);
  }
  // A first-generation chain: a BIOS image for the model and an EFI image for the whole family.
  const BootImagePlan images[] = {
      {kCodeTypeBios, kVendorId, static_cast<uint16_t>(model.code), version.major, version.minor,
       kBiosUnits, kFirstGenDataOffset, false},
      {kCodeTypeEfi, kVendorId, kDeviceIdJxxxFamily, version.major, version.minor, kOtherUnits,
       kFirstGenDataOffset, false},
  };
  return buildBootChain(images);
}

}  // namespace sim::image
