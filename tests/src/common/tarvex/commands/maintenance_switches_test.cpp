// The maintenance and test switches: the case-blind comparison, the console test's lines and the
// empty port test's forms.
#include "commands/maintenance_switches.h"

#include <gtest/gtest.h>

#include <string>

#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "switch_command.h"

namespace {

TEST(CompareIgnoringCase, TreatsNullAndLengthsFirst) {
  struct Case {
    const char* first;
    const char* second;
    int32_t result;
  };
  const Case cases[] = {
      {nullptr, nullptr, 1}, {"a", nullptr, 0},    {nullptr, "", 0},    {"", "", 1},
      {"Port", "pORT", 1},   {"Port", "Ports", 0}, {"Port", "Part", 0}, {"a1-B", "A1-b", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cmp_ignore_case(c.first, c.second), c.result)
        << (c.first ? c.first : "null") << " / " << (c.second ? c.second : "null");
  }
}

class MaintenanceSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    storeOptionText(kOptInstance, "");
    LoadedPortsConsoleTest::TearDown();
  }
};

TEST_F(MaintenanceSwitches, ConsoleTestCountsOnOneLineAndBlanksIt) {
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_rtest_params, cl_rtest, {"ignored"}), 0u);
  std::string expected = "Starting test ...\n";
  // Twenty counting lines: the last one says 19 of 20.
  for (int step = 0; step < 20; ++step) {
    expected += "Testing display: " + std::to_string(step) + " of 20\r";
  }
  expected += std::string(63, ' ') + "\rEnded test.\n";
  EXPECT_EQ(printed(), expected);
}

TEST_F(MaintenanceSwitches, EmptyTestTakesOnePortOrEveryPortAndNeedsPorts) {
  EXPECT_EQ(runSwitch(cl_mytest_params, cl_mytest, {}), 0u);
  EXPECT_EQ(runSwitch(cl_mytest_params, cl_mytest, {"1"}), 0u);
  EXPECT_EQ(runSwitch(cl_mytest_params, cl_mytest, {"99"}), uint32_t(CORE_ERR_INV));

  storeOptionText(kOptInstance, "");
  HBA_cleanHBATable();
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_mytest_params, cl_mytest, {}), uint32_t(CORE_ERR_NO_HBAS));
  EXPECT_TRUE(shows("No HBAs Detected in system\n\n"));
}

}  // namespace
