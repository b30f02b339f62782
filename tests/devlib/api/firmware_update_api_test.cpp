// The update entry on a simulated converged port: refused without the model's feature bit or on
// old running firmware, a missing file a storage error, and an admitted image written with
// progress so that the card then reports its versions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "api/firmware_update.h"
#include "api/flash_api.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "sim_control.h"

namespace {

// Global because the progress callback gets nothing but the code, so it has no other way to reach
// the test. A test has to clear it before use.
std::vector<uint32_t> g_progress;
uint32_t recordProgress(uint32_t code) {
  g_progress.push_back(code);
  return 0;
}

// Each test gets an open Y512 port and a firmware image of version 6.1.2 in a file of its own. No
// update is allowed yet: a test adds the feature bits it needs.
class UpdateEntry : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    while (port_ < simctl::portCount() && simctl::modelOf(port_) != "Y512") ++port_;
    // With no Y512 among the ports, the search ends at portCount(), which is no port, so the setup
    // stops here.
    ASSERT_EQ(RVOpenDeviceiSCSI(port_, &device_), RVXGT_NONE);
    const sim::Model* model = sim::findModel("Y512");
    ASSERT_NE(model, nullptr);
    const sim::image::ByteBuffer image =
        sim::image::buildFirmwareImage(*model, sim::image::ImageVersion{6, 1, 2});
    const char* folder = getenv("TMPDIR");
    path_ = std::string(folder != nullptr ? folder : "/tmp") + "/update-XXXXXX";
    // mkstemp puts the real name in place of the X characters inside `path_`, so the string holds
    // the name to use only after this call.
    const int fd = mkstemp(path_.data());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, image.data(), image.size()), ssize_t(image.size()));
    close(fd);
  }
  // Runs even when SetUp stopped early. `path_` may then be empty, and unlink just fails.
  void TearDown() override { unlink(path_.c_str()); }

  uint32_t port_ = 0;
  RVXGT_HANDLE device_ = 0;
  std::string path_;
};

// Each step lifts the refusal before it, so the next check is reached: first the feature bit, then
// the firmware level, then the file.
TEST_F(UpdateEntry, RefusalsComeBeforeAnyWrite) {
  const std::vector<uint8_t> before = simctl::readFlash(port_, 0, 1 << 20);
  EXPECT_EQ(RVUpdateiSCSIFW(device_, path_.c_str(), kImagePrimaryFirmware),
            RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  g_IRVApiFeatures.bitmask2 |= kM2UpdateY512;
  // Changes the version the library keeps for the port, not the card, so that 4.16.50 counts as
  // the running firmware.
  globalDevice[device_].fwVersion[0] = 4;
  globalDevice[device_].fwVersion[1] = 16;
  globalDevice[device_].fwVersion[2] = 50;
  EXPECT_EQ(RVUpdateiSCSIFW(device_, path_.c_str(), kImagePrimaryFirmware),
            RVXGT_NOT_SUPPORTED_FOR_FW_VERSION);
  // Turns off the level check, as the old version set above would otherwise hide the missing file.
  g_IRVApiFeatures.bitmask2 |= kM2NoFirmwareLevelCheck;
  EXPECT_EQ(RVUpdateiSCSIFW(device_, (path_ + ".none").c_str(), kImagePrimaryFirmware),
            RVXGT_PERSISTENT_STORAGE_ERROR);
  // The null path is never reported, because the handle is checked first.
  EXPECT_EQ(RVUpdateiSCSIFW(RVXGT_HANDLE(0x7777), nullptr, kImagePrimaryFirmware),
            RVXGT_INVALID_HANDLE);
  // Compares the first 1048576 bytes as one bool, so a failure does not print them.
  EXPECT_TRUE(simctl::readFlash(port_, 0, 1 << 20) == before);
}

TEST_F(UpdateEntry, AnAdmittedImageIsWrittenWithProgress) {
  g_IRVApiFeatures.bitmask2 |= kM2UpdateY512 | kM2NoFirmwareLevelCheck;
  g_progress.clear();
  ASSERT_EQ(RVUpdateiSCSIFWv2(device_, path_.c_str(), kImagePrimaryFirmware, recordProgress),
            RVXGT_NONE);
  // Has to stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(g_progress.empty());
  EXPECT_EQ(g_progress.back(), OXFU_STEP_COMPLETE);
  SUBCOMPONENT_VERSIONS versions{};
  ASSERT_EQ(RVGetCNACardVersions(device_, &versions), RVXGT_NONE);
  // The image was built as 6, 1, 2; the card reports the last two numbers with two digits each.
  EXPECT_STREQ(versions.MultiBootVersion, "6.01.02");
}

TEST_F(UpdateEntry, TheCardMatchesTheImageItWasUpdatedWith) {
  g_IRVApiFeatures.bitmask2 |= kM2UpdateY512 | kM2NoFirmwareLevelCheck;
  ASSERT_EQ(RVUpdateiSCSIFW(device_, path_.c_str(), kImagePrimaryFirmware), RVXGT_NONE);
  EXPECT_EQ(RVValidateCardFlashiSCSI(device_, path_.c_str()), RVXGT_NONE);
  // Differs from the image on the card by its version, 6.2.0 against 6.1.2, and must not match.
  const sim::image::ByteBuffer other =
      sim::image::buildFirmwareImage(*sim::findModel("Y512"), sim::image::ImageVersion{6, 2, 0});
  EXPECT_NE(RVValidateCardFlashiSCSIBuffer(device_, uint32_t(other.size()), other.data()),
            RVXGT_NONE);
  EXPECT_EQ(RVValidateCardFlashiSCSIBuffer(device_, 0, other.data()), RVXGT_INVALID_PARAMETER);
  // A missing file is a bad name here, while the update call reports it as a storage error.
  EXPECT_EQ(RVValidateCardFlashiSCSI(device_, (path_ + ".none").c_str()), RVXGT_BAD_FILENAME);
  uint32_t first = 0;
  while (first < simctl::portCount() && simctl::modelOf(first) != "J339") ++first;
  RVXGT_HANDLE j339 = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(first, &j339), RVXGT_NONE);
  EXPECT_EQ(RVValidateCardFlashiSCSI(j339, path_.c_str()), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVValidateCardFlashiSCSI(RVXGT_HANDLE(0x7777), nullptr), RVXGT_INVALID_HANDLE);
}

