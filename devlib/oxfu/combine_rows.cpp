// The dispatcher table of each chip family: the copy operation of each region code, the device ID
// stamped into its boot code, and its failure code.
#include <array>

#include "oxfu/image_combination.h"

namespace {

using P = ComponentCopy;

constexpr std::array kK7KRows = {
    CombineRow{kRegionFcoeBootK7K, P::kK7KFcoeBootCode, kK7KFcoeDeviceId, kCombineBootCode,
               "K7K FCOE Bootcode"},
    CombineRow{kRegionNicBoot, P::kK7KNicBootCode, kNoStampedId, kCombineOther, "K7K NIC Bootcode"},
    CombineRow{kRegionIscsiBoot, P::kK7KIscsiBootCode, kK7KIscsiDeviceId, kCombineIscsiBootCode,
               "K7K iSCSI Bootcode"},
    CombineRow{kRegionCrbInit, P::kCrbInit, kNoStampedId, kCombineOther, "K7K CRBInit"},
    CombineRow{kRegionBoardConfig, P::kBoardConfig, kNoStampedId, kCombineOther,
               "K7K Board Config"},
    CombineRow{kRegionBootLoader, P::kBootLoader, kNoStampedId, kCombineOther, "K7K BootLoader"},
    CombineRow{kRegionPegtune, P::kPegtune, kNoStampedId, kCombineOther, "K7K PegTune"},
    CombineRow{kRegionFirmwareK7K84, P::kFirmware, kNoStampedId, kCombineFirmware, "K7K Firmware"},
    CombineRow{kRegionFirmware, P::kFirmware, kNoStampedId, kCombineFirmware, "K7K Firmware"},
    CombineRow{kRegionK7KFunction0Boot, P::kK7KNicBootCode, kNoStampedId, kCombineBootCode,
               "K7K Function 0 Bootcode"},
    CombineRow{kRegionK7KFunction1Boot, P::kK7KNicBootCode, kNoStampedId, kCombineBootCode,
               "K7K Function 1 Bootcode"},
    CombineRow{kRegionK7KFunction2Boot, P::kK7KNicPartition, kNoStampedId, kCombineBootCode,
               "K7K Function 2 Bootcode"},
    CombineRow{kRegionK7KFunction3Boot, P::kK7KNicPartition, kNoStampedId, kCombineBootCode,
               "K7K Function 3 Bootcode"},
    CombineRow{kRegionK7KFunction4Boot, P::kK7KIscsiBootCode, kK7KIscsiDeviceId, kCombineBootCode,
               "K7K Function 4 Bootcode"},
    CombineRow{kRegionK7KFunction5Boot, P::kK7KIscsiBootCode, kK7KIscsiDeviceId, kCombineBootCode,
               "K7K Function 5 Bootcode"},
    CombineRow{kRegionK7KFunction6Boot, P::kK7KFcoeBootCode, kK7KFcoeDeviceId, kCombineBootCode,
               "K7K Function 6 Bootcode"},
    CombineRow{kRegionK7KFunction7Boot, P::kK7KFcoeBootCode, kK7KFcoeDeviceId, kCombineBootCode,
               "K7K Function 7 Bootcode"},
};

constexpr std::array kBrisaRows = {
    CombineRow{kRegionFcFirmware, P::kFirmware, kNoStampedId, kCombineFirmware,
               "Brisa FC Firmware"},
    CombineRow{kRegionFcoeBootK7K, P::kBrisaFcoeBootCode, kDeviceIdBrisaFc, kCombineIscsiBootCode,
               "Brisa FC Bootcode"},
    CombineRow{kRegionNicBoot, P::kBrisaNicBootCode, kNoStampedId, kCombineOther,
               "Brisa NIC Bootcode"},
    CombineRow{kRegionIscsiBoot, P::kBrisaIscsiBootCode, kBrisaIscsiDeviceId, kCombineIscsiBootCode,
               "Brisa iSCSI Bootcode"},
    CombineRow{kRegionCrbInit, P::kCrbInit, kNoStampedId, kCombineOther, "Brisa CRBInit"},
    CombineRow{kRegionBootLoader, P::kBootLoader, kNoStampedId, kCombineOther, "Brisa BootLoader"},
    CombineRow{kRegionPegtune, P::kPegtune, kNoStampedId, kCombineOther, "Brisa PegTune"},
    CombineRow{kRegionFirmware, P::kFirmware, kNoStampedId, kCombineFirmware, "Brisa Firmware"},
    CombineRow{kRegionFcoeBoot, P::kBrisaFcoeBootCode, kBrisaFcoeDeviceId, kCombineBootCode,
               "Brisa FCOE Bootcode"},
    CombineRow{kRegionFcoeFirmware, P::kFirmware, kNoStampedId, kCombineFirmware,
               "Brisa FCOE Firmware"},
};

constexpr std::array kCorraRows = {
    CombineRow{kRegionNicBoot, P::kBrisaNicBootCode, kNoStampedId, kCombineOther,
               "Corra NIC Bootcode"},
    CombineRow{kRegionIscsiBoot, P::kBrisaIscsiBootCode, kCorraIscsiDeviceId, kCombineIscsiBootCode,
               "Corra iSCSI Bootcode"},
    CombineRow{kRegionCrbInit, P::kCrbInit, kNoStampedId, kCombineOther, "Corra CRBInit"},
    CombineRow{kRegionBoardConfig, P::kBoardConfig, kNoStampedId, kCombineOther,
               "Corra Board Config"},
    CombineRow{kRegionBootLoader, P::kBootLoader, kNoStampedId, kCombineOther, "Corra BootLoader"},
    CombineRow{kRegionPegtune, P::kPegtune, kNoStampedId, kCombineOther, "Corra PegTune"},
    CombineRow{kRegionFirmware, P::kFirmware, kNoStampedId, kCombineFirmware, "Corra Firmware"},
    CombineRow{kRegionFcoeBoot, P::kBrisaFcoeBootCode, kCorraLastDeviceId, kCombineBootCode,
               "Corra FCOE Bootcode"},
    CombineRow{kRegionMinidumpTemplate, P::kGeneric, kNoStampedId, kCombineBootCode,
               "Corra Minidump Template"},
    CombineRow{kRegionResetSequence, P::kGeneric, kNoStampedId, kCombineBootCode,
               "Corra Reset Sequence"},
};

}  // namespace

std::span<const CombineRow> combineRows(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kK7K:
      return kK7KRows;
    case OxfuFamily::kBrisa:
      return kBrisaRows;
    case OxfuFamily::kCorra:
      return kCorraRows;
    case OxfuFamily::kDorvan:
    case OxfuFamily::kNone:
      break;
  }
  return {};
}

const CombineRow* findCombineRow(OxfuFamily family, uint8_t code) {
  for (const CombineRow& row : combineRows(family)) {
    if (row.code == code) return &row;
  }
  return nullptr;
}
