// The options menu on a port record of its own: it needs a current port, shows its items in order
// under the banner, and its Exit item ends it. On the simulated host, a user without write
// privilege gets no image written by its update items.
#include "menus/option_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/ids.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

class OptionMenu : public ConsoleTest {
 protected:
  void TearDown() override {
    HBA_hbaTable[0].reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
};

TEST_F(OptionMenu, WithoutAPortItAnswers103) {
  EXPECT_EQ(HBA_optionMenu(), 103u);
  EXPECT_NE(printed().find("No HBAs Detected in system\n\n"), std::string::npos);
  EXPECT_EQ(printed().find("HBA Options Menu"), std::string::npos);
}

TEST_F(OptionMenu, ShowsItsItemsInOrderAndExitEndsIt) {
  HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
  HBA_hbaTable[0]->IFW = std::make_unique<hbaIFW_t>();
  currentHBAInstance = 0;
  typeInput("E\n");
  EXPECT_EQ(HBA_optionMenu(), 0u);
  const std::string shown = printed();
  size_t at = shown.find("HBA Options Menu");
  ASSERT_NE(at, std::string::npos);
  for (const char* label : {"Update FCode Code Image", "Update Firmware Image", "Update ROM Image",
                            "Select HBA Port", "Refresh", "Exit"}) {
    const size_t next = shown.find(label, at);
    ASSERT_NE(next, std::string::npos) << label;
    at = next;
  }
  EXPECT_EQ(hbaOptionsTbl.running, 0u);
}

class OptionMenuOnHost : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    for (uint32_t row : {kOptFirmwareFile, kOptRomFile, kOptBootcodeFile}) {
      FW_clearParam(paramTable, row);
    }
    LoadedPortsConsoleTest::TearDown();
  }
};

TEST_F(OptionMenuOnHost, AnUnprivilegedUserGetsNoImageWritten) {
  const hbaEntry_t& hba = makeFirstPortOfModelCurrent(kModelJ327);
  const auto port = static_cast<uint32_t>(hba.tableInst);
  const std::string file = writeText(scratchPath("image.bin"), std::string(4096, '\x5A'));
  const std::vector<uint8_t> before = simctl::readFlash(port, 0, 1 << 22);
  setenv("TARVSIM_USER", "guest", 1);
  typeInput("1\n" + file + "\n2\n" + file + "\n3\n" + file + "\nE\n");
  EXPECT_EQ(HBA_optionMenu(), 0u);
  const std::string shown = printed();
  // Each item is refused after its file is named.
  size_t at = 0;
  for (const char* prompt : {"FCode File Name : ", "Firmware File Name : ", "ROM File Name : "}) {
    at = shown.find(prompt, at);
    ASSERT_NE(at, std::string::npos) << prompt;
    const size_t next = shown.find("enter selection", at);
    const size_t refusal = shown.find("User not privileged for this operation.", at);
    EXPECT_LT(refusal, next) << prompt;
    at = next;
  }
  EXPECT_TRUE(simctl::readFlash(port, 0, 1 << 22) == before);
}

}  // namespace
