// Boot code: header values and the suitability of an image for an adapter, the checksums of
// images, files and parameter regions, the rewriting stages of a boot-code file and their
// temporary files, and on the simulated host the chain in flash: the version, the check after a
// write, and the first image that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "access/boot_code.h"
#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "base/ids.h"
#include "base/status.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

namespace img = sim::image;
using Buffer = std::vector<uint8_t>;

constexpr uint8_t kBios = 0;
constexpr uint8_t kFcode = 1;
constexpr uint8_t kPxe = 2;
constexpr uint8_t kEfi = 3;
constexpr uint16_t kData = img::kFirstGenDataOffset;

img::BootImagePlan plan(uint8_t codeType, uint16_t deviceId, uint32_t units = 2) {
  return {codeType, kVendorId, deviceId, 3, 1, units, kData, false};
}

Buffer chain(std::initializer_list<img::BootImagePlan> images) {
  return img::buildBootChain(std::vector<img::BootImagePlan>(images));
}

/// Makes the image at `at` of `length` bytes sum to zero again through its last byte.
void seal(Buffer& bytes, size_t at, size_t length) {
  uint8_t sum = 0;
  for (size_t n = at; n + 1 < at + length; ++n) sum = uint8_t(sum + bytes[n]);
  bytes[at + length - 1] = uint8_t(0 - sum);
}

uint8_t sumOf(const Buffer& bytes, size_t at, size_t length) {
  uint8_t sum = 0;
  for (size_t n = at; n < at + length; ++n) sum = uint8_t(sum + bytes[n]);
  return sum;
}

std::string writeFile(const std::string& name, const Buffer& bytes) {
  return writeText(scratchPath(name), std::string(bytes.begin(), bytes.end()));
}

Buffer readFile(const std::string& path) {
  const std::string text = fileText(path);
  return {text.begin(), text.end()};
}

/// Device record 0 as a port of `model`, without a driver behind it.
RVXGT_HANDLE adapter(int32_t model) {
  globalDevice[0].hbaModel = model;
  return 0;
}

TEST(BootCodeHeader, ValuesComeFromTheRomHeaderAndTheDataStructureInsideTheBytes) {
  Buffer image = chain({plan(kBios, kModelJ327)});
  image[kData + BootData::kBootLevel] = 0x68;
  BootcodeHeaderVals values{};
  ASSERT_EQ(oxutil_getBootcodeHeaderVals(0, image, &values), RVXGT_NONE);
  EXPECT_EQ(values.dataOffset, kData);
  EXPECT_EQ(values.length, 1024u);
  EXPECT_EQ(values.vendorId, kVendorId);
  EXPECT_EQ(values.deviceId, kModelJ327);
  EXPECT_EQ(values.codeType, kBios);
  EXPECT_EQ(values.major, 3);
  EXPECT_EQ(values.minor, 1);
  EXPECT_EQ(values.indicator, kBootLastImage);
  EXPECT_EQ(values.bootLevel, 0x68);

  EXPECT_EQ(oxutil_getBootcodeHeaderVals(0, {}, &values), RVXGT_INVALID_PARAMETER);
  Buffer unsigned_ = image;
  unsigned_[1] = 0xAB;
  EXPECT_EQ(oxutil_getBootcodeHeaderVals(0, unsigned_, &values), RVXGT_STATUS(-1));
  // A data structure beyond the bytes read is no header, and a boot level there reads 0.
  EXPECT_EQ(oxutil_getBootcodeHeaderVals(0, Bytes(image).first(kData + 0x10), &values),
            RVXGT_STATUS(-1));
  ASSERT_EQ(oxutil_getBootcodeHeaderVals(0, Bytes(image).first(kData + 0x20), &values), RVXGT_NONE);
  EXPECT_EQ(values.bootLevel, 0);
}

