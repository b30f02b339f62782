// The update of one image of a port: the download header of first-generation firmware, and on the
// simulated host a first-generation model that takes its file into both firmware areas, recovers
// through the second one and refuses bad files without changing a byte of flash; boot code, the
// option ROM, and a converged adapter's boot code and bare firmware written raw and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "access/boot_code.h"
#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "api/firmware_update.h"
#include "base/ids.h"
#include "base/status.h"
#include "base/trace.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

namespace img = sim::image;
using Buffer = std::vector<uint8_t>;

constexpr img::ImageVersion kNew{4, 2, 7};
constexpr uint32_t kVersionAt = 97;
constexpr uint32_t kCookieAt = 16;
constexpr uint32_t kModelAt = 20;

const sim::Model& model(std::string_view name) { return *sim::findModel(name); }

Buffer firmwareFile(std::string_view name, img::ImageVersion version = kNew) {
  return img::buildFirmwareImage(model(name), version);
}

std::string writeFile(const std::string& name, const Buffer& bytes) {
  return writeText(scratchPath(name), std::string(bytes.begin(), bytes.end()));
}

/// A chain of BIOS images for the device IDs, at version kNew.
Buffer bootChain(std::initializer_list<uint16_t> deviceIds, uint32_t units = 8,
                 uint16_t dataOffset = img::kFirstGenDataOffset) {
  std::vector<img::BootImagePlan> images;
  for (const uint16_t id : deviceIds) {
    images.push_back({0, kVendorId, id, kNew.major, kNew.minor, units, dataOffset, false});
  }
  return img::buildBootChain(images);
}

/// The commit options of the chunks that the device trace shows after `mark`, in order.
std::string commitOptions(size_t mark) {
  static const std::regex kChunk("ChunkNum=\\d+, ChunkSize=0x[0-9a-f]+, CommitOpt=(\\d+)");
  std::string options;
  const std::string text = deviceTraceText().substr(mark);
  for (std::sregex_iterator at(text.begin(), text.end(), kChunk), end; at != end; ++at) {
    if (!options.empty()) options += ",";
    options += (*at)[1].str();
  }
  return options;
}

TEST(DownloadHeader, ModesZeroAndOneCheckTheImageAgainstTheAdaptersModel) {
  auto header = [](std::string_view name, const char* version) {
    Buffer bytes = firmwareFile(name);
    bytes.resize(128);
    std::fill(bytes.begin() + kVersionAt, bytes.end(), 0);
    memcpy(&bytes[kVersionAt], version, strlen(version));
    return bytes;
  };
  Buffer erased = header("J327", "");
  std::fill(erased.begin() + 96, erased.end(), 0xFF);
  Buffer oneZero = erased;
  oneZero[120] = 0;
  Buffer cookie = header("J327", "03.00.01");
  cookie[kCookieAt] = 'X';
  struct Case {
    int32_t adapter;
    Buffer bytes;
    uint32_t mode;
    int expected;
  };
  const Case kCases[] = {
      {kModelJ327, header("J327", "03.00.01"), kHeaderCheckAtStart, 0},
      {kModelJ327, header("J339", "03.00.01"), kHeaderCheckAtStart, -1},
      {kModelJ315, header("J315", "01.00.00"), kHeaderCheckAtStart, 0},
      {kModelJ315, header("J327", "03.00.01"), kHeaderCheckAtStart, -1},
      {kModelJ339, header("J339", "01.00.00"), kHeaderCheckAtStart, 0},
      {kModelJ339, header("J327", "02.09.00"), kHeaderCheckAtStart, -1},
      {kModelJ339, header("J327", "02.09.00"), kHeaderCheckAtRomOffset, 0},
      {kModelJ339, header("J327", "03.00.00"), kHeaderCheckAtStart, 0},
      {kModelJ339, header("J327", "03.00.00"), kHeaderCheckAtRomOffset, 0},
      {kModelJ339, header("J315", "03.00.00"), kHeaderCheckAtStart, -1},
      {kModelJ327, erased, kHeaderCheckAtStart, -1},
      {kModelJ327, oneZero, kHeaderCheckAtStart, 0},  // one byte of the field not erased
      {kModelJ327, cookie, kHeaderCheckAtStart, -1},
      {-1, header("J327", "03.00.01"), kHeaderCheckAtStart, -1},
      {kModelJ327, header("J327", "03.00.01"), 3, -1},
      {kModelY623, Buffer(4, 0), kHeaderCheckAtStart, 0},  // converged ports take any buffer
  };
  for (const Case& c : kCases) {
    globalDevice[0].hbaModel = c.adapter;
    Buffer bytes = c.bytes;
    if (c.mode == kHeaderCheckAtRomOffset) bytes.insert(bytes.begin(), 16, 0x10);
    EXPECT_EQ(oxutil_ValidateDownloadHeader(0, bytes.data(), uint32_t(bytes.size()), c.mode,
                                            nullptr, nullptr),
              c.expected)
        << std::hex << c.adapter << " mode " << c.mode << " model " << int(c.bytes[kModelAt + 1])
        << int(c.bytes[kModelAt]) << " version " << c.bytes[kVersionAt] << c.bytes[kVersionAt + 1];
  }
  globalDevice[0].hbaModel = kModelJ327;
  // A header that the buffer does not hold whole is refused.
  const Buffer good = header("J327", "03.00.01");
  EXPECT_EQ(
      oxutil_ValidateDownloadHeader(0, good.data(), 127, kHeaderCheckAtStart, nullptr, nullptr),
      -1);
}

