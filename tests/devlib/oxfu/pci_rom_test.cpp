// Expansion-ROM chains: the one walker over crafted chains, the header checks against an adapter
// and the personalisation of every image of a chain.
#include "oxfu/pci_rom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "crafted_image.h"
#include "image/image_builder.h"
#include "oxfu/boot_personalise.h"
#include "oxfu/oxfu_status.h"

namespace {

using sim::image::BootImagePlan;
using sim::image::ByteBuffer;

constexpr uint16_t kIscsi = 0x6102;
constexpr uint16_t kNic = 0x6100;
constexpr uint16_t kSubVendor = 0x4F58;
constexpr uint16_t kSubSystem = 0x0210;
constexpr uint8_t kBios = 0;
constexpr uint8_t kFcode = 1;
constexpr uint8_t kPxe = 2;
constexpr uint8_t kEfi = 3;
constexpr uint32_t kUnit = 512;
constexpr size_t kData = sim::image::kConvergedDataOffset;  // every crafted image's PCIR

BootImagePlan image(uint8_t codeType, uint16_t deviceId = kIscsi, uint32_t units = 4) {
  return {codeType, 0x4F58, deviceId, 5, 4, units, sim::image::kConvergedDataOffset, false};
}

ByteBuffer chainOf(std::vector<BootImagePlan> images) { return sim::image::buildBootChain(images); }

void put16(ByteBuffer& bytes, size_t at, uint16_t value) { memcpy(&bytes[at], &value, 2); }
uint16_t get16(const ByteBuffer& bytes, size_t at) {
  uint16_t value;
  memcpy(&value, &bytes[at], 2);
  return value;
}

// Offsets of an image's data structure fields, for the damage done to crafted chains.
constexpr size_t kDeviceField = 6;
constexpr size_t kUnitsField = 16;
constexpr size_t kCodeTypeField = 20;
constexpr size_t kIndicatorField = 21;

// Every chain is walked to a status: none of these loops, reads past its bytes or is taken as a
// chain that ends properly, and only the first is one.
TEST(PciChain, EveryCraftedChainEndsWithAStatus) {
  const size_t second = 4 * kUnit;  // the second image's start
  struct Case {
    const char* name;
    std::function<void(ByteBuffer&)> damage;
    ChainEnd end;
    uint32_t images;
  };
  const Case cases[] = {
      {"two images, the second marked last", [](ByteBuffer&) {}, ChainEnd::kLastImage, 2},
      {"no image marked last", [&](ByteBuffer& c) { c[second + kData + kIndicatorField] = 0; },
       ChainEnd::kBroken, 2},
      {"a damaged PCIR in the second image", [&](ByteBuffer& c) { c[second + kData] = 'Q'; },
       ChainEnd::kBroken, 1},
      {"a length of 0 that would loop on the first image",
       [](ByteBuffer& c) { put16(c, kData + kUnitsField, 0); }, ChainEnd::kBroken, 0},
      {"a length of 0 on the last image",
       [&](ByteBuffer& c) { put16(c, second + kData + kUnitsField, 0); }, ChainEnd::kBroken, 1},
      {"a length past the end", [&](ByteBuffer& c) { put16(c, second + kData + kUnitsField, 5); },
       ChainEnd::kBroken, 1},
      {"the largest length", [](ByteBuffer& c) { put16(c, kData + kUnitsField, 0xFFFF); },
       ChainEnd::kBroken, 0},
      {"a VPD pseudo image", [&](ByteBuffer& c) { put16(c, second + kData + kDeviceField, 1); },
       ChainEnd::kBroken, 1},
      {"code type 4", [](ByteBuffer& c) { c[kData + kCodeTypeField] = 4; }, ChainEnd::kBroken, 0},
      {"a data structure beyond the chain", [](ByteBuffer& c) { put16(c, 0x18, 0xFFF0); },
       ChainEnd::kBroken, 0},
      {"a data structure beyond its own image",
       [](ByteBuffer& c) {
         memcpy(&c[3 * kUnit + 0x20], &c[kData], 24);
         put16(c, 0x18, 3 * kUnit + 0x20);
         put16(c, 3 * kUnit + 0x20 + kUnitsField, 1);
       },
       ChainEnd::kBroken, 0},
  };
  for (const Case& crafted : cases) {
    SCOPED_TRACE(crafted.name);
    ByteBuffer chain = chainOf({image(kBios), image(kEfi)});
    chain.resize(chain.size() + 3, 0);  // a little more than the chain, as in a region
    crafted.damage(chain);
    const ChainWalk walk =
        walkPciChain(chain, [](const PciChainImage&) { return ChainStep::kContinue; });
    EXPECT_EQ(walk.end, crafted.end);
    EXPECT_EQ(walk.images, crafted.images);
    const bool whole = crafted.end == ChainEnd::kLastImage;
    EXPECT_EQ(oxfuGetBootCodeEnd(chain), whole ? std::optional<uint32_t>(8 * kUnit) : std::nullopt);
    EXPECT_EQ(oxfuValidateiSCSIPciHeaders(chain, kIscsi), whole ? 1 : 0);
    EXPECT_EQ(oxfuValidateNICPartitionPciHeaders(chain, kIscsi), whole ? 1 : 0);
    ByteBuffer copy = chain;
    const uint32_t status = oxfuUpdateiSCSIPciHeaders(copy, kSubVendor, kSubSystem, kIscsi, "M");
    EXPECT_EQ(status == OXFU_STATUS_SUCCESS, whole);
  }
}

TEST(PciChain, AVisitorSeesEachImageOnceAndMayStopTheWalk) {
  const ByteBuffer chain = chainOf({image(kBios, kIscsi, 8), image(kPxe), image(kEfi, kIscsi, 2)});
  std::vector<uint32_t> offsets;
  const ChainWalk walk = walkPciChain(chain, [&](const PciChainImage& found) {
    offsets.push_back(found.offset);
    EXPECT_EQ(found.number + 1, offsets.size());
    return found.number == 1 ? ChainStep::kStop : ChainStep::kContinue;
  });
  EXPECT_EQ(walk.end, ChainEnd::kStopped);
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 8 * kUnit}));
  EXPECT_EQ(walk.endOffset, 12 * kUnit);
}

