// The entry points of the flash-update library that the device library calls for a converged
// adapter: chip revision check, validation, update, comparison with a reference image, the
// component versions of an image or a card, the adapters an image supports, and a port's boot
// settings. Each entry point that takes a device ID looks it up in the binding first and reaches
// the adapter only through that entry's callbacks; each returns an OXFU_STATUS code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "oxfu/oxfu_records.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/update_progress.h"

inline constexpr uint32_t kImageVersionChars = 24;

/// The version report of an image or a card: texts of at most 23 characters, terminated; a text
/// the library does not fill stays empty.
struct OXFU_IMAGE_VERSIONS {
  char MultiBootVersion[kImageVersionChars];
  char MultiBootVersionF2[kImageVersionChars];
  char FCFirmwareVersion[kImageVersionChars];
  char FCoEFirmwareVersion[kImageVersionChars];
  char NICFirmwareVersion[kImageVersionChars];
  char NicBiosBoot[kImageVersionChars];
  char NicFCodeBoot[kImageVersionChars];
  char NicEFIBoot[kImageVersionChars];
  char FCBiosBoot[kImageVersionChars];
  char FCFCodeBoot[kImageVersionChars];
  char FCEFIBoot[kImageVersionChars];
  char FCoEBiosBoot[kImageVersionChars];
  char FCoEFCodeBoot[kImageVersionChars];
  char FCoEEFIBoot[kImageVersionChars];
  char iSCSIBiosBoot[kImageVersionChars];
  char iSCSIFCodeBoot[kImageVersionChars];
  char iSCSIEFIBoot[kImageVersionChars];
  char CRBInit[kImageVersionChars];
  char PegTune[kImageVersionChars];
  char BootLoader[kImageVersionChars];
};
static_assert(sizeof(OXFU_IMAGE_VERSIONS) == 20 * kImageVersionChars);

/// One adapter an image supports; kAnyId in a subsystem field means any.
struct OXFU_SUPPORTED_ADAPTER {
  uint32_t deviceId;
  uint32_t vendorId;
  uint32_t subsystemDeviceId;
  uint32_t subsystemVendorId;
};

/// The boot settings of one physical port; cleared first.
struct OXFU_PORT_BOOT_INFO {
  uint32_t ISCSIFlags;  ///< the port's 16-bit flags word
  uint8_t bootMode;     ///< bits 8 to 15 of the flags, at most kMaxBootMode
  uint8_t fcoeBoot;     ///< 1 when the port's FCoE host parameter block enables boot
  uint8_t Reserved[10];
};
static_assert(sizeof(OXFU_PORT_BOOT_INFO) == 16);

// The multi-boot marker of an image without a layout table.
inline constexpr uint32_t kMultiBootMarkerOffset = 0xBFFC0;
extern const char kMultiBootMarker[5];  ///< "OXMB"
/// An image must be longer than this to carry the marker.
inline constexpr uint32_t kMultiBootMinSize = 0xC0001;

// The port boot settings in the iSCSI parameters region and the K7K FCoE NVRAM.
inline constexpr uint32_t kPortBootFlagsOffset = 944;
inline constexpr uint32_t kPortBootFlagsStride = 1024;
inline constexpr uint32_t kMaxPhysicalPort = 3;
inline constexpr uint8_t kMaxBootMode = 4;
inline constexpr uint32_t kOutOfRangeFlags = 0xFF00;
inline constexpr uint32_t kFcoeHostParametersOffset = 256;
inline constexpr uint16_t kFcoeBootEnabled = 0x8;

/// The most chip revisions an image report collects, and the room of its text.
inline constexpr uint32_t kMaxChipRevisions = 8;
inline constexpr uint32_t kRevisionTextSize = 192;
inline constexpr uint32_t kFcRevisionTextSize = 24;

/// The two FC chip generations whose firmware images list fixed adapters, and their markers'
/// chip-type characters ("OXC", the two characters, "xx", a byte, "Firmware").
struct FcChipGeneration {
  char chipType[3];
  uint16_t deviceIds[2];
  uint32_t deviceCount;
};
extern const FcChipGeneration kOlderFcGeneration;
extern const FcChipGeneration kNewerFcGeneration;
inline constexpr uint32_t kFcMarkerSize = 16;