TEST(DownloadHeader, TheReportIgnoresThePortAndGivesTheModelAndVersionText) {
  const Buffer file = firmwareFile("J339", {3, 1, 49});
  for (const int32_t adapter : {kModelY512, kModelJ315, -1}) {
    globalDevice[5].hbaModel = adapter;
    int32_t code = 0;
    char version[kDownloadVersionTextSize] = "untouched";
    EXPECT_EQ(oxutil_ValidateDownloadHeader(5, file.data(), uint32_t(file.size()), kHeaderReport,
                                            &code, version),
              0);
    EXPECT_EQ(code, kModelJ339);
    EXPECT_STREQ(version, "03.01.49");
  }
  // Also without any port; an unknown model number leaves both outputs alone.
  Buffer unknown = file;
  unknown[kModelAt] = 0x99;
  int32_t code = 7;
  char version[kDownloadVersionTextSize] = "untouched";
  EXPECT_EQ(oxutil_ValidateDownloadHeader(kDeviceSlots + 1, unknown.data(), 128, kHeaderReport,
                                          &code, version),
            0);
  EXPECT_EQ(code, 7);
  EXPECT_STREQ(version, "untouched");
  EXPECT_EQ(oxutil_ValidateDownloadHeader(kDeviceSlots + 1, file.data(), 100, kHeaderReport, &code,
                                          version),
            -1);
}

/// A port of the simulated host, opened as the application opens it, with the device trace on.
class FirmwareUpdate : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    traceDeviceLibrary(kDevTrace);
    setenv("TMPDIR", temporary_.c_str(), 1);
    std::filesystem::create_directory(temporary_);
  }

  RVXGT_HANDLE open(std::string_view name) {
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != name) ++instance_;
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(instance_, &device), RVXGT_NONE);
    return device;
  }

  Buffer flash() { return simctl::readFlash(instance_, 0, model_->flashSize); }
  Buffer flashAt(uint32_t address, size_t length) {
    return simctl::readFlash(instance_, address, length);
  }

  const sim::Model* model_ = nullptr;
  uint32_t instance_ = 0;
  const std::string temporary_ = scratchPath("tmp");
};

TEST_F(FirmwareUpdate, AFirstGenerationModelHoldsItsFileInBothFirmwareAreas) {
  const RVXGT_HANDLE device = open("J327");
  const sim::FirstGenMap& map = sim::firstGenMap(model("J327"));
  const Buffer file = firmwareFile("J327");
  const std::string path = writeFile("fw.bin", file);
  ASSERT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), kImagePrimaryFirmware, uint32_t(file.size()),
                                 nullptr),
            RVXGT_NONE);
  EXPECT_EQ(flashAt(map.firmware1, file.size()), file);
  EXPECT_EQ(flashAt(map.firmware2, file.size()), file);
  EXPECT_EQ(commitOptions(0), "1,0,0,0,2") << "64 KB and a header in five chunks";
}

