#include "commands/registry.h"

#include <gtest/gtest.h>

#include "framework/cmdline_parser.h"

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

}  // namespace
