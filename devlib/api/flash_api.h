// The device calls of firmware, boot-code and option-ROM updates and of the component versions of
// an image file, an image in memory or a card's flash. They hand the work to oxfu/ and to
// api/firmware_update.h; every flash-update status leaves them converted by
// cnaOXFUStatusToIrvxStatus.
//
// Calls that take a device run in the frame of access/device_call.h, the handle tested first;
// those that only read a file or a buffer take no lock. Every buffer they take, the whole-file
// image included, is released before they return.
#pragma once

#include <cstdint>

#include "base/image_records.h"
#include "base/status.h"
#include "oxfu/flash_update.h"
#include "oxfu/update_progress.h"

/// The image type of an option-ROM update; every other type is a firmware or boot-code image.
inline constexpr uint16_t kUpdateOptionRom = 31;

/// Admits the update by model, running firmware level and API feature mask (bitmask2), then writes
/// the image with progress codes to `progress` (may be null); holds the lock for the whole update.
/// Traced as "RVUpdateiSCSIFW"; admission refusals at kDevEntry; kWriteTextLines. A file that
/// cannot be opened: `RVXGT_PERSISTENT_STORAGE_ERROR`.
RVXGT_STATUS RVUpdateiSCSIFWv2(RVXGT_HANDLE device, const char* path, uint16_t type,
                               OXFU_PROGRESS_CALLBACK progress);
/// RVUpdateiSCSIFWv2 without a callback.
RVXGT_STATUS RVUpdateiSCSIFW(RVXGT_HANDLE device, const char* path, uint16_t type);

/// The text of a progress code into `buffer`, at most `length` bytes, zero-filled; the empty text
/// for any other code. Returns 0; no lock, no trace.
RVXGT_STATUS RVGetFlashUpdateMessage(int32_t code, uint32_t length, char* buffer);

/// Compares a converged card's flash with the image file. Not converged: refused before the lock.
/// `RVXGT_BAD_FILENAME` for a file that cannot be read. Early entry; own exit line at kDevEntry.
RVXGT_STATUS RVValidateCardFlashiSCSI(RVXGT_HANDLE device, const char* path);
/// The same for an image in memory (`size` bytes at `image`, kept by the caller).
RVXGT_STATUS RVValidateCardFlashiSCSIBuffer(RVXGT_HANDLE device, uint32_t size,
                                            const uint8_t* image);

/// The component versions of an image in memory; the report is converted whatever the status.
RVXGT_STATUS RVGetBufferFlashVersions(uint32_t size, const uint8_t* image,
                                      SUBCOMPONENT_VERSIONS* versions);
/// The same for an image file, read in kVersionFileChunk pieces. A file that cannot be opened:
/// `RVXGT_PERSISTENT_STORAGE_ERROR`.
RVXGT_STATUS RVGetFileFlashVersions(SUBCOMPONENT_VERSIONS* versions, const char* path);
/// The versions held in a converged card's flash. kWriteTextLines.
RVXGT_STATUS RVGetCNACardVersions(RVXGT_HANDLE device, SUBCOMPONENT_VERSIONS* versions);

/// The adapters an image file supports: at most `maximum` entries into `entries`, their number in
/// `count`, and the library's text (at most the smaller of `textSize` - 1 and
/// kSupportedAdapterTextMax characters, terminated) into `text`. A null pointer or a zero size:
/// `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL`.
RVXGT_STATUS RVGetFlashFileSupportedAdapterInfo(const char* path, OXFU_SUPPORTED_ADAPTER* entries,
                                                uint32_t maximum, uint32_t* count, char* text,
                                                uint32_t textSize);

/// The version of an image file for model `model` into `version` (32 bytes): converged models from
/// the image's report, first-generation ones from a download header recognised by its signature
/// and model number, its version at byte 97. No lock; traces go to the current trace device.
RVXGT_STATUS RVGetFileImageVerV2(int32_t model, const char* path, char* version);

/// Copies the twenty texts of `report` into `versions` and traces them. Returns 0.
RVXGT_STATUS xferOxfuVerToIrvxVer(const OXFU_IMAGE_VERSIONS* report,
                                  SUBCOMPONENT_VERSIONS* versions);