TEST_F(FirmwareUpdate, AFailedPrimaryWriteIsRecoveredThroughTheSecondImage) {
  const RVXGT_HANDLE device = open("J339");
  const sim::FirstGenMap& map = sim::firstGenMap(model("J339"));
  const Buffer file = firmwareFile("J339");
  const std::string path = writeFile("fw.bin", file);
  ASSERT_TRUE(simctl::failNextRequest(instance_, 1));  // the primary image's first chunk
  ASSERT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), kImagePrimaryFirmware, uint32_t(file.size()),
                                 nullptr),
            RVXGT_NONE);
  EXPECT_EQ(flashAt(map.firmware2, file.size()), file);
  EXPECT_EQ(flashAt(map.firmware1, file.size()), file) << "copied back over the first image";
}

TEST_F(FirmwareUpdate, ChunksOfAFirstGenerationWriteAreOpenedAndClosedOnce) {
  const RVXGT_HANDLE device = open("J315");
  const Buffer header = firmwareFile("J315");
  struct Case {
    size_t size;
    const char* options;
  };
  for (const Case& c : {Case{16384, "1"}, Case{16385, "1,2"}, Case{40000, "1,0,2"}}) {
    Buffer file = header;
    file.resize(c.size, 0x5A);
    const std::string path = writeFile("fw.bin", file);
    const size_t mark = deviceTraceText().size();
    EXPECT_EQ(oxutil_FlashiSCSIFW(device, path.c_str(), kImagePrimaryFirmware,
                                  uint32_t(file.size()), nullptr),
              RVXGT_NONE);
    EXPECT_EQ(commitOptions(mark), c.options) << c.size;
  }
}

TEST_F(FirmwareUpdate, BadFilesAreRefusedWithoutChangingAByteOfFlash) {
  const RVXGT_HANDLE device = open("J327");
  model_ = &model("J327");
  const Buffer firmware = firmwareFile("J327");
  Buffer erasedVersion = firmware;
  std::fill(erasedVersion.begin() + 96, erasedVersion.begin() + 128, 0xFF);
  Buffer badSum = img::buildBootImage(model("J327"), kNew);
  badSum[100] ^= 0x01;
  struct Case {
    const char* what;
    uint16_t type;
    Buffer bytes;
    RVXGT_STATUS expected;
  };
  const Case kCases[] = {
      {"another model's firmware", kImagePrimaryFirmware, firmwareFile("J315"),
       RVXGT_INVALID_PARAMETER},
      {"an erased version", kImagePrimaryFirmware, erasedVersion, RVXGT_INVALID_PARAMETER},
      {"an empty firmware file", kImagePrimaryFirmware, {}, RVXGT_INVALID_PARAMETER},
      {"a header cut short", kImagePrimaryFirmware,
       Buffer(firmware.begin(), firmware.begin() + 100), RVXGT_INVALID_PARAMETER},
      {"boot code with a bad sum", kImageBootCode, badSum, RVXGT_INVALID_PARAMETER},
      {"another model's boot code", kImageBootCode, bootChain({kModelJ315}),
       RVXGT_WRONG_IMAGE_TYPE},
      {"empty boot code", kImageBootCode, {}, RVXGT_WRONG_IMAGE_TYPE},
  };
  const Buffer before = flash();
  for (const Case& c : kCases) {
    const std::string path = writeFile("bad.bin", c.bytes);
    EXPECT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), c.type, uint32_t(c.bytes.size()), nullptr),
              c.expected)
        << c.what;
    EXPECT_TRUE(flash() == before) << c.what;
  }
  EXPECT_EQ(
      oxutil_flashOxbrelFW(device, scratchPath("none").c_str(), kImagePrimaryFirmware, 10, nullptr),
      RVXGT_BAD_FILENAME);
  // The caller's size may not reach past the file.
  const std::string path = writeFile("fw.bin", firmwareFile("J327"));
  EXPECT_EQ(oxutil_FlashiSCSIFW(device, path.c_str(), kImagePrimaryFirmware, 0x20000, nullptr),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_FlashiSCSIFW(device, path.c_str(), 2, 0, nullptr), RVXGT_INVALID_REQUEST);
  EXPECT_TRUE(flash() == before);
  EXPECT_TRUE(std::filesystem::is_empty(temporary_));
}

