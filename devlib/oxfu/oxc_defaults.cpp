// The carrying of the adapter's OXC defaults and subsystem vendor ID from the boot code on the card
// into the new boot code, so that an update keeps what the card was set up with.
#include <algorithm>
#include <cstring>
#include <optional>

#include "oxfu/boot_personalise.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"
#include "oxfu/region_writers.h"

namespace {

constexpr uint32_t kSvidBytes = 2;

/// The first marker at or after `from` and before `end` that leaves room for the defaults after
/// it; one too close to `end` counts as absent.
std::optional<uint64_t> findMarker(Bytes bytes, uint64_t from, uint64_t end) {
  static_assert(kOxcSkip + kOxcDefaultsSize >= kOxcMarkerSize);
  const uint64_t needed = kOxcSkip + kOxcDefaultsSize;
  end = std::min<uint64_t>(end, bytes.size());
  for (uint64_t at = from; at + needed <= end; ++at) {
    if (memcmp(bytes.data() + at, kOxcDefaultsMarker, kOxcMarkerSize) == 0) return at;
  }
  return std::nullopt;
}

bool carriesSvid(Bytes image) {
  return oxfuCompareSignature(image, kSvidMarkOffset, kSvidMark) &&
         fits(image, kSvidOffset, kSvidBytes);
}

/// Step 1: the card's subsystem vendor ID when both images carry one and they differ.
bool carrySvid(Bytes previous, MutableBytes image) {
  if (!carriesSvid(previous) || !carriesSvid(image)) return false;
  const Bytes old = previous.subspan(kSvidOffset, kSvidBytes);
  const MutableBytes next = image.subspan(kSvidOffset, kSvidBytes);
  if (sameBytes(old, next)) return false;
  copyBytes(next, old);
  return true;
}

/// Step 3: the 512 bytes after the card's first marker over those after the image's own.
bool carryDefaults(Bytes previous, MutableBytes image) {
  const std::optional<uint64_t> old = findMarker(previous, 0, previous.size());
  const std::optional<uint64_t> mine = findMarker(image, 0, image.size());
  if (!old || !mine) return false;
  copyBytes(image.subspan(*mine + kOxcSkip, kOxcDefaultsSize),
            previous.subspan(*old + kOxcSkip, kOxcDefaultsSize));
  return true;
}

}  // namespace

uint32_t oxfuPreserveOXCDefaults(Bytes previous, MutableBytes next) {
  uint32_t status = 0;
  walkPciChain(next, [&](const PciChainImage& image) {
    if (image.headers.data.codeType != kCodeBios) return ChainStep::kContinue;
    const uint32_t size = uint32_t{image.headers.rom.sizeUnits} * kRomUnit;
    const bool first = image.number == 0;
    oxfuLogMessage(kOxfuDetail,
                   first ? "initial BIOS Image size is %d.\n" : "next BIOS Image size is %d.\n",
                   int(size));
    // The image's own size bounds everything done to it, and the checksum it ends with.
    if (size == 0 || size > next.size() - image.offset) {
      oxfuLogMessage(kOxfuError,
                     first ? "Skipping initial image with length %d.\n"
                           : "Skipping next image with length %d.\n",
                     int(size));
      status = kPreserveFailed;
      return ChainStep::kStop;
    }
    const MutableBytes bios = next.subspan(image.offset, size);
    const bool svid = carrySvid(previous, bios);
    const bool defaults = carryDefaults(previous, bios);
    if (svid || defaults) oxfuComputeChecksum(1, next, image.offset);
    return ChainStep::kContinue;
  });
  return status;
}