/// 0 when the revision suits the family; 3 otherwise, 2 for no known family.
uint32_t oxfuValidateChipRevision(uint32_t deviceId, uint16_t chipRevision);

/// Checks the revision and the image, then runs the family driver; the first non-zero status.
uint32_t oxfuUpdateFirmwareImage2(void* context, uint32_t deviceId, uint16_t chipRevision,
                                  uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                                  const char* modelText, uint32_t imageSize, const uint8_t* image,
                                  OXFU_PROGRESS_CALLBACK progress);
uint32_t oxfuUpdateFirmwareImage(void* context, uint32_t deviceId, uint16_t chipRevision,
                                 uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                                 const char* modelText, uint32_t imageSize, const uint8_t* image);

/// Validation only, without a flash layout; 1 for a null image, 2 for no known family.
uint32_t oxfuValidateFirmwareImage(uint32_t deviceId, uint32_t subsystemDeviceId,
                                   uint32_t subsystemVendorId, uint16_t chipRevision,
                                   uint32_t imageSize, const uint8_t* image);

/// Compares the card's flash with a reference image region by region; 1 for a null image, 2 for
/// a device not bound or of no converged family. `modelText` is stamped as an update stamps it.
uint32_t oxfuPostValidateFirmwareImage(void* context, uint32_t deviceId, uint32_t subsystemDeviceId,
                                       uint32_t subsystemVendorId, uint16_t chipRevision,
                                       const char* modelText, uint32_t imageSize,
                                       const uint8_t* image);

/// 1 when the image carries the multi-boot marker, else 0 (logged at level 2).
uint32_t oxfuValidateMBV(const uint8_t* image, uint32_t imageSize);

/// The versions an image file holds; 1 for a null report or buffer, 25 for no valid table.
uint32_t oxfuGetFirmwareImageVersion(OXFU_IMAGE_VERSIONS* versions, uint32_t imageSize,
                                     const uint8_t* image);
/// The versions in the card's flash; 27 for a null report, 2 for an unknown device, else the last
/// step's status.
uint32_t oxfuGetFlashVersions(void* context, uint32_t deviceId, uint16_t chipRevision,
                              OXFU_IMAGE_VERSIONS* versions);

/// The adapters an image supports and its chip-revision text, in the caller's containers (cleared
/// first; what they hold after a failure is the caller's too). `count` is the list's size. 1 for a
/// null output, 4 without memory, 25 for no valid table.
uint32_t oxfuGetFirmwareImageSupportedAdaptersV3(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                                 uint32_t* count, std::string* revisionText,
                                                 const uint8_t* image, uint32_t imageSize);
uint32_t oxfuGetFirmwareImageSupportedAdaptersV2(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                                 uint32_t* count, std::string* revisionText,
                                                 const uint8_t* image, uint32_t imageSize);
uint32_t oxfuGetFirmwareImageSupportedAdapters(std::vector<OXFU_SUPPORTED_ADAPTER>* list,
                                               uint32_t* count, const uint8_t* image,
                                               uint32_t imageSize);

/// 1 when the image holds the FC firmware marker of the two-character chip type.
uint32_t oxfuValidateFCFirmwareImage(const uint8_t* image, uint32_t imageSize, const char* chipType,
                                     uint32_t chipTypeLength);

/// Appends `revision` when the list lacks it and holds fewer than kMaxChipRevisions.
void oxfuAddChipIDToList(uint16_t revision, uint16_t* list, uint32_t* count);

/// The names of chip revisions in the revision text; another revision is written "0x%2.2X", and
/// revision 0 adds nothing. On an image that lists a Dorvan adapter, revision 2 reads "A1" and
/// "B0".
struct ChipRevisionName {
  uint16_t revision;
  const char* name;
};
std::span<const ChipRevisionName> chipRevisionNames();
/// The name of `revision`, or null for one the table lacks.
const char* chipRevisionName(uint16_t revision);
extern const char kNoRevisionText[];       ///< "UNKNOWN"
extern const char kRevisionSeparator[];    ///< ", "
extern const char kDorvanRevision2Text[];  ///< "A1"
extern const char kFcRevisionText[];       ///< "NA"

/// A port's boot settings from flash; 27 for a null record, 2 for an unknown device.
uint32_t oxfuGetPortBootInfo(void* context, uint32_t deviceId, uint32_t physicalPort,
                             OXFU_PORT_BOOT_INFO* info);
