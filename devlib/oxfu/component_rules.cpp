// The validator table of each chip family: the check of each region code, the name the logs give
// it, and its failure code.
#include <array>

#include "oxfu/component_validators.h"

namespace {

using C = ComponentCheck;

constexpr std::array kDorvanRules = {
    ComponentRule{kRegionFcFirmware, "UNCPMPRESSED_FW_FCOE", C::kRiscFirmware, kRiscKindDorvanFcoe,
                  kFailDorvanFcoeFirmware},
    ComponentRule{kRegionFcoeBootK7K, "BOOT_CODE_FCOE", C::kFcoeBootCode, kDorvanFcoeDeviceId,
                  kFailBootCode},
    ComponentRule{kRegionNicBoot, "NIC_BOOT_CODE_FCOE", C::kNicBootCode, kDorvanNicDeviceId,
                  kFailNicBootCode},
    ComponentRule{kRegionMpiFirmware, "MPI_RISC_FW_FCOE", C::kMpiFirmware, 0, kFailMpi},
    ComponentRule{kRegionMpiConfig, "MPI_CONFIG_PARAMS", C::kMpiConfig, 0, kFailMpi},
    ComponentRule{kRegionEdcPhyFirmware, "EDC_PHY_FW_FCOE", C::kEdcFirmware, 0, kFailEdcFirmware},
};

constexpr std::array kK7KRules = {
    ComponentRule{kRegionFcoeBootK7K, "K7K_BOOT_CODE_FCOE", C::kK7KFcoeBootCode, kK7KFcoeDeviceId,
                  kFailBootCode},
    ComponentRule{kRegionNicBoot, "K7K_BOOT_CODE_NIC", C::kK7KNicBootCode, kK7KNicDeviceId,
                  kFailNicBootCode},
    ComponentRule{kRegionIscsiBoot, "K7K_BOOT_CODE_ISCSI", C::kK7KIscsiBootCode, kK7KIscsiDeviceId,
                  kFailBootCode},
    ComponentRule{kRegionCrbInit, "REGION_K7K_CRBINIT", C::kCrbInit, 0, kFailCrbInit},
    ComponentRule{kRegionBoardConfig, "K7K_BOARD_CONFIG", C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionBootLoader, "K7K_BOOTLOADER", C::kBootLoader, 0, kFailBootLoader},
    ComponentRule{kRegionPegtune, "K7K_PEGTUNE", C::kPegtune, 0, kFailPegtune},
    ComponentRule{kRegionFirmwareK7K84, "K7K_FW_IMAGE", C::kConvergedFirmware, 0, kFailFirmware},
    ComponentRule{kRegionVpd, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionFirmware, "K7K_C0_FW_IMAGE", C::kConvergedFirmware, 0, kFailFirmware},
};

constexpr std::array kBrisaRules = {
    ComponentRule{kRegionFcFirmware, "OPT_ROM_REGION_BRISA_FW_IMAGE_FC", C::kRiscFirmware,
                  kRiscKindBrisaFc, kFailFirmware},
    ComponentRule{kRegionFcoeBootK7K, "OPT_ROM_REGION_BRISA_BOOT_CODE_FC", C::kBrisaFcBootCode,
                  kDeviceIdBrisaFc, kFailBootCode},
    ComponentRule{kRegionFcPort0Vpd, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionFcPort1Vpd, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionVpd, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionNicBoot, "OPT_ROM_REGION_BRISA_BOOT_CODE_NIC", C::kBrisaNicBootCode,
                  kBrisaNicDeviceId, kFailNicBootCode},
    ComponentRule{kRegionIscsiBoot, "OPT_ROM_REGION_BRISA_BOOT_CODE_ISCSI", C::kBrisaIscsiBootCode,
                  kBrisaIscsiDeviceId, kFailBootCode},
    ComponentRule{kRegionCrbInit, "OPT_ROM_REGION_BRISA_CRBINIT", C::kCrbInit, 0, kFailCrbInit},
    ComponentRule{kRegionBootLoader, "OPT_ROM_REGION_BRISA_BOOTLOADER", C::kBootLoader, 0,
                  kFailBootLoader},
    ComponentRule{kRegionPegtune, "OPT_ROM_REGION_BRISA_PEGTUNE", C::kPegtune, 0, kFailPegtune},
    ComponentRule{kRegionFirmware, "OPT_ROM_REGION_BRISA_FW_IMAGE", C::kConvergedFirmware, 0,
                  kFailFirmware},
    ComponentRule{kRegionFcoeBoot, "OPT_ROM_REGION_BRISA_BOOT_CODE_FCOE", C::kBrisaFcoeBootCode,
                  kBrisaFcoeDeviceId, kFailBootCode},
    ComponentRule{kRegionFcoeFirmware, "OPT_ROM_REGION_BRISA_FW_IMAGE_FCOE", C::kRiscFirmware,
                  kRiscKindBrisaFcoe, kFailFirmware},
};

constexpr std::array kCorraRules = {
    ComponentRule{kRegionNicBoot, "OPT_ROM_REGION_CORRA_BOOT_CODE_NIC", C::kBrisaNicBootCode,
                  kCorraNicDeviceId, kFailNicBootCode},
    ComponentRule{kRegionIscsiBoot, "OPT_ROM_REGION_CORRA_BOOT_CODE_ISCSI", C::kBrisaIscsiBootCode,
                  kCorraIscsiDeviceId, kFailBootCode},
    ComponentRule{kRegionCrbInit, "OPT_ROM_REGION_CORRA_CRBINIT", C::kCrbInit, 0, kFailCrbInit},
    ComponentRule{kRegionBoardConfig, "OPT_ROM_REGION_CORRA_BOARD_CONFIG", C::kNone, 0,
                  kValidatorPassed},
    ComponentRule{kRegionBootLoader, "OPT_ROM_REGION_CORRA_BOOTLOADER", C::kBootLoader, 0,
                  kFailBootLoader},
    ComponentRule{kRegionPegtune, "OPT_ROM_REGION_CORRA_PEGTUNE", C::kPegtune, 0, kFailPegtune},
    ComponentRule{kRegionFirmware, "OPT_ROM_REGION_CORRA_FW_IMAGE", C::kConvergedFirmware, 0,
                  kFailFirmware},
    ComponentRule{kRegionFcoeBoot, "OPT_ROM_REGION_CORRA_BOOT_CODE_FCOE", C::kBrisaFcoeBootCode,
                  kCorraFcoeDeviceId, kFailBootCode},
    ComponentRule{kRegionVpd, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionMinidumpTemplate, nullptr, C::kNone, 0, kValidatorPassed},
    ComponentRule{kRegionResetSequence, nullptr, C::kNone, 0, kValidatorPassed},
};

}  // namespace

std::span<const ComponentRule> componentRules(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kDorvan:
      return kDorvanRules;
    case OxfuFamily::kK7K:
      return kK7KRules;
    case OxfuFamily::kBrisa:
      return kBrisaRules;
    case OxfuFamily::kCorra:
      return kCorraRules;
    case OxfuFamily::kNone:
      break;
  }
  return {};
}

const ComponentRule* findComponentRule(OxfuFamily family, uint8_t code) {
  for (const ComponentRule& rule : componentRules(family)) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
}
