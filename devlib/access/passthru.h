// The data pass-through: areas of the adapter (flash, firmware RAM, mailbox, logs) read and written
// through one record, sent to the driver or to the closed library. The callers hold the access
// lock; these functions do not take it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

inline constexpr uint32_t kPassthruDataSize = 16384;

/// The pass-through record: a 16-byte frame around the data.
struct DataPassthru {
  uint32_t word;  ///< kPassthruWord; a flash-image write carries its image kind
  uint32_t length;
  uint32_t typeAndOffset;  ///< the type in bits 24-31, the offset in bits 0-23
  uint8_t data[kPassthruDataSize];
  uint32_t options;
};
static_assert(sizeof(DataPassthru) == 16400);
static_assert(offsetof(DataPassthru, typeAndOffset) == 8);
static_assert(offsetof(DataPassthru, data) == 12);
static_assert(offsetof(DataPassthru, options) == 16396);

inline constexpr uint32_t kPassthruWord = 1;
inline constexpr uint32_t kTypeShift = 24;
inline constexpr uint32_t kOffsetMask = 0x00FFFFFF;

/// The data types, as the top byte of the type word (`type << kTypeShift`).
enum DataPassthruType : uint8_t {
  kPassthruRom = 0x00,
  kPassthruFirmware2 = 0x01,
  kPassthruSysInfo = 0x02,
  kPassthruSysInfo2 = 0x03,
  kPassthruInitFwFlash = 0x04,
  kPassthruChap = 0x06,
  kPassthruFirmware1 = 0x07,
  kPassthruCrashRecord = 0x08,
  kPassthruBootCode = 0x0d,
  kPassthruInitFwRam = 0x14,
  kPassthruFwDetail = 0x81,
  kPassthruMailbox = 0x83,
  kPassthruConnErrors = 0x88,
  kPassthruArpTable = 0x89,
  kPassthruFlashDdb = 0x8a,
  kPassthruAllFlash = 0x8c,
  kPassthruMailbox2 = 0x8d,
  kPassthruRawFlash = 0x8e,
  kPassthruRamDdb = 0x9a,
};

constexpr uint32_t passthruType(DataPassthruType type) {
  return static_cast<uint32_t>(type) << kTypeShift;
}

inline constexpr uint32_t kChapEntryStride = 364;
inline constexpr uint32_t kDdbEntryStride = 512;
/// Options that make the index of a CHAP or flash-DDB read the offset itself; sent as 0.
inline constexpr uint32_t kChapDirectIndex = 0x50000000;
inline constexpr uint32_t kDdbDirectIndex = 0x20000000;
/// Commit options of raw flash chunks.
inline constexpr uint32_t kFlashFirstChunk = 0x1;
inline constexpr uint32_t kFlashLastChunk = 0x2;

/// How the library treats one data type: where the index goes, and which directions it takes.
struct PassthruTypeRule {
  DataPassthruType type;
  uint32_t readStride;   ///< 0: the low bits are 0; 1: the index itself; else index times this
  uint32_t writeStride;  ///< the same on a write
  bool readable;
  bool writable;
  uint32_t directIndexOption;  ///< options that select the index itself; 0 for none
  bool readClearsOptions;      ///< a read always sends options 0
  const char* readTrace;       ///< the trace line of a read, given the index and the length
};
/// The rule of `type`, or null for a type the library does not know.
const PassthruTypeRule* findPassthruRule(DataPassthruType type);

/// Reads `length` bytes (at most kPassthruDataSize) of the area named by `type` into `buffer`.
/// A CHAP read on a closed-library port goes to the library like every other. Returns 0 or a
/// device status; `buffer` is unchanged on failure.
RVXGT_STATUS RVGetDataPassthru(RVXGT_HANDLE device, uint32_t type, uint32_t length,
                               uint32_t options, uint32_t index, uint8_t* buffer);
/// Writes `length` bytes of `buffer` into the area named by `type`.
RVXGT_STATUS RVSetDataPassthru(RVXGT_HANDLE device, uint32_t type, uint32_t length,
                               uint32_t options, uint32_t index, const uint8_t* buffer);

/// Sends one record to the driver with `INT_CC_GET_DATA` or `INT_CC_SET_DATA`.
RVXGT_STATUS dataPassthruCmd(RVXGT_HANDLE device, DataPassthru* record, uint32_t code,
                             uint32_t* bytesReturned);
/// Sends one record through the closed library; `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION` for a
/// port not opened through it.
RVXGT_STATUS oxutil_passthru2OPXAPI(RVXGT_HANDLE device, DataPassthru* record, uint32_t code,
                                    uint32_t* bytesReturned);

/// A raw IOCB exchange: a 64-byte IOCB, command data and the reply in one 3148-byte record.
inline constexpr uint32_t kIocbRecordSize = 3148;
inline constexpr uint32_t kIocbSize = 64;
inline constexpr uint32_t kIocbDataMax = 1500;
RVXGT_STATUS RVSendIOCB(RVXGT_HANDLE device, const uint8_t* iocb, const uint8_t* data,
                        uint32_t dataLength, uint8_t* reply, uint32_t replyLength);