TEST(PciChain, KindsComeFromTheCodeTypeAndPseudoImagesAreNoPciImages) {
  const ByteBuffer bios = chainOf({image(kBios)});
  const ByteBuffer pxe = chainOf({image(kPxe)});
  const ByteBuffer vpd = chainOf({image(kEfi, 1)});
  EXPECT_TRUE(oxfuIsThisBIOSImage(bios) && oxfuIsThisPXEImage(bios));
  EXPECT_TRUE(oxfuIsThisPXEImage(pxe) && !oxfuIsThisBIOSImage(pxe));
  EXPECT_TRUE(oxfuIsThisLastImage(bios));
  EXPECT_EQ(ImageSectorLength(bios), 4 * kUnit);
  EXPECT_FALSE(oxfuIsThisPciImage(vpd));
  EXPECT_STREQ(IdentityString(1), "(VPD data)");
  EXPECT_STREQ(TypeString(kEfi), "(EFI driver)");
  EXPECT_STREQ(TypeString(4), "");

  ByteBuffer unsigned_ = bios;
  unsigned_[1] = 0;
  EXPECT_FALSE(oxfuIsThisBIOSImage(unsigned_));
  EXPECT_EQ(ImageSectorLength(unsigned_), 0u);
  PciImageHeaders headers{};
  EXPECT_EQ(oxfuGetHeaderAndData(unsigned_, &headers), 0);
}

// The locator after a K7K chain is found where "OXFT" follows the last image.
TEST(PciChain, TheLayoutLocatorFollowsTheLastImage) {
  ByteBuffer chain = chainOf({image(kBios), image(kEfi)});
  EXPECT_FALSE(chainLocator(chain));
  sim::image::appendLayoutLocator(chain);
  const auto locator = chainLocator(chain);
  ASSERT_TRUE(locator);
  EXPECT_EQ(memcmp(locator->signature, "OXFT", 4), 0);
  chain.resize(chain.size() - 1);  // cut into the locator
  EXPECT_FALSE(chainLocator(chain));
}

