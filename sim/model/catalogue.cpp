/*
 * Holds constant tables of adapter models and flash layouts and looks entries up in them. A caller
 * finds a model by name, then uses its family to pick a list of flash regions or, for a
 * first-generation model, takes one of two raw-flash maps. The results are pointers, references
 * and spans into static arrays, so they stay valid for the whole run and nobody frees them. Both
 * searches scan from the front and return the first match.
 */
#include "model/catalogue.h"

#include <array>

#include "base/ids.h"

namespace sim {
namespace {

// One number serves as all three entry limits of the converged models and also sizes their target
// and CHAP regions below, so a change here moves the ends of those regions.
constexpr uint16_t kConvergedLimit = 512;

// The initialisers are positional, so values must follow the field order of Model. Converged rows
// leave the option-ROM version and chip type empty; first-generation rows leave the board name and
// package version empty. The package version repeats the first three firmware numbers as two
// digits each: 5, 6, 2 becomes 050602.
constexpr std::array kModels = {
    Model{"Y512",
          kModelY512,
          Family::kK7K,
          2,
          0x0210,
          37,
          88,
          {5, 4, 12, 0},
          {},
          "OXEY512",
          "OXEY512D",
          "",
          "050412",
          kConvergedFlashSize,
          kConvergedLimit,
          kConvergedLimit,
          kConvergedLimit},
    Model{"Y623",
          kModelY623,
          Family::kBrisa,
          2,
          0x0220,
          48,
          2,
          {5, 4, 12, 0},
          {},
          "OXEY623",
          "OXEY623D",
          "",
          "050412",
          kConvergedFlashSize,
          kConvergedLimit,
          kConvergedLimit,
          kConvergedLimit},
    Model{"Y734",
          kModelY734,
          Family::kCorra,
          2,
          0x0230,
          66,
          1,
          {5, 6, 2, 0},
          {},
          "OXEY734",
          "OXEY734D",
          "",
          "050602",
          kConvergedFlashSize,
          kConvergedLimit,
          kConvergedLimit,
          kConvergedLimit},
    Model{"J315",
          kModelJ315,
          Family::kJxxx,
          1,
          0x0110,
          2,
          3,
          {3, 0, 1, 49},
          {2, 1, 0, 4},
          "OXAJ315",
          "",
          "J315",
          "",
          kFirstGenFlashSize,
          512,
          64,
          128},
    Model{"J327",
          kModelJ327,
          Family::kJxxx,
          2,
          0x0120,
          8,
          4,
          {3, 0, 1, 49},
          {2, 1, 0, 4},
          "OXAJ327",
          "",
          "J327",
          "",
          kFirstGenFlashSize,
          256,
          64,
          128},
    Model{"J339",
          kModelJ339,
          Family::kJxxx,
          2,
          0x0130,
          21,
          5,
          {3, 0, 1, 49},
          {2, 1, 0, 4},
          "OXAJ339",
          "",
          "J339",
          "",
          kFirstGenFlashSize,
          256,
          64,
          128},
};

// Converged flash, 8 MB. The layout table itself lies at 0x3F1000, outside every region.
constexpr FlashRegion kBootLoader{0x72, 0x000000, 0x10000};
constexpr FlashRegion kCrbInit{0x70, 0x010000, 0x10000};
constexpr FlashRegion kPegtune{0x73, 0x020000, 0x10000};
constexpr FlashRegion kIscsiBoot{0x4F, 0x030000, 0x40000};
constexpr FlashRegion kNicBoot{0x2E, 0x070000, 0x40000};
constexpr FlashRegion kFcoeBootK7K{0x07, 0x0B0000, 0x40000};
constexpr FlashRegion kFcoeBoot{0xA2, 0x0F0000, 0x40000};
constexpr FlashRegion kParameters{kRegionParameters, 0x130000, 0x10000};
constexpr FlashRegion kInitFw{kRegionInitFw, 0x140000, 0x10000};
// 2 × 512 entries of 512 bytes take 0x80000, so the region ends at 0x1D0000, exactly where the
// CHAP region starts; a larger limit would make the two overlap.
constexpr FlashRegion kDdbs{kRegionDdbs, 0x150000, 2 * kConvergedLimit * 512};
// 2 × 512 entries of 364 bytes take 0x5B000, which ends at 0x22B000 and leaves 0x5000 spare before
// the first DCBX region.
constexpr FlashRegion kChap{kRegionChap, 0x1D0000, 2 * kConvergedLimit * 364};
constexpr FlashRegion kDcbx0{kRegionDcbx[0], 0x230000, 0x1000};
constexpr FlashRegion kDcbx1{kRegionDcbx[1], 0x231000, 0x1000};
constexpr FlashRegion kVpd{kRegionVpd, 0x234000, 0x1000};
constexpr FlashRegion kBoardConfig{kRegionBoardConfig, 0x235000, 0x2000};
constexpr FlashRegion kPortVpd0{0x14, 0x237000, 0x1000};
constexpr FlashRegion kPortVpd1{0x16, 0x238000, 0x1000};
// These two share their addresses with the port VPD regions above, which works because no family
// lists both pairs.
constexpr FlashRegion kFcoeNvram0{kRegionFcoeNvram[0], 0x237000, 0x1000};
constexpr FlashRegion kFcoeNvram1{kRegionFcoeNvram[1], 0x238000, 0x1000};
constexpr FlashRegion kMinidumpTemplate{0xA3, 0x240000, 0x10000};
constexpr FlashRegion kResetSequence{0xB1, 0x250000, 0x10000};
constexpr FlashRegion kFirmware{kRegionFirmware, 0x400000, 0x200000};
constexpr FlashRegion kFcFirmware{0x01, 0x600000, 0x100000};
constexpr FlashRegion kFcoeFirmware{0xA4, 0x700000, 0x100000};

constexpr std::array kK7KRegions = {kBootLoader,  kCrbInit,    kPegtune, kIscsiBoot,   kNicBoot,
                                    kFcoeBootK7K, kParameters, kInitFw,  kDdbs,        kChap,
                                    kDcbx0,       kDcbx1,      kVpd,     kBoardConfig, kFcoeNvram0,
                                    kFcoeNvram1,  kFirmware};
constexpr std::array kBrisaRegions = {
    kBootLoader,  kCrbInit,  kPegtune,  kIscsiBoot, kNicBoot,    kFcoeBootK7K, kFcoeBoot,
    kParameters,  kInitFw,   kDdbs,     kChap,      kDcbx0,      kDcbx1,       kVpd,
    kBoardConfig, kPortVpd0, kPortVpd1, kFirmware,  kFcFirmware, kFcoeFirmware};
constexpr std::array kCorraRegions = {
    kBootLoader,       kCrbInit,       kPegtune, kIscsiBoot, kNicBoot, kFcoeBoot, kParameters,
    kInitFw,           kDdbs,          kChap,    kDcbx0,     kDcbx1,   kVpd,      kBoardConfig,
    kMinidumpTemplate, kResetSequence, kFirmware};

// First-generation flash, 2 MB.
constexpr FirstGenMap kJ315Map{
    0x000000, 0x020000, {0x040000, 0x040000}, {0x050000, 0x050000}, {0x060000, 0x060000},
    0x080000, 0x140000};
// 64 target entries of 512 bytes fill 0x8000, so port 0's table at 0x0B0000 ends where port 1's
// begins.
constexpr FirstGenMap kJ327Map{
    0x000000, 0x080000, {0x0A0000, 0x0A8000}, {0x0B0000, 0x0B8000}, {0x040000, 0x050000},
    0x0C0000, 0x140000};

}  // namespace

std::span<const Model> models() { return kModels; }

const Model* findModel(std::string_view name) {
  for (const Model& model : kModels) {
    if (model.name == name) return &model;
  }
  return nullptr;
}

std::span<const FlashRegion> flashRegions(Family family) {
  switch (family) {
    case Family::kK7K:
      return kK7KRegions;
    case Family::kBrisa:
      return kBrisaRegions;
    case Family::kCorra:
      return kCorraRegions;
    // First-generation flash has no region table; the empty span makes findRegion return nullptr
    // for this family.
    case Family::kJxxx:
      break;
  }
  return {};
}

const FlashRegion* findRegion(Family family, uint8_t code) {
  for (const FlashRegion& region : flashRegions(family)) {
    if (region.code == code) return &region;
  }
  return nullptr;
}

const FirstGenMap& firstGenMap(const Model& model) {
  // The family is not checked: any code but J315, J339 included, gets the J327 map, so callers
  // must pass a first-generation model.
  return model.code == kModelJ315 ? kJ315Map : kJ327Map;
}

}  // namespace sim
