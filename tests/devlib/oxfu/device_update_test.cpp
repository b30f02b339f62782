// The family drivers on the simulated host, through the device library's own binding: each
// converged model takes its image, reports the new versions and keeps what the update does not
// write; a refused image changes no byte of the flash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/identity.h"
#include "access/vpd.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/family_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"
#include "sim_control.h"

namespace {

using Buffer = std::vector<uint8_t>;

constexpr sim::image::ImageVersion kNewVersion{6, 1, 3};
constexpr char kModelText[] = "OXE Converged Adapter";
constexpr char kDefaultsMarker[] = "MEOXC ";

std::vector<uint32_t> gProgress;
uint32_t recordProgress(uint32_t step) {
  gProgress.push_back(step);
  return 0;
}

struct Port {
  const sim::Model* model;
  uint32_t instance = 0;
  uint32_t device = 0;
  int32_t entry = -1;
  bool opened = false;
};

Port openPort(std::string_view name) {
  Port port{sim::findModel(name)};
  const IRVApiFeatures masks{0, kM2AcceptY734};
  EXPECT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
  while (port.instance < simctl::portCount() && simctl::modelOf(port.instance) != name) {
    ++port.instance;
  }
  RVXGT_HANDLE device = 0;
  port.opened = RVOpenDeviceiSCSI(port.instance, &device) == RVXGT_NONE;
  port.device = uint32_t(device);
  oxfuISCSIInit();
  port.entry = oxfuFindDeviceEntry(uint32_t(port.model->code));
  return port;
}

uint32_t update(Port& port, const Buffer& image) {
  const sim::Model& model = *port.model;
  const auto driver = model.family == sim::Family::kK7K     ? oxfuFlashUpdateK7K
                      : model.family == sim::Family::kBrisa ? oxfuFlashUpdateBrisa
                                                            : oxfuFlashUpdateCorra;
  gProgress.clear();
  return driver(&port.device, port.entry, uint32_t(model.code), model.subSystemId,
                sim::kSubVendorId, model.chipRevision, kModelText, uint32_t(image.size()),
                image.data(), recordProgress);
}

Buffer wholeFlash(const Port& port) {
  return simctl::readFlash(port.instance, 0, sim::kConvergedFlashSize);
}

Buffer regionOf(const Port& port, const Buffer& flash, uint8_t code) {
  const sim::FlashRegion* region = sim::findRegion(port.model->family, code);
  return Buffer(flash.begin() + region->start, flash.begin() + region->start + region->length);
}

/// The OXC defaults of the region's first BIOS image.
Buffer defaultsOf(const Buffer& region) {
  const size_t at = std::string(region.begin(), region.end()).find(kDefaultsMarker);
  if (at == std::string::npos) return {};
  return Buffer(region.begin() + long(at), region.begin() + long(at + 514));
}

struct ModelUpdate {
  const char* model;
  const char* otherFamily;
  std::vector<uint32_t> progress;
  std::vector<uint8_t> written;  ///< regions the update writes, VPD included
  uint8_t keptDefaults;          ///< a boot region that keeps the card's OXC defaults
};

// Corra's minidump template and reset sequence are not in the layout the library reads, so they
// are not written.
const ModelUpdate kModels[] = {
    {"Y512",
     "Y623",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {0x07, 0x4F, 0x2E, 0x70, 0x72, 0x73, 0x97, 0x81},
     0x07},
    {"Y623",
     "Y734",
     {1, 11, 4, 2, 3, 5, 6, 7, 12, 13, 8, 9, 14, 15, 10},
     {0x07, 0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0xA4, 0x01, 0x97, 0x81, 0x14, 0x16},
     0xA2},
    {"Y734",
     "Y512",
     {1, 4, 2, 3, 5, 6, 7, 8, 9, 10},
     {0x2E, 0xA2, 0x4F, 0x70, 0x72, 0x73, 0x97, 0x81},
     0xA2},
};

TEST(DeviceUpdate, EachConvergedModelTakesItsImageAndRunsItAfterTheReset) {
  ASSERT_TRUE(simctl::available());
  for (const ModelUpdate& expected : kModels) {
    SCOPED_TRACE(expected.model);
    Port port = openPort(expected.model);
    ASSERT_TRUE(port.opened);
    ASSERT_GE(port.entry, 0);
    const Buffer before = wholeFlash(port);

    // Refused before the first write: another family's image, and a truncated one.
    const sim::Model& other = *sim::findModel(expected.otherFamily);
    EXPECT_NE(update(port, sim::image::buildCombinedImage(
                               other, sim::image::defaultCombinedPlan(other, kNewVersion))),
              OXFU_STATUS_SUCCESS);
    Buffer image = sim::image::buildCombinedImage(
        *port.model, sim::image::defaultCombinedPlan(*port.model, kNewVersion));
    const Buffer truncated(image.begin(), image.end() - 1);
    EXPECT_NE(update(port, truncated), OXFU_STATUS_SUCCESS);
    EXPECT_TRUE(wholeFlash(port) == before);

    ASSERT_EQ(update(port, image), OXFU_STATUS_SUCCESS);
    EXPECT_EQ(gProgress, expected.progress);
    const Buffer after = wholeFlash(port);
    EXPECT_EQ(defaultsOf(regionOf(port, after, expected.keptDefaults)),
              defaultsOf(regionOf(port, before, expected.keptDefaults)));
    EXPECT_FALSE(defaultsOf(regionOf(port, before, expected.keptDefaults)).empty());
    // Every byte outside the regions the update writes is as it was: settings, targets, CHAP.
    Buffer outside = after;
    Buffer outsideBefore = before;
    for (uint8_t code : expected.written) {
      const sim::FlashRegion* region = sim::findRegion(port.model->family, code);
      std::fill_n(outside.begin() + region->start, region->length, 0);
      std::fill_n(outsideBefore.begin() + region->start, region->length, 0);
    }
    EXPECT_TRUE(outside == outsideBefore);

    char package[kPackageVersionText] = {};
    ASSERT_EQ(RVGetFlashImageVerV2(port.device, package), RVXGT_NONE);
    EXPECT_STREQ(package, "06.01.03");
    EXPECT_EQ(
        oxfuPostValidateFlash(&port.device, port.entry, uint32_t(port.model->code),
                              port.model->subSystemId, sim::kSubVendorId, port.model->chipRevision,
                              kModelText, uint32_t(image.size()), image.data()),
        OXFU_STATUS_SUCCESS);

    // The firmware written runs from the next reset on.
    uint32_t version[3] = {};
    ASSERT_EQ(
        oxfuISCSIGetRunningFirmwareVersion(&port.device, &version[0], &version[1], &version[2]),
        0u);
    EXPECT_EQ(version[0], port.model->firmware[0]);
    EXPECT_EQ(version[1], port.model->firmware[1]);
    ASSERT_TRUE(simctl::powerCycle());
    ASSERT_EQ(
        oxfuISCSIGetRunningFirmwareVersion(&port.device, &version[0], &version[1], &version[2]),
        0u);
    EXPECT_EQ(std::vector<uint32_t>(version, version + 3),
              (std::vector<uint32_t>{kNewVersion.major, kNewVersion.minor, kNewVersion.sub}));
  }
}

}  // namespace
