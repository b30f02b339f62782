#include "model/firmware_area.h"

#include <charconv>
#include <string_view>

#include "model/field.h"

namespace sim {
namespace {

// A converged firmware region starts with its marker word and the version at bytes 4 to 7.
constexpr uint32_t kConvergedMarker = 0x40400003;
constexpr size_t kConvergedMajor = 4;
constexpr size_t kConvergedMinor = 5;
constexpr size_t kConvergedSub = 6;  // u16

// A first-generation image starts with its download header: the cookie, and the version text
// "MM.mm.ss" from byte 97.
constexpr size_t kCookie = 16;
constexpr std::string_view kCookieText = "OXBR";
constexpr size_t kVersionText = 97;
constexpr size_t kVersionTextSize = 31;

bool readFirstGenVersion(Bytes image, uint16_t (&version)[4]) {
  if (getText(image, kCookie, kCookieText.size()) != kCookieText) return false;
  std::string_view text = getText(image, kVersionText, kVersionTextSize);
  uint16_t parsed[4] = {};
  for (uint16_t& part : parsed) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    if (text.empty()) break;
    if (text.front() != '.') return false;
    text.remove_prefix(1);
  }
  std::copy(std::begin(parsed), std::end(parsed), version);
  return true;
}

}  // namespace

void readFlashFirmwareVersion(const Host& host, uint32_t adapter, uint16_t (&version)[4]) {
  const Model& model = host.model(adapter);
  std::copy(std::begin(model.firmware), std::end(model.firmware), version);
  const Bytes flash = host.flashOf(adapter);
  if (!isConverged(model)) {
    readFirstGenVersion(flash.subspan(firstGenMap(model).firmware1), version);
    return;
  }
  const FlashRegion* region = findRegion(model.family, kRegionFirmware);
  if (!region) return;
  const Bytes firmware = flash.subspan(region->start, region->length);
  if (get32(firmware, 0) != kConvergedMarker) return;
  version[0] = get8(firmware, kConvergedMajor);
  version[1] = get8(firmware, kConvergedMinor);
  version[2] = get16(firmware, kConvergedSub);
  version[3] = 0;
}

}  // namespace sim