TEST_F(FirmwareUpdate, NoChunkOffsetReachesTheDataTypeAbove16Megabytes) {
  const RVXGT_HANDLE device = open("J327");
  const std::string path = scratchPath("huge.bin");
  const Buffer header = firmwareFile("J327");
  writeFile("huge.bin", header);
  std::filesystem::resize_file(path, kChunkOffsetLimit + 1);
  startSimLog();
  EXPECT_EQ(oxutil_UpdateFlash(device, path.c_str(), kImagePrimaryFirmware, kPrimaryFirmwareBase, 0,
                               0, oxutil_ValidateDownloadHeader),
            RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_UpdateiSCSIROM(device, path.c_str()), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_UpdateFlash(device, path.c_str(), kImagePrimaryFirmware, 0x07FF0000, 0, 0x20000,
                               oxutil_ValidateDownloadHeader),
            RVXGT_INVALID_PARAMETER);
  EXPECT_TRUE(simLogLines("request").empty());
}

TEST_F(FirmwareUpdate, FirstGenerationBootCodeIsRewrittenForTheAdapterAndCheckedInFlash) {
  const RVXGT_HANDLE device = open("J327");
  const uint32_t area = sim::firstGenMap(model("J327")).bootCode;
  const Buffer file = img::buildBootImage(model("J327"), kNew);
  const std::string path = writeFile("boot.bin", file);
  ASSERT_EQ(
      oxutil_flashOxbrelFW(device, path.c_str(), kImageBootCode, uint32_t(file.size()), nullptr),
      RVXGT_NONE);
  BootcodeHeaderVals bios{};
  ASSERT_EQ(oxutil_getBootcodeHeaderVals(device, file, &bios), RVXGT_NONE);
  EXPECT_EQ(flashAt(area, bios.length), Buffer(file.begin(), file.begin() + bios.length));
  // The family's EFI image now names the adapter's model.
  const Buffer efi = flashAt(area + bios.length, 512);
  BootcodeHeaderVals values{};
  ASSERT_EQ(oxutil_getBootcodeHeaderVals(device, efi, &values), RVXGT_NONE);
  EXPECT_EQ(values.deviceId, kModelJ327);
  uint8_t kind = 0;
  uint8_t major = 0;
  uint8_t minor = 0;
  ASSERT_EQ(oxutil_GetBootcodeVersion(device, &kind, &major, &minor, nullptr), RVXGT_NONE);
  EXPECT_EQ(major, kNew.major);
  EXPECT_EQ(minor, kNew.minor);
  EXPECT_EQ(RVChecksumBootCode(device), RVXGT_NONE);
  EXPECT_TRUE(std::filesystem::is_empty(temporary_)) << "no temporary file is left";
}

TEST_F(FirmwareUpdate, TheOptionRomTakesAMarkedFileOrOneWithAnAcceptedHeader) {
  const RVXGT_HANDLE device = open("J327");
  model_ = &model("J327");
  const uint32_t rom = sim::firstGenMap(*model_).rom;
  Buffer headed(16, 0x10);
  const Buffer firmware = firmwareFile("J327");
  headed.insert(headed.end(), firmware.begin(), firmware.begin() + 0x6000);
  Buffer foreign(16, 0x10);
  const Buffer other = firmwareFile("J339");
  foreign.insert(foreign.end(), other.begin(), other.end());
  struct Case {
    const char* what;
    Buffer bytes;
    RVXGT_STATUS expected;
  };
  const Case kCases[] = {
      {"a marked file", img::buildRomImage(*model_, kNew), RVXGT_NONE},
      {"a file with the adapter's header", headed, RVXGT_NONE},
      {"another model's header", foreign, RVXGT_PERSISTENT_STORAGE_ERROR},
      {"neither", Buffer(0x1000, 0x42), RVXGT_PERSISTENT_STORAGE_ERROR},
      {"an empty file", {}, kRomFileRefused},
  };
  for (const Case& c : kCases) {
    const std::string path = writeFile("rom.bin", c.bytes);
    const Buffer before = flash();
    EXPECT_EQ(oxutil_UpdateiSCSIROM(device, path.c_str()), c.expected) << c.what;
    if (c.expected == RVXGT_NONE) {
      EXPECT_EQ(flashAt(rom, c.bytes.size()), c.bytes) << c.what;
    } else {
      EXPECT_TRUE(flash() == before) << c.what;
    }
  }
  EXPECT_EQ(oxutil_UpdateiSCSIROM(device, scratchPath("none").c_str()), kRomFileRefused);
}

