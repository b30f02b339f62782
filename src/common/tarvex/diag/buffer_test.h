// The read/write buffer test of a port: a fixed pattern is written into one target's data buffer
// with SCSI WRITE BUFFER, read back with READ BUFFER and compared, and the port's general
// counters are read before and after. The dialogue of the diagnostic menu and the worker of -rwt.
#pragma once

#include <array>
#include <cstdint>

#include "access/scsi.h"
#include "base/stats_records.h"
#include "base/status.h"

/// The last state of a tested target.
enum RwTestState : uint32_t {
  kRwNotSupported = 10,   ///< "Test Not supported by this target.\n"
  kRwMiscompare = 11,     ///< "Last test state was a data miscompare.\n"
  kRwNoSession = 12,      ///< "Test not performed - No session.\n"
  kRwSuccess = 13,        ///< "Last test state was a R/W success.\n"; set before the run
  kRwFailure = 14,        ///< "Last test state was a R/W failure.\n"
  kRwInvalidTarget = 15,  ///< "Invalid Target.\n"
};

/// One target's record of a run. The counters are as wide as the count a run takes, so 65536
/// passes do not show 0.
struct rwTestResult_t {
  uint32_t state;  ///< RwTestState
  uint32_t writeFailures;
  uint32_t readFailures;
  uint32_t compareFailures;
  uint32_t successes;
};

/// How the general counters (`HBAGENSTATS`, words in this order) moved during a run: after minus
/// before.
struct rwRunStats_t {
  uint64_t portErrors;
  uint64_t devicePortErrors;
  uint64_t ioCount;
  uint64_t ioMegabytes;
  uint64_t interruptCount;
  uint64_t linkFailures;
  uint64_t invalidCrcs;
};
static_assert(sizeof(rwRunStats_t) == sizeof(HBAGENSTATS));

/// The patterns 1 to 4: the byte written and the length.
struct RwPattern {
  uint8_t byte;
  uint8_t length;
};
inline constexpr std::array<RwPattern, 4> kRwPatterns{
    {{0x55, 8}, {0x5A, 8}, {0xAA, 16}, {0xFF, 16}}};
inline constexpr uint32_t kRwPatternMax = 16;

/// The 10-byte CDB: operation, data mode in byte 1, the pattern length in byte 8, else 0.
inline constexpr uint8_t kScsiWriteBuffer = 0x3B;
inline constexpr uint8_t kScsiReadBuffer = 0x3C;
inline constexpr uint8_t kBufferDataMode = 2;
inline constexpr uint32_t kRwCdbLength = 10;
inline constexpr uint32_t kRwCdbLengthByte = 8;
inline constexpr uint32_t kRwSenseLength = 80;
/// The sense byte holding the sense key, and ILLEGAL REQUEST.
inline constexpr uint32_t kSenseKeyByte = 2;
inline constexpr uint8_t kSenseIllegalRequest = 5;

/// Menu handler: the dialogue on the current port.
uint32_t HBADIAG_RWbufferTest();
/// The dialogue: warning and consent, count, pattern, stop on error, then doRWTest. 103 without a
/// port, 0 when the user declines, 100 for invalid input, else the test's result (15 adds "\nThere
/// are no targets to test for this HBA.\n"); pauses unless pauses are off.
uint32_t HBADIAG_RWbufferTestByInst(uint32_t instance);
/// The worker of -rwt and the dialogue: loads the target table when the port has none, takes the
/// target (prompted in interactive mode, else -TGT or 0) and runs it. 103 without a port, the
/// load's or prompt's failure, 15 for an invalid target (nothing sent), 0 for a target without a
/// session, else doRWTest_tgt's result.
int32_t doRWTest(uint32_t instance, uint32_t count, uint32_t stopOnError, uint32_t pattern);
/// doRWTest after its choice of target: loads the target table when the port has none, then tests
/// `targetId` and prints its report. 103 without a port, the load's failure, 15 for an invalid
/// target (nothing sent), 0 for a target without a session, else doRWTest_tgt's result.
int32_t doRWTestOnTarget(uint32_t instance, int32_t targetId, uint32_t count, uint32_t stopOnError,
                         uint32_t pattern);
/// The run against one target: write, read, compare `count` times until a stop. 0 whatever the
/// commands answered (the record tells); 123 when the target's node record, 124 when the general
/// counters cannot be read (state 14).
int32_t doRWTest_tgt(uint32_t instance, uint32_t pattern, uint32_t count, uint32_t stopOnError,
                     uint32_t targetId, rwTestResult_t* result, rwRunStats_t* run);
/// One WRITE BUFFER of the pattern: 0, 10 for ILLEGAL REQUEST (state 10, not counted), else 125
/// with a write failure counted (state 14).
int32_t WriteBuffer(RVXGT_HANDLE device, uint32_t pattern, const ScsiAddress* address, uint8_t* cdb,
                    uint32_t cdbLength, rwTestResult_t* result, uint32_t targetId, uint8_t* buffer);
/// One READ BUFFER into `buffer`: 0, 10 as above, else 14 with a read failure counted.
int32_t ReadBuffer(RVXGT_HANDLE device, uint32_t pattern, const ScsiAddress* address, uint8_t* cdb,
                   uint32_t cdbLength, rwTestResult_t* result, uint32_t targetId, uint8_t* buffer);
/// Compares `length` bytes: 0 with a success counted, else 11 with a compare failure (state 11).
int32_t compareRW(const uint8_t* read, const uint8_t* written, uint32_t length,
                  rwTestResult_t* result);
/// Prints the four counters and the seven deltas.
void printStats(const rwTestResult_t* result, const rwRunStats_t* run);
/// Clears the four counters and keeps the state.
void zeroOutStats(rwTestResult_t* result);
