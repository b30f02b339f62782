// The records that the parts of the flash-update library share: the component versions that
// validation collects from an image, and the identity that boot code is personalised with.
#pragma once

#include <cstddef>
#include <cstdint>

/// A boot-code version: two reserved bytes, then major and minor. All zero counts as absent.
struct OxfuBootVersion {
  uint8_t Reserved[2];
  uint8_t major;
  uint8_t minor;
};
static_assert(sizeof(OxfuBootVersion) == 4);

/// A component version: three reserved bytes, then major, minor and sub. All zero is absent.
struct OxfuComponentVersion {
  uint8_t Reserved[3];
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
};
static_assert(sizeof(OxfuComponentVersion) == 6);

/// The versions that the validators write while they check an image; cleared before each use.
/// The FCoE firmware of Brisa goes into `FCoEFirmware` (Dorvan's FCoE firmware, which lies in the
/// FC firmware region, into `FCFirmware`).
struct OXFU_COMPONENT_VERSIONS {
  OxfuBootVersion NICBios;  ///< also a NIC PXE image
  OxfuBootVersion NICFCode;
  OxfuBootVersion NICEfi;
  OxfuBootVersion iSCSIEfi;
  OxfuBootVersion iSCSIFCode;
  OxfuBootVersion iSCSIBios;
  OxfuBootVersion FCBios;
  OxfuBootVersion FCFCode;
  OxfuBootVersion FCEfi;
  OxfuBootVersion FCoEBios;
  OxfuBootVersion FCoEFCode;
  OxfuBootVersion FCoEEfi;
  OxfuComponentVersion FCFirmware;
  OxfuComponentVersion FCoEFirmware;
  OxfuComponentVersion MPIFirmware;
  OxfuComponentVersion EDCPhyFirmware;
  OxfuComponentVersion ImageVersion;  ///< the image layout table's version
  OxfuComponentVersion MPIConfigParams;
  OxfuComponentVersion BootLoader;
  OxfuComponentVersion CRBInit;
  OxfuComponentVersion PegTune;
  OxfuComponentVersion ConvergedFirmware;
};
static_assert(sizeof(OXFU_COMPONENT_VERSIONS) == 12 * 4 + 10 * 6);
static_assert(offsetof(OXFU_COMPONENT_VERSIONS, FCFirmware) == 48);
static_assert(offsetof(OXFU_COMPONENT_VERSIONS, ConvergedFirmware) == 102);

/// Whether a version entry is present (its version bytes are not all zero).
constexpr bool isPresent(const OxfuBootVersion& version) {
  return version.major != 0 || version.minor != 0;
}
constexpr bool isPresent(const OxfuComponentVersion& version) {
  return version.major != 0 || version.minor != 0 || version.sub != 0;
}

inline constexpr uint32_t kIdentityModelSize = 1280;
/// The identity receives at most this many characters of the caller's model text.
inline constexpr uint32_t kIdentityModelChars = 256;
inline constexpr uint32_t kIdentityMarkerWord = 0xFF;

/// The adapter that boot code is personalised for. Each driver (and the read-back comparison)
/// clears it and fills it; the combining step gives each personalised component a copy.
struct OXFU_ADAPTER_IDENTITY {
  uint32_t subsystemVendorId;  ///< the low 16 bits of the argument
  uint32_t subsystemDeviceId;  ///< the low 16 bits of the argument
  uint32_t markerWord;         ///< kIdentityMarkerWord
  uint16_t deviceId;
  uint16_t chipRevision;
  char modelText[kIdentityModelSize];  ///< at most kIdentityModelChars characters, terminated
};

/// Clears `identity` and fills it as the drivers do; the model text may be null (empty).
void oxfuMakeAdapterIdentity(uint32_t subsystemVendorId, uint32_t subsystemDeviceId,
                             uint16_t deviceId, uint16_t chipRevision, const char* modelText,
                             OXFU_ADAPTER_IDENTITY* identity);
