// The read/write buffer test of a port: one target's run, its commands and its report.
#include "diag/buffer_test.h"

#include <cstring>
#include <string>

#include "access/identity.h"
#include "api/port_api.h"
#include "api/stats_api.h"
#include "base/api_records.h"
#include "base/port_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "ports/port_table.h"

namespace {

const RwPattern& patternOf(uint32_t pattern) {
  // The caller has checked 1 to 4; anything else takes the last, so a buffer is never overrun.
  const size_t index = pattern >= 1 && pattern <= kRwPatterns.size() ? pattern - 1 : 3;
  return kRwPatterns[index];
}

rwRunStats_t runStatsOf(const HBAGENSTATS& stats) {
  return {stats.words[0], stats.words[1], stats.words[2], stats.words[3],
          stats.words[4], stats.words[5], stats.words[6]};
}

/// The state a failed command leaves and the step's result: 10 for ILLEGAL REQUEST (not counted),
/// else `failure` with `counter` counted.
int32_t commandFailed(RVXGT_STATUS status, const uint8_t* sense, rwTestResult_t* result,
                      uint32_t* counter, int32_t failure) {
  if (status == RVXGT_SCSISTAT_CHECK_CONDITION && sense[kSenseKeyByte] == kSenseIllegalRequest) {
    result->state = kRwNotSupported;
    return kRwNotSupported;
  }
  result->state = kRwFailure;
  ++*counter;
  return failure;
}

std::string targetName(const DEVICEENTRYISCSI& entry) {
  return stringOf(std::span<const uint8_t>(entry.EntryInfo.iSCSIName));
}

}  // namespace

int32_t WriteBuffer(RVXGT_HANDLE device, uint32_t pattern, const ScsiAddress* address, uint8_t* cdb,
                    uint32_t cdbLength, rwTestResult_t* result, uint32_t targetId,
                    uint8_t* buffer) {
  const RwPattern& chosen = patternOf(pattern);
  memset(buffer, chosen.byte, chosen.length);
  cdb[0] = kScsiWriteBuffer;
  uint8_t sense[kRwSenseLength]{};
  const RVXGT_STATUS status = RVSendScsiPassThruiSCSI(
      device, address, cdb, cdbLength, buffer, chosen.length, nullptr, 0, sense, sizeof sense);
  if (status == RVXGT_NONE) return CORE_STATUS_GOOD;
  LOG_TRACE("WRITE BUFFER to target %u failed: 0x%x\n", targetId, status);
  return commandFailed(status, sense, result, &result->writeFailures, CORE_ERR_WRITE_FAILED);
}

int32_t ReadBuffer(RVXGT_HANDLE device, uint32_t pattern, const ScsiAddress* address, uint8_t* cdb,
                   uint32_t cdbLength, rwTestResult_t* result, uint32_t targetId, uint8_t* buffer) {
  const RwPattern& chosen = patternOf(pattern);
  cdb[0] = kScsiReadBuffer;
  uint8_t sense[kRwSenseLength]{};
  const RVXGT_STATUS status = RVSendScsiPassThruiSCSI(device, address, cdb, cdbLength, nullptr, 0,
                                                      buffer, chosen.length, sense, sizeof sense);
  if (status == RVXGT_NONE) return CORE_STATUS_GOOD;
  LOG_TRACE("READ BUFFER from target %u failed: 0x%x\n", targetId, status);
  // A failed read's result is 14, as the test has always answered it.
  constexpr int32_t kReadFailed = 14;
  return commandFailed(status, sense, result, &result->readFailures, kReadFailed);
}

int32_t compareRW(const uint8_t* read, const uint8_t* written, uint32_t length,
                  rwTestResult_t* result) {
  if (memcmp(read, written, length) != 0) {
    ++result->compareFailures;
    result->state = kRwMiscompare;
    return kRwMiscompare;
  }
  ++result->successes;
  return CORE_STATUS_GOOD;
}

void printStats(const rwTestResult_t* result, const rwRunStats_t* run) {
  PRINT("Test Success         : %u\n", result->successes);
  PRINT("Test read failures   : %u\n", result->readFailures);
  PRINT("Test write failures  : %u\n", result->writeFailures);
  PRINT("Test compare failures: %u\n", result->compareFailures);
  // The deltas are shown as signed 32-bit numbers, as the report has always shown them.
  PRINT("HBA Port Errors during test       : %d\n", static_cast<int32_t>(run->portErrors));
  PRINT("HBA Device Port Errors during test: %d\n", static_cast<int32_t>(run->devicePortErrors));
  PRINT("HBA IO Count during test          : %d\n", static_cast<int32_t>(run->ioCount));
  PRINT("HBA MB IO during test             : %d\n", static_cast<int32_t>(run->ioMegabytes));
  PRINT("HBA Interupt count during test    : %d\n", static_cast<int32_t>(run->interruptCount));
  PRINT("HBA Link Failures during test     : %d\n", static_cast<int32_t>(run->linkFailures));
  PRINT("HBA Invalid CRCs during test      : %d\n", static_cast<int32_t>(run->invalidCrcs));
}

