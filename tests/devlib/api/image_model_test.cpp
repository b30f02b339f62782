// The version an image file holds for a model and the model a first-generation file names, from
// the builder's images: each model takes its own kind of image, a first-generation header is
// recognised by its signature and model number and its version lies over zeros; damaged headers,
// other models' images and missing files are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/dump_api.h"
#include "api/flash_api.h"
#include "base/ids.h"
#include "base/trace.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "support/device_fixtures.h"

namespace {

using sim::image::ByteBuffer;

constexpr sim::image::ImageVersion kVersion{3, 0, 27};
constexpr const char* kVersionText = "03.00.27";
constexpr size_t kCookieAt = 16;
constexpr size_t kReservedAt = 24;
constexpr size_t kVersionFieldAt = 96;
constexpr size_t kVersionField = 32;
constexpr size_t kVersionAt = 97;
constexpr size_t kHalf = 16;
constexpr char kUntouched = 0x5A;

ByteBuffer imageOf(const char* model, sim::image::ImageVersion version = kVersion) {
  const sim::Model* found = sim::findModel(model);
  EXPECT_NE(found, nullptr) << model;
  return found != nullptr ? sim::image::buildFirmwareImage(*found, version) : ByteBuffer{};
}

class ImageFiles : public testing::Test {
 protected:
  void SetUp() override {
    const char* folder = getenv("TMPDIR");
    path_ = std::string(folder != nullptr ? folder : "/tmp") + "/image-XXXXXX";
    const int fd = mkstemp(path_.data());
    ASSERT_GE(fd, 0);
    close(fd);
  }
  void TearDown() override { unlink(path_.c_str()); }

  const char* file(const ByteBuffer& image) {
    FILE* stream = fopen(path_.c_str(), "wb");
    EXPECT_NE(stream, nullptr);
    if (stream != nullptr) {
      EXPECT_EQ(fwrite(image.data(), 1, image.size(), stream), image.size());
      fclose(stream);
    }
    return path_.c_str();
  }

