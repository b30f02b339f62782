// The component formats and the family validators that check them, and the boot-code checks.
#include <gtest/gtest.h>

#include "crafted_image.h"
#include "image/image_builder.h"
#include "oxfu/component_validators.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"

namespace {

using crafted::Buffer;
using crafted::Version;
using V = OXFU_COMPONENT_VERSIONS;
using FamilyValidator = uint32_t (*)(const ILT_Region_t&, Bytes, OXFU_COMPONENT_VERSIONS*);

Bytes bytes(const Buffer& buffer) { return {buffer.data(), buffer.size()}; }

// An image holding the one part, and that part's entry.
struct OnePart {
  explicit OnePart(crafted::Part part) {
    crafted::Image layout;
    layout.parts = {std::move(part)};
    layout.lists = {{0, {{kK7KNicDeviceId}}}};
    image = crafted::build(layout);
    region = *oxfuILT_Region_GetRegionByIndex(bytes(image), 0);
  }
  Buffer image;
  ILT_Region_t region;
};

std::vector<uint8_t> versionOf(const OxfuComponentVersion& version) {
  return {version.major, version.minor, version.sub};
}

constexpr Version kVersion{3, 1, 7};

TEST(ComponentValidators, EachFamilyChecksTheFormatOfItsRegionCode) {
  struct Case {
    const char* name;
    FamilyValidator validator;
    crafted::Part part;
    uint32_t result;
    OxfuComponentVersion V::*entry;  // filled on success
  };
  Buffer badSum = crafted::trailerComponent(crafted::kCrbInitMark, kVersion, 256);
  badSum[0] ^= 1;
  Buffer longMpi = crafted::mpiConfig(kVersion, 0x10004);
  const Case cases[] = {
      {"boot loader",
       oxfuValidateK7KImages,
       {kRegionBootLoader, crafted::trailerComponent(crafted::kBootLoaderMark, kVersion, 256)},
       0,
       &V::BootLoader},
      {"CRBinit",
       oxfuValidateCorraImages,
       {kRegionCrbInit, crafted::trailerComponent(crafted::kCrbInitMark, kVersion, 32)},
       0,
       &V::CRBInit},
      {"pegtune",
       oxfuValidateBrisaImages,
       {kRegionPegtune, crafted::trailerComponent(crafted::kPegtuneMark, kVersion, 256)},
       0,
       &V::PegTune},
      {"pegtune with the boot loader's marker",
       oxfuValidateK7KImages,
       {kRegionPegtune, crafted::trailerComponent(crafted::kBootLoaderMark, kVersion, 256)},
       kFailPegtune,
       nullptr},
      {"CRBinit whose sum is not zero",
       oxfuValidateK7KImages,
       {kRegionCrbInit, badSum},
       kFailCrbInit,
       nullptr},
      {"boot loader shorter than its trailer",
       oxfuValidateK7KImages,
       {kRegionBootLoader, Buffer(31)},
       kFailBootLoader,
       nullptr},
      {"converged firmware",
       oxfuValidateK7KImages,
       {kRegionFirmware, crafted::convergedFirmware(kVersion, 256, 256)},
       0,
       &V::ConvergedFirmware},
      {"converged firmware summed over part of it",
       oxfuValidateCorraImages,
       {kRegionFirmware, crafted::convergedFirmware(kVersion, 256, 128)},
       0,
       &V::ConvergedFirmware},
      {"converged firmware stating more than it holds",
       oxfuValidateK7KImages,
       {kRegionFirmwareK7K84, crafted::convergedFirmware(kVersion, 256, 260)},
       kFailFirmware,
       nullptr},
      {"converged firmware with a trailer marker",
       oxfuValidateBrisaImages,
       {kRegionFirmware, crafted::trailerComponent(crafted::kBootLoaderMark, kVersion, 256)},
       kFailFirmware,
       nullptr},
      {"Brisa FC firmware",
       oxfuValidateBrisaImages,
       {kRegionFcFirmware, crafted::riscFirmware(kRiscKindBrisaFc, 3, 1, 7), kVersion},
       0,
       &V::FCFirmware},
      {"Brisa FCoE firmware in the FC region",
       oxfuValidateBrisaImages,
       {kRegionFcFirmware, crafted::riscFirmware(kRiscKindBrisaFcoe, 3, 1, 7), kVersion},
       kFailFirmware,
       nullptr},
      {"Brisa FCoE firmware",
       oxfuValidateBrisaImages,
       {kRegionFcoeFirmware, crafted::riscFirmware(kRiscKindBrisaFcoe, 3, 1, 7), kVersion},
       0,
       &V::FCoEFirmware},
      {"Dorvan FCoE firmware",
       oxfuValidateImages,
       {kRegionFcFirmware, crafted::riscFirmware(kRiscKindDorvanFcoe, 3, 1, 7), kVersion},
       0,
       &V::FCFirmware},
      {"RISC major 0x100",
       oxfuValidateImages,
       {kRegionFcFirmware, crafted::riscFirmware(kRiscKindDorvanFcoe, 0x100, 1, 7), {0, 1, 7}},
       kFailDorvanFcoeFirmware,
       nullptr},
      {"RISC header cut",
       oxfuValidateImages,
       {kRegionFcFirmware, crafted::riscFirmware(kRiscKindDorvanFcoe, 3, 1, 7, 119), kVersion},
       kFailDorvanFcoeFirmware,
       nullptr},
      {"EDC PHY firmware",
       oxfuValidateImages,
       {kRegionEdcPhyFirmware, crafted::edcMpiFirmware(kEdcCookie, kVersion, kEdcKindWord),
        kVersion},
       0,
       &V::EDCPhyFirmware},
      {"EDC PHY firmware without its cookie",
       oxfuValidateImages,
       {kRegionEdcPhyFirmware, crafted::edcMpiFirmware(0, kVersion, kEdcKindWord), kVersion},
       kFailEdcFirmware,
       nullptr},
      {"MPI firmware, whose cookie is not read",
       oxfuValidateImages,
       {kRegionMpiFirmware, crafted::edcMpiFirmware(0, kVersion, kMpiKindWord), kVersion},
       0,
       &V::MPIFirmware},
      {"MPI firmware with the EDC word",
       oxfuValidateImages,
       {kRegionMpiFirmware, crafted::edcMpiFirmware(0, kVersion, kEdcKindWord), kVersion},
       kFailMpi,
       nullptr},
      {"MPI firmware of another version",
       oxfuValidateImages,
       {kRegionMpiFirmware, crafted::edcMpiFirmware(0, kVersion, kMpiKindWord), {3, 1, 8}},
       kFailMpi,
       nullptr},
      {"MPI parameters of 100 bytes",
       oxfuValidateImages,
       {kRegionMpiConfig, crafted::mpiConfig(kVersion, 100)},
       0,
       &V::MPIConfigParams},
      {"MPI parameters larger than 64 KB",
       oxfuValidateImages,
       {kRegionMpiConfig, longMpi},
       kFailMpi,
       &V::MPIConfigParams},
      {"unknown K7K region", oxfuValidateK7KImages, {0x99, Buffer(8)}, 0, nullptr},
      {"unknown Dorvan region",
       oxfuValidateImages,
       {0x99, Buffer(8)},
       kFailUnknownDorvanRegion,
       nullptr},
      {"Corra minidump template",
       oxfuValidateCorraImages,
       {kRegionMinidumpTemplate, Buffer(8)},
       0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OnePart one(c.part);
    V versions{};
    EXPECT_EQ(c.validator(one.region, bytes(one.image), &versions), c.result);
    if (c.entry != nullptr) {
      EXPECT_EQ(versionOf(versions.*c.entry), (std::vector<uint8_t>{3, 1, 7}));
    }
    // Only the entry of the component may change.
    V expected{};
    if (c.entry != nullptr) expected.*c.entry = versions.*c.entry;
    EXPECT_EQ(memcmp(&versions, &expected, sizeof versions), 0);
  }
}

TEST(ComponentValidators, MpiParametersNeedTheirSignatureAndChecksum) {
  Buffer signature = crafted::mpiConfig(kVersion, 1280);
  signature[0] ^= 1;
  Buffer checksum = crafted::mpiConfig(kVersion, 2000);
  checksum[1279] ^= 1;  // inside what the checksum covers
  Buffer uncovered = crafted::mpiConfig(kVersion, 2000);
  uncovered[1280] ^= 1;
  const struct {
    Buffer component;
    uint32_t result;
  } cases[] = {{signature, kFailMpi}, {checksum, kFailMpi}, {uncovered, kValidatorPassed}};
  for (const auto& c : cases) {
    const OnePart one({kRegionMpiConfig, c.component});
    EXPECT_EQ(oxfuValidateImages(one.region, bytes(one.image), nullptr), c.result);
  }
}

TEST(ComponentValidators, AComponentOutsideTheImageFailsItsValidator) {
  OnePart one({kRegionFirmware, crafted::convergedFirmware(kVersion, 256, 256)});
  ASSERT_EQ(oxfuValidateK7KImages(one.region, bytes(one.image), nullptr), 0u);
  const Bytes cut = Bytes(one.image).first(one.image.size() - 4);
  EXPECT_EQ(oxfuValidateK7KImages(one.region, cut, nullptr), kFailFirmware);
  ILT_Region_t wrapped = one.region;
  wrapped.offsetHigh = 0xFFFF;  // an offset that with the size would wrap a 32-bit sum
  wrapped.sizeHigh = 0x1;
  EXPECT_EQ(oxfuValidateK7KImages(wrapped, bytes(one.image), nullptr), kFailFirmware);
}

TEST(ComponentValidators, ABareFirmwareFileMustStateAtLeastItsHeader) {
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(crafted::convergedFirmware(kVersion, 256, 256)), 1);
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(crafted::convergedFirmware(kVersion, 256, 16)), 1);
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(crafted::convergedFirmware(kVersion, 256, 12)), 0);
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(crafted::convergedFirmware(kVersion, 256, 260)), 0);
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(Buffer(15)), 0);
  EXPECT_EQ(oxfuValidateK7KFirmwareBuffer(Buffer(4096)), 0);
}