void zeroOutStats(rwTestResult_t* result) {
  result->writeFailures = 0;
  result->readFailures = 0;
  result->compareFailures = 0;
  result->successes = 0;
}

int32_t doRWTest_tgt(uint32_t instance, uint32_t pattern, uint32_t count, uint32_t stopOnError,
                     uint32_t targetId, rwTestResult_t* result, rwRunStats_t* run) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const RwPattern& chosen = patternOf(pattern);
  uint8_t cdb[kRwCdbLength]{};
  cdb[1] = kBufferDataMode;
  cdb[kRwCdbLengthByte] = chosen.length;

  DiscNodeProps node{};
  if (RVGetDiscNodePropertyiSCSI(hba->device, 0, targetId, 0, &node) != RVXGT_NONE) {
    result->state = kRwFailure;
    return CORE_ERR_GET_TGTINFO_FAIL;
  }
  const ScsiAddress address{node.ScsiAddr[0], node.ScsiAddr[1], node.ScsiAddr[2]};
  HBAGENSTATS before{};
  if (RVGetStatisticsGen(hba->device, &before) != RVXGT_NONE) {
    result->state = kRwFailure;
    return CORE_ERR_STATS_READ_FAILED;
  }
  *run = runStatsOf(before);

  uint8_t written[kRwPatternMax]{};
  uint8_t read[kRwPatternMax]{};
  bool stop = false;
  for (uint32_t pass = 0; pass < count && !stop; ++pass) {
    int32_t step =
        WriteBuffer(hba->device, pattern, &address, cdb, kRwCdbLength, result, targetId, written);
    if (step == 0) {
      step = ReadBuffer(hba->device, pattern, &address, cdb, kRwCdbLength, result, targetId, read);
    }
    if (step == 0) step = compareRW(read, written, chosen.length, result);
    if (step != 0 && (stopOnError == 1 || step == kRwNotSupported)) stop = true;
  }

  if (result->state != kRwNotSupported) {
    HBAGENSTATS after{};
    if (RVGetStatisticsGen(hba->device, &after) != RVXGT_NONE) {
      result->state = kRwFailure;
      return CORE_ERR_STATS_READ_FAILED;
    }
    const rwRunStats_t end = runStatsOf(after);
    *run = {end.portErrors - run->portErrors,
            end.devicePortErrors - run->devicePortErrors,
            end.ioCount - run->ioCount,
            end.ioMegabytes - run->ioMegabytes,
            end.interruptCount - run->interruptCount,
            end.linkFailures - run->linkFailures,
            end.invalidCrcs - run->invalidCrcs};
  }
  // Failed commands are no failure of the test: the record's counters and state tell them.
  return CORE_STATUS_GOOD;
}

int32_t doRWTestOnTarget(uint32_t instance, int32_t targetId, uint32_t count, uint32_t stopOnError,
                         uint32_t pattern) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hba->TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, 'r');
    if (loaded != RVXGT_NONE) return static_cast<int32_t>(loaded);
  }
  if (targetId < 0 || static_cast<uint32_t>(targetId) >= kTargetSlots || hba->TgtTbl == nullptr ||
      hba->TgtTbl[static_cast<size_t>(targetId)].dev == nullptr) {
    PRINT("Invalid Target.\n");
    return kRwInvalidTarget;
  }
  const DEVICEENTRYISCSI& entry = *hba->TgtTbl[static_cast<size_t>(targetId)].dev;
  const std::string name = targetName(entry);
  if (entry.DeviceState != kDeviceSessionActive) {
    PRINT("\nTest results for target: ID = %d, iscsiName = %s\n", static_cast<int>(entry.TargetID),
          name.c_str());
    PRINT("Test not performed - No session.\n");
    return CORE_STATUS_GOOD;
  }
  rwTestResult_t result{};
  result.state = kRwSuccess;
  rwRunStats_t run{};
  const int32_t outcome = doRWTest_tgt(instance, pattern, count, stopOnError,
                                       static_cast<uint32_t>(targetId), &result, &run);
  PRINT("\nTest results for target: %s\n", name.c_str());
  switch (result.state) {
    case kRwNotSupported:
      PRINT("Test Not supported by this target.\n");
      break;
    case kRwMiscompare:
      PRINT("Last test state was a data miscompare.\n");
      printStats(&result, &run);
      break;
    case kRwSuccess:
      PRINT("Last test state was a R/W success.\n");
      printStats(&result, &run);
      break;
    default:
      PRINT("Last test state was a R/W failure.\n");
      printStats(&result, &run);
      break;
  }
  return outcome;
}
