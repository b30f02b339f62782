// The entry of every firmware, boot-code and option-ROM update of a port, and the whole write path
// of first-generation adapters: files go out in 16 KB chunks through the data pass-through, and a
// firmware write is copied over the other firmware image. A converged adapter's combined image
// goes to the flash-update library; a bare converged firmware image is written raw and read back.
// The device API's update call holds the access lock for the whole update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"
#include "oxfu/update_progress.h"

/// Image types as the device API passes them; every type other than 6 and 31 counts as 1.
enum FirmwareImageType : uint16_t {
  kImagePrimaryFirmware = 1,
  kImageSecondaryFirmware = 5,  ///< used only inside the update
  kImageBootCode = 6,
  kImageOptionRom = 31,
};

// The base words of the chunked writes: the data type in the top byte, the offset below.
inline constexpr uint32_t kSecondaryFirmwareBase = 0x01000000;
inline constexpr uint32_t kBootCodeBase = 0x0D000000;
inline constexpr uint32_t kPrimaryFirmwareBase = 0x07000000;
/// A chunk's offset must stay below this, or it would run into the type byte.
inline constexpr uint64_t kChunkOffsetLimit = 0x01000000;
inline constexpr uint32_t kChunkSize = 16384;
/// A converged raw write opens and closes each 64 KB sector: chunks per sector.
inline constexpr uint32_t kChunksPerSector = 4;
inline constexpr uint32_t kRawChunkAlign = 4;
/// The bytes a converged raw write of `length` file bytes puts into flash: its last chunk is padded
/// with zeros to kRawChunkAlign.
constexpr uint64_t rawWriteLength(uint64_t length) {
  return (length + kRawChunkAlign - 1) / kRawChunkAlign * kRawChunkAlign;
}
inline constexpr uint32_t kChunkPauseMs = 100;
/// The read-back logs at most this many differences one by one.
inline constexpr uint32_t kLoggedDifferences = 29;

/// Directions of the copy request: after a primary and after a secondary write.
inline constexpr uint32_t kCopyPrimaryToSecondary = 0;
inline constexpr uint32_t kCopySecondaryToPrimary = 1;
/// The driver's copy status that is passed on as the result.
inline constexpr RVXGT_STATUS kCopyStatusPassedOn = 11;
/// The results of a failed read of the image file and of a bad option-ROM file.
inline constexpr RVXGT_STATUS kImageReadFailed = 1;
inline constexpr RVXGT_STATUS kRomFileRefused = 11;

/// The first 128 bytes of a first-generation firmware file (at byte 16 of an option-ROM file).
struct DownloadHeader {
  uint8_t Reserved0[16];
  char cookie[4];  ///< "OXBR", no terminator
  uint32_t model;  ///< kDownloadModelJ315 and its siblings
  uint8_t Reserved1[72];
  /// Must not be 32 bytes 0xFF. The version text starts at byte 97 (the field's second byte) and
  /// runs to its NUL or the field's end; its first two characters are the major version.
  uint8_t version[32];
};
static_assert(sizeof(DownloadHeader) == 128);
static_assert(offsetof(DownloadHeader, cookie) == 16);
static_assert(offsetof(DownloadHeader, model) == 20);
static_assert(offsetof(DownloadHeader, version) == 96);
extern const char kDownloadCookie[5];
inline constexpr uint32_t kVersionTextStart = 1;  ///< within the version field
/// The model numbers a download header names its adapter by.
inline constexpr uint32_t kDownloadModelJ315 = 0x00000315;
inline constexpr uint32_t kDownloadModelJ327 = 0x00000327;
inline constexpr uint32_t kDownloadModelJ339 = 0x00000339;
/// The least major version of a J327 image that a J339 accepts in mode 0.
inline constexpr uint32_t kJ327OnJ339MinMajor = 3;
/// The first u32 of an option-ROM file that needs no download header.
inline constexpr uint32_t kRomFileMarker = 0x00020010;
inline constexpr uint32_t kRomHeaderOffset = 16;
inline constexpr uint32_t kRomProbeSize = 144;

