// The mini-dump mask, port-ready and boot-time switches on simulated ports: the words
// -minidump_mask takes and refuses before anything runs, one port or every port (whatever -I
// holds), and the two reports with their texts.
#include "commands/port_state_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ids.h"
#include "commands/command_frame.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"

namespace {

class PortStateSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    forgetPort();
    LoadedPortsConsoleTest::TearDown();
  }
  static uint32_t mask(std::initializer_list<const char*> words) {
    std::vector<std::string> texts(words.begin(), words.end());
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    const uint32_t checked =
        cl_minidump_mask_params(static_cast<uint32_t>(texts.size()), arguments.data());
    return checked != 0 ? checked : cl_minidump_mask();
  }
  /// -I is kept across clears; a refused text removes it.
  static void forgetPort() { storeOptionText(kOptInstance, ""); }
  size_t count(const std::string& text) const {
    const std::string shown = printed();
    size_t times = 0;
    for (size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1))
      ++times;
    return times;
  }
};

TEST_F(PortStateSwitches, MiniDumpMaskRefusesBadWordsBeforeAnythingRuns) {
  struct Case {
    std::initializer_list<const char*> words;
    uint32_t result;
    const char* message;
  };
  const Case cases[] = {
      {{}, 100, "Invalid input. Expected values: info|set.\n"},
      {{"show"}, 100, "Invalid input. Expected values: info|set.\n"},
      {{"set", "0", "on", "3", "x"}, 100, "Invalid input. Expected values: info|set.\n"},
      {{"info", "abc"}, 100, "Invalid input.\n"},
      {{"info", "99"}, 103, "Invalid input for instance.\n"},
      {{"set", "0"}, 100, "Invalid input.\n"},  // the state word is required
      {{"set", "all"}, 100, "Invalid input.\n"},
      {{"set", "0", "blink"}, 100, "Invalid input.\n"},
      {{"set", "0", "on", "9"}, 100, "Invalid input.\n"},
      {{"set", "0", "on", "-1"}, 100, "Invalid input.\n"},
      {{"set", "0", "on", "4294967303"}, 100, "Invalid input.\n"},  // 7 past 32 bits
  };
  current(kModelY623);
  for (const Case& c : cases) {
    clearPrinted();
    EXPECT_EQ(mask(c.words), c.result) << c.message << " " << c.words.size();
    EXPECT_TRUE(shows(c.message)) << c.message << " " << c.words.size();
    EXPECT_FALSE(shows("*** Mini Dump Capture Mask")) << c.message << " " << c.words.size();
    forgetPort();
  }
}

TEST_F(PortStateSwitches, MiniDumpMaskSetsOnePortAndAllMeansEveryPort) {
  const hbaEntry_t& hba = current(kModelY623);
  const std::string port = std::to_string(hba.tableInst);
  const std::string heading = "\ninst " + port + " *** Mini Dump Capture Mask ";

  EXPECT_EQ(mask({"SET", port.c_str(), "On", "03"}), 0u);
  EXPECT_TRUE(shows(heading + "Setting ***\n"));
  EXPECT_TRUE(shows("Successfully saved the Mini Dump Capture Mask values.\n"));
  clearPrinted();
  EXPECT_EQ(mask({"info", port.c_str()}), 0u);
  EXPECT_TRUE(shows(heading + "Info ***\n"));
  EXPECT_TRUE(shows("State              : Enabled\n"));
  EXPECT_TRUE(shows("Dump Level         : 3 (0xf)\n"));
  EXPECT_EQ(count("*** Mini Dump Capture Mask Info ***"), 1u);

  // -I still names the port: "all" and the default are every port all the same.
  ASSERT_EQ(storeOptionText(kOptInstance, port.c_str()), 0u);
  for (std::initializer_list<const char*> words :
       {std::initializer_list<const char*>{"info"}, {"info", "ALL"}}) {
    clearPrinted();
    mask(words);
    EXPECT_EQ(count("*** Mini Dump Capture Mask Info ***\n"), simctl::portCount());
  }

  // Off for every port keeps each port's level.
  clearPrinted();
  mask({"set", "all", "off"});
  EXPECT_EQ(count("*** Mini Dump Capture Mask Setting ***\n"), simctl::portCount());
  clearPrinted();
  EXPECT_EQ(mask({"info", port.c_str()}), 0u);
  EXPECT_TRUE(shows("State              : Disabled\n"));
  EXPECT_TRUE(shows("Dump Level         : 3 (0xf)\n"));
}