TEST_F(FirmwareUpdate, AConvergedChipRevisionIsTheRecordsOrTheFirmwareRegionsOfTheLayout) {
  const RVXGT_HANDLE device = open("Y512");
  uint16_t revision = 0;
  globalDevice[device].chipVersion = 7;
  ASSERT_EQ(convergedChipRevision(device, &revision), RVXGT_NONE);
  EXPECT_EQ(revision, 7);
  // The Y512's layout holds the firmware region of index 44, not that of index 6.
  for (const uint32_t unknown : {0u, kUnknownWord}) {
    globalDevice[device].chipVersion = unknown;
    revision = 0;
    ASSERT_EQ(convergedChipRevision(device, &revision), RVXGT_NONE);
    EXPECT_EQ(revision, kRevisionByFirmware2Index) << unknown;
  }
  // A layout that cannot be read leaves the revision unknown, not the record's unread word.
  for (const uint32_t unknown : {0u, kUnknownWord}) {
    globalDevice[device].chipVersion = unknown;
    memset(g_Gen2FlashLayoutTable[device], 0, sizeof g_Gen2FlashLayoutTable[device]);
    ASSERT_TRUE(simctl::failNextRequest(instance_, 1));
    revision = 7;
    ASSERT_EQ(convergedChipRevision(device, &revision), RVXGT_NONE);
    EXPECT_EQ(revision, 0) << unknown;
  }
}

std::vector<uint32_t> g_steps;
uint32_t recordStep(uint32_t step) {
  g_steps.push_back(step);
  return 0;
}

TEST_F(FirmwareUpdate, AConvergedCombinedImageGoesToTheFlashUpdateLibraryWithProgress) {
  // The family drivers are the library's; the entry is the same for every converged model.
  const RVXGT_HANDLE device = open("Y623");
  model_ = &model("Y623");
  const Buffer before = flash();
  const std::string other = writeFile("other.bin", firmwareFile("Y512"));
  EXPECT_NE(oxutil_flashOxbrelFW(device, other.c_str(), kImagePrimaryFirmware, 0, recordStep),
            RVXGT_NONE)
      << "another family's image";
  EXPECT_TRUE(flash() == before);

  const Buffer file = firmwareFile("Y623");
  const std::string path = writeFile("combined.bin", file);
  g_steps.clear();
  ASSERT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), kImagePrimaryFirmware, uint32_t(file.size()),
                                 recordStep),
            RVXGT_NONE);
  ASSERT_FALSE(g_steps.empty());
  EXPECT_EQ(g_steps.front(), OXFU_STEP_VALIDATING);
  EXPECT_EQ(g_steps.back(), OXFU_STEP_COMPLETE);
  EXPECT_FALSE(flash() == before);
}

