// The component versions of the builder's converged image, from memory and from a file read in
// pieces; refusals of missing arguments and files, and a damaged image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "access/device_open.h"
#include "access/identity.h"
#include "api/flash_api.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "sim_control.h"

namespace {

using sim::image::ByteBuffer;

class FlashVersions : public testing::Test {
 protected:
  void SetUp() override {
    const sim::Model* model = sim::findModel("Y512");
    ASSERT_NE(model, nullptr);
    image_ = sim::image::buildFirmwareImage(*model, sim::image::ImageVersion{6, 1, 2});
    ASSERT_GT(image_.size(), kVersionFileChunk);
    const char* folder = getenv("TMPDIR");
    path_ = std::string(folder != nullptr ? folder : "/tmp") + "/versions-XXXXXX";
    const int fd = mkstemp(path_.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, image_.data(), image_.size()), ssize_t(image_.size()));
    close(fd);
  }
  void TearDown() override { unlink(path_.c_str()); }

  ByteBuffer image_;
  std::string path_;
};

TEST_F(FlashVersions, FileAndBufferReportTheImagesVersions) {
  SUBCOMPONENT_VERSIONS fromBuffer;
  memset(&fromBuffer, 0x5A, sizeof fromBuffer);
  ASSERT_EQ(RVGetBufferFlashVersions(uint32_t(image_.size()), image_.data(), &fromBuffer),
            RVXGT_NONE);
  EXPECT_STREQ(fromBuffer.MultiBootVersion, "6.01.02");
  EXPECT_STREQ(fromBuffer.BootLoader, "6.1.2");
  EXPECT_EQ(fromBuffer.BootLoader[kComponentVersionChars - 1], 0);
  SUBCOMPONENT_VERSIONS fromFile{};
  ASSERT_EQ(RVGetFileFlashVersions(&fromFile, path_.c_str()), RVXGT_NONE);
  EXPECT_EQ(0, memcmp(&fromFile, &fromBuffer, sizeof fromFile));
}

TEST_F(FlashVersions, MissingArgumentsFilesAndDamagedImagesAreRefused) {
  SUBCOMPONENT_VERSIONS versions{};
  EXPECT_EQ(RVGetBufferFlashVersions(0, image_.data(), &versions), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetBufferFlashVersions(1, nullptr, &versions), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileFlashVersions(nullptr, path_.c_str()), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileFlashVersions(&versions, ""), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetFileFlashVersions(&versions, (path_ + ".none").c_str()),
            RVXGT_PERSISTENT_STORAGE_ERROR);
  ByteBuffer damaged(image_.size(), 0x33);
  memset(&versions, 0x5A, sizeof versions);
  EXPECT_NE(RVGetBufferFlashVersions(uint32_t(damaged.size()), damaged.data(), &versions),
            RVXGT_NONE);
  EXPECT_EQ(versions.MultiBootVersion[0], 0);
  EXPECT_EQ(versions.BootLoader[0], 0);
}

TEST_F(FlashVersions, AFileTooLargeForAnImageIsNotReadIntoMemory) {
  constexpr off_t kBeyondFourGiB = (off_t{5} << 30);
  ASSERT_EQ(truncate(path_.c_str(), kBeyondFourGiB), 0);  // sparse: takes no room
  SUBCOMPONENT_VERSIONS versions{};
  EXPECT_EQ(RVGetFileFlashVersions(&versions, path_.c_str()), RVXGT_OUT_OF_MEMORY);
}

TEST_F(FlashVersions, SupportedAdaptersAreCutToTheCallersRoom) {
  OXFU_SUPPORTED_ADAPTER all[16] = {};
  uint32_t count = 0;
  char text[64];
  memset(text, 'x', sizeof text);
  ASSERT_EQ(RVGetFlashFileSupportedAdapterInfo(path_.c_str(), all, 16, &count, text, sizeof text),
            RVXGT_NONE);
  ASSERT_GE(count, 1u);
  EXPECT_LE(strlen(text), kSupportedAdapterTextMax);
  OXFU_SUPPORTED_ADAPTER one[2] = {};
  memset(&one[1], 0x5A, sizeof one[1]);
  uint32_t limited = 0;
  char small[4];
  memset(small, 'x', sizeof small);
  ASSERT_EQ(
      RVGetFlashFileSupportedAdapterInfo(path_.c_str(), one, 1, &limited, small, sizeof small),
      RVXGT_NONE);
  EXPECT_EQ(limited, 1u);
  EXPECT_EQ(0, memcmp(&one[0], &all[0], sizeof one[0]));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&one[1])[0], 0x5A);
  EXPECT_EQ(std::string(small), std::string(text).substr(0, 3));
  EXPECT_EQ(RVGetFlashFileSupportedAdapterInfo(path_.c_str(), one, 0, &limited, small, 4),
            RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(
      RVGetFlashFileSupportedAdapterInfo((path_ + ".none").c_str(), one, 1, &limited, small, 4),
      RVXGT_BAD_FILENAME);
  EXPECT_EQ(limited, 0u);
}

TEST(CardVersions, AConvergedCardReportsItsFlashOthersAreRefused) {
  ASSERT_TRUE(simctl::available());
  g_IRVApiFeatures = {0, kM2AcceptY734};
  uint32_t converged = 0;
  while (converged < simctl::portCount() && simctl::modelOf(converged) != "Y512") ++converged;
  uint32_t first = 0;
  while (first < simctl::portCount() && simctl::modelOf(first) != "J339") ++first;
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(converged, &device), RVXGT_NONE);
  SUBCOMPONENT_VERSIONS versions;
  memset(&versions, 0x5A, sizeof versions);
  ASSERT_EQ(RVGetCNACardVersions(device, &versions), RVXGT_NONE);
  EXPECT_STRNE(versions.MultiBootVersion, "");
  EXPECT_STRNE(versions.NICFirmwareVersion, "");
  EXPECT_EQ(versions.PegTune[kComponentVersionChars - 1], 0);
  EXPECT_EQ(RVGetCNACardVersions(device, nullptr), RVXGT_INVALID_PARAMETER);
  ASSERT_EQ(RVOpenDeviceiSCSI(first, &device), RVXGT_NONE);
  EXPECT_EQ(RVGetCNACardVersions(device, &versions), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVGetCNACardVersions(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
}

}  // namespace
