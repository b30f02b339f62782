// The operations that move one component: the copies into the combined buffer and the locator they
// check, the K7K option-ROM writers, the read of a region by code, and the OXC defaults carried
// from the card's boot code into the new one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/image_builder.h"
#include "oxfu/boot_personalise.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/region_writers.h"
#include "test_card.h"

namespace {

using testcard::Buffer;

constexpr uint16_t kDataOffset = 0x60;
constexpr uint32_t kUnits = 4;  // 2 KB images
constexpr size_t kSvid = 32;
constexpr char kMarker[] = "MEOXC ";

sim::image::BootImagePlan bios(bool defaults = true) {
  return {0, 0x4F58, kK7KIscsiDeviceId, 5, 1, kUnits, kDataOffset, defaults};
}
sim::image::BootImagePlan efi() {
  return {3, 0x4F58, kK7KIscsiDeviceId, 5, 1, kUnits, kDataOffset, false};
}

Buffer chain(std::initializer_list<sim::image::BootImagePlan> images) {
  const std::vector<sim::image::BootImagePlan> plans(images);
  return sim::image::buildBootChain(plans);
}

size_t markerAt(const Buffer& bytes, size_t from = 0) {
  return std::string(bytes.begin(), bytes.end()).find(kMarker, from);
}

/// Sets an image's subsystem vendor ID and its defaults (when it has a marker) and fixes its sum.
void setImage(Buffer& bytes, size_t image, uint16_t svid, uint8_t defaults) {
  bytes[image + kSvid] = uint8_t(svid);
  bytes[image + kSvid + 1] = uint8_t(svid >> 8);
  const size_t marker = markerAt(bytes, image);
  if (marker != std::string::npos && marker < image + kUnits * 512) {
    std::fill_n(bytes.begin() + long(marker + 2 + 4), 508, defaults);
  }
  oxfuComputeChecksum(1, bytes, uint32_t(image));
}

bool sumHolds(Buffer& bytes, size_t image) {
  return oxfuComputeChecksum(0, bytes, uint32_t(image)) == 1;
}

TEST(OxcDefaults, TheCardsDefaultsAndVendorGoIntoEveryBiosImage) {
  Buffer previous = chain({bios()});
  setImage(previous, 0, 0x1111, 0xD1);
  const size_t oldDefaults = markerAt(previous) + 2;

  // EFI first: only the BIOS image changes, and its sum holds.
  Buffer next = chain({efi(), bios()});
  const size_t second = kUnits * 512;
  setImage(next, second, 0x2222, 0x00);
  const Buffer efiBefore(next.begin(), next.begin() + second);
  ASSERT_EQ(oxfuPreserveOXCDefaults(previous, next), 0u);
  EXPECT_EQ(Buffer(next.begin(), next.begin() + second), efiBefore);
  EXPECT_EQ(next[second + kSvid], 0x11);
  const size_t newDefaults = markerAt(next, second) + 2;
  EXPECT_TRUE(std::equal(next.begin() + long(newDefaults), next.begin() + long(newDefaults + 512),
                         previous.begin() + long(oldDefaults)));
  EXPECT_TRUE(sumHolds(next, second));

  // A card without the marker still gives its vendor ID, not its defaults.
  Buffer unmarked = previous;
  std::memcpy(&unmarked[markerAt(unmarked)], "XXXXXX", 6);
  Buffer fresh = chain({bios()});
  setImage(fresh, 0, 0x2222, 0x00);
  ASSERT_EQ(oxfuPreserveOXCDefaults(unmarked, fresh), 0u);
  EXPECT_EQ(fresh[kSvid], 0x11);
  EXPECT_EQ(fresh[markerAt(fresh) + 10], 0x00);
  EXPECT_TRUE(sumHolds(fresh, 0));

  // The same vendor and no marker: byte for byte as it was.
  Buffer same = chain({bios()});
  setImage(same, 0, 0x1111, 0x00);
  const Buffer sameBefore = same;
  ASSERT_EQ(oxfuPreserveOXCDefaults(unmarked, same), 0u);
  EXPECT_EQ(same, sameBefore);
}

TEST(OxcDefaults, AnImageOfNoSizeOrPastTheRegionFailsTheWhole) {
  const Buffer previous = chain({bios()});
  Buffer empty = chain({bios()});
  empty[2] = 0;
  EXPECT_EQ(oxfuPreserveOXCDefaults(previous, empty), kPreserveFailed);
  Buffer large = chain({bios()});
  large[2] = kUnits + 1;
  EXPECT_EQ(oxfuPreserveOXCDefaults(previous, large), kPreserveFailed);
  // A marker too close to the end of the card's bytes for the defaults counts as absent.
  Buffer shortPrevious(previous.begin(), previous.begin() + long(markerAt(previous) + 100));
  Buffer next = chain({bios()});
  const Buffer before = next;
  EXPECT_EQ(oxfuPreserveOXCDefaults(shortPrevious, next), 0u);
  EXPECT_EQ(next, before);
}

ILT_Region_t regionAt(uint16_t code, uint32_t offset, uint32_t size) {
  ILT_Region_t region{};
  region.RegionType = code;
  region.offsetLow = uint16_t(offset);
  region.offsetHigh = uint16_t(offset >> 16);
  region.sizeLow = uint16_t(size);
  region.sizeHigh = uint16_t(size >> 16);
  return region;
}

// A component is copied only when it lies in the image and in the buffer; the K7K boot codes need
// a valid locator where "OXFT" follows the chain, the others do not look.
TEST(ComponentCopies, AComponentIsCopiedOnlyFromInsideTheImage) {
  Buffer image(0x1000, 0x5A);
  Buffer destination(image.size(), 0);
  using Copy = int (*)(MutableBytes, Bytes, const ILT_Region_t&);
  for (Copy copy :
       {Copy(oxfuUpdateK7KFirmware), Copy(oxfuUpdateGeneric), Copy(oxfuUpdateK7KCRBInitRegion),
        Copy(oxfuUpdateK7KBoardConfigRegion), Copy(oxfuUpdateBrisaNICBootCode)}) {
    EXPECT_EQ(copy(destination, image, regionAt(0x71, 0xF00, 0x100)), 1);
    EXPECT_EQ(copy(destination, image, regionAt(0x71, 0xF00, 0x101)), 0);
    EXPECT_EQ(copy(destination, image, regionAt(0x71, 0xFFFFFF00, 0x200)), 0);
    EXPECT_EQ(destination[0xEFF], 0);
    EXPECT_EQ(destination[0xF00], 0x5A);
  }
  Buffer smaller(0xF80, 0);
  EXPECT_EQ(oxfuUpdateGeneric(smaller, image, regionAt(0xA3, 0xF00, 0x100)), 0);
  EXPECT_EQ(smaller[0xF00], 0);

  Buffer boot = chain({bios(), efi()});
  const size_t chainEnd = boot.size();
  sim::image::appendLayoutLocator(boot);
  const ILT_Region_t whole = regionAt(0x2E, 0, uint32_t(boot.size()));
  Buffer into(boot.size(), 0);
  EXPECT_EQ(oxfuUpdateK7KNICBootCode(into, boot, whole), 1);
  boot[chainEnd + 8] ^= 1;  // the locator's words no longer sum to zero
  EXPECT_EQ(oxfuUpdateK7KNICBootCode(into, boot, whole), 0);
  EXPECT_EQ(oxfuUpdateBrisaNICBootCode(into, boot, whole), 1);
  boot[chainEnd] = 'X';  // no "OXFT": nothing to check
  EXPECT_EQ(oxfuUpdateK7KNICBootCode(into, boot, whole), 1);
}

TEST(OptionRomWriters, EachWriterTakesItsOwnCodesOnly) {
  testcard::Card card(*sim::findModel("Y512"));
  const Buffer bytes(0x10000, 0xAB);
  EXPECT_EQ(oxfuFCUpdateK7KOptionRom(card.context(), card.entry(), 88, bytes, 0x7A), 1u);
  EXPECT_EQ(oxfuFCUpdateK7KOptionRom(card.context(), card.entry(), 88, bytes, 0x74), 1u);
  EXPECT_EQ(oxfuFCUpdateK7KOptionRom(card.context(), card.entry(), 88, {}, 0x72), 1u);
  EXPECT_EQ(oxfuEthernetUpdateK7KOptionRom(card.context(), card.entry(), bytes, 0x07), 0u);
  EXPECT_TRUE(card.writes.empty());
  EXPECT_EQ(oxfuFCUpdateK7KOptionRom(card.context(), card.entry(), 88, bytes, 0x72), 0u);
  EXPECT_EQ(oxfuEthernetUpdateK7KOptionRom(card.context(), card.entry(), Buffer(0x40000, 1), 0x2E),
            0u);
  EXPECT_EQ(card.writes, (std::vector<uint8_t>{0x72, 0x2E}));
  EXPECT_EQ((*card.region(0x72))[0], 0xAB);
}

TEST(OptionRomWriters, ARegionIsReadOnlyIntoABufferThatHoldsIt) {
  testcard::Card card(*sim::findModel("Y512"));
  Buffer small(0x800, 0xEE);
  EXPECT_EQ(oxfuGetHBAOptionROMInfos(card.context(), card.entry(), small, 0x81), OXFU_STATUS_FAIL);
  EXPECT_EQ(small, Buffer(0x800, 0xEE));
  EXPECT_EQ(oxfuGetHBAOptionROMInfos(card.context(), card.entry(), small, 0xA2),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(small, Buffer(0x800, 0xEE));
  Buffer whole(0x1000, 0);
  EXPECT_EQ(oxfuGetHBAOptionROMInfos(card.context(), card.entry(), whole, 0x81),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(whole, *card.region(0x81));
}

}  // namespace
