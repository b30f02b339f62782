// The J315 restore of firmware defaults on a simulated port: the defaults wait in the port's
// image for a save, only the listed fields change, and a failure or a refused user leaves the
// image and the adapter as they were.
#include "adapter/j315_defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "access/device_table.h"
#include "api/init_fw_api.h"
#include "core/core_errors.h"
#include "loaded_ports.h"
#include "sim_control.h"

namespace {

/// A driver status that fails a request.
constexpr uint32_t kDriverFailure = 1;

class J315Defaults : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
  }
  void TearDown() override {
    setenv("TARVSIM_USER", "root", 1);
    unloadPorts();
  }
  static FW flashBlock(const hbaEntry_t& hba) {
    FW block{};
    EXPECT_EQ(RVGetInitFWFlash(hba.device, &block), RVXGT_NONE);
    return block;
  }
  static bool same(const FW& a, const FW& b) { return memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(J315Defaults, TheDefaultsWaitInTheImageAndKeepAddressesAndNames) {
  hbaEntry_t& hba = loadFirstPortOf("J315");
  FW& image = hba.IFW->IFW_image;
  image.DeviceInfo.keepAliveTimeout = 77;
  image.ZIO = 9;
  image.IPAddr.IPAddress[3] = 123;
  memcpy(image.Alias, "kept", 5);
  image.DeviceInfo.IPv6PortNumber = 3261;
  const FW edited = image;
  const FW flashBefore = flashBlock(hba);
  FW defaults{};
  ASSERT_EQ(RVGetFWDefaults(hba.device, &defaults), RVXGT_NONE);

  EXPECT_EQ(HBAFW_SetDefIFWByInst(static_cast<uint32_t>(hba.tableInst)), CORE_STATUS_GOOD);
  EXPECT_EQ(hba.IFW->modified, IFW_MOD_ACB);
  EXPECT_EQ(image.FWOptions, defaults.FWOptions);
  EXPECT_EQ(image.Version, defaults.Version);
  EXPECT_EQ(image.DeviceInfo.keepAliveTimeout, defaults.DeviceInfo.keepAliveTimeout);
  EXPECT_EQ(image.ZIO, defaults.ZIO);
  EXPECT_EQ(memcmp(&image.IPAddr, &edited.IPAddr, sizeof image.IPAddr), 0);
  EXPECT_EQ(memcmp(image.Alias, edited.Alias, sizeof image.Alias), 0);
  EXPECT_EQ(memcmp(image.iSCSIName, edited.iSCSIName, sizeof image.iSCSIName), 0);
  EXPECT_EQ(image.DeviceInfo.IPv6PortNumber, edited.DeviceInfo.IPv6PortNumber);
  // Nothing reached the adapter: only a save writes the defaults.
  EXPECT_TRUE(same(flashBlock(hba), flashBefore));
}

TEST_F(J315Defaults, AFailureOrARefusedUserLeavesTheImageAlone) {
  hbaEntry_t& hba = loadFirstPortOf("J315");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const FW before = hba.IFW->IFW_image;
  ASSERT_TRUE(simctl::failNextRequest(instance, kDriverFailure));
  EXPECT_EQ(HBAFW_SetDefIFWByInst(instance), CORE_ERR_READ_DEF_IFW);
  ASSERT_TRUE(simctl::failNextRequest(instance, kDriverFailure));
  EXPECT_EQ(HBAFW_SetDefIFW_CL(instance), CORE_ERR_READ_DEF_IFW);
  // Through the closed library the defaults read answers success and hands back nothing.
  globalDevice[hba.device].isOPXAPIMode = 1;
  EXPECT_EQ(HBAFW_SetDefIFWByInst(instance), CORE_ERR_READ_DEF_IFW);
  globalDevice[hba.device].isOPXAPIMode = 0;

  setenv("TARVSIM_USER", "guest", 1);
  const int64_t requests = simctl::requestCount(instance);
  {
    ConsoleCapture console;
    EXPECT_EQ(HBAFW_SetDefIFW_CL(instance), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  }
  EXPECT_EQ(simctl::requestCount(instance), requests);
  EXPECT_TRUE(same(hba.IFW->IFW_image, before));
  EXPECT_EQ(hba.IFW->modified, IFW_MOD_NONE);

  EXPECT_EQ(HBAFW_SetDefIFWByInst(instance + 1), CORE_ERR_HBAINV);
  hba.IFW.reset();
  EXPECT_EQ(HBAFW_SetDefIFWByInst(instance), CORE_ERR_HBAINV);
}

}  // namespace
