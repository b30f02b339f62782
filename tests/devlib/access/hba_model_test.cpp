// The model and family of every port of the simulated host, from the chip properties its board
// reports, and the utilities that need an open port.
#include <gtest/gtest.h>

#include <string_view>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "base/ids.h"
#include "base/utilities.h"
#include "sim_control.h"

namespace {

int32_t modelCode(std::string_view name) {
  const struct {
    std::string_view name;
    int32_t code;
  } models[] = {{"J315", kModelJ315}, {"J327", kModelJ327}, {"J339", kModelJ339},
                {"Y512", kModelY512}, {"Y623", kModelY623}, {"Y734", kModelY734}};
  for (const auto& model : models) {
    if (name.starts_with(model.name)) return model.code;
  }
  return 0;
}

class PortModels : public testing::Test {
 protected:
  void SetUp() override {
    if (!simctl::available()) GTEST_SKIP() << "needs the simulated host";
    allowY734(true);
  }
  static void allowY734(bool allowed) {
    const IRVApiFeatures masks{0, allowed ? kM2AcceptY734 : 0};
    RVISetAPIFeatures(&masks);
  }
  static RVXGT_HANDLE openPort(uint32_t port) {
    RVXGT_HANDLE device = 0;
    EXPECT_EQ(RVOpenDeviceiSCSI(port, &device), RVXGT_NONE) << port;
    return device;
  }
};

TEST_F(PortModels, EveryPortIsKnownByItsBoard) {
  ASSERT_EQ(simctl::portCount(), 11u);
  for (uint32_t port = 0; port < simctl::portCount(); ++port) {
    const RVXGT_HANDLE device = openPort(port);
    const int32_t expected = modelCode(simctl::modelOf(port));
    int32_t model = 0;
    EXPECT_EQ(oxutil_GetHbaModel(device, &model), RVXGT_NONE) << port;
    EXPECT_EQ(model, expected) << port;
    int32_t type = 0;
    EXPECT_EQ(oxutil_GetHbaType(device, &type), RVXGT_NONE) << port;
    EXPECT_EQ(type, expected) << port;
    uint32_t isJxxx = 7;
    EXPECT_EQ(oxutil_IsOXJxxxCard(&device, &isJxxx), RVXGT_NONE);
    EXPECT_EQ(isJxxx, oxutil_IsiSCSIGen2ChipSupported(expected) ? 0u : 1u) << port;
  }
}

TEST_F(PortModels, AY734WithoutItsFeatureBitIsNamedButRefused) {
  for (uint32_t port = 0; port < simctl::portCount(); ++port) {
    if (modelCode(simctl::modelOf(port)) != kModelY734) continue;
    const RVXGT_HANDLE device = openPort(port);
    allowY734(false);
    int32_t model = 0;
    EXPECT_EQ(oxutil_GetHbaModel(device, &model), RVXGT_UNSUPPORTED_VERSION);
    EXPECT_EQ(model, kModelY734);
    return;
  }
  FAIL() << "no Y734 on the simulated host";
}

TEST_F(PortModels, TheOtherPortIsThatOfTheSameAdapter) {
  RVXGT_HANDLE devices[32] = {};
  for (uint32_t port = 0; port < simctl::portCount(); ++port) devices[port] = openPort(port);
  for (uint32_t port = 0; port < simctl::portCount(); ++port) {
    RVXGT_HANDLE other = 0;
    uint32_t found = 0;
    EXPECT_EQ(oxutil_GetOtherPortDevice(devices[port], &other, &found), RVXGT_NONE);
    int sharers = 0;
    for (uint32_t each = 0; each < simctl::portCount(); ++each) {
      if (each != port && simctl::adapterOf(each) == simctl::adapterOf(port)) ++sharers;
    }
    ASSERT_EQ(found, sharers != 0 ? 1u : 0u) << port;
    if (found) {
      EXPECT_EQ(simctl::adapterOf(other), simctl::adapterOf(port)) << port;
    }
  }
}

TEST_F(PortModels, ReadCapacity16AsksTheLunForItsSize) {
  const RVXGT_HANDLE device = openPort(0);
  ASSERT_TRUE(simctl::addTarget(0, 0, 0));
  const ScsiAddress address{0, 0, 1};
  uint8_t data[32] = {};
  uint8_t sense[64] = {};
  ASSERT_EQ(oxutil_SendScsiReadCapacity16(device, &address, data, sizeof data, sense, sizeof sense),
            RVXGT_NONE);
  // The last block address (8 bytes) and the block size (4 bytes), big-endian.
  uint64_t lastBlock = 0;
  for (int i = 0; i < 8; ++i) lastBlock = lastBlock << 8 | data[i];
  const uint32_t blockSize = uint32_t(data[8]) << 24 | data[9] << 16 | data[10] << 8 | data[11];
  EXPECT_GT(lastBlock, 0u);
  EXPECT_EQ(blockSize, 512u);
}

}  // namespace