TEST(ComponentValidators, UnknownRegionsOfConvergedFamiliesPassWithAWarning) {
  crafted::Messages messages;
  const OnePart one({0x99, Buffer(8)});
  EXPECT_EQ(oxfuValidateK7KImages(one.region, bytes(one.image), nullptr), 0u);
  EXPECT_EQ(oxfuValidateBrisaImages(one.region, bytes(one.image), nullptr), 0u);
  EXPECT_TRUE(
      messages.has(kOxfuWarning, "ValidateK7KImages: Unrecognized Image Region Type... 0x99"));
  EXPECT_TRUE(messages.has(kOxfuWarning,
                           "oxfuValidateBrisaImages: Unrecognized Image Region Type... 0x99"));
}

// -- Boot code
// -------------------------------------------------------------------------------------

sim::image::BootImagePlan bootImage(uint8_t codeType, uint16_t deviceId, uint8_t minor) {
  return {codeType, kVendorId, deviceId, 4, minor, 2, sim::image::kConvergedDataOffset, false};
}

Buffer chain(uint16_t deviceId) {
  const sim::image::BootImagePlan images[] = {bootImage(kCodeBios, deviceId, 1),
                                              bootImage(kCodeEfi, deviceId, 2)};
  return sim::image::buildBootChain(images);
}