TEST(PciHeaderChecks, ImagesMustSuitTheAdaptersFunction) {
  struct Case {
    const char* name;
    std::vector<BootImagePlan> images;
    int (*check)(Bytes, uint16_t);
    uint16_t deviceId;
    int valid;
  };
  const Case cases[] = {
      {"iSCSI BIOS and EFI", {image(kBios), image(kEfi)}, oxfuValidateiSCSIPciHeaders, kIscsi, 1},
      {"iSCSI EFI of another second digit",
       {image(kBios), image(kEfi, 0x7201)},
       oxfuValidateiSCSIPciHeaders,
       kIscsi,
       0},
      {"iSCSI EFI whose second digit is 5",
       {image(kBios), image(kEfi, 0x6502)},
       oxfuValidateiSCSIPciHeaders,
       kIscsi,
       1},
      {"iSCSI BIOS of another device is not looked at",
       {image(kBios, 0x7201), image(kEfi)},
       oxfuValidateiSCSIPciHeaders,
       kIscsi,
       1},
      {"FCoE FCode of another second digit",
       {image(kBios, 0x6101), image(kFcode, 0x7201)},
       oxfuValidateFCoEPciHeaders,
       0x6101,
       0},
      {"FCoE BIOS, FCode and EFI",
       {image(kBios, 0x6101), image(kFcode, 0x6101), image(kEfi, 0x6101)},
       oxfuValidateFCoEPciHeaders,
       0x6101,
       1},
      {"NIC BIOS, PXE and FCode of the NIC function",
       {image(kBios, kNic), image(kPxe, kNic), image(kFcode, kNic)},
       oxfuValidateNICPciHeaders,
       kNic,
       1},
      {"NIC BIOS of another function", {image(kBios, kIscsi)}, oxfuValidateNICPciHeaders, kNic, 0},
      {"NIC PXE of another function",
       {image(kBios, kNic), image(kPxe, kIscsi)},
       oxfuValidateNICPciHeaders,
       kNic,
       0},
      {"NIC FCode of another function",
       {image(kFcode, 0x6110)},
       oxfuValidateNICPciHeaders,
       kNic,
       0},
  };
  for (const Case& chain : cases) {
    SCOPED_TRACE(chain.name);
    EXPECT_EQ(chain.check(chainOf(chain.images), chain.deviceId), chain.valid);
  }
}

TEST(PciHeaderChecks, TheNicFcodeDeviceIdIsReadLowByteFirst) {
  ByteBuffer fcode = chainOf({image(kFcode, 0x6100)});
  EXPECT_EQ(fcode[kData + kDeviceField], 0x00);
  EXPECT_EQ(fcode[kData + kDeviceField + 1], 0x61);
  EXPECT_EQ(ValidateNicFCode(fcode, 0x6100), 0);
  EXPECT_EQ(ValidateNicFCode(fcode, 0x0061), 1);
  EXPECT_EQ(ValidateBIOS(fcode, 0x6100), 0);
  fcode[0] = 0;
  EXPECT_EQ(ValidateNicFCode(fcode, 0x0061), 0);
  EXPECT_EQ(ValidateBIOS(fcode, 0x6100), 1);
}

// The iSCSI walk personalises BIOS and EFI images for the adapter; the image stays a valid chain
// that meets both checksum rules.
TEST(PciUpdateWalks, AnIscsiChainIsPersonalisedForTheAdapter) {
  ByteBuffer chain = chainOf({image(kBios, 0x6100, 8), image(kEfi, 0x6100)});
  ASSERT_EQ(oxfuUpdateiSCSIPciHeaders(chain, kSubVendor, kSubSystem, kIscsi, "OXEY512 adapter"),
            OXFU_STATUS_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&chain[9]), 4), "6102");
  EXPECT_EQ(get16(chain, 42), kIscsi);
  EXPECT_EQ(get16(chain, 32), kSubVendor);
  EXPECT_EQ(chain[20], findKnownChip("6102", true)->adapterTypeCode);
  EXPECT_STREQ(reinterpret_cast<char*>(&chain[68]), "OXEY512 adapter    ");
  EXPECT_EQ(get16(chain, 8 * kUnit + kData + kDeviceField), kIscsi);
  EXPECT_EQ(oxfuComputeChecksum(0, chain, 0), 1u);
  uint8_t sum = 0;
  for (size_t at = 0; at < 8 * kUnit; ++at) sum = static_cast<uint8_t>(sum + chain[at]);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(oxfuValidateiSCSIPciHeaders(chain, kIscsi), 1);
}

