#include "commands/registry.h"

#include <gtest/gtest.h>

#include "control/sim_control.h"
#include "framework/cmdline_parser.h"
#include "support/tarvex_run.h"

namespace {

TEST(Registry, FindsTheCommandLineSwitchesUntilReleased) {
  initAllCmdTbl();
  initAllCmdTbl();  // a second build replaces the first, which leak checking would report
  ASSERT_NE(allCmdsTbl, nullptr);
  EXPECT_EQ(allCmdsTbl[0], cmdline);

  menuItem_t* chosen = nullptr;
  EXPECT_EQ(searchCmdTbl("-ver", &chosen), 0);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->key, "-ver");
  EXPECT_NE(chosen->handler, nullptr);

  freeAllCmdTbl();
  EXPECT_EQ(allCmdsTbl, nullptr);
  chosen = nullptr;
  EXPECT_EQ(searchCmdTbl("-ver", &chosen), 100);
  freeAllCmdTbl();
}

// The menus' tables are searched after the command line's, so a menu key that begins with '-' is a
// command of its own: -g runs the host-level menu's system information item.
TEST(Registry, TheHostMenusSystemInformationKeyRunsAsACommand) {
  initAllCmdTbl();
  menuItem_t* chosen = nullptr;
  EXPECT_EQ(searchCmdTbl("-g", &chosen), 0);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->label, "Display General System Information");
  freeAllCmdTbl();

  const ProgramRun run = runProgram(simctl::runnerPath(), {"tarvex", "-g"});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("Host Name   : "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("User Type   : Privileged; Adapter setup allowed"), std::string::npos);
}

}  // namespace
