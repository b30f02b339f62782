// The image files as tarvimg writes them: versions and kinds as it takes them, the
// first-generation firmware file with its download header, the option-ROM file, and the choice of
// image by kind.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "image/image_parts.h"

namespace sim::image {
namespace {

// The download header of a first-generation firmware file.
constexpr size_t kDownloadHeaderSize = 128;
constexpr size_t kCookie = 16;
constexpr const char* kCookieText = "OXBR";
constexpr size_t kModelNumber = 20;
constexpr size_t kVersionText = 97;  // one byte into the 32-byte version field at 96
constexpr size_t kVersionTextSize = 31;
/// A download header names its model by the last three digits of the model code.
constexpr uint32_t kModelNumberMask = 0x0FFF;
constexpr uint32_t kFirstGenBodySize = 0x10000;

// The option-ROM file: its marker word, then the version.
constexpr uint32_t kRomMarker = 0x00020010;
constexpr size_t kRomVersion = 4;
constexpr size_t kRomModel = 8;
constexpr size_t kRomHeaderSize = 16;
constexpr uint32_t kRomFileSize = 0x8000;

constexpr struct {
  const char* name;
  ImageKind kind;
} kKindNames[] = {
    {"firmware", ImageKind::kFirmware},
    {"bootcode", ImageKind::kBootCode},
    {"rom", ImageKind::kRom},
};

bool parseNumber(std::string_view text, uint8_t* value) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number > 255) {
    return false;
  }
  *value = static_cast<uint8_t>(number);
  return true;
}

ByteBuffer buildFirstGenFirmware(const Model& model, ImageVersion version) {
  ByteBuffer file(kDownloadHeaderSize + kFirstGenBodySize, 0);
  MutableBytes bytes(file);
  fillPattern(slice(bytes, kDownloadHeaderSize), static_cast<uint8_t>(model.code));
  putBytes(bytes, kCookie, textBytes(kCookieText));
  put32(bytes, kModelNumber, static_cast<uint32_t>(model.code) & kModelNumberMask);
  char text[kVersionTextSize + 1];
  snprintf(text, sizeof text, "%02u.%02u.%02u", version.major, version.minor, version.sub);
  putBytes(bytes, kVersionText, textBytes(text));
  return file;
}

}  // namespace

std::optional<ImageVersion> parseImageVersion(std::string_view text) {
  ImageVersion version{};
  uint8_t* parts[] = {&version.major, &version.minor, &version.sub};
  for (size_t i = 0; i < std::size(parts); ++i) {
    const size_t dot = text.find('.');
    const bool lastPart = i + 1 == std::size(parts);
    if ((dot == std::string_view::npos) != lastPart) return std::nullopt;
    if (!parseNumber(text.substr(0, dot), parts[i])) return std::nullopt;
    text.remove_prefix(lastPart ? text.size() : dot + 1);
  }
  return version;
}

ImageVersion factoryVersion(const Model& model) {
  const auto& words = isConverged(model) ? model.firmware : model.optionRom;
  return {static_cast<uint8_t>(words[0]), static_cast<uint8_t>(words[1]),
          static_cast<uint8_t>(words[2])};
}

std::optional<ImageKind> parseImageKind(std::string_view text) {
  for (const auto& row : kKindNames) {
    if (text == row.name) return row.kind;
  }
  return std::nullopt;
}

ByteBuffer buildFirmwareImage(const Model& model, ImageVersion version) {
  if (isConverged(model)) return buildCombinedImage(model, defaultCombinedPlan(model, version));
  return buildFirstGenFirmware(model, version);
}

ByteBuffer buildRomImage(const Model& model, ImageVersion version) {
  ByteBuffer file(kRomFileSize, 0);
  MutableBytes bytes(file);
  fillPattern(slice(bytes, kRomHeaderSize), static_cast<uint8_t>(model.code >> 4));
  put32(bytes, 0, kRomMarker);
  put8(bytes, kRomVersion, version.major);
  put8(bytes, kRomVersion + 1, version.minor);
  put8(bytes, kRomVersion + 2, version.sub);
  put16(bytes, kRomModel, static_cast<uint16_t>(model.code));
  return file;
}

ByteBuffer buildImage(const Model& model, ImageKind kind, ImageVersion version) {
  switch (kind) {
    case ImageKind::kFirmware:
      return buildFirmwareImage(model, version);
    case ImageKind::kBootCode:
      return buildBootImage(model, version);
    case ImageKind::kRom:
      return buildRomImage(model, version);
  }
  return {};
}

}  // namespace sim::image
