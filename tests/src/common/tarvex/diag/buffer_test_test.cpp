// The read/write buffer test on simulated ports: a target in session is written, read back and
// compared; a target without a session or without an entry is not tested; failed and refused
// commands are counted in the record and not returned.
#include "diag/buffer_test.h"

#include <gtest/gtest.h>

#include <string>

#include "base/api_records.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"

namespace {

// Runs the read/write buffer test against a simulated target, first as whole runs and then command
// by command. The whole runs go through doRWTestOnTarget and are judged by their result and the
// printed statistics. The later tests call WriteBuffer, ReadBuffer and compareRW directly, which
// share one result record holding the last state and the counters. The fixture adds the target and
// drops the port's target table, so a run has to load it itself.
constexpr uint32_t kDriverFailure = 1;

class BufferTest : public LoadedPortsConsoleTest {
 protected:
  /// The first Y623 port with network target 1 in RAM slot 3, in `state`; its table not loaded.
  hbaEntry_t& portWithTarget(uint32_t state) {
    hbaEntry_t& hba = current(kModelY623);
    // The simulator knows the port by its driver instance, whereas the diagnostic functions take
    // the table instance; the two must not be exchanged.
    EXPECT_TRUE(simctl::addTarget(static_cast<uint32_t>(hba.driverInst), 3, 1, state));
    hba.TgtTbl.reset();
    return hba;
  }
};

TEST_F(BufferTest, ATargetInSessionIsWrittenReadAndComparedWithEveryPattern) {
  hbaEntry_t& hba = portWithTarget(kDeviceSessionActive);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // Patterns are numbered from 1, so the last valid number equals the size of the table.
  for (uint32_t pattern = 1; pattern <= kRwPatterns.size(); ++pattern) {
    clearPrinted();
    // Target 3 is tested in three passes, hence the success count of 3 below.
    EXPECT_EQ(doRWTestOnTarget(instance, 3, 3, 1, pattern), 0) << pattern;
    EXPECT_TRUE(shows("\nTest results for target: iqn.2026-01.example.store:disk1\n")) << pattern;
    EXPECT_TRUE(shows("Last test state was a R/W success.\n")) << pattern;
    EXPECT_TRUE(shows("Test Success         : 3\n")) << pattern;
    EXPECT_TRUE(shows("Test compare failures: 0\n")) << pattern;
    EXPECT_TRUE(shows("HBA Invalid CRCs during test      : 0\n")) << pattern;
    // The exact number of I/Os is left open; it only has to differ from zero, which shows that
    // commands reached the port.
    EXPECT_FALSE(shows("HBA IO Count during test          : 0\n")) << pattern;
  }
  ASSERT_NE(hba.TgtTbl, nullptr);  // loaded by the test and kept
}

TEST_F(BufferTest, TargetsWithoutSessionOrEntryAreNotTested) {
  hbaEntry_t& hba = portWithTarget(kDeviceNoSession);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // A target without a session is skipped, which counts as a normal end: the result is 0 and no
  // statistics follow.
  EXPECT_EQ(doRWTestOnTarget(instance, 3, 1, 1, 1), 0);
  EXPECT_TRUE(
      shows("\nTest results for target: ID = 3, iscsiName = "
            "iqn.2026-01.example.store:disk1\n"));
  EXPECT_TRUE(shows("Test not performed - No session.\n"));
  EXPECT_FALSE(shows("Test Success"));

  // Taken after the first run, so that the comparison below covers the refused targets alone: they
  // must not cost a single request.
  const int64_t requests = simctl::requestCount(static_cast<uint32_t>(hba.driverInst));
  for (int32_t targetId : {7, 512, -1}) {
    clearPrinted();
    EXPECT_EQ(doRWTestOnTarget(instance, targetId, 1, 1, 1), kRwInvalidTarget) << targetId;
    EXPECT_TRUE(shows("Invalid Target.\n")) << targetId;
  }
  EXPECT_EQ(simctl::requestCount(static_cast<uint32_t>(hba.driverInst)), requests);
  EXPECT_EQ(doRWTestOnTarget(kMaxPorts - 1, 3, 1, 1, 1), CORE_ERR_NO_HBA);
}

TEST_F(BufferTest, AFailedQueryEndsTheRunInTheFailureState) {
  hbaEntry_t& hba = portWithTarget(kDeviceSessionActive);
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  // Loading the table beforehand makes the target query the next request. Otherwise the injected
  // failure would strike the table load instead.
  ASSERT_EQ(HBA_LoadDDBs(instance, 'r'), RVXGT_NONE);
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), kDriverFailure));
  EXPECT_EQ(doRWTestOnTarget(instance, 3, 2, 1, 1), CORE_ERR_GET_TGTINFO_FAIL);
  EXPECT_TRUE(shows("Last test state was a R/W failure.\n"));
  EXPECT_TRUE(shows("Test Success         : 0\n"));
}

