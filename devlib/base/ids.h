// Model codes and PCI identifiers. They are placeholders, and they end up in stored files and
// update images: never change one.
#pragma once

#include <cstdint>

// A model code is also the PCI device ID of that model's iSCSI function.
inline constexpr int32_t kModelJ315 = 0x3315;
inline constexpr int32_t kModelJ327 = 0x3327;
inline constexpr int32_t kModelJ339 = 0x3339;
inline constexpr int32_t kModelY512 = 0x6102;
inline constexpr int32_t kModelY623 = 0x6202;
inline constexpr int32_t kModelY734 = 0x6302;

// Boards that are served as a J327.
inline constexpr int32_t kModelJ340 = 0x3340;
inline constexpr int32_t kModelJ342 = 0x3342;

// The leading hexadecimal digits of a 16-bit model code name its family.
inline constexpr uint16_t kFamilyJxxx = 0x3;
inline constexpr uint16_t kFamilyYxxx = 0x6;
inline constexpr uint16_t kFamilyY5xx = 0x61;
inline constexpr uint16_t kFamilyY6xx = 0x62;

inline constexpr uint16_t kVendorId = 0x4F58;

// Device IDs are also compared as text: they use the digits 0 to 9 only, and never 5 as the second.

/// Stands for every first-generation model in a boot image.
inline constexpr uint16_t kDeviceIdJxxxFamily = 0x3300;

/// The device IDs of the PCI functions of one chip family.
struct DeviceIdRange {
  uint16_t first;
  uint16_t last;

  constexpr bool holds(uint32_t id) const { return id >= first && id <= last; }
};

inline constexpr DeviceIdRange kDeviceIdsK7K{0x6100, 0x6103};
inline constexpr DeviceIdRange kDeviceIdsBrisa{0x6200, 0x6203};
inline constexpr DeviceIdRange kDeviceIdsCorra{0x6300, 0x6304};
inline constexpr DeviceIdRange kDeviceIdsDorvan{0x6900, 0x6901};
inline constexpr uint16_t kDeviceIdBrisaFc = 0x7201;
