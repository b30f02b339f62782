// Ping from a simulated port: one line per attempt, half a second between attempts, failures
// reported per attempt and not as the result, and nothing sent from an empty slot.
#include "adapter/ping.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/firmware_records.h"
#include "core/core_errors.h"
#include "loaded_ports.h"
#include "sim_control.h"

namespace {

// The simulated network answers at this address and not at kNobody; the tests read success or
// failure from that difference alone.
constexpr uint8_t kPortal[16] = {192, 0, 2, 100};
constexpr uint8_t kNobody[16] = {192, 0, 2, 99};

class Ping : public testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no port is loaded without the simulator;
  // TearDown still runs.
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
  void TearDown() override { unloadPorts(); }
};

// The monotonic clock keeps a change of the wall clock during a test from distorting the measured
// time.
int64_t nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The search resumes one character past the start of the last match, so overlapping matches count
// too.
size_t count(const std::string& text, std::string_view line) {
  size_t found = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++found;
  }
  return found;
}

TEST_F(Ping, EachAttemptPrintsItsLineWithPausesBetween) {
  const hbaEntry_t& hba = loadFirstPortOf("J327");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ConsoleCapture console;
  const int64_t start = nowMs();
  EXPECT_EQ(HBA_Ping(instance, "192.0.2.100", kPortal, kAddressIPv4, 3, 56, 0), 0u);
  const int64_t took = nowMs() - start;
  // Three attempts have two pauses between them, 2 x 500 ms = 1000 ms. A third pause after the
  // last attempt would bring the time to 1500 ms and break the upper bound.
  EXPECT_GE(took, 1000);
  EXPECT_LT(took, 1500);
  const std::string shown = console.text();
  for (const char* line :
       {"Ping to 192.0.2.100 successful (1 of 3).\n", "Ping to 192.0.2.100 successful (2 of 3).\n",
        "Ping to 192.0.2.100 successful (3 of 3).\n"}) {
    EXPECT_EQ(count(shown, line), 1u) << line;
  }
}

TEST_F(Ping, FailedAttemptsAreReportedButAreNoFailure) {
  const hbaEntry_t& hba = loadFirstPortOf("Y512");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  ConsoleCapture console;
  EXPECT_EQ(HBA_Ping(instance, "192.0.2.99", kNobody, kAddressIPv4, 2, 56, 0), 0u);
  EXPECT_EQ(count(console.text(), "Ping to 192.0.2.99 failed (1 of 2).\n"), 1u);
  EXPECT_EQ(count(console.text(), "Ping to 192.0.2.99 failed (2 of 2).\n"), 1u);
  EXPECT_EQ(count(console.text(), "successful"), 0u);
}

TEST_F(Ping, ACountOfZeroOrAnEmptySlotSendsNothing) {
  const hbaEntry_t& hba = loadFirstPortOf("J315");
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // Taken after the port is loaded, so that requests made by loading it are not counted against
  // the pings.
  const int64_t before = simctl::requestCount(static_cast<uint32_t>(hba.driverInst));
  ConsoleCapture console;
  EXPECT_EQ(HBA_Ping(instance, "192.0.2.100", kPortal, kAddressIPv4, 0, 56, 0), 0u);
  // The slot after the loaded port is empty, which is refused with an error, whereas a count of
  // zero on a real port is a success.
  EXPECT_EQ(HBA_Ping(instance + 1, "192.0.2.100", kPortal, kAddressIPv4, 1, 56, 0),
            static_cast<uint32_t>(CORE_ERR_NO_HBA));
  EXPECT_EQ(simctl::requestCount(static_cast<uint32_t>(hba.driverInst)), before);
  // Success and failure lines both start with these words, so one search rules out either.
  EXPECT_EQ(count(console.text(), "Ping to"), 0u);
}

}  // namespace
