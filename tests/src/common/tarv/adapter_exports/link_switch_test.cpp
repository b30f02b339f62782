// The link switch on the simulated host, in one process: the link word that a reload reads back
// after each -lc line, and a refused line that leaves the port's word and its mark alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/command_frame.h"
#include "commands/port_config_switches.h"
#include "loaded_library.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

namespace {

constexpr int32_t kCopperPort = 7;  // a J327 port
constexpr uint16_t kAutoNegAndSpeed = kLinkAutoNegotiation | kLinkSpeedMask;

class LinkSwitch : public LoadedLibraryTest {
 protected:
  void TearDown() override { tarv_Cleanup(); }
  /// One -lc line on the copper port: only the options given are present.
  static uint32_t linkLine(const char* autoNeg, const char* speed, const char* flow) {
    for (uint32_t row : {kOptAutoNeg, kOptLinkSpeed, kOptFlowControl})
      FW_clearParam(paramTable, row);
    EXPECT_EQ(paramTable[kOptInstance].set("7"), 0u);
    if (autoNeg != nullptr) {
      EXPECT_EQ(paramTable[kOptAutoNeg].set(autoNeg), 0u);
    }
    if (speed != nullptr) {
      EXPECT_EQ(paramTable[kOptLinkSpeed].set(speed), 0u);
    }
    if (flow != nullptr) {
      EXPECT_EQ(paramTable[kOptFlowControl].set(flow), 0u);
    }
    const uint32_t result = cl_LinkConfiguration();
    cl_clearCommandPendingValues();
    return result;
  }
  static uint16_t reloadedLink() {
    EXPECT_EQ(tarv_ReLoadAdapters(1), 0);
    return HBA_getHBA(kCopperPort)->portConfigParams.linkConfig;
  }
};

TEST_F(LinkSwitch, AFixedSpeedOnlyWithAutoNegotiationOff) {
  ASSERT_EQ(HBA_getHBA(kCopperPort)->PortalInfo.Type, kMediaCopper);
  struct Case {
    const char* name;
    const char* autoNeg;
    const char* speed;
    const char* flow;
    uint16_t autoNegAndSpeed;  ///< the auto-negotiation and speed bits read back
    bool flowOn;
  };
  const Case cases[] = {
      {"flow control alone, auto-negotiating", nullptr, nullptr, "off",
       kLinkAutoNegotiation | kLinkSpeedAll, false},
      {"a fixed 100", "off", "100", nullptr, kLinkSpeed100, false},
      {"flow control alone keeps the fixed speed", nullptr, nullptr, "on", kLinkSpeed100, true},
      {"a fixed 10", "off", "10", nullptr, kLinkSpeed10, true},
      {"auto-negotiation again", "on", nullptr, nullptr, kLinkAutoNegotiation | kLinkSpeedAll,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(linkLine(c.autoNeg, c.speed, c.flow), 0u);
    const uint16_t link = reloadedLink();
    EXPECT_EQ(link & kAutoNegAndSpeed, c.autoNegAndSpeed);
    EXPECT_EQ((link & kLinkFlowControl) != 0, c.flowOn);
  }

  // Auto-negotiation off without a speed to fix: nothing changes, nothing waits for a save.
  const uint16_t before = HBA_getHBA(kCopperPort)->portConfigParams.linkConfig;
  EXPECT_EQ(linkLine("off", nullptr, "off"), 100u);
  EXPECT_EQ(HBA_getHBA(kCopperPort)->portConfigParams.linkConfig, before);
  EXPECT_EQ(HBA_getHBA(kCopperPort)->portConfigParams.linkConfigModified, 0u);
}

}  // namespace
