// The device API records of target entries, SCSI commands to a target's LUNs and SendTargets
// discovery, with the device forms they are exchanged in. `DEVICEENTRYISCSI`, `ChapEntry` and
// `DISCOVERED_TARGET` themselves are in base/api_records.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

/// `DDBLink` values that link a RAM entry to no flash slot; any other value is the flash index of
/// its persistent copy.
inline constexpr uint16_t kDdbLinkNone = 0xFFFF;
inline constexpr uint16_t kDdbLinkNoneDdb = 0xDDDB;
inline constexpr std::array<uint16_t, 4> kDdbNoLinkValues{kDdbLinkNone, 0xFFEE, kDdbLinkNotSaved,
                                                          kDdbLinkNoneDdb};

/// `Options` bits of a temporary SendTargets entry and of a target entry's iSCSI options.
inline constexpr uint16_t kEntrySendTargets = 0x40;
inline constexpr uint16_t kIscsiOptionChap = 0x80;
inline constexpr uint16_t kIscsiOptionBidiChap = 0x10;

/// The target-entry record of the closed library (552 bytes), beyond the RAM record's fields of
/// base/firmware_records.h.
namespace DRIVER_DDB_RECORD {
enum Offset : uint32_t {
  kTargetId = 0,  ///< written as u16
  kValidEntries = 4,
  kNextValid = 8,
  kDeviceState = 12,
  kIPv6Flag = 16,  ///< u8: 1 for an IPv6 entry or request
  kEntry = 40,
  kMarker = 548,     ///< the firmware entry's byte 508
  kEntrySize = 550,  ///< the firmware entry's byte 510
};
inline constexpr uint32_t kSize = 552;
/// The firmware-entry bytes a read takes and a RAM write sends.
inline constexpr uint32_t kEntryData = 464;
}  // namespace DRIVER_DDB_RECORD

/// The map of target IDs present in RAM and flash (`RVGetTargetIDList`, the closed library's
/// target list). `Size` says how many map bytes are in use; this record has room for every target
/// ID a port can have, so a larger size is taken as kTargetListIds.
inline constexpr uint32_t kTargetListIds = 512;
struct TARGET_LIST_INFO {
  uint32_t Size;
  uint8_t Reserved[48];  ///< neither read nor written
  uint8_t Map[kTargetListIds];
};
static_assert(offsetof(TARGET_LIST_INFO, Map) == 52);
static_assert(sizeof(TARGET_LIST_INFO) == 52 + kTargetListIds);

// Bits of a map byte.
inline constexpr uint8_t kTargetInFlash = 0x1;
inline constexpr uint8_t kTargetInFlash2 = 0x2;  ///< set by the closed library only
inline constexpr uint8_t kTargetInRam = 0x4;

/// The address a target's session uses now (`RVQueryDeviceCurrentIP`).
struct DDB_CURRENT_IP {
  ISCSIIPADDR Addr;
  uint32_t Flags;
  uint32_t DeviceState;
  uint8_t Reserved[4];
};
static_assert(sizeof(DDB_CURRENT_IP) == 32);
static_assert(offsetof(DDB_CURRENT_IP, DeviceState) == 24);

/// The request of the closed library's delete (24 bytes).
struct DeleteDdbRequest {
  uint32_t TargetID;
  uint32_t Mode;
  uint8_t Reserved[16];
};
static_assert(sizeof(DeleteDdbRequest) == 24);

/// The closed library's flash modes of persistent entries.
inline constexpr uint32_t kFlashMode1 = 1;
inline constexpr uint32_t kFlashMode3 = 3;

/// The bits a target-entry write collects from its steps, and the status each combination gives.
inline constexpr uint8_t kDdbLogoutFailed = 0x1;
inline constexpr uint8_t kDdbRamFailed = 0x2;
inline constexpr uint8_t kDdbFlashFailed = 0x4;
inline constexpr std::array<RVXGT_STATUS, 8> kDdbWriteResults{
    RVXGT_NONE,
    RVXGT_SETDDB_LOGO_FAIL,
    RVXGT_SETDDB_RAM_FAIL,
    RVXGT_SETDDB_LOGO_RAMFAIL,
    RVXGT_SETDDB_FLASH_FAIL,
    RVXGT_SETDDB_LOGO_FLASHFAIL,
    RVXGT_SETDDB_RF_FAIL,
    RVXGT_SETDDB_LOGO_RFFAIL,
};

/// Mailbox commands of the target-entry calls.
inline constexpr uint32_t kMailboxGetDefaultDdb = 0x6B;
inline constexpr uint32_t kMailboxSetDdb = 0x63;
inline constexpr uint32_t kSetDdbRequestSize = 528;
inline constexpr uint32_t kGetDefaultDdbReplySize = 528;