TEST(BootCodeHeader, AnImageSuitsItsOwnAdapterAndTheFewOthersThatMayTakeIt) {
  struct Case {
    int32_t adapter;
    uint8_t codeType;
    uint16_t deviceId;
    uint8_t bootLevel;
    bool checkDevice;
    RVXGT_STATUS expected;
  };
  constexpr RVXGT_STATUS kWrong = RVXGT_WRONG_BOOT_IMAGE_TYPE;
  const Case kCases[] = {
      {kModelJ327, kBios, kModelJ327, 0, true, RVXGT_NONE},
      {kModelJ315, kBios, kModelJ327, 0, true, kWrong},
      {kModelJ315, kBios, kModelJ327, 0, false, RVXGT_NONE},
      {kModelJ339, kBios, kModelJ327, 0x67, true, kWrong},
      {kModelJ339, kBios, kModelJ327, 0x68, true, RVXGT_NONE},
      {kModelJ327, kBios, kModelJ339, 0x68, true, kWrong},
      {kModelJ327, kEfi, kDeviceIdJxxxFamily, 0, true, RVXGT_NONE},
      {kModelJ327, kFcode, kDeviceIdJxxxFamily, 0, true, kWrong},  // passes the ID, not BIOS
      {kModelJ327, kEfi, kModelJ339, 0, true, kWrong},
      {kModelJ327, kFcode, kModelJ327, 0, true, kWrong},
      {kModelJ327, kPxe, kModelJ339, 0, true, kWrong},
      {0, kBios, kModelJ339, 0, true, RVXGT_NONE},
      {kModelY512, kEfi, kModelY512, 0, true, RVXGT_NONE},
  };
  for (const Case& c : kCases) {
    BootcodeHeaderVals values{};
    values.romSignature = true;
    values.codeType = c.codeType;
    values.deviceId = c.deviceId;
    values.bootLevel = c.bootLevel;
    EXPECT_EQ(oxutil_checkBootcodeHeaderVals(adapter(c.adapter), values, c.checkDevice), c.expected)
        << std::hex << c.adapter << " type " << int(c.codeType) << " id " << c.deviceId;
  }
  EXPECT_EQ(oxutil_checkBootcodeHeaderVals(0, BootcodeHeaderVals{}, true), RVXGT_STATUS(-1));
}

