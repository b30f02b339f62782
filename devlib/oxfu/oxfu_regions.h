// The flash regions the flash-update library names by their one-byte codes (the codes of an
// adapter's flash layout table and of an image's layout table), the PCI functions of the converged
// chip families, and the device-kind tests.
#pragma once

#include <cstdint>

#include "base/ids.h"

/// Region codes. Where a code serves two components, the family decides.
enum OxfuRegion : uint8_t {
  kRegionFcFirmware = 0x01,      ///< FC firmware; FCoE firmware on Dorvan
  kRegionFcoeBootK7K = 0x07,     ///< FCoE boot code; FC boot code on Brisa
  kRegionFcPort0Vpd = 0x14,      ///< Brisa
  kRegionFcoeNvramPort0 = 0x15,  ///< K7K
  kRegionFcPort1Vpd = 0x16,      ///< Brisa
  kRegionFcoeNvramOther = 0x17,  ///< K7K, every port but 0
  kRegionNicBoot = 0x2E,
  kRegionMpiFirmware = 0x40,     ///< Dorvan
  kRegionMpiConfig = 0x41,       ///< Dorvan
  kRegionEdcPhyFirmware = 0x45,  ///< Dorvan
  kRegionIscsiBoot = 0x4F,
  kRegionIscsiParameters = 0x65,
  kRegionCrbInit = 0x70,
  kRegionBoardConfig = 0x71,
  kRegionBootLoader = 0x72,
  kRegionPegtune = 0x73,
  kRegionFirmwareK7K84 = 0x74,     ///< converged firmware of K7K chip revision 84
  kRegionK7KFunction0Boot = 0x78,  ///< 0x78 to 0x7F: boot code of K7K PCI functions 0 to 7
  kRegionK7KFunction1Boot = 0x79,
  kRegionK7KFunction2Boot = 0x7A,  ///< NIC partition
  kRegionK7KFunction3Boot = 0x7B,  ///< NIC partition
  kRegionK7KFunction4Boot = 0x7C,  ///< iSCSI
  kRegionK7KFunction5Boot = 0x7D,  ///< iSCSI
  kRegionK7KFunction6Boot = 0x7E,  ///< FCoE
  kRegionK7KFunction7Boot = 0x7F,  ///< FCoE
  kRegionVpd = 0x81,
  kRegionFirmware = 0x97,  ///< converged firmware
  kRegionFcoeBoot = 0xA2,  ///< Brisa, Corra
  kRegionMinidumpTemplate = 0xA3,
  kRegionFcoeFirmware = 0xA4,  ///< Brisa
  kRegionResetSequence = 0xB1,
};

/// The low nibble of a converged device ID names the PCI function.
enum PciFunction : uint32_t {
  kFunctionNic = 0,
  kFunctionFcoe = 1,
  kFunctionIscsi = 2,
  kFunctionRdma = 3,
};
inline constexpr uint32_t kFunctionMask = 0xF;

// The device IDs of the functions that the library personalises boot code for and validates
// boot-code headers against. They are the ID ranges of base/ids.h read by function.
inline constexpr uint16_t kK7KNicDeviceId = kDeviceIdsK7K.first + kFunctionNic;
inline constexpr uint16_t kK7KFcoeDeviceId = kDeviceIdsK7K.first + kFunctionFcoe;
inline constexpr uint16_t kK7KIscsiDeviceId = kDeviceIdsK7K.first + kFunctionIscsi;
inline constexpr uint16_t kBrisaNicDeviceId = kDeviceIdsBrisa.first + kFunctionNic;
inline constexpr uint16_t kBrisaFcoeDeviceId = kDeviceIdsBrisa.first + kFunctionFcoe;
inline constexpr uint16_t kBrisaIscsiDeviceId = kDeviceIdsBrisa.first + kFunctionIscsi;
inline constexpr uint16_t kCorraNicDeviceId = kDeviceIdsCorra.first + kFunctionNic;
inline constexpr uint16_t kCorraFcoeDeviceId = kDeviceIdsCorra.first + kFunctionFcoe;
inline constexpr uint16_t kCorraIscsiDeviceId = kDeviceIdsCorra.first + kFunctionIscsi;
inline constexpr uint16_t kDorvanNicDeviceId = kDeviceIdsDorvan.first + kFunctionNic;
inline constexpr uint16_t kDorvanFcoeDeviceId = kDeviceIdsDorvan.first + kFunctionFcoe;
/// The Corra FCoE boot code is stamped with the family's fifth (last) device ID.
inline constexpr uint16_t kCorraLastDeviceId = kDeviceIdsCorra.last;
static_assert(kK7KIscsiDeviceId == kModelY512 && kBrisaIscsiDeviceId == kModelY623 &&
              kCorraIscsiDeviceId == kModelY734);

// The device-kind tests: 1 or 0 for a PCI device ID.
uint32_t oxfuIsK7KDevice(uint32_t deviceId);
uint32_t oxfuIsBrisaDevice(uint32_t deviceId);  ///< also the Brisa FC device ID
uint32_t oxfuIsCorraDevice(uint32_t deviceId);
uint32_t oxfuIsDorvanDevice(uint32_t deviceId);
uint32_t oxfuIsNICDevice(uint32_t deviceId);    ///< low nibble 0
uint32_t oxfuIsFCOEDevice(uint32_t deviceId);   ///< low nibble 1
uint32_t oxfuIsISCSIDevice(uint32_t deviceId);  ///< low nibble 2
uint32_t oxfuIsRDMADevice(uint32_t deviceId);   ///< low nibble 3
uint32_t oxfuIsFCDevice(uint32_t deviceId);     ///< the Brisa FC device ID only

/// The converged chip families that the flash-update library tells apart.
enum class OxfuFamily : uint8_t { kNone, kK7K, kBrisa, kCorra, kDorvan };

/// The family of a device ID by the tests above, tested K7K, Brisa, Corra, Dorvan.
OxfuFamily oxfuFamilyOf(uint32_t deviceId);
