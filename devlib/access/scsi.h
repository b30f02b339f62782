// SCSI commands to a target's LUN through the adapter, and the logout of a target, with the forced
// logout by mailbox when the driver's does not take.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

/// Where a command goes.
struct ScsiAddress {
  uint16_t bus;
  uint16_t target;
  uint16_t lun;
};

/// The header of a SCSI pass-through to the driver and the closed library; the data follow it.
struct [[gnu::packed]] ScsiPassThruRecord {
  uint16_t bus;
  uint16_t target;
  uint16_t lun;
  uint8_t Reserved[10];
  uint8_t direction;  ///< kScsiDataIn or kScsiDataOut
  uint8_t cdbLength;  ///< at most kMaxCdbLength
  uint8_t cdb[32];
  uint8_t sense[256];  ///< written by the driver
};
static_assert(sizeof(ScsiPassThruRecord) == 306);
static_assert(offsetof(ScsiPassThruRecord, direction) == 16);
static_assert(offsetof(ScsiPassThruRecord, cdb) == 18);
static_assert(offsetof(ScsiPassThruRecord, sense) == 50);

inline constexpr uint8_t kScsiDataIn = 1;
inline constexpr uint8_t kScsiDataOut = 2;
inline constexpr uint32_t kMaxCdbLength = 16;
inline constexpr uint32_t kSenseSize = 256;

/// The caller's logout request.
struct LogoutRequest {
  uint16_t targetId;
  uint16_t secondWord;   ///< 0 from every caller
  uint16_t options;      ///< kLogoutSession, kLogoutMoved, 1 or 0
  uint16_t newTargetId;  ///< kNoTarget when none
  uint8_t attempts;      ///< forced attempts; 0 for the default
};

inline constexpr uint16_t kLogoutSession = 0x8000;
inline constexpr uint16_t kLogoutMoved = 8;
inline constexpr uint16_t kNoTarget = 0xFFFF;
inline constexpr uint8_t kLibraryLogoutAttempts = 5;
inline constexpr uint8_t kForcedLogoutAttempts = 3;

/// The logout record of the driver and of the closed library (12 bytes).
struct DriverLogoutRecord {
  uint16_t targetId;
  uint16_t secondWord;
  uint16_t option;  ///< kWireLogout...
  uint16_t Reserved;
  uint32_t newTargetId;
};
static_assert(sizeof(DriverLogoutRecord) == 12);
static_assert(offsetof(DriverLogoutRecord, newTargetId) == 8);

inline constexpr uint16_t kWireLogoutSession = 2;  ///< for kLogoutSession
inline constexpr uint16_t kWireLogoutOne = 1;      ///< for option 1; the driver only
inline constexpr uint16_t kWireLogoutOther = 4;

// Mailbox commands of the forced logout, and the statuses accepted from them.
inline constexpr uint32_t kMailboxLogout = 0x56;
inline constexpr uint32_t kMailboxLogoutOption = 4;
inline constexpr uint32_t kMailboxFreeDdb = 0x31;

/// Sends a CDB with at most one data direction; copies data in and, on a check condition, at most
/// `senseLength` sense bytes. Returns 0, `RVXGT_SCSISTAT_CHECK_CONDITION` (also without a sense
/// buffer), another device status, `RVXGT_INVALID_PARAMETER` for a CDB over kMaxCdbLength, or 6
/// when neither buffer is given. The caller holds the lock; the buffers stay the caller's.
RVXGT_STATUS OSD_RVSendScsiPassThruiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                         const uint8_t* cdb, uint32_t cdbLength,
                                         const uint8_t* dataOut, uint32_t dataOutLength,
                                         uint8_t* dataIn, uint32_t dataInLength, uint8_t* sense,
                                         uint32_t senseLength);
inline constexpr RVXGT_STATUS kScsiMissingBuffers = 6;

/// Logs a target out, by force when needed; takes the lock itself (nested). Returns 0 when the
/// entry left its session (state 0, or 1 after a kLogoutSession logout through the closed
/// library), else `RVXGT_DDB_LOGOUT_FAIL`, `RVXGT_OUT_OF_MEMORY` or `RVXGT_CANNOT_RESERVE_MUTEX`.
RVXGT_STATUS OSD_SendiSCSILogout(RVXGT_HANDLE device, const LogoutRequest* request);

/// Traces a SCSI pass-through record under `label`: its header and, after it, the response (with
/// `afterCall`) or the request bytes, at most 512, which the record must hold. Returns 0.
RVXGT_STATUS oxutil_SCSI_PassThroughToLogging(const uint8_t* record, const char* label,
                                              uint32_t requestLength, uint32_t responseLength,
                                              uint32_t afterCall);