TEST(BootCodeChecksum, ImagesFilesAndParameterRegionsMustSumToZero) {
  Buffer image = chain({plan(kBios, kModelJ327), plan(kEfi, kDeviceIdJxxxFamily)});
  EXPECT_EQ(oxutil_bootCodeCheckSum(0, Bytes(image).first(1024)), RVXGT_NONE);
  EXPECT_EQ(oxutil_bootCodeCheckSum(0, Bytes(image).first(1000)), RVXGT_BAD_BOOTCODE_CHECKSUM)
      << "an image that leaves its bytes";
  EXPECT_EQ(oxutil_bootCodeCheckSum(0, {}), RVXGT_INVALID_PARAMETER);
  // Only the length given counts: the bytes behind it are not summed.
  Buffer longer = image;
  longer.push_back(0x01);
  const std::string good = writeFile("good.bin", longer);
  EXPECT_EQ(oxutil_bootCodeCheckSumFile(0, good.c_str(), uint32_t(image.size())), RVXGT_NONE);
  EXPECT_EQ(oxutil_bootCodeCheckSumFile(0, good.c_str(), 1u << 30), RVXGT_INVALID_PARAMETER);

  image[300] ^= 0x10;
  EXPECT_EQ(oxutil_bootCodeCheckSum(0, image), RVXGT_BAD_BOOTCODE_CHECKSUM);
  const std::string bad = writeFile("bad.bin", image);
  // A file whose sum is wrong is refused as a wrong parameter: nothing was written, and the boot
  // code in flash is still good.
  EXPECT_EQ(oxutil_bootCodeCheckSumFile(0, bad.c_str(), uint32_t(image.size())),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_bootCodeCheckSumFile(0, scratchPath("none").c_str(), 10), RVXGT_BAD_FILENAME);

  struct Case {
    std::vector<uint8_t> bytes;
    RVXGT_STATUS status;
    uint16_t checksum;
  };
  const Case kCases[] = {
      {Buffer(2046, 0), RVXGT_NONE, 0},
      {Buffer{1, 0}, RVXGT_NONE, 0xFFFF},
      {Buffer{0x34, 0x12, 0x01, 0x00}, RVXGT_NONE, uint16_t(0 - 0x1235)},
      {Buffer{1, 2, 3}, RVXGT_INVALID_PARAMETER, 0},
      {Buffer{}, RVXGT_INVALID_PARAMETER, 0},
  };
  for (const Case& c : kCases) {
    uint16_t checksum = 0x5555;
    const uint8_t none = 0;
    EXPECT_EQ(oxutil_bufferCheckSum(c.bytes.empty() ? &none : c.bytes.data(),
                                    uint32_t(c.bytes.size()), &checksum),
              c.status)
        << c.bytes.size();
    EXPECT_EQ(checksum, c.checksum);
  }
  EXPECT_EQ(oxutil_bufferCheckSum(nullptr, 2, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(BootCodeFile, TheHeaderWalkFindsTheFirstImageThatSuitsTheAdapter) {
  adapter(kModelJ327);
  struct Case {
    Buffer bytes;
    RVXGT_STATUS expected;
  };
  Buffer unmarked = chain({plan(kFcode, kModelJ327), plan(kBios, kModelJ327)});
  unmarked[1024 + kData + BootData::kIndicator] = 0;  // the chain just ends with the file
  seal(unmarked, 1024, 1024);
  Buffer broken = chain({plan(kFcode, kModelJ327), plan(kBios, kModelJ327)});
  broken[1024] = 0;
  const Case kCases[] = {
      {chain({plan(kFcode, kModelJ327), plan(kBios, kModelJ327)}), RVXGT_NONE},
      {unmarked, RVXGT_NONE},
      {chain({plan(kBios, kModelJ315), plan(kFcode, kModelJ327)}), RVXGT_WRONG_BOOT_IMAGE_TYPE},
      {broken, RVXGT_STATUS(-1)},
      {Buffer{}, RVXGT_WRONG_BOOT_IMAGE_TYPE},
  };
  int n = 0;
  for (const Case& c : kCases) {
    const std::string path = writeFile("walk" + std::to_string(n++), c.bytes);
    EXPECT_EQ(oxutil_ValidateBootcodeHeader(0, path.c_str(), 0), c.expected) << n;
  }
  EXPECT_EQ(oxutil_ValidateBootcodeHeader(0, scratchPath("none").c_str(), 0),
            RVXGT_INVALID_PARAMETER);
}

class BootRewrite : public testing::Test {
 protected:
  std::string output(const std::string& name) { return scratchPath(name); }
};

TEST_F(BootRewrite, TheVendorStageWritesTheAdaptersVendorIntoBiosImagesThatSuitIt) {
  adapter(kModelJ327);
  const Buffer original = chain({plan(kBios, kModelJ327), plan(kEfi, kDeviceIdJxxxFamily)});
  const std::string in = writeFile("in.bin", original);
  EXPECT_EQ(oxutil_modifyVendorID(0, in, output("same.bin"), sim::kSubVendorId), kRewriteUnchanged);
  EXPECT_EQ(readFile(output("same.bin")), original);

  ASSERT_EQ(oxutil_modifyVendorID(0, in, output("new.bin"), 0x1234), kRewriteChanged);
  const Buffer changed = readFile(output("new.bin"));
  ASSERT_EQ(changed.size(), original.size());
  EXPECT_EQ(changed[BootRom::kVendorId], 0x34);
  EXPECT_EQ(changed[BootRom::kVendorId + 1], 0x12);
  EXPECT_EQ(sumOf(changed, 0, 1024), 0);
  EXPECT_TRUE(std::equal(changed.begin() + 1024, changed.end(), original.begin() + 1024))
      << "the EFI image is left as it was";

  adapter(kModelJ315);
  const std::string foreign = writeFile("foreign.bin", chain({plan(kBios, kModelJ327)}));
  EXPECT_EQ(oxutil_modifyVendorID(0, foreign, output("none.bin"), 0x1234),
            int(RVXGT_WRONG_IMAGE_TYPE));
}

TEST_F(BootRewrite, AJ327BiosImageIsConvertedForAJ339AndFamilyImagesGetTheModelsId) {
  adapter(kModelJ339);
  Buffer original = chain({plan(kBios, kModelJ327), plan(kEfi, kDeviceIdJxxxFamily)});
  original[kData + BootData::kBootLevel] = kJ339BootLevel;
  seal(original, 0, 1024);
  const std::string in = writeFile("in.bin", original);
  ASSERT_EQ(oxutil_modifyForNewBootcode(0, in, output("new.bin"), "J339X"), kRewriteChanged);
  const Buffer out = readFile(output("new.bin"));
  ASSERT_EQ(out.size(), original.size());
  EXPECT_EQ(out[BootRom::kConvertDigit], '3');
  EXPECT_EQ(out[BootRom::kConvertDash], '-');
  EXPECT_EQ(out[kData + BootData::kDeviceId], 0x39);
  EXPECT_EQ(out[kData + BootData::kDeviceId + 1], 0x33);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[kData + BootData::kBoardModel])),
            "J339X");
  EXPECT_EQ(out[1024 + kData + BootData::kDeviceId], 0x39) << "the family EFI image";
  EXPECT_EQ(out[1024 + kData + BootData::kDeviceId + 1], 0x33);
  EXPECT_EQ(sumOf(out, 0, 1024), 0);
  EXPECT_EQ(sumOf(out, 1024, 1024), 0);

  // Below the level the BIOS image stays; the model stage writes three characters.
  const Buffer own = chain({plan(kBios, kModelJ339)});
  const std::string ownIn = writeFile("own.bin", own);
  EXPECT_EQ(oxutil_modifyForNewBootcode(0, ownIn, output("own.out"), "J339X"), kRewriteUnchanged);
  ASSERT_EQ(oxutil_modifyBoardModel(0, ownIn, output("model.out"), "J33MC"), kRewriteChanged);
  const Buffer model = readFile(output("model.out"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&model[kData + BootData::kBoardModel]), 3),
            "J33");
  EXPECT_EQ(sumOf(model, 0, model.size()), 0);
}