/// A flash scan: entries per chunk, and the pause after a chunk that does not end it.
inline constexpr uint32_t kDdbChunkEntries = 32;
inline constexpr uint32_t kDdbChunkBytes = 16384;
inline constexpr uint32_t kFlashChunkPauseMs = 100;

// SCSI commands to a LUN.
inline constexpr uint8_t kScsiReportLuns = 0xA0;
inline constexpr uint8_t kScsiInquiry = 0x12;
inline constexpr uint8_t kScsiReadCapacity10 = 0x25;
inline constexpr uint8_t kScsiReadCapacity16 = 0x9E;
inline constexpr uint8_t kServiceActionReadCapacity16 = 0x10;
inline constexpr uint32_t kReportLunsCdbLength = 12;
inline constexpr uint32_t kInquiryCdbLength = 6;
inline constexpr uint32_t kReadCapacity10CdbLength = 10;
inline constexpr uint32_t kReadCapacity16CdbLength = 16;
inline constexpr uint32_t kInquiryLengthMax = 36;
inline constexpr uint32_t kInquiryScanBuffer = 256;
/// The LUNs the scan asks by INQUIRY when REPORT LUNS is refused.
inline constexpr uint32_t kLunScanCount = 150;
inline constexpr uint8_t kSenseKeyIllegalRequest = 5;
/// A LUN list: the header, then 8-byte entries.
inline constexpr uint32_t kLunListHeader = 8;
inline constexpr uint32_t kLunEntrySize = 8;
/// The sense buffer of the capacity call, and its replies.
inline constexpr uint32_t kCapacitySenseSize = 320;
inline constexpr uint32_t kReadCapacity10Reply = 8;
inline constexpr uint32_t kReadCapacity16Reply = 32;
inline constexpr uint32_t kLbaTooLargeFor10 = 0xFFFFFFFF;

/// The size of a LUN (`RVSendReadMBCapacity`).
struct LUN_CAPACITY {
  uint64_t LastLBA;
  uint64_t BlockLength;
  uint32_t SizeMB;  ///< (BlockLength × LastLBA) >> 20; kSizeMBTooLarge when it does not fit
};
static_assert(offsetof(LUN_CAPACITY, BlockLength) == 8);
static_assert(offsetof(LUN_CAPACITY, SizeMB) == 16);

inline constexpr uint32_t kSizeMBTooLarge = 0xFFFFFFFF;

/// The temporary RAM slots of a driver-path SendTargets discovery: five, from the base down.
inline constexpr uint32_t kSendTargetsBaseConverged = 511;
inline constexpr uint32_t kSendTargetsBaseJxxx = 255;
inline constexpr uint32_t kSendTargetsSlots = 5;
/// The closed library's result buffer when the caller's capacity is 0: 50 records.
inline constexpr uint32_t kSendTargetsDefaultRecords = 50;

/// The pass-through records of a driver-path SendTargets discovery (little-endian u32 words).
namespace SendTargetsRecord {
enum Offset : uint32_t {
  kType = 0,  ///< the data type word
  kWord8 = 8,
  kPduLength = 16,
  kProbeMarker = 20,
  kIocb = 64,
  kPdu = 128,
};
inline constexpr uint32_t kProbeSize = 64;
inline constexpr uint32_t kProbeMarkerValue = 0xabcddcba;
inline constexpr uint32_t kFirstRequestSize = 196;
inline constexpr uint32_t kContinueRequestSize = 180;
inline constexpr uint32_t kWord8Value = 1;
}  // namespace SendTargetsRecord

/// The mailbox status read while a Text Request runs, and the Text Response.
namespace SendTargetsStatus {
enum Offset : uint32_t { kStatus = 32, kSuccess = 36, kResponseLength = 48 };
inline constexpr uint32_t kSize = 64;
inline constexpr uint32_t kRunning = 0x1000;
inline constexpr uint32_t kComplete = 0x4000;
inline constexpr uint32_t kSucceeded = 1;
}  // namespace SendTargetsStatus
namespace TextResponse {
enum Offset : uint32_t { kFlags = 1, kInitiatorTaskTag = 16, kTargetTransferTag = 20, kData = 48 };
inline constexpr uint8_t kContinue = 0x40;
}  // namespace TextResponse

/// The waits of a driver-path discovery: the login and the completion of each Text Request.
inline constexpr uint32_t kLoginPolls = 100;
inline constexpr uint32_t kLoginPollMs = 200;
inline constexpr uint32_t kCompletionPolls = 100;
inline constexpr uint32_t kCompletionPollMs = 100;
/// Bounds on what a portal may send back: continuations of one discovery, and the text gathered.
inline constexpr uint32_t kTextContinuationsMax = 64;
inline constexpr uint32_t kTextResponseMin = 48;
/// The closed library's SendTargets state that asks nothing and the one that holds records.
inline constexpr uint32_t kSendTargetsStateNone = 255;
inline constexpr uint32_t kSendTargetsStateRecords = 1;