TEST(ComponentValidators, BootVersionsComeFromEveryImageOfTheChain) {
  const Buffer both = chain(kK7KIscsiDeviceId);
  V versions{};
  EXPECT_EQ(oxfuGetImageBootVersions(both, &versions, kBootKindIscsi), 0u);
  EXPECT_EQ(versions.iSCSIBios.major, 4);
  EXPECT_EQ(versions.iSCSIBios.minor, 1);
  EXPECT_EQ(versions.iSCSIEfi.minor, 2);
  EXPECT_FALSE(isPresent(versions.NICBios));

  versions = {};
  EXPECT_EQ(oxfuGetImageBootVersions(both, &versions, kBootKindFc), 0u);
  EXPECT_EQ(versions.FCEfi.minor, 2);
  EXPECT_EQ(oxfuGetImageBootVersions(both, &versions, 3), 4u);

  // Without the image marked last the chain runs into the component's end.
  const Buffer first = Buffer(both.begin(), both.begin() + 2 * kRomUnit);
  EXPECT_EQ(oxfuGetImageBootVersions(first, &versions, kBootKindIscsi), 3u);
  EXPECT_EQ(oxfuGetImageBootVersions(Buffer(64), &versions, kBootKindIscsi), 3u);
}

TEST(ComponentValidators, ALocatorIsCheckedWhereOneFollowsTheChain) {
  struct Case {
    const char* name;
    FamilyValidator validator;
    uint16_t code;
    uint16_t deviceId;
    int locatorBytes;  // of the locator kept: 0 none, 16 whole, else cut
    bool damaged;
    uint32_t result;
  };
  const Case cases[] = {
      {"K7K FCoE without a locator", oxfuValidateK7KImages, kRegionFcoeBootK7K, kK7KFcoeDeviceId, 0,
       false, 0},
      {"K7K FCoE with a locator", oxfuValidateK7KImages, kRegionFcoeBootK7K, kK7KFcoeDeviceId, 16,
       false, 0},
      {"K7K FCoE with a damaged locator", oxfuValidateK7KImages, kRegionFcoeBootK7K,
       kK7KFcoeDeviceId, 16, true, kFailBootCode},
      {"K7K iSCSI with a cut locator", oxfuValidateK7KImages, kRegionIscsiBoot, kK7KIscsiDeviceId,
       8, false, kFailBootCode},
      {"K7K NIC with a damaged locator", oxfuValidateK7KImages, kRegionNicBoot, kK7KNicDeviceId, 16,
       true, kFailNicBootCode},
      {"Brisa FCoE with a damaged locator", oxfuValidateBrisaImages, kRegionFcoeBoot,
       kBrisaFcoeDeviceId, 16, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer component = chain(c.deviceId);
    const size_t chainEnd = component.size();
    if (c.locatorBytes != 0) {
      sim::image::appendLayoutLocator(component);
      if (c.damaged) component[chainEnd + 4] ^= 1;
      component.resize(chainEnd + c.locatorBytes);
    }
    const OnePart one({c.code, component});
    EXPECT_EQ(c.validator(one.region, bytes(one.image), nullptr), c.result);
  }
  // A chain whose second image lost its data structure's signature fails its header check.
  Buffer broken = chain(kK7KIscsiDeviceId);
  broken[2 * kRomUnit + sim::image::kConvergedDataOffset] ^= 1;
  const OnePart one({kRegionIscsiBoot, broken});
  EXPECT_EQ(oxfuValidateK7KImages(one.region, bytes(one.image), nullptr), kFailBootCode);
}

TEST(ComponentValidators, BrisaBootCodeForFcAndFcoeFillsTheirOwnEntries) {
  crafted::Image layout;
  layout.parts = {{kRegionFcoeBootK7K, chain(kDeviceIdBrisaFc)},
                  {kRegionFcoeBoot, chain(kBrisaFcoeDeviceId)}};
  layout.lists = {{0, {{kBrisaNicDeviceId}}}};
  const Buffer image = crafted::build(layout);
  V versions{};
  for (int32_t index : {0, 1}) {
    const ILT_Region_t region = *oxfuILT_Region_GetRegionByIndex(bytes(image), index);
    EXPECT_EQ(oxfuValidateBrisaImages(region, bytes(image), &versions), 0u);
  }
  EXPECT_EQ(versions.FCBios.major, 4);
  EXPECT_EQ(versions.FCoEEfi.minor, 2);
  EXPECT_FALSE(isPresent(versions.NICBios));
  EXPECT_FALSE(isPresent(versions.iSCSIBios));
}

}  // namespace
