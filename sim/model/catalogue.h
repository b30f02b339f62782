// The adapter models that the simulated host knows, and the fixed facts of each: identity,
// firmware levels, flash size and where each flash area lies.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sim {

enum class Family : uint8_t { kJxxx, kK7K, kBrisa, kCorra };

/// One flash region of a converged adapter, as its flash layout table lists it.
struct FlashRegion {
  uint8_t code;
  uint32_t start;
  uint32_t length;
};

/// Where the areas of a first-generation adapter lie in its raw flash.
struct FirstGenMap {
  uint32_t bootCode;
  uint32_t rom;
  uint32_t initFw[2];  // per port
  uint32_t ddbs[2];    // per port: 64 entries of 512 bytes
  uint32_t chap[2];    // per port: 128 entries of 364 bytes
  uint32_t firmware1;
  uint32_t firmware2;
};

struct Model {
  std::string_view name;  // "Y512"
  int32_t code;           // also the PCI device ID of the iSCSI function
  Family family;
  uint8_t ports;
  uint16_t subSystemId;
  uint16_t boardId;  // as the firmware reports it
  uint8_t chipRevision;
  uint16_t firmware[4];             // running firmware version
  uint16_t optionRom[4];            // first generation: the option-ROM version
  std::string_view boardText;       // the board text the adapter stores
  std::string_view boardName;       // converged: the eight characters of the board information
  std::string_view chipType;        // first generation: the four characters at NVRAM 0
  std::string_view packageVersion;  // converged: the six digits of the flash package
  uint32_t flashSize;
  uint16_t maxRamDdbs;
  uint16_t maxFlashDdbs;
  uint16_t maxChapEntries;
};

inline constexpr uint16_t kSubVendorId = 0x4F58;
inline constexpr uint32_t kConvergedFlashSize = 8 * 1024 * 1024;
inline constexpr uint32_t kFirstGenFlashSize = 2 * 1024 * 1024;
inline constexpr uint32_t kNvramSize = 2048;

/// Every model, and the one that `name` names (nullptr when none).
std::span<const Model> models();
const Model* findModel(std::string_view name);

inline bool isConverged(const Model& model) { return model.family != Family::kJxxx; }

/// The flash layout of a converged family.
std::span<const FlashRegion> flashRegions(Family family);
/// The region of `code`, or nullptr.
const FlashRegion* findRegion(Family family, uint8_t code);

/// The raw-flash map of a first-generation model.
const FirstGenMap& firstGenMap(const Model& model);

// Region codes with a fixed use.
inline constexpr uint8_t kRegionParameters = 0x65;
inline constexpr uint8_t kRegionInitFw = 0x69;
inline constexpr uint8_t kRegionDdbs = 0x6A;
inline constexpr uint8_t kRegionChap = 0x63;
inline constexpr uint8_t kRegionVpd = 0x81;
inline constexpr uint8_t kRegionBoardConfig = 0x71;
inline constexpr uint8_t kRegionDcbx[4] = {0x76, 0x85, 0xA7, 0xA8};
inline constexpr uint8_t kRegionFirmware = 0x97;
/// The FCoE NVRAM of K7K physical port 0 and of every other port.
inline constexpr uint8_t kRegionFcoeNvram[2] = {0x15, 0x17};

/// The second port's initialise-firmware block lies this far into the region.
inline constexpr uint32_t kInitFwPortStride = 0x8000;
/// Boot settings in the parameter region: at 944 + 1024 × physical port.
inline constexpr uint32_t kBootSettingsOffset = 944;
inline constexpr uint32_t kBootSettingsStride = 1024;

// First-generation NVRAM.
inline constexpr uint32_t kNvramChipType = 0;
inline constexpr uint32_t kNvramBoardText = 8;  // also the 64-byte system-information layout
inline constexpr uint32_t kNvramBoardId = 24;
inline constexpr uint32_t kNvramOwnBlock = 0x8000;  // address bit: the port's own block
inline constexpr uint32_t kNvramPortBlock[2] = {0x200, 0x600};
inline constexpr uint32_t kNvramPortMac = 0x1EE;  // in the port's block: 1006 for port 0
inline constexpr uint32_t kNvramJ315Boot = 128;
inline constexpr uint32_t kNvramBootInBlock = 0x1B0;

}  // namespace sim