TEST_F(BufferTest, FailedAndRefusedCommandsAreCountedByKind) {
  const hbaEntry_t& hba = portWithTarget(kDeviceSessionActive);
  const auto port = static_cast<uint32_t>(hba.driverInst);
  const ScsiAddress lun0{0, 3, 0};
  const ScsiAddress noLun{0, 3, 9};  // refused with ILLEGAL REQUEST
  // Byte 0 is left for WriteBuffer and ReadBuffer, which put their own operation code there; the
  // same block can therefore serve both. The 8 in byte 8 is the low byte of the transfer length,
  // matching the 8 bytes compared below.
  uint8_t cdb[kRwCdbLength]{0, kBufferDataMode, 0, 0, 0, 0, 0, 0, 8, 0};
  uint8_t written[kRwPatternMax]{};
  uint8_t read[kRwPatternMax]{};

  rwTestResult_t result{kRwSuccess, 0, 0, 0, 0};
  ASSERT_TRUE(simctl::failNextRequest(port, kDriverFailure));
  EXPECT_EQ(WriteBuffer(hba.device, 1, &lun0, cdb, kRwCdbLength, &result, 3, written),
            CORE_ERR_WRITE_FAILED);
  EXPECT_EQ(cdb[0], kScsiWriteBuffer);
  EXPECT_EQ(result.writeFailures, 1u);
  EXPECT_EQ(result.state, uint32_t{kRwFailure});
  // An injected failure is used up by one request, so the read needs its own.
  ASSERT_TRUE(simctl::failNextRequest(port, kDriverFailure));
  EXPECT_EQ(ReadBuffer(hba.device, 1, &lun0, cdb, kRwCdbLength, &result, 3, read), 14);
  EXPECT_EQ(cdb[0], kScsiReadBuffer);
  EXPECT_EQ(result.readFailures, 1u);

  // A fresh record keeps the failures counted above out of this check: a refused command changes
  // the state but adds no write failure.
  rwTestResult_t refused{kRwSuccess, 0, 0, 0, 0};
  EXPECT_EQ(WriteBuffer(hba.device, 1, &noLun, cdb, kRwCdbLength, &refused, 3, written),
            kRwNotSupported);
  EXPECT_EQ(refused.state, uint32_t{kRwNotSupported});
  EXPECT_EQ(refused.writeFailures, 0u);

  // A good write reads back what it wrote.
  rwTestResult_t good{kRwSuccess, 0, 0, 0, 0};
  EXPECT_EQ(WriteBuffer(hba.device, 2, &lun0, cdb, kRwCdbLength, &good, 3, written), 0);
  EXPECT_EQ(ReadBuffer(hba.device, 2, &lun0, cdb, kRwCdbLength, &good, 3, read), 0);
  EXPECT_EQ(compareRW(read, written, 8, &good), 0);
  // The write buffer starts as zeros and nothing in this test fills it, yet 0x5A comes back and
  // the comparison matches: WriteBuffer itself lays the chosen pattern into it.
  EXPECT_EQ(read[0], 0x5A);
  EXPECT_EQ(good.successes, 1u);
}

TEST_F(BufferTest, ComparisonsCountPastSixteenBitsAndClearingKeepsTheState) {
  const uint8_t pattern[kRwPatternMax] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  // Only the eighth byte differs, so a comparison that stopped early would miss it.
  uint8_t other[kRwPatternMax] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x54};
  rwTestResult_t result{kRwSuccess, 0, 0, 0, 0};
  // 65536 is one more than 16 bits can hold; a counter of that width would be back at 0. ASSERT
  // ends the loop at the first mismatch instead of reporting thousands.
  for (uint32_t pass = 0; pass < 65536; ++pass)
    ASSERT_EQ(compareRW(pattern, pattern, 8, &result), 0);
  EXPECT_EQ(compareRW(other, pattern, 8, &result), kRwMiscompare);
  EXPECT_EQ(result.successes, 65536u);
  EXPECT_EQ(result.compareFailures, 1u);
  EXPECT_EQ(result.state, uint32_t{kRwMiscompare});
  // Distinct values make a mixed-up field visible: the 4 has to appear on the MB line.
  const rwRunStats_t run{1, 2, 3, 4, 5, 6, 0xFFFFFFFFull};
  printStats(&result, &run);
  EXPECT_TRUE(shows("Test Success         : 65536\n"));
  EXPECT_TRUE(shows("HBA MB IO during test             : 4\n"));
  EXPECT_TRUE(shows("HBA Invalid CRCs during test      : -1\n"));  // a signed 32-bit number
  zeroOutStats(&result);
  EXPECT_EQ(result.successes + result.compareFailures, 0u);
  EXPECT_EQ(result.state, uint32_t{kRwMiscompare});
}

}  // namespace