/// The modes of the header check.
enum DownloadHeaderMode : uint32_t {
  kHeaderCheckAtStart = 0,      ///< the update's own check
  kHeaderCheckAtRomOffset = 1,  ///< an option-ROM file's header at byte 16
  /// Reports the image's model code and version text without looking at the device, so that it
  /// works for any port, converged ones included.
  kHeaderReport = 2,
};
inline constexpr uint32_t kDownloadVersionTextSize = 32;

/// The header check's form, as oxutil_UpdateFlash takes it.
using DownloadHeaderCheck = int (*)(RVXGT_HANDLE device, const uint8_t* buffer, uint32_t size,
                                    uint32_t mode, int32_t* model, char* version);

/// Updates one image of a port: type 6 the boot code, 31 not taken here (oxutil_UpdateiSCSIROM),
/// any other the firmware. A device status, or -1, 1 or 11 as the device API documents them.
RVXGT_STATUS oxutil_flashOxbrelFW(RVXGT_HANDLE device, const char* path, uint16_t type,
                                  uint32_t fileSize, OXFU_PROGRESS_CALLBACK progress);

/// Writes one image: 5 and 6 through oxutil_UpdateFlash, 1 by generation; another type gives
/// RVXGT_INVALID_REQUEST. A converged adapter's boot code goes to the start of its iSCSI boot
/// region (layout entry 9), and a file whose padded write would pass that region's end is refused
/// with RVXGT_INVALID_PARAMETER; an empty first-generation firmware file is refused the same way.
RVXGT_STATUS oxutil_FlashiSCSIFW(RVXGT_HANDLE device, const char* path, uint16_t type,
                                 uint32_t fileSize, OXFU_PROGRESS_CALLBACK progress);

/// Writes `length` bytes of the file (0: the whole file) from `fileOffset` in chunks at `base`.
/// Nothing to write, a length the file does not hold, and a chunk whose offset would leave
/// kChunkOffsetLimit are refused before anything is written, with RVXGT_INVALID_PARAMETER.
/// Converged adapters read every chunk back: a difference gives RVXGT_PERSISTENT_STORAGE_ERROR, a
/// failed read its status.
RVXGT_STATUS oxutil_UpdateFlash(RVXGT_HANDLE device, const char* path, uint16_t type, uint32_t base,
                                uint32_t fileOffset, uint32_t length, DownloadHeaderCheck check);

/// Checks and writes an option-ROM file: 11 for a file that cannot be opened or is empty,
/// RVXGT_INVALID_PARAMETER for one longer than kChunkOffsetLimit, RVXGT_PERSISTENT_STORAGE_ERROR
/// for one without marker or accepted header, or for a failed pass-through; 1 for a failed read.
RVXGT_STATUS oxutil_UpdateiSCSIROM(RVXGT_HANDLE device, const char* path);

/// Asks the driver to copy the image just written over the other one (INT_CC_COPY_FW_FLASH).
RVXGT_STATUS oxutil_CopyFLASHFWImage(RVXGT_HANDLE device, const uint32_t* direction);

/// 0 when the header (at the start, or at byte 16 in mode 1) suits the adapter, else -1. Reads
/// only inside the `size` bytes of `buffer`. Mode 2 stores the model code (as hbaModel holds it)
/// and the version text (`version` of kDownloadVersionTextSize bytes) for a known model number.
/// Converged adapters accept every buffer in modes 0 and 1.
int oxutil_ValidateDownloadHeader(RVXGT_HANDLE device, const uint8_t* buffer, uint32_t size,
                                  uint32_t mode, int32_t* model, char* version);

/// The chip revision of a converged port: the device record's, else 84 or 88 by the first layout
/// entry with the region code of layout index 6 or 44; 0 when unknown.
inline constexpr uint16_t kRevisionByFirmwareIndex = 84;
inline constexpr uint16_t kRevisionByFirmware2Index = 88;
RVXGT_STATUS convergedChipRevision(RVXGT_HANDLE device, uint16_t* revision);
