// The components of a converged adapter's flash other than boot code: boot loader, CRBinit and
// pegtune with their version trailer, converged firmware, FC and FCoE firmware, and the generic
// ones. Each sums as its reader checks it.
#include <cstdio>
#include <cstring>

#include "base/ids.h"
#include "image/image_parts.h"

namespace sim::image {
namespace {

// The trailer in the last 32 bytes: marker, then major, minor and sub.
constexpr size_t kTrailerSize = 32;
constexpr size_t kTrailerVersion = 4;
constexpr uint32_t kTrailerMarkers[] = {0x40400002, 0x40400000, 0x40400001};  // by TrailerKind
constexpr size_t kTrailerBalance = 0;  // the first word balances the sum

// Converged firmware: marker, version at 4 to 6 (the sub also read as a u16 with byte 7), the
// length the sum covers at 12.
constexpr uint32_t kFirmwareMarker = 0x40400003;
constexpr size_t kFirmwareVersion = 4;
constexpr size_t kFirmwareBalance = 8;
constexpr size_t kFirmwareCheckedLength = 12;
constexpr size_t kFirmwareHeaderSize = 16;

// FC and FCoE firmware: big-endian versions and kind, and a version text the card's listing finds.
constexpr size_t kRiscMajor = 16;
constexpr size_t kRiscMinor = 20;
constexpr size_t kRiscSub = 24;
constexpr size_t kRiscKind = 32;
constexpr size_t kRiscHeaderSize = 120;
constexpr size_t kRiscVersionText = 64;

void putBe32(MutableBytes bytes, size_t at, uint32_t value) {
  put32(bytes, at, __builtin_bswap32(value));
}

}  // namespace

void fillPattern(MutableBytes bytes, uint8_t seed) {
  uint8_t value = seed;
  for (uint8_t& byte : bytes) {
    byte = value;
    value = static_cast<uint8_t>(value + 7);
  }
}

void balanceWords32(MutableBytes bytes, size_t at) {
  put32(bytes, at, 0);
  uint32_t sum = 0;
  for (size_t word = 0; word + 4 <= bytes.size(); word += 4) sum += get32(bytes, word);
  put32(bytes, at, 0 - sum);
}

void balanceWords16(MutableBytes bytes, size_t at) {
  put16(bytes, at, 0);
  uint16_t sum = 0;
  for (size_t word = 0; word + 2 <= bytes.size(); word += 2) {
    sum = static_cast<uint16_t>(sum + get16(bytes, word));
  }
  put16(bytes, at, static_cast<uint16_t>(0 - sum));
}

uint16_t functionDeviceId(const Model& model, Function function) {
  const uint16_t first = model.family == Family::kK7K     ? kDeviceIdsK7K.first
                         : model.family == Family::kBrisa ? kDeviceIdsBrisa.first
                         : model.family == Family::kCorra ? kDeviceIdsCorra.first
                                                          : 0;
  return first == 0 ? 0 : static_cast<uint16_t>(first + static_cast<uint16_t>(function));
}

uint32_t regionLength(const Model& model, uint8_t code, uint32_t fallback) {
  const FlashRegion* region = findRegion(model.family, code);
  return region ? region->length : fallback;
}

ByteBuffer buildTrailerComponent(TrailerKind kind, ImageVersion version, uint32_t length) {
  ByteBuffer component(std::max<size_t>(length, kTrailerSize));
  MutableBytes bytes(component);
  fillPattern(bytes, static_cast<uint8_t>(0x11 + static_cast<uint8_t>(kind)));
  const size_t trailer = bytes.size() - kTrailerSize;
  std::fill(bytes.begin() + trailer, bytes.end(), 0);
  put32(bytes, trailer, kTrailerMarkers[static_cast<size_t>(kind)]);
  put8(bytes, trailer + kTrailerVersion, version.major);
  put8(bytes, trailer + kTrailerVersion + 1, version.minor);
  put8(bytes, trailer + kTrailerVersion + 2, version.sub);
  balanceWords32(bytes, kTrailerBalance);
  return component;
}

ByteBuffer buildConvergedFirmware(ImageVersion version, uint32_t length) {
  ByteBuffer component(std::max<size_t>(length, kFirmwareHeaderSize) & ~size_t{3});
  MutableBytes bytes(component);
  fillPattern(bytes, 0x27);
  std::fill_n(bytes.begin(), kFirmwareHeaderSize, 0);
  put32(bytes, 0, kFirmwareMarker);
  put8(bytes, kFirmwareVersion, version.major);
  put8(bytes, kFirmwareVersion + 1, version.minor);
  put8(bytes, kFirmwareVersion + 2, version.sub);
  put32(bytes, kFirmwareCheckedLength, static_cast<uint32_t>(bytes.size()));
  balanceWords32(bytes, kFirmwareBalance);
  return component;
}

ByteBuffer buildRiscFirmware(uint32_t kind, ImageVersion version, uint32_t length) {
  ByteBuffer component(std::max<size_t>(length, kRiscHeaderSize));
  MutableBytes bytes(component);
  fillPattern(bytes, static_cast<uint8_t>(0x31 + kind));
  std::fill_n(bytes.begin(), kRiscHeaderSize, 0);
  putBe32(bytes, kRiscMajor, version.major);
  putBe32(bytes, kRiscMinor, version.minor);
  putBe32(bytes, kRiscSub, version.sub);
  putBe32(bytes, kRiscKind, kind);
  char text[48];
  snprintf(text, sizeof text, "Firmware Version %u.%02u.%02u $", version.major, version.minor,
           version.sub);
  putBytes(bytes, kRiscVersionText, textBytes(text));
  return component;
}

ByteBuffer buildGenericComponent(uint8_t code, uint32_t length) {
  ByteBuffer component(length);
  fillPattern(component, code);
  return component;
}

ByteBuffer buildComponent(const Model& model, uint8_t code, ImageVersion version, uint32_t length) {
  auto sized = [&](uint32_t usual) { return length != 0 ? length : usual; };
  auto trailer = [&](TrailerKind kind) {
    return buildTrailerComponent(kind, version,
                                 sized(regionLength(model, code, kTrailerComponentSize)));
  };
  switch (code) {
    case kCodeBootLoader:
      return trailer(TrailerKind::kBootLoader);
    case kCodeCrbInit:
      return trailer(TrailerKind::kCrbInit);
    case kCodePegtune:
      return trailer(TrailerKind::kPegtune);
    case kCodeFirmware:
    case kCodeFirmwareRevision84:
      return buildConvergedFirmware(version, sized(kFirmwareComponentSize));
    case kCodeFcFirmware:
      return buildRiscFirmware(kRiscKindFc, version, sized(kRiscComponentSize));
    case kCodeFcoeFirmware:
      return buildRiscFirmware(kRiscKindFcoe, version, sized(kRiscComponentSize));
    default:
      break;
  }
  ByteBuffer chain = buildRegionBootChain(model, code, version);
  if (chain.empty()) return buildGenericComponent(code, sized(kGenericComponentSize));
  // A boot-code component of a stated size is its chain followed by erased bytes.
  if (length > chain.size()) chain.resize(length, 0xFF);
  return chain;
}

}  // namespace sim::image
