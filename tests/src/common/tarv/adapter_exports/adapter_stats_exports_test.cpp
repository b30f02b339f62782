// The statistics of a port as key/value pairs, split from a report and taken from the simulated
// host; the adapter-level parameter dialogue asking the groups of each model, and their display;
// the three software resets of the statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/sim_control.h"
#include "params/suphba_table.h"
#include "ports/port_table.h"
#include "src/common/tarv/adapter_exports/loaded_library.h"
#include "stats_pairs.h"
#include "support/scratch.h"

namespace {

constexpr uint8_t kUntouched = 0x5A;
constexpr uint32_t kNoPort = 40;
/// The words of a simulated port's statistics block.
constexpr uint32_t kStatisticsWords = 131;

/// A report of ten statistics, laid out as the statistics display prints them.
std::string tenStatistics() {
  std::string report;
  for (int at = 0; at < 10; ++at) {
    report += "Counter" + std::to_string(at) + std::string(20, ' ') + ": " +
              std::to_string(at * 100) + "\n";
  }
  return report;
}

TEST(StatsPairs, ACapacityBelowTheReportFillsOnlyTheFirstEntries) {
  std::vector<TARV_STATS_PAIR> pairs(3);
  memset(pairs.data(), kUntouched, pairs.size() * sizeof pairs[0]);
  TARV_STATS_LIST list{pairs.data(), 2, 0, 0};
  statsPairsFromReport(tenStatistics(), &list);
  EXPECT_EQ(list.filled, 2u);
  EXPECT_EQ(list.found, 10u);
  EXPECT_STREQ(pairs[1].key, "Counter1");
  EXPECT_STREQ(pairs[1].value, "100");
  EXPECT_EQ(pairs[1].valuePresent, 1);
  EXPECT_STREQ(pairs[1].maximum, "18446744073709551615");
  EXPECT_EQ(pairs[1].maximumPresent, 1);
  EXPECT_STREQ(pairs[1].minimum, "0");
  EXPECT_EQ(pairs[1].minimumPresent, 1);
  EXPECT_EQ(pairs[1].reserved129[0], kUntouched) << "bytes not named stay as they were";
  EXPECT_EQ(pairs[1].reserved262[0], kUntouched);
  EXPECT_EQ(pairs[2].key[0], char(kUntouched)) << "nothing past the capacity";
}

TEST(StatsPairs, AKeyWithoutValueIsWrittenButNotFilled) {
  std::vector<TARV_STATS_PAIR> pairs(4);
  memset(pairs.data(), kUntouched, pairs.size() * sizeof pairs[0]);
  TARV_STATS_LIST list{pairs.data(), pairs.size(), 7, 7};
  statsPairsFromReport("First : 1\n\tSecond:\n", &list);
  EXPECT_EQ(list.filled, 1u);
  EXPECT_EQ(list.found, 1u);
  EXPECT_STREQ(pairs[1].key, "Second");
  EXPECT_EQ(pairs[1].value[0], char(kUntouched));

  const std::string longKey(80, 'k');
  statsPairsFromReport(longKey + " : 5\n", &list);
  EXPECT_EQ(std::string(pairs[0].key), longKey.substr(0, 63));
}

class AdapterStatsExports : public RootListedAdaptersTest {};

TEST_F(AdapterStatsExports, PairsAreThoseOfTheFormattedReport) {
  const uint32_t port = instanceOf("J327");
  const uint8_t absolute = 0;
  std::string report;
  EXPECT_EQ(::report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetAdapterLevelStatisticsFormatted(port, &absolute, output);
                },
                &report),
            0);
  const size_t lines = static_cast<size_t>(std::count(report.begin(), report.end(), '\n'));
  ASSERT_GT(lines, 2u) << report;

  std::vector<TARV_STATS_PAIR> pairs(lines);
  TARV_STATS_LIST list{pairs.data(), pairs.size(), 0, 0};
  EXPECT_EQ(tarv_GetAdapterLevelStatistics(port, &absolute, &list), 0);
  EXPECT_EQ(list.found, lines);
  EXPECT_EQ(list.filled, lines);
  EXPECT_NE(report.find(std::string(pairs[0].key)), std::string::npos);

  // The export's own capture has ended: under the sanitizers a capture left in place would
  // take this display into freed memory.
  EXPECT_EQ(tarv_DisplayProgramVersionInformationIntearactive(port), 0);

  list.filled = list.found = 7;
  EXPECT_EQ(tarv_GetAdapterLevelStatistics(kNoPort, &absolute, &list), TARV_STATUS_CORE_ERR_NO_HBA);
  EXPECT_EQ(list.filled, 0u);
  EXPECT_EQ(list.found, 0u);
  EXPECT_EQ(tarv_GetAdapterLevelStatistics(port, nullptr, &list),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetAdapterLevelStatistics(port, &absolute, nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  TARV_STATS_LIST missing{nullptr, 4, 0, 0};
  EXPECT_EQ(tarv_GetAdapterLevelStatistics(port, &absolute, &missing),
            TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(AdapterStatsExports, ParameterGroupsByModel) {
  // Each row asks with its option name and its current value.
  const std::string alias = std::string(suphbaTable[kSupHbaAlias].optionName) + " [";
  const std::string window = std::string(suphbaTable[kSupHbaTcpMaxWindow].optionName) + " [";
  const std::string reassembly =
      std::string(suphbaTable[kSupHbaFragReassTimeout].optionName) + " [";
  struct Case {
    const char* model;
    bool window;
    bool j339;
  };
  const Case cases[] = {{"Y623", false, false}, {"J339", true, true}, {"J315", true, false}};
  for (const Case& c : cases) {
    typeInput(std::string(20, '\n'));
    std::string shown;
    EXPECT_EQ(
        printedBy([&] { return tarv_SetAdapterKeyValuePairsInteractive(instanceOf(c.model)); },
                  &shown),
        0)
        << c.model;
    EXPECT_NE(shown.find(alias), std::string::npos) << c.model << shown;
    EXPECT_EQ(shown.find(window) != std::string::npos, c.window) << c.model << shown;
    EXPECT_EQ(shown.find(reassembly) != std::string::npos, c.j339) << c.model << shown;
  }
  EXPECT_EQ(tarv_SetAdapterKeyValuePairsInteractive(kNoPort), TARV_STATUS_CORE_ERR_NO_HBA);
}

TEST_F(AdapterStatsExports, ParameterDisplayNeedsAPort) {
  const uint32_t port = instanceOf("J339");
  std::string shown;
  EXPECT_EQ(tarv_GetAdapterKeyValuePairsFormatted(port, nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(report(
                [](const TARV_OUTPUT* output) {
                  return tarv_GetAdapterKeyValuePairsFormatted(kNoPort, output);
                },
                &shown),
            TARV_STATUS_CORE_ERR_NO_HBA);
  EXPECT_EQ(HBA_getCurrentInstance(), int32_t(kNoPort)) << "selected before the test";
  EXPECT_EQ(report(
                [&](const TARV_OUTPUT* output) {
                  return tarv_GetAdapterKeyValuePairsFormatted(port, output);
                },
                &shown),
            0);
  EXPECT_NE(shown.find(suphbaTable[kSupHbaAlias].optionName), std::string::npos) << shown;
}

/// Whether every counter line of a statistics report shows 0; false for a report without one.
bool everyCounterZero(const std::string& report) {
  size_t counters = 0;
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find('\n', at);
    const std::string line = report.substr(at, end - at);
    at = end == std::string::npos ? report.size() : end + 1;
    const size_t colon = line.find(" : ");
    if (colon == std::string::npos) continue;
    ++counters;
    if (line.substr(colon + 3) != "0") return false;
  }
  return counters > 0;
}

TEST_F(AdapterStatsExports, EachSoftwareResetZeroesTheCountersItsDisplayShows) {
  const uint32_t port = instanceOf("J339");
  const uint8_t sinceReset = 1;
  const auto hbaReport = [&] {
    std::string text;
    EXPECT_EQ(::report(
                  [&](const TARV_OUTPUT* output) {
                    return tarv_GetAdapterLevelStatisticsFormatted(port, &sinceReset, output);
                  },
                  &text),
              0);
    return text;
  };
  const auto portReport = [&] {
    std::string text;
    EXPECT_EQ(printedBy([&] { return tarv_DisplayPortStatisticsInteractive(port); }, &text), 0);
    return text;
  };
  const int unused = 0;
  struct Case {
    const char* name;
    int32_t (*reset)(uint32_t, const void*);
    bool hbaLevel;  ///< the HBA-level report shows what it zeroes; else the port display
  };
  const Case cases[] = {
      {"adapter level",
       [](uint32_t instance, const void* given) {
         return tarv_ResetAdapterLevelStatistics(instance, given);
       },
       false},
      {"port level",
       [](uint32_t instance, const void*) { return tarv_ResetPortLevelStatistics(instance); },
       false},
      {"HBA level",
       [](uint32_t instance, const void*) { return tarv_ResetHBALevelStatistics(instance); }, true},
  };
  uint64_t round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New counters since the last baseline.
    uint8_t block[kStatisticsWords * 8] = {};
    ++round;
    for (uint32_t word = 0; word < kStatisticsWords; ++word) {
      const uint64_t value = word + round;
      memcpy(block + 8 * word, &value, sizeof value);
    }
    ASSERT_TRUE(
        simctl::setStatistics(static_cast<uint32_t>(HBA_getHBA(int32_t(port))->driverInst), block));
    const auto shown = [&] { return c.hbaLevel ? hbaReport() : portReport(); };
    EXPECT_FALSE(everyCounterZero(shown())) << shown();
    EXPECT_EQ(c.reset(port, &unused), 0);
    EXPECT_TRUE(everyCounterZero(shown())) << shown();
  }
  EXPECT_EQ(tarv_ResetAdapterLevelStatistics(port, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

}  // namespace
