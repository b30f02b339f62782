// Resets and the waits after them on the simulated host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "adapter/reset.h"
#include "port_fixture.h"
#include "support/scratch.h"

namespace {

int64_t resets(uint32_t port) { return simctl::resetCount(port); }

TEST_F(SimulatedPorts, ResetWaitsForEveryPortOfTheAdapter) {
  struct Case {
    uint32_t instance;
    const char* waits;
  };
  // A Y623 port (3) waits for both ports of its adapter, the J315 (6) for itself.
  const Case cases[] = {{3, "inst 2 Waiting for port to be ready\ninst 3 Waiting"},
                        {6, "inst 6 Waiting for port to be ready\n"}};
  loadAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    const int64_t before = resets(c.instance);
    HBA_getHBA(static_cast<int32_t>(c.instance))->IFW->modified = IFW_MOD_INITFW;
    CapturedOutput output;
    EXPECT_EQ(HBA_Reset_impl(c.instance, 1), 0);
    EXPECT_GT(resets(c.instance), before);
    EXPECT_EQ(HBA_getHBA(static_cast<int32_t>(c.instance))->IFW->modified, IFW_MOD_NONE);
    const std::string text = output.text();
    EXPECT_NE(text.find("Resetting HBA.  This may take a few minutes.\n"), std::string::npos);
    EXPECT_NE(text.find(c.waits), std::string::npos) << text;
    EXPECT_EQ(text.find("Timedout"), std::string::npos);
  }
  EXPECT_EQ(HBA_Reset(11), CORE_ERR_HBAINV);
  EXPECT_EQ(HBA_wait_for_set_acb_to_finish(11), CORE_ERR_HBAINV);
  EXPECT_EQ(HBA_wait_for_set_acb_to_finish(0), 0);
  EXPECT_EQ(wait_for_driver(0), RVXGT_NONE);
}

TEST_F(SimulatedPorts, UnprivilegedUserResetsNothing) {
  loadAll();
  setenv("TARVSIM_USER", "nobody", 1);
  const int64_t before = resets(0);
  CapturedOutput output;
  EXPECT_EQ(HBA_Reset(0), CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION);
  unsetenv("TARVSIM_USER");
  EXPECT_EQ(resets(0), before);
  EXPECT_EQ(output.text().find("Resetting HBA."), std::string::npos);
}

TEST_F(SimulatedPorts, BootOnEitherPortForbidsResettingTheAdapter) {
  loadAll();
  // Y623 ports 2 and 3 share an adapter; the J315 (6) is an adapter of its own.
  for (int32_t instance : {2, 3, 4, 6}) {
    HBA_getHBA(instance)->BootcodeInfo.BootcodeData.Flags = 0;
    HBA_getHBA(instance)->BootcodeInfo.BootcodeData.FCoEBootPorts = 0;
  }
  for (uint32_t instance : {2u, 3u, 6u}) EXPECT_EQ(HBA_canReset(instance), 1) << instance;
  HBA_getHBA(3)->BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  hbaEntry_t* j315 = HBA_getHBA(6);
  j315->BootcodeInfo.BootcodeData.FCoEBootPorts = 1;
  EXPECT_EQ(HBA_canReset(2), 0);
  EXPECT_EQ(HBA_canReset(3), 0);
  EXPECT_EQ(HBA_canReset(6), 0);
  // A port whose boot settings could not be read may be the one the host boots from.
  HBA_getHBA(3)->BootcodeInfo.BootcodeData.FCoEBootPorts = 0;
  ASSERT_EQ(HBA_canReset(2), 1);
  HBA_getHBA(3)->bootcodeReadStatus = RVXGT_FAILED;
  EXPECT_EQ(HBA_canReset(2), 0);
  EXPECT_EQ(HBA_canReset(3), 0);
  HBA_getHBA(3)->bootcodeReadStatus = RVXGT_NONE;
  // The mark of boot enabled at load, and its switch-off since.
  EXPECT_EQ(HBA_setBootcodeEnabledAtRefresh(j315), 0);
  EXPECT_EQ(j315->bootcodeEnabledAtLoad, 1u);
  EXPECT_EQ(HBA_changedFromEnabledToDisabled(j315), 0);
  j315->BootcodeInfo.BootcodeData.FCoEBootPorts = 0;
  EXPECT_EQ(HBA_changedFromEnabledToDisabled(j315), 1);
  EXPECT_EQ(HBA_setBootcodeEnabledAtRefresh(nullptr), CORE_ERR_NO_HBA);
}

// A new host boots from none of its ports, so each may be reset; FCoE boot set in a K7K port's
// NVRAM forbids resetting its adapter.
TEST_F(SimulatedPorts, NewHostBootsFromNoPortUntilAK7KPortBootsOverFcoe) {
  loadAll();
  for (int32_t instance = 0; instance < 11; ++instance) {
    SCOPED_TRACE(instance);
    const hbaEntry_t* hba = HBA_getHBA(instance);
    EXPECT_EQ(hba->BootcodeInfo.BootcodeData.FCoEBootPorts, 0);
    EXPECT_EQ(hba->bootcodeEnabledAtLoad, 0u);
    EXPECT_EQ(HBA_canReset(static_cast<uint32_t>(instance)), 1);
  }
  ASSERT_EQ(simctl::modelOf(1), "Y512");
  constexpr uint8_t kRegionFcoeNvramOtherPorts = 0x17;
  constexpr uint32_t kHostParameters = 256;
  const uint8_t fcoeBootOn[2] = {0x08, 0x00};
  ASSERT_TRUE(simctl::writeRegion(1, kRegionFcoeNvramOtherPorts, kHostParameters, fcoeBootOn));
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(HBA_getHBA(0)->BootcodeInfo.BootcodeData.FCoEBootPorts, 2);  // physical port 1 + 1
  EXPECT_EQ(HBA_canReset(0), 0);
  EXPECT_EQ(HBA_canReset(1), 0);
  EXPECT_EQ(HBA_getHBA(1)->bootcodeEnabledAtLoad, 1u);
  EXPECT_EQ(HBA_canReset(2), 1);
}

TEST(CanReset, NeedsAnAdapter) {
  hbaEntry_t hba = {};
  EXPECT_EQ(HBA_canReset_impl(nullptr), 0);
  EXPECT_EQ(HBA_canReset_impl(&hba), 0);
  EXPECT_EQ(HBA_canReset(40), 0);
}

}  // namespace