TEST_F(FirmwareUpdate, ConvergedBootCodeGoesToTheStartOfTheIscsiBootRegion) {
  const RVXGT_HANDLE device = open("Y512");
  model_ = &model("Y512");
  Gen2FlashLayoutEntry region{};
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, kFltIscsiBoot, &region, 0), RVXGT_NONE);
  ASSERT_EQ(int64_t{region.start}, simctl::regionStart(instance_, 0x4F));

  // A chain longer than the region is refused before anything is written.
  const Buffer before = flash();
  const Buffer longer =
      bootChain({uint16_t(kModelY512)}, region.length / kBootUnit + 1, img::kConvergedDataOffset);
  const std::string longPath = writeFile("long.bin", longer);
  EXPECT_EQ(oxutil_flashOxbrelFW(device, longPath.c_str(), kImageBootCode, uint32_t(longer.size()),
                                 nullptr),
            RVXGT_INVALID_PARAMETER);
  EXPECT_TRUE(flash() == before);
  // So is one whose last chunk, padded to four bytes, would reach past a region of odd length.
  Buffer odd = bootChain({uint16_t(kModelY512)}, 8, img::kConvergedDataOffset);
  odd.push_back(0);
  const std::string oddPath = writeFile("odd.bin", odd);
  Gen2FlashLayoutEntry& cached = g_Gen2FlashLayoutTable[device][kFltIscsiBoot];
  cached.length = uint32_t(odd.size());
  EXPECT_EQ(oxutil_FlashiSCSIFW(device, oddPath.c_str(), kImageBootCode, 0, nullptr),
            RVXGT_INVALID_PARAMETER);
  cached.length = region.length;
  EXPECT_TRUE(flash() == before);

  const Buffer file = img::buildBootImage(*model_, kNew);
  const std::string path = writeFile("boot.bin", file);
  ASSERT_EQ(
      oxutil_flashOxbrelFW(device, path.c_str(), kImageBootCode, uint32_t(file.size()), nullptr),
      RVXGT_NONE);
  EXPECT_EQ(flashAt(region.start, file.size()), file);
  uint8_t kind = 0;
  uint8_t major = 0;
  uint8_t minor = 0;
  ASSERT_EQ(oxutil_GetBootcodeVersion(device, &kind, &major, &minor, nullptr), RVXGT_NONE);
  EXPECT_EQ(kind, kBootcodeBios);
  EXPECT_EQ(major, kNew.major);
  EXPECT_EQ(minor, kNew.minor);
  EXPECT_TRUE(std::filesystem::is_empty(temporary_));
}

TEST_F(FirmwareUpdate, ABareConvergedFirmwareIsWrittenRawAndEveryChunkReadBack) {
  const RVXGT_HANDLE device = open("Y512");
  model_ = &model("Y512");
  Gen2FlashLayoutEntry region{};
  ASSERT_EQ(GetGen2FlashLayoutEntryByIndex(device, kFltFirmware2, &region, 0), RVXGT_NONE);
  ASSERT_EQ(int64_t{region.start}, simctl::regionStart(instance_, 0x97));

  // Four chunks and two bytes: the fifth chunk is padded to four bytes with zeros.
  Buffer file = img::buildConvergedFirmware(kNew, 4 * kChunkSize);
  file.push_back(0xA5);
  file.push_back(0x5A);
  const std::string path = writeFile("bare.bin", file);

  // A flash that does not take a chunk is found by the read-back.
  ASSERT_TRUE(simctl::loseFlashWrites(instance_, 1));
  EXPECT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), kImagePrimaryFirmware, uint32_t(file.size()),
                                 nullptr),
            RVXGT_PERSISTENT_STORAGE_ERROR);

  const size_t mark = deviceTraceText().size();
  ASSERT_EQ(oxutil_flashOxbrelFW(device, path.c_str(), kImagePrimaryFirmware, uint32_t(file.size()),
                                 nullptr),
            RVXGT_NONE);
  EXPECT_EQ(commitOptions(mark), "1,0,0,2,3");
  EXPECT_EQ(flashAt(region.start, file.size() + 2), [&] {
    Buffer padded = file;
    padded.insert(padded.end(), 2, 0);
    return padded;
  }());

  // Refused: a stated length past the file's end, and an image as large as the region.
  Buffer overstated = img::buildConvergedFirmware(kNew, 0x1000);
  overstated[12] = 0x00;
  overstated[13] = 0x20;  // 0x2000 bytes stated
  Buffer whole = img::buildConvergedFirmware(kNew, region.length);
  const Buffer before = flash();
  for (const Buffer& bad : {overstated, whole}) {
    const std::string badPath = writeFile("bad.bin", bad);
    EXPECT_NE(oxutil_flashOxbrelFW(device, badPath.c_str(), kImagePrimaryFirmware,
                                   uint32_t(bad.size()), nullptr),
              RVXGT_NONE)
        << bad.size();
  }
  EXPECT_TRUE(flash() == before);
}

}  // namespace