TEST(PciUpdateWalks, AWalkEndsWithTheFailingStepsStatus) {
  // A data structure where a first-generation image keeps it lies in the bytes that stamping
  // writes: the device ID at 42 would change under it.
  const ByteBuffer firstGenBios = sim::image::buildBootChain(std::vector<BootImagePlan>{
      {kBios, 0x4F58, kNic, 5, 4, 4, sim::image::kFirstGenDataOffset, false}});
  ByteBuffer oversized = chainOf({image(kBios), image(kEfi)});
  oversized[2] = 5;  // a BIOS size beyond the image: its checksum has no place
  ByteBuffer brokenAfterBios = chainOf({image(kBios), image(kEfi)});
  brokenAfterBios[4 * kUnit + kData + 1] = 'X';
  struct Case {
    const char* name;
    ByteBuffer chain;
    uint16_t deviceId;
    uint32_t iscsiStatus;
    uint32_t allStatus;
  };
  const Case cases[] = {
      {"only PXE images", chainOf({image(kPxe), image(kPxe)}), kIscsi, 22, 0},
      {"a PXE image before a BIOS image", chainOf({image(kPxe), image(kBios)}), kIscsi, 0, 0},
      {"a PXE image before a BIOS image of an unknown chip",
       chainOf({image(kPxe), image(kBios), image(kPxe)}), 0x6666, 9, 9},
      {"a broken chain after a personalised BIOS image", brokenAfterBios, kIscsi, 22, 22},
      {"a chip that only the general list knows", chainOf({image(kBios)}), 0x6101, 9, 0},
      {"an EFI image for a chip of no list", chainOf({image(kEfi)}), 0x6666, 1, 1},
      {"a data structure where the header is stamped", firstGenBios, kIscsi,
       OXFU_STATUS_ERROR_UPDATE_BOOT_CODE, OXFU_STATUS_ERROR_UPDATE_BOOT_CODE},
      {"a BIOS size beyond the image", oversized, kIscsi, OXFU_STATUS_ERROR_UPDATE_BOOT_CODE,
       OXFU_STATUS_ERROR_UPDATE_BOOT_CODE},
  };
  for (const Case& walk : cases) {
    SCOPED_TRACE(walk.name);
    ByteBuffer chain = walk.chain;
    EXPECT_EQ(oxfuUpdateiSCSIPciHeaders(chain, kSubVendor, kSubSystem, walk.deviceId, "M"),
              walk.iscsiStatus);
    chain = walk.chain;
    EXPECT_EQ(oxfuUpdateAllPciHeaders(chain, kSubVendor, kSubSystem, walk.deviceId, "M"),
              walk.allStatus);
  }
}

// Messages whose text is put together from the check's or walk's name, as the log shows them.
TEST(PciHeaderChecks, TheLogShowsEachStepUnderItsOperationsName) {
  const ByteBuffer fcoe = chainOf({image(kBios, 0x6101), image(kFcode, 0x6101)});
  {
    crafted::Messages log;
    EXPECT_EQ(oxfuValidateFCoEPciHeaders(fcoe, 0x6101), 1);
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {0, "ValidateFCoEPciHeaders: Entry for 6101!"},
        {0, "ValidateFCoEPciHeaders: Validate BIOS Image Done"},
        {0, "ValidateFCoEPciHeaders: Validate FCODE Image"},
    };
    EXPECT_EQ(log.lines, expected);
  }
  {
    crafted::Messages log;
    EXPECT_EQ(oxfuValidateiSCSIPciHeaders(chainOf({image(kBios), image(kEfi, 0x7201)}), kIscsi), 0);
    EXPECT_TRUE(log.has(0, "ValidateiSCSIPciHeaders: [ERROR] ERROR_INVALID_SSID"));
    EXPECT_TRUE(log.has(0, "ValidateiSCSIPciHeaders: Last Image not found\n"));
  }
  {
    crafted::Messages log;
    ByteBuffer chain = chainOf({image(kPxe), image(kEfi, 0x6666)});
    EXPECT_EQ(oxfuUpdateiSCSIPciHeaders(chain, kSubVendor, kSubSystem, 0x6666, "M"), 1u);
    EXPECT_TRUE(log.has(0, "UpdateiSCSIPciHeaders: Entry for OXC6666!"));
    EXPECT_TRUE(log.has(0, "UpdateiSCSIPciHeaders: [ERROR] ERROR_UNKNOWN_HBA"));
    EXPECT_EQ(log.lines.back(),
              (std::pair<uint32_t, std::string>{0, "UpdateiSCSIPciHeaders: return 1"}));
    chain = chainOf({image(kEfi, 0x6666)});
    EXPECT_EQ(oxfuUpdateAllPciHeaders(chain, kSubVendor, kSubSystem, 0x6666, "M"), 1u);
    EXPECT_TRUE(log.has(0, "UUpdateAllPciHeaders: Unable to update EFI boot code"));
    EXPECT_EQ(log.lines.back(),
              (std::pair<uint32_t, std::string>{0, "UpdateAllPciHeaders:.......Exit!"}));
  }
}

}  // namespace
