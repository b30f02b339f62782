// -netconf on simulated ports: which of the port's DHCP and SLP switches follow a static address,
// as the adapter holds them after the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "adapter/commit.h"
#include "base/ids.h"
#include "commands/network_switches.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/startup.h"

namespace {

constexpr uint16_t kTcpDhcp = 0x200;
constexpr uint16_t kSlpDaByDhcp = 0x80;
constexpr uint16_t kSlpUseDa = 0x2000;

class SimulatedNetconf : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    for (uint32_t row : {kOptInstance, kOptIpAddress, kOptIpNetmask, kOptIpGateway}) {
      FW_clearParam(paramTable, row);
    }
    FW_clearParamTbl(HBAParam);
    LoadedPortsConsoleTest::TearDown();
  }
  /// The first port of `model` as the command's port, its TCP options written to the adapter.
  static hbaEntry_t& portWithTcpOptions(int32_t model, uint16_t options) {
    hbaEntry_t& hba = makeFirstPortOfModelCurrent(model);
    hba.IFW->IFW_image.DeviceInfo.TCPOptions = options;
    hba.IFW->modified = IFW_MOD_INITFW;
    EXPECT_EQ(HBA_SaveHBASettings(static_cast<uint32_t>(hba.tableInst)), 0);
    EXPECT_EQ(hba.IFW->IFW_image.DeviceInfo.TCPOptions, options);  // as read back
    EXPECT_EQ(setInstParamInt(static_cast<uint32_t>(hba.tableInst)), 0u);
    return hba;
  }
};

TEST_F(SimulatedNetconf, AStaticGatewaySwitchesDhcpAndTheDirectoryAgentByDhcpOff) {
  const hbaEntry_t& hba = portWithTcpOptions(kModelJ327, kTcpDhcp | kSlpDaByDhcp | kSlpUseDa);
  ASSERT_EQ(paramTable[kOptIpGateway].set("10.1.1.254"), 0u);
  EXPECT_EQ(cl_netconf(), 0u);
  const FW& image = hba.IFW->IFW_image;  // read back after the commit
  EXPECT_EQ(image.DeviceInfo.TCPOptions & (kTcpDhcp | kSlpDaByDhcp | kSlpUseDa), 0);
  const uint8_t gateway[] = {10, 1, 1, 254};
  EXPECT_EQ(memcmp(image.Gateway.IPAddress, gateway, sizeof gateway), 0);
}

TEST_F(SimulatedNetconf, WithoutAddressesAnAddressControlBlockPortGetsDhcp) {
  const hbaEntry_t& hba = portWithTcpOptions(kModelJ327, 0);
  ASSERT_NE(hba.IFW->acbSupported, 0u);
  EXPECT_EQ(cl_netconf(), 0u);
  EXPECT_NE(hba.IFW->IFW_image.DeviceInfo.TCPOptions & kTcpDhcp, 0);
}

}  // namespace