TEST_F(PortStateSwitches, TheStateWordsHaveTheirTexts) {
  struct Case {
    const char* (*describe)(uint32_t, char*);
    uint32_t value;
    const char* text;
  };
  const Case cases[] = {
      {getFWStateDesc, 0, " Ready"},
      {getFWStateDesc, 0x1, " Config Wait"},
      {getFWStateDesc, 0x2, " Login"},
      {getFWStateDesc, 0x6, " Login"},  // the first set bit
      {getFWStateDesc, 0x4, " Error"},
      {getFWStateDesc, 0x8, " DHCP in Progress"},
      {getFWStateDesc, 0x40, " Unknown"},
      {getDHCPStateDesc, 0x2, " Enabled"},
      {getDHCPStateDesc, 0x0, " DHCP In Progress"},
      {getDHCPStateDesc, 0xC, " Lease Expired"},
      {getDHCPStateDesc, 0x4, " Unknown"},
      {getLinkStatusDesc, 0, " Link Down"},
      {getLinkStatusDesc, 0x10, " Link Up"},
      {getLinkStatusDesc, 0x1, " Unknown"},
  };
  for (const Case& c : cases) {
    char text[kFwStateTextSize] = "stale";
    EXPECT_STREQ(c.describe(c.value, text), c.text) << c.value;
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

TEST_F(PortStateSwitches, IsReadyReportsTheFirmwareStateOfOneOrEveryPort) {
  const hbaEntry_t& hba = current(kModelJ339);
  const int32_t instance = hba.tableInst;
  EXPECT_EQ(cl_is_port_ready_implementation(static_cast<uint32_t>(instance)), 0);
  EXPECT_TRUE(shows("=== inst " + std::to_string(instance) + " Port ready\n"));
  EXPECT_TRUE(shows("State                     =0x0  Ready\n"));
  EXPECT_TRUE(shows("linkStatus                =0x"));
  EXPECT_TRUE(shows("flowControlDuplexLinkSpeed=0x"));
  EXPECT_TRUE(shows("Reserved                  =0x"));

  clearPrinted();
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), 1));
  EXPECT_EQ(cl_is_port_ready_implementation(static_cast<uint32_t>(instance)), CORE_ERR_RVX_FAIL);
  EXPECT_TRUE(shows("RVGetHbaFWStateProps return code = 0x"));
  EXPECT_EQ(cl_is_port_ready_implementation(kMaxPorts - 1), CORE_ERR_HBAINV);

  clearPrinted();
  EXPECT_EQ(cl_is_port_ready(), 0u);
  EXPECT_EQ(count(" Port ready\n"), simctl::portCount());
  EXPECT_FALSE(shows("***"));  // no headings
  ASSERT_EQ(storeOptionText(kOptInstance, std::to_string(kMaxPorts - 1).c_str()), 0u);
  EXPECT_EQ(cl_is_port_ready(), CORE_ERR_HBAINV);
}

TEST_F(PortStateSwitches, BootTimeNeedsTheAddressControlBlock) {
  hbaEntry_t& hba = current(kModelY512);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  const std::string inst = "inst " + std::to_string(instance);
  ASSERT_NE(hba.IFW, nullptr);
  ASSERT_EQ(hba.IFW->acbSupported, 1u);
  EXPECT_EQ(displayBootTime_Implementation(instance), 0);
  EXPECT_TRUE(shows(inst + " BOOTTIME: "));
  EXPECT_TRUE(shows(" second(s) since boottime"));
  EXPECT_TRUE(shows(" as of "));
  EXPECT_FALSE(shows("Suspected elapsed time"));

  clearPrinted();
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), 1));
  EXPECT_EQ(displayBootTime_Implementation(instance), CORE_ERR_RVX_FAIL);
  EXPECT_TRUE(shows(inst + " RVGetFWBootTime return code = 0x"));

  clearPrinted();
  hba.IFW->acbSupported = 0;
  EXPECT_EQ(displayBootTime_Implementation(instance), 0);
  EXPECT_TRUE(shows(inst + " Unable to tetermine BOOT time for this HBA (no ACB support)\n"));
  EXPECT_FALSE(shows("BOOTTIME"));
  EXPECT_EQ(displayBootTime_Implementation(kMaxPorts - 1), CORE_ERR_HBAINV);
}

}  // namespace
