// The device API records of image versions: the component versions of a flash image or of a
// card's flash, and the values the update's admission compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kComponentVersionChars = 32;
inline constexpr uint32_t kComponentVersionCount = 20;

/// The component versions of a flash image or a card: twenty texts of at most 23 characters,
/// zero-filled, in the order of the flash-update library's report.
struct SUBCOMPONENT_VERSIONS {
  char MultiBootVersion[kComponentVersionChars];
  char MultiBootVersionF2[kComponentVersionChars];
  char FCFirmwareVersion[kComponentVersionChars];
  char FCoEFirmwareVersion[kComponentVersionChars];
  char NICFirmwareVersion[kComponentVersionChars];
  char NicBiosBoot[kComponentVersionChars];
  char NicFCodeBoot[kComponentVersionChars];
  char NicEFIBoot[kComponentVersionChars];
  char FCBiosBoot[kComponentVersionChars];
  char FCFCodeBoot[kComponentVersionChars];
  char FCEFIBoot[kComponentVersionChars];
  char FCoEBiosBoot[kComponentVersionChars];
  char FCoEFCodeBoot[kComponentVersionChars];
  char FCoEEFIBoot[kComponentVersionChars];
  char iSCSIBiosBoot[kComponentVersionChars];
  char iSCSIFCodeBoot[kComponentVersionChars];
  char iSCSIEFIBoot[kComponentVersionChars];
  char CRBInit[kComponentVersionChars];
  char PegTune[kComponentVersionChars];
  char BootLoader[kComponentVersionChars];
};
static_assert(sizeof(SUBCOMPONENT_VERSIONS) == kComponentVersionCount * kComponentVersionChars);
static_assert(offsetof(SUBCOMPONENT_VERSIONS, BootLoader) == 19 * kComponentVersionChars);

/// The field names, in record order, as the version listing traces them.
inline constexpr std::array<const char*, kComponentVersionCount> kComponentVersionNames{
    "MultiBootVersion",
    "MultiBootVersionF2",
    "FCFirmwareVersion",
    "FCoEFirmwareVersion",
    "NICFirmwareVersion",
    "NicBiosBoot",
    "NicFCodeBoot",
    "NicEFIBoot",
    "FCBiosBoot",
    "FCFCodeBoot",
    "FCEFIBoot",
    "FCoEBiosBoot",
    "FCoEFCodeBoot",
    "FCoEEFIBoot",
    "iSCSIBiosBoot",
    "iSCSIFCodeBoot",
    "iSCSIEFIBoot",
    "CRBInit",
    "PegTune",
    "BootLoader"};

/// The running firmware level of a port: major × 100000 + minor × 1000 + sub.
constexpr uint32_t firmwareLevel(uint32_t major, uint32_t minor, uint32_t sub) {
  return major * 100000 + minor * 1000 + sub;
}
/// The least running level a Y512 is updated from (4.16.51).
inline constexpr uint32_t kY512UpdateMinLevel = firmwareLevel(4, 16, 51);

/// The chunks in which `RVGetFileFlashVersions` reads a file.
inline constexpr uint32_t kVersionFileChunk = 4000;
/// The most characters of the supported-adapter text handed out.
inline constexpr uint32_t kSupportedAdapterTextMax = 24;
/// The image bytes `RVGetFileImageVerV2` reports: 16 of a converged image's report, or the 11
/// version characters of a first-generation header over 16 '0' characters.
inline constexpr uint32_t kImageVersionReportChars = 16;
inline constexpr uint32_t kJxxxImageVersionChars = 11;
