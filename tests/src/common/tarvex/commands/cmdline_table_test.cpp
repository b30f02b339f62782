// The command table: the parser takes the first row whose switch matches, so a second row with the
// same switch could never run, and two rows with one number would be one item of a numbered list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/registry.h"
#include "framework/menu.h"

namespace {

TEST(CmdlineTable, EveryRowHasANumberAndASwitchOfItsOwn) {
  std::set<uint32_t> numbers;
  std::set<std::string> switches;
  for (const menuItem_t* row = cmdline; row->number != kMenuEnd; ++row) {
    ASSERT_NE(row->key, nullptr) << row->number;
    EXPECT_TRUE(numbers.insert(row->number).second) << row->number << " " << row->key;
    EXPECT_TRUE(switches.insert(row->key).second) << row->key;
    EXPECT_NE(row->handler, nullptr) << row->key;
  }
}

}  // namespace