TEST_F(UpdateEntry, AnAdmittedOptionRomFileReplacesTheConvergedIscsiBootCode) {
  constexpr uint8_t kIscsiBootRegion = 0x4F;
  const sim::image::ByteBuffer rom =
      sim::image::buildRomImage(*sim::findModel("Y512"), sim::image::ImageVersion{6, 1, 2});
  // Cuts off the firmware image that SetUp wrote, so the same path now holds only the option ROM.
  FILE* file = fopen(path_.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(fwrite(rom.data(), 1, rom.size(), file), rom.size());
  // The file must be closed before the update reads it, as the last bytes may still be in the
  // stream's buffer.
  fclose(file);
  const int64_t start = simctl::regionStart(port_, kIscsiBootRegion);
  ASSERT_GE(start, 0);
  EXPECT_EQ(RVUpdateiSCSIFW(device_, path_.c_str(), kUpdateOptionRom),
            RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  g_IRVApiFeatures.bitmask2 |= kM2UpdateY512 | kM2NoFirmwareLevelCheck;
  ASSERT_EQ(RVUpdateiSCSIFW(device_, path_.c_str(), kUpdateOptionRom), RVXGT_NONE);
  // Compares as many bytes as the ROM file has, from the start of the region; what follows in the
  // region is not checked.
  EXPECT_EQ(simctl::readFlash(port_, uint32_t(start), uint32_t(rom.size())), rom);
}

TEST(UpdateMessage, EveryCodeHasItsTextOthersTheEmptyOne) {
  const struct {
    int32_t code;
    const char* text;
  } kCases[] = {{1, "Validating Flash Image File..."},
                {10, "Adapter Update Complete"},
                {17, "Updating Adapter Reset Sequence..."},
                {0, ""},
                {18, ""},
                {-1, ""}};
  for (const auto& row : kCases) {
    char buffer[64];
    // Filled with 'x' so that the zero found in the last byte must have been written by the call,
    // even for the empty texts.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(RVGetFlashUpdateMessage(row.code, sizeof buffer, buffer), RVXGT_NONE);
    EXPECT_STREQ(buffer, row.text) << row.code;
    EXPECT_EQ(buffer[sizeof buffer - 1], 0);
  }
  char shortBuffer[9] = {};
  // The text is cut to the eight bytes allowed, "Adapter " with its space, which leaves no room
  // for a terminator. The ninth byte, zero from the start, ends the string.
  RVGetFlashUpdateMessage(10, 8, shortBuffer);
  EXPECT_STREQ(shortBuffer, "Adapter ");
}

}  // namespace
