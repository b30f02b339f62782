// The flash-update library's reports on the simulated converged adapters, reached through the
// device library's binding: the versions a new adapter's flash holds, the versions, adapters and
// validation of the builder's image for it, and a port's boot settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "access/device_open.h"
#include "access/identity.h"
#include "base/ids.h"
#include "base/text.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "sim_control.h"

namespace {

std::string dotted(const sim::image::ImageVersion& v, const char* format) {
  return formatText(format, v.major, v.minor, v.sub);
}

/// A port of each converged model, opened, with the device library registered.
class CardFlashReports : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    while (instance_ < simctl::portCount() && simctl::modelOf(instance_) != GetParam()) ++instance_;
    ASSERT_LT(instance_, simctl::portCount());
    g_IRVApiFeatures = {0, kM2AcceptY734};
    ASSERT_EQ(RVOpenDeviceiSCSI(instance_, &device_), RVXGT_NONE);
    model_ = sim::findModel(GetParam());
    ASSERT_NE(model_, nullptr);
    oxfuISCSIInit();
  }

  uint32_t instance_ = 0;
  RVXGT_HANDLE device_ = 0;
  const sim::Model* model_ = nullptr;
};

TEST_P(CardFlashReports, ANewAdaptersFlashReportsItsFactoryVersions) {
  const sim::image::ImageVersion factory = sim::image::factoryVersion(*model_);
  OXFU_IMAGE_VERSIONS versions{};
  ASSERT_EQ(oxfuGetFlashVersions(&device_, uint32_t(model_->code), model_->chipRevision, &versions),
            0u);
  EXPECT_STRNE(versions.MultiBootVersion, "");
  EXPECT_EQ(std::string(versions.NICFirmwareVersion), dotted(factory, "%u.%u.%u"));
  EXPECT_EQ(std::string(versions.BootLoader), dotted(factory, "%u.%u.%u"));
  EXPECT_EQ(std::string(versions.CRBInit), dotted(factory, "%u.%u.%u"));
  EXPECT_EQ(std::string(versions.PegTune), dotted(factory, "%u.%u.%u"));
  EXPECT_STRNE(versions.NicBiosBoot, "");
  EXPECT_STRNE(versions.iSCSIBiosBoot, "");
  EXPECT_STRNE(versions.FCoEBiosBoot, "");
}

TEST_P(CardFlashReports, TheBuildersImageIsValidForTheAdapterAndReportsItsVersions) {
  const sim::image::ImageVersion version{6, 1, 2};
  const ByteBuffer image = sim::image::buildFirmwareImage(*model_, version);
  const uint32_t deviceId = uint32_t(model_->code);
  EXPECT_EQ(oxfuValidateFirmwareImage(deviceId, model_->subSystemId, sim::kSubVendorId,
                                      model_->chipRevision, uint32_t(image.size()), image.data()),
            0u);

  OXFU_IMAGE_VERSIONS versions{};
  ASSERT_EQ(oxfuGetFirmwareImageVersion(&versions, uint32_t(image.size()), image.data()), 0u);
  EXPECT_STREQ(versions.MultiBootVersion, "6.01.02");
  EXPECT_STREQ(versions.NICFirmwareVersion, "6.01.02");
  EXPECT_STREQ(versions.BootLoader, "6.1.2");
  EXPECT_STRNE(versions.iSCSIBiosBoot, "");

  std::vector<OXFU_SUPPORTED_ADAPTER> adapters;
  uint32_t count = 0;
  std::string revisions;
  ASSERT_EQ(oxfuGetFirmwareImageSupportedAdaptersV3(&adapters, &count, &revisions, image.data(),
                                                    uint32_t(image.size())),
            0u);
  EXPECT_EQ(count, adapters.size());
  EXPECT_TRUE(std::any_of(adapters.begin(), adapters.end(), [&](const auto& adapter) {
    return adapter.deviceId == deviceId && adapter.vendorId == kVendorId;
  }));
  EXPECT_NE(revisions, kNoRevisionText);
}

TEST_P(CardFlashReports, APortsBootSettingsAreThoseItsFlashKeeps) {
  ASSERT_TRUE(simctl::setBootSettings(instance_, 0x0203, 1, 2));
  OXFU_PORT_BOOT_INFO info{};
  const uint32_t port = uint32_t(simctl::physicalPortOf(instance_));
  ASSERT_EQ(oxfuGetPortBootInfo(&device_, uint32_t(model_->code), port, &info), 0u);
  EXPECT_EQ(info.ISCSIFlags, 0x0203u);
  EXPECT_EQ(info.bootMode, 2);
}

std::vector<uint32_t> gSteps;
uint32_t recordStep(uint32_t step) {
  gSteps.push_back(step);
  return 0;
}

// An update through the entry point makes the card report the image's versions, and the card then
// compares equal to the image.
TEST_P(CardFlashReports, AnUpdatedCardReportsAndComparesAsTheImage) {
  const sim::image::ImageVersion version{6, 1, 2};
  const ByteBuffer image = sim::image::buildFirmwareImage(*model_, version);
  const uint32_t deviceId = uint32_t(model_->code);
  const std::string modelText = std::string("OXE") + GetParam();
  ASSERT_EQ(oxfuUpdateFirmwareImage2(&device_, deviceId, model_->chipRevision, model_->subSystemId,
                                     sim::kSubVendorId, modelText.c_str(), uint32_t(image.size()),
                                     image.data(), recordStep),
            0u);
  ASSERT_FALSE(gSteps.empty());
  EXPECT_EQ(gSteps.front(), uint32_t(OXFU_STEP_VALIDATING));
  EXPECT_EQ(gSteps.back(), uint32_t(OXFU_STEP_COMPLETE));

  OXFU_IMAGE_VERSIONS versions{};
  ASSERT_EQ(oxfuGetFlashVersions(&device_, deviceId, model_->chipRevision, &versions), 0u);
  EXPECT_STREQ(versions.NICFirmwareVersion, "6.1.2");
  EXPECT_STREQ(versions.BootLoader, "6.1.2");
  EXPECT_EQ(oxfuPostValidateFirmwareImage(&device_, deviceId, model_->subSystemId,
                                          sim::kSubVendorId, model_->chipRevision,
                                          modelText.c_str(), uint32_t(image.size()), image.data()),
            0u);
}

INSTANTIATE_TEST_SUITE_P(Converged, CardFlashReports, testing::Values("Y512", "Y623", "Y734"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
