// Personalising one expansion-ROM image for an adapter, the BIOS checksum, and the checks of an
// image against the adapter's chip number.
#include "oxfu/boot_personalise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/image_builder.h"

namespace {

using sim::image::BootImagePlan;
using sim::image::ByteBuffer;

constexpr uint8_t kBios = 0;
constexpr uint8_t kFcode = 1;
constexpr uint8_t kEfi = 3;
constexpr uint32_t kVendor = 0x4F58;
constexpr size_t kData = sim::image::kConvergedDataOffset;
constexpr size_t kDeviceField = kData + 6;

ByteBuffer imageOf(uint8_t codeType, uint16_t deviceId, uint32_t units = 4) {
  const BootImagePlan plan{
      codeType, 0x4F58, deviceId, 5, 4, units, sim::image::kConvergedDataOffset, codeType == kBios};
  return sim::image::buildBootChain(std::span(&plan, 1));
}

std::string text(const ByteBuffer& bytes, size_t at, size_t length) {
  return std::string(reinterpret_cast<const char*>(&bytes[at]), length);
}
uint16_t get16(const ByteBuffer& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(BiosPersonalisation, TheModelTextIsCutToSeventeenAndFollowedByBlanksAndANul) {
  struct Case {
    const char* model;
    std::string stamped;  // bytes 68 to 89
  };
  const Case cases[] = {
      {"OXEY512 dual port 10G", "OXEY512 dual port" + std::string(4, ' ') + '\0'},
      {"Y51", "Y51" + std::string(4, ' ') + std::string(12, '\0')},
  };
  for (const Case& model : cases) {
    SCOPED_TRACE(model.model);
    ByteBuffer bios = imageOf(kBios, 0x6102);
    memset(&bios[87], 0xEE, 3);  // past the cleared bytes: a short text leaves them
    ASSERT_EQ(oxfuUpdateImage(0x0210, kVendor, bios, model.model, "OXC6102", 0), 0u);
    std::string expected = model.stamped;
    if (expected.size() < 22) expected.append(22 - expected.size(), '\xEE');
    EXPECT_EQ(text(bios, 68, 22), expected);
  }
}

TEST(BiosPersonalisation, TheChipNumberAndDeviceIdAreStampedAndRoundTrip) {
  ByteBuffer bios = imageOf(kBios, 0x6100);
  ASSERT_EQ(oxfuUpdateImage(0x0220, kVendor, bios, "M", "OXC6202", 0), 0u);
  ASSERT_EQ(oxfuComputeChecksum(1, bios, 0), 1u);
  EXPECT_EQ(text(bios, 9, 4), "6202");
  char device[8];
  snprintf(device, sizeof device, "%02X%02X", bios[43], bios[42]);
  EXPECT_STREQ(device, "6202");
  EXPECT_EQ(get16(bios, 32), kVendor);
  EXPECT_EQ(bios[20], findKnownChip("6202", false)->adapterTypeCode);
  EXPECT_EQ(oxfuValidate(bios, "6202", 0), 0u);
  EXPECT_EQ(oxfuValidate(bios, "6102", 0), 10u);

  // Personalised again for another chip, and then again for the first: the same bytes.
  const ByteBuffer first = bios;
  ASSERT_EQ(oxfuUpdateImage(0x0210, kVendor, bios, "M", "OXC6102", 0), 0u);
  ASSERT_EQ(oxfuComputeChecksum(1, bios, 0), 1u);
  EXPECT_EQ(oxfuValidate(bios, "6102", 0), 0u);
  ASSERT_EQ(oxfuUpdateImage(0x0220, kVendor, bios, "M", "OXC6202", 0), 0u);
  ASSERT_EQ(oxfuComputeChecksum(1, bios, 0), 1u);
  EXPECT_EQ(bios, first);
}

TEST(BiosPersonalisation, AnUnknownChipStillGetsTheOtherFields) {
  ByteBuffer bios = imageOf(kBios, 0x6100);
  const uint8_t typeCode = bios[20];
  EXPECT_EQ(oxfuUpdateImage(0, 0x1234, bios, "M", "OXC9999", 0), 9u);
  EXPECT_EQ(text(bios, 9, 4), "9999");
  EXPECT_EQ(get16(bios, 32), 0x1234);
  EXPECT_EQ(bios[20], typeCode);
  EXPECT_EQ(get16(bios, 42), 0x6100);  // no device ID for an unknown chip

  // The iSCSI personalisation knows only the iSCSI functions.
  bios = imageOf(kBios, 0x6100);
  EXPECT_EQ(oxfuUpdateiSCSIImage(0, kVendor, bios, "M", "OXC6201", 0), 9u);
  EXPECT_EQ(oxfuUpdateImage(0, kVendor, bios, "M", "OXC6201", 0), 0u);

  // A chip whose code the list keeps leaves byte 20 as it was.
  const KnownChip* kept = nullptr;
  for (const KnownChip& chip : knownChips()) {
    if (chip.keepsTypeCode) kept = &chip;
  }
  ASSERT_NE(kept, nullptr);
  bios = imageOf(kBios, 0x6100);
  EXPECT_EQ(oxfuUpdateImage(0, kVendor, bios, "M", (std::string("OXC") + kept->number).c_str(), 0),
            0u);
  EXPECT_EQ(bios[20], typeCode);
}

TEST(BiosPersonalisation, OperationsStayInsideTheBufferAtAnyOffset) {
  ByteBuffer buffer(1024, 0xAB);
  const ByteBuffer bios = imageOf(kBios, 0x6100, 1);
  std::copy(bios.begin(), bios.end(), buffer.begin() + 512);
  ASSERT_EQ(oxfuUpdateImage(0, kVendor, buffer, "M", "OXC6102", 512), 0u);
  EXPECT_EQ(oxfuComputeChecksum(1, buffer, 512), 1u);
  EXPECT_EQ(oxfuValidate(buffer, "6102", 512), 0u);
  EXPECT_TRUE(
      std::all_of(buffer.begin(), buffer.begin() + 512, [](uint8_t b) { return b == 0xAB; }));
  // Too short for the header fields, or an offset past the end: nothing written.
  ByteBuffer shortImage(80, 0);
  EXPECT_NE(oxfuUpdateImage(0, kVendor, shortImage, "M", "OXC6102", 0), 0u);
  EXPECT_EQ(shortImage, ByteBuffer(80, 0));
  EXPECT_NE(oxfuUpdateImage(0, kVendor, buffer, "M", "OXC6102", 4096), 0u);
  EXPECT_EQ(oxfuComputeChecksum(1, buffer, 4096), 0u);
}

// Byte S - 1 balances bytes 0 to S - 3; byte S - 2 is not counted.
TEST(BiosChecksum, CoversEveryByteButTheOneBeforeTheChecksum) {
  ByteBuffer bios = imageOf(kBios, 0x6102, 2);
  const size_t size = 1024;
  EXPECT_EQ(oxfuComputeChecksum(0, bios, 0), 1u);
  bios[size - 2] = 0x5A;
  EXPECT_EQ(oxfuComputeChecksum(0, bios, 0), 1u);
  for (size_t changed : {size_t{0}, size_t{3}, size - 3}) {
    SCOPED_TRACE(changed);
    ByteBuffer copy = bios;
    copy[changed] ^= 1;
    EXPECT_EQ(oxfuComputeChecksum(0, copy, 0), 0u);
    EXPECT_EQ(oxfuComputeChecksum(1, copy, 0), 1u);
  }
  bios[2] = 3;  // a size beyond the buffer
  EXPECT_EQ(oxfuComputeChecksum(1, bios, 0), 0u);
  bios[2] = 0;
  EXPECT_EQ(oxfuComputeChecksum(1, bios, 0), 0u);
}

TEST(BiosCheck, ACommonImageIsCheckedByItsTypeCodeAndChecksum) {
  ByteBuffer common = imageOf(kBios, 0x6102);
  memcpy(&common[64], "MODL", 4);
  const CommonBiosRule* rule = findCommonBiosRule("6102");
  ASSERT_NE(rule, nullptr);
  common[20] = findKnownChip("6102", false)->adapterTypeCode;
  ASSERT_EQ(oxfuComputeChecksum(1, common, 0), 1u);
  EXPECT_EQ(oxfuIsCommonBIOSImage(common, 0), 1u);
  EXPECT_EQ(oxfuValidate(common, "6102", 0), 0u);
  EXPECT_EQ(oxfuValidate(common, "9999", 0), 10u);  // a chip the list does not know

  ByteBuffer wrongSum = common;
  wrongSum[100] ^= 1;
  EXPECT_EQ(oxfuValidate(wrongSum, "6102", 0), 12u);

  common[20] = rule->refused[0];
  ASSERT_EQ(oxfuComputeChecksum(1, common, 0), 1u);
  EXPECT_EQ(oxfuValidate(common, "6102", 0), 10u);
}

// EFI and FCode images are checked by the device ID as text: the second digit, every digit for the
// older FC chips; a second digit 5 fits every chip.
TEST(EfiFcodeCheck, TheDeviceIdTextDecides) {
  struct Case {
    uint8_t codeType;
    uint16_t imageId;
    const char* chip;
    uint32_t result;
  };
  const Case cases[] = {
      {kEfi, 0x6302, "6102", 11},   {kEfi, 0x6101, "6102", 0},   {kEfi, 0x6502, "6302", 0},
      {kFcode, 0x6302, "6102", 11}, {kFcode, 0x6101, "6102", 0}, {kFcode, 0x4011, "4010", 11},
      {kFcode, 0x4010, "4010", 0},
  };
  for (const Case& check : cases) {
    SCOPED_TRACE(std::to_string(check.imageId) + " " + check.chip);
    const ByteBuffer image = imageOf(check.codeType, check.imageId);
    const uint32_t result = check.codeType == kEfi ? oxfuValidateEFI(image, check.chip, 0)
                                                   : oxfuValidateFCode(image, check.chip, 0, 0);
    EXPECT_EQ(result, check.result);
  }
  ByteBuffer unsigned_ = imageOf(kEfi, 0x6102);
  unsigned_[0] = 0;
  EXPECT_EQ(oxfuValidateEFI(unsigned_, "6102", 0), 7u);
  EXPECT_EQ(oxfuValidateFCode(unsigned_, "6102", kBusPci, 0), 7u);

  // The SBUS form looks for its marker and the chip's first two characters far into the image.
  ByteBuffer sbus(kSbusChipOffset + 2, 0);
  sbus[0] = kSbusMarker;
  memcpy(&sbus[kSbusChipOffset], "61", 2);
  EXPECT_EQ(oxfuValidateFCode(sbus, "6102", 1, 0), 0u);
  EXPECT_EQ(oxfuValidateFCode(sbus, "6202", 1, 0), 11u);
  sbus[0] = 0;
  EXPECT_EQ(oxfuValidateFCode(sbus, "6102", 1, 0), 7u);
}

TEST(EfiFcodePersonalisation, TheDeviceIdGoesIntoTheDataStructure) {
  for (uint8_t codeType : {kEfi, kFcode}) {
    SCOPED_TRACE(codeType);
    auto personalise = codeType == kEfi ? oxfuUpdateImageEFI : oxfuUpdateImageFCode;
    ByteBuffer image = imageOf(codeType, 0x6100);
    ASSERT_EQ(personalise(0, 0, image, "OXC6304", 0), 0u);
    EXPECT_EQ(image[kDeviceField + 1], 0x63);
    EXPECT_EQ(image[kDeviceField], 0x04);
    const ByteBuffer before = image;
    EXPECT_EQ(personalise(0, 0, image, "OXC9999", 0), 1u);
    EXPECT_EQ(image, before);
  }
  EXPECT_EQ(oxfuIsCommonEFIImage({}, "6304"), 1u);
  EXPECT_EQ(oxfuIsCommonFCodeImage({}, "9999"), 0u);
}

}  // namespace
