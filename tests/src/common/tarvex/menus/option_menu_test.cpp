// The options menu on a port record of its own: it needs a current port, shows its items in order
// under the banner, and its Exit item ends it.
#include "menus/option_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "common/framework/console_fixture.h"
#include "ports/port_table.h"
#include "support/scratch.h"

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

}  // namespace