TEST_F(BootRewrite, TheWalkIsBoundedByTheFile) {
  adapter(kModelJ327);
  Buffer two = chain({plan(kBios, kModelJ327), plan(kEfi, kDeviceIdJxxxFamily)});
  two.resize(two.size() + 512, 0xEE);  // bytes after the last image are not part of the chain
  const std::string in = writeFile("two.bin", two);
  ASSERT_EQ(oxutil_modifyVendorID(0, in, output("two.out"), 0x1234), kRewriteChanged);
  EXPECT_EQ(readFile(output("two.out")).size(), 2048u);

  // An image that states more than the file holds is no image of it.
  Buffer cut = chain({plan(kBios, kModelJ327, 4)});
  cut.resize(1500);
  EXPECT_EQ(oxutil_modifyVendorID(0, writeFile("cut.bin", cut), output("cut.out"), 0x1234),
            kRewriteFailed);
  Buffer zero = chain({plan(kBios, kModelJ327)});
  zero[kData + BootData::kImageLength] = 0;
  EXPECT_EQ(oxutil_modifyBoardModel(0, writeFile("zero.bin", zero), output("zero.out"), "ABC"),
            kRewriteFailed);
  EXPECT_EQ(oxutil_modifyVendorID(0, scratchPath("none"), output("x.out"), 1), kRewriteFailed);
}

TEST(BootTempFiles, EachIsNewOwnerOnlyInTheTemporaryDirectoryAndGoesWithTheSet) {
  const std::string directory = scratchPath("tmp");
  std::filesystem::create_directory(directory);
  setenv("TMPDIR", directory.c_str(), 1);
  std::string first;
  std::string second;
  {
    BootTempFiles files;
    ASSERT_EQ(files.create(&first), 0);
    ASSERT_EQ(files.create(&second), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), directory);
    EXPECT_TRUE(std::filesystem::path(first).filename().string().starts_with(kBootTempPrefix));
    struct stat status {};
    ASSERT_EQ(stat(first.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    files.remove(first);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
  }
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

/// A port of the simulated host, opened as the application opens it.
class BootFlash : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }

  RVXGT_HANDLE open(std::string_view model) {
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != model) ++instance_;
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
    return device;
  }

  /// The flash address of the boot chain.
  uint32_t chainAddress(std::string_view model) {
    const sim::Model* found = sim::findModel(model);
    if (sim::isConverged(*found)) return uint32_t(simctl::regionStart(instance_, 0x4F));
    return sim::firstGenMap(*found).bootCode;
  }

  uint32_t instance_ = 0;
};

