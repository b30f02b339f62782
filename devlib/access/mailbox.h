// Firmware mailbox commands over the pass-through, and what is read with them: NVRAM, the system
// information and boot settings of a port, board information and statistics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/firmware_records.h"
#include "base/status.h"

/// One mailbox command and its reply. The command is the first 64 bytes; the reply carries the
/// status registers and, behind them, the command's data.
struct MailboxPassthru {
  uint32_t command[8];  ///< register 0 the command code
  uint32_t status[8];   ///< reply only: status[0] kMailboxComplete, status[1] the detail
};
static_assert(sizeof(MailboxPassthru) == 64);
static_assert(offsetof(MailboxPassthru, status) == 32);

inline constexpr uint32_t kMailboxCommandSize = 64;
inline constexpr uint32_t kMailboxDataOffset = 64;
inline constexpr uint32_t kMailboxComplete = 0x4000;
inline constexpr uint32_t kMailboxAccepted = 0x1000;

// Commands.
inline constexpr uint32_t kMailboxGetDdb = 0x64;
inline constexpr uint32_t kMailboxFwState = 0x69;
inline constexpr uint32_t kMailboxReadNvram = 0x78;
inline constexpr uint32_t kMailboxReadStatistics = 0x1E;

/// The system information of a converged adapter (64 bytes), also NVRAM from address 8.
struct SysInfoRecord {
  char BoardStr[16];  ///< byte 15 is set to 0 after reading
  uint16_t BoardId;
  uint16_t PhysPortCount;
  uint16_t BoardPortNum;
  uint8_t MacAddr[6];
  uint32_t NumIscsiPciFuncs;
  uint32_t PCIFunction;
  char SerialNumber[28];
};
static_assert(sizeof(SysInfoRecord) == 64);
static_assert(offsetof(SysInfoRecord, MacAddr) == 22);
static_assert(offsetof(SysInfoRecord, NumIscsiPciFuncs) == 28);
static_assert(offsetof(SysInfoRecord, SerialNumber) == 36);

inline constexpr uint32_t kNvramChipType = 0;
inline constexpr uint32_t kNvramBoardText = 8;
inline constexpr uint32_t kBoardTextSize = 16;
inline constexpr uint32_t kNvramMacJxxx = 1006;
/// Boot settings: converged in raw flash at layout entry 0 plus these; first generation in NVRAM.
inline constexpr uint32_t kBootFlashOffset = 944;
inline constexpr uint32_t kBootFlashPortStride = 1024;
inline constexpr uint32_t kBootNvramJ315 = 128;
inline constexpr uint32_t kBootNvramPort0 = 944;
inline constexpr uint32_t kBootNvramPort1 = 1968;
inline constexpr uint32_t kBootNvramMailbox = 0x81B0;
/// Board-information regions at the start of flash layout entry 25.
inline constexpr uint32_t GEN2_ZMR_BOARD_INFO = 4092;
inline constexpr uint32_t GEN3_ZMR_BOARD_INFO = 8192;
/// Statistics block of a J327, and of every other model.
inline constexpr uint32_t kStatisticsJ327 = 936;
inline constexpr uint32_t kStatisticsOther = 1048;

/// The part of an exchange that failed.
enum class MailboxStage : uint8_t {
  kNone,
  kSend,    ///< the command was not sent; nothing was read
  kReply,   ///< the reply could not be read
  kStatus,  ///< the reply was read and its status reports a failure
};

/// The one mailbox exchange: sends the command of `request` (built from a cleared record) and
/// reads `replyLength` bytes (64 to 16384) of its reply into `reply`. Returns 0; the pass-through's
/// status when the command or the reply could not be moved (after a failed command nothing is
/// read: the reply the driver keeps would be another command's); `RVXGT_FW_MAILBOX` when the
/// reply's status is neither complete nor accepted. `failed` (when given) tells which part failed.
/// The caller holds the lock.
RVXGT_STATUS mailboxExchange(RVXGT_HANDLE device, const MailboxPassthru& request, uint8_t* reply,
                             uint32_t replyLength, MailboxStage* failed = nullptr);

/// 0 for a null reply or a complete or accepted one; otherwise the detail word, or
/// `RVXGT_FW_MAILBOX` when that is 0: a refused command never counts as success.
RVXGT_STATUS oxutil_checkPassthruStatus(const MailboxPassthru* reply);

/// Reads `length` NVRAM bytes at `address` (moving them in whole words); converged adapters only
/// at address 8. A refused command gives its detail word, or `RVXGT_FW_MAILBOX`. Takes the lock.
RVXGT_STATUS oxutil_GetHBA_NVRAM(RVXGT_HANDLE device, uint8_t* buffer, uint32_t length,
                                 uint32_t address);
/// The 16-byte board text at NVRAM address 8.
RVXGT_STATUS oxutil_GetHBABoardStr(RVXGT_HANDLE device, char buffer[16]);
/// The system information; the record is filled with what came back even on failure.
RVXGT_STATUS oxutil_GetK7KParams1(RVXGT_HANDLE device, SysInfoRecord* record);
/// The port's boot settings into the first five fields of `data`; all 0 for an area never
/// written. A failed read on a first-generation port gives `RVXGT_UNKNOWN`; a physical port number
/// that names no place `RVXGT_INVALID_PARAMETER`.
RVXGT_STATUS oxutil_GetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data);
/// The board-information region; `RVXGT_UNKNOWN` outside the family. Takes the lock.
RVXGT_STATUS oxutil_GetGen2BoardInfo(RVXGT_HANDLE device, uint8_t buffer[GEN2_ZMR_BOARD_INFO]);
RVXGT_STATUS oxutil_GetGen3BoardInfo(RVXGT_HANDLE device, uint8_t buffer[GEN3_ZMR_BOARD_INFO]);
/// The port's initialise-firmware block as flash holds it (768 bytes). Takes the lock.
RVXGT_STATUS oxutil_GetInitFWFlashForOPXAPI(RVXGT_HANDLE device, uint8_t* buffer);
/// The statistics block (kStatisticsJ327 or kStatisticsOther bytes) by mailbox, or from the closed
/// library. Any failure on the mailbox path gives `RVXGT_UNKNOWN`.
RVXGT_STATUS oxutil_GetStatisticsPassthru(RVXGT_HANDLE device, uint32_t option, uint8_t* buffer);