  std::string path_;
};

struct VersionCase {
  int32_t model;
  const char* image;
  RVXGT_STATUS status;
};

TEST_F(ImageFiles, FirstGenerationModelsTakeTheirOwnImagesAndGetTheVersionOverZeros) {
  const VersionCase cases[] = {
      {kModelJ315, "J315", RVXGT_NONE},
      {kModelJ327, "J327", RVXGT_NONE},
      {kModelJ339, "J327", RVXGT_NONE},
      {kModelJ339, "J339", RVXGT_NONE},
      {kModelJ327, "J339", RVXGT_WRONG_IMAGE_TYPE},
      {kModelJ327, "J315", RVXGT_WRONG_IMAGE_TYPE},
      {kModelJ315, "J327", RVXGT_WRONG_IMAGE_TYPE},
      {kModelJ315, "Y512", RVXGT_WRONG_IMAGE_TYPE},
  };
  for (const VersionCase& one : cases) {
    char version[2 * kHalf];
    memset(version, kUntouched, sizeof version);
    EXPECT_EQ(RVGetFileImageVerV2(one.model, file(imageOf(one.image)), version), one.status)
        << one.model << " " << one.image;
    std::vector<char> expected(sizeof version, kUntouched);
    if (one.status == RVXGT_NONE) {
      std::fill(expected.begin() + kHalf, expected.end(), 0);
      memcpy(expected.data() + kHalf, kVersionText, strlen(kVersionText));
    }
    EXPECT_EQ(std::vector<char>(version, version + sizeof version), expected)
        << one.model << " " << one.image;
  }
}

TEST_F(ImageFiles, ConvergedModelsGetTheStartOfTheImagesFirstVersion) {
  for (const char* model : {"Y512", "Y623", "Y734"}) {
    char version[2 * kHalf];
    memset(version, kUntouched, sizeof version);
    const sim::Model* found = sim::findModel(model);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(RVGetFileImageVerV2(found->code, file(imageOf(model, {6, 1, 2})), version),
              RVXGT_NONE)
        << model;
    std::vector<char> expected(sizeof version, kUntouched);
    std::fill(expected.begin(), expected.begin() + kHalf, 0);
    memcpy(expected.data(), "6.01.02", strlen("6.01.02"));
    EXPECT_EQ(std::vector<char>(version, version + sizeof version), expected) << model;
  }
  // An image that holds no layout gets the listing's own failure.
  char version[2 * kHalf] = {};
  EXPECT_NE(RVGetFileImageVerV2(kModelY512, file(imageOf("J315")), version), RVXGT_NONE);
}

TEST_F(ImageFiles, HeaderIsRecognisedBySignatureAndModelNumberAlone) {
  // Other bytes beside the model number are not part of the pattern; the version is cut to 11.
  ByteBuffer image = imageOf("J315");
  memset(image.data() + kReservedAt, 0x77, 8);
  memcpy(image.data() + kVersionAt, "12.34.567890ab", strlen("12.34.567890ab") + 1);
  char version[2 * kHalf];
  memset(version, kUntouched, sizeof version);
  ASSERT_EQ(RVGetFileImageVerV2(kModelJ315, file(image), version), RVXGT_NONE);
  EXPECT_EQ(std::string(version + kHalf), "12.34.56789");

  ByteBuffer badCookie = imageOf("J315");
  badCookie[kCookieAt] = 'X';
  ByteBuffer erasedVersion = imageOf("J315");
  memset(erasedVersion.data() + kVersionFieldAt, 0xFF, kVersionField);
  const ByteBuffer cutHeader(image.begin(), image.begin() + kVersionAt);
  for (const ByteBuffer* damaged :
       {&std::as_const(badCookie), &std::as_const(erasedVersion), &cutHeader}) {
    EXPECT_EQ(RVGetFileImageVerV2(kModelJ315, file(*damaged), version), RVXGT_WRONG_IMAGE_TYPE);
    ImageModel model{};
    EXPECT_EQ(RVGetImageModel(RVXGT_INVALID_HANDLE, file(*damaged), &model),
              RVXGT_WRONG_IMAGE_TYPE);
  }
}

TEST_F(ImageFiles, VersionRefusesMissingArgumentsUnknownModelsAndFiles) {
  char version[2 * kHalf] = {};
  const char* path = file(imageOf("J315"));
  EXPECT_EQ(RVGetFileImageVerV2(kModelJ315, path, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileImageVerV2(0, path, version), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileImageVerV2(kModelJ340, path, version), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileImageVerV2(kModelJ315, nullptr, version), RVXGT_BAD_FILENAME);
  EXPECT_EQ(RVGetFileImageVerV2(kModelJ315, (path_ + ".none").c_str(), version),
            RVXGT_BAD_FILENAME);
  EXPECT_EQ(RVGetFileImageVerV2(kModelJ315, "/", version), RVXGT_BAD_FILENAME);
}

TEST_F(ImageFiles, ImageModelNamesTheFirstGenerationModelAndVersion) {
  const struct {
    const char* image;
    int32_t model;
  } cases[] = {{"J315", kModelJ315}, {"J327", kModelJ327}, {"J339", kModelJ339}};
  for (const auto& one : cases) {
    ImageModel model;
    memset(&model, kUntouched, sizeof model);
    ASSERT_EQ(RVGetImageModel(RVXGT_INVALID_HANDLE, file(imageOf(one.image)), &model), RVXGT_NONE)
        << one.image;
    EXPECT_EQ(model.model, static_cast<uint32_t>(one.model)) << one.image;
    EXPECT_STREQ(model.version, kVersionText) << one.image;
    EXPECT_EQ(model.version[sizeof model.version - 1], 0) << one.image;
  }
}

TEST_F(ImageFiles, ImageModelRefusesMissingFilesAndImagesWithoutDownloadHeader) {
  traceDeviceLibrary(kDevRefusal);
  ImageModel model{};
  EXPECT_EQ(RVGetImageModel(RVXGT_INVALID_HANDLE, file(imageOf("Y512")), &model),
            RVXGT_WRONG_IMAGE_TYPE);
  EXPECT_EQ(RVGetImageModel(RVXGT_INVALID_HANDLE, (path_ + ".none").c_str(), &model),
            RVXGT_BAD_FILENAME);
  EXPECT_EQ(RVGetImageModel(RVXGT_INVALID_HANDLE, path_.c_str(), nullptr), RVXGT_INVALID_PARAMETER);
  const std::string trace = deviceTraceText();
  EXPECT_NE(trace.find("RVGetImageModel: bad image"), std::string::npos);
  EXPECT_NE(trace.find("RVGetImageModel: bad filename = " + path_ + ".none"), std::string::npos);
}

}  // namespace