TEST_F(BootFlash, TheVersionAndTheCheckReadTheChainOfAFirstGenerationAdapter) {
  const RVXGT_HANDLE device = open("J327");
  uint8_t kind = 0xEE;
  uint8_t major = 0;
  uint8_t minor = 0;
  char text[kBootVersionTextSize];
  ASSERT_EQ(oxutil_GetBootcodeVersion(device, &kind, &major, &minor, text), RVXGT_NONE);
  const img::ImageVersion factory = img::factoryVersion(*sim::findModel("J327"));
  EXPECT_EQ(kind, kBootcodeBios);
  EXPECT_EQ(major, factory.major);
  EXPECT_EQ(minor, factory.minor);
  char expected[16];
  snprintf(expected, sizeof expected, "%u.%02u", factory.major, factory.minor);
  EXPECT_STREQ(text, expected);
  EXPECT_EQ(oxutil_GetBootcodeVersion(device, nullptr, &major, &minor, text),
            RVXGT_INVALID_PARAMETER);

  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_NONE);
  ByteBuffer image;
  EXPECT_EQ(oxutil_GetBootCodeImage(device, &image, kAnyBootImage, kAnyBootImage, 1),
            kLastBootImage);
  EXPECT_EQ(oxutil_GetBootCodeImage(device, &image, kAnyBootImage, kAnyBootImage, 2),
            RVXGT_STATUS(-1));
  EXPECT_EQ(oxutil_GetBootCodeImage(device, &image, -1, -1, -1), RVXGT_STATUS(-1));

  // A byte changed in the second image fails the check; a first image that cannot be found
  // is never a good boot code.
  const uint32_t base = chainAddress("J327");
  BootcodeHeaderVals first{};
  uint32_t offset = 0;
  ASSERT_EQ(oxutil_GetBootcodeHeaderByTypeOrPosition(device, &first, kAnyBootImage, kAnyBootImage,
                                                     0, &offset),
            RVXGT_NONE);
  const Buffer byte = simctl::readFlash(instance_, base + first.length + 200, 1);
  ASSERT_TRUE(simctl::writeFlash(instance_, base + first.length + 200, Buffer{uint8_t(~byte[0])}));
  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_BAD_BOOTCODE_CHECKSUM);
  ASSERT_TRUE(simctl::writeFlash(instance_, base, Buffer{0xFF, 0xFF}));
  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_STATUS(-1));
  EXPECT_EQ(oxutil_GetBootcodeVersion(device, &kind, &major, &minor, nullptr), 1u);
  EXPECT_EQ(kind, kBootcodeNone);
}

TEST_F(BootFlash, AConvergedAdapterLooksOnlyAtTheFirstImageOfItsIscsiBootRegion) {
  const RVXGT_HANDLE device = open("Y623");
  const uint32_t base = chainAddress("Y623");
  BootcodeHeaderVals values{};
  uint32_t offset = 99;
  ASSERT_EQ(oxutil_GetBootcodeHeaderByTypeOrPosition(device, &values, kAnyBootImage, kAnyBootImage,
                                                     0, &offset),
            RVXGT_NONE);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(values.codeType, kBios);
  EXPECT_EQ(oxutil_GetBootcodeHeaderByTypeOrPosition(device, &values, kAnyBootImage, kAnyBootImage,
                                                     1, &offset),
            1u);
  EXPECT_EQ(
      oxutil_GetBootcodeHeaderByTypeOrPosition(device, &values, kEfi, kEfi, kAnyBootImage, &offset),
      1u);
  // The second image is never checked; the first one is.
  const Buffer later = simctl::readFlash(instance_, base + values.length + 100, 1);
  ASSERT_TRUE(
      simctl::writeFlash(instance_, base + values.length + 100, Buffer{uint8_t(~later[0])}));
  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_NONE);
  const Buffer early = simctl::readFlash(instance_, base + 100, 1);
  ASSERT_TRUE(simctl::writeFlash(instance_, base + 100, Buffer{uint8_t(~early[0])}));
  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_BAD_BOOTCODE_CHECKSUM);
}

}  // namespace
