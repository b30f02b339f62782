// The region tables of the three family drivers and what the skeleton does otherwise per family.
#include <array>

#include "oxfu/family_update.h"
#include "oxfu/oxfu_status.h"

namespace {

// code, progress, table appended, OXC defaults kept, failure status, writer, CRBinit rule, then
// the comparison's columns: compared, with the table, with the OXC defaults.
constexpr std::array kK7KRows = {
    RegionRow{kRegionBootLoader, OXFU_STEP_BOOT_LOADER, false, false,
              OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionCrbInit, OXFU_STEP_CRBINIT, false, false,
              OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kIgnoreFailureOnK7KIscsi, true, false, false},
    RegionRow{kRegionNicBoot, OXFU_STEP_NIC_BOOT_CODE, true, false,
              OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION, RegionWriter::kK7KEthernetOptionRom,
              CrbInitRule::kNone, true, true, false},
    RegionRow{kRegionIscsiBoot, OXFU_STEP_ISCSI_BOOT_CODE, true, false,
              OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionFcoeBootK7K, OXFU_STEP_FCOE_BOOT_CODE, true, true,
              OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionFirmwareK7K84, OXFU_STEP_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionFirmware, OXFU_STEP_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionPegtune, OXFU_STEP_PEGTUNE, false, false,
              OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION, RegionWriter::kK7KFcOptionRom,
              CrbInitRule::kNone, true, false, false},
};

constexpr std::array kBrisaRows = {
    RegionRow{kRegionBootLoader, OXFU_STEP_BOOT_LOADER, false, false,
              OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionCrbInit, OXFU_STEP_CRBINIT, false, false,
              OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kBrisa, true, false, false},
    RegionRow{kRegionNicBoot, OXFU_STEP_NIC_BOOT_CODE, true, false,
              OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, false},
    RegionRow{kRegionIscsiBoot, OXFU_STEP_ISCSI_BOOT_CODE, true, false,
              OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionFcoeBoot, OXFU_STEP_FCOE_BOOT_CODE, true, true,
              OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionFcoeBootK7K, OXFU_STEP_FC_BOOT_CODE, true, true,
              OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionFirmware, OXFU_STEP_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionFcoeFirmware, OXFU_STEP_FCOE_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FCOE_FIRMWARE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionFcFirmware, OXFU_STEP_FC_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FC_FIRMWARE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionPegtune, OXFU_STEP_PEGTUNE, false, false,
              OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
};

// Corra's failure statuses are those of oxfuGetUpdateErrorCode; the column repeats them.
constexpr std::array kCorraRows = {
    RegionRow{kRegionNicBoot, OXFU_STEP_NIC_BOOT_CODE, true, false,
              OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, false},
    RegionRow{kRegionFcoeBoot, OXFU_STEP_FCOE_BOOT_CODE, true, true,
              OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionIscsiBoot, OXFU_STEP_ISCSI_BOOT_CODE, true, true,
              OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, true, true},
    RegionRow{kRegionCrbInit, OXFU_STEP_CRBINIT, false, false,
              OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionBootLoader, OXFU_STEP_BOOT_LOADER, false, false,
              OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionPegtune, OXFU_STEP_PEGTUNE, false, false,
              OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionFirmware, OXFU_STEP_FIRMWARE, false, false,
              OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionMinidumpTemplate, OXFU_STEP_MINIDUMP_TEMPLATE, false, false,
              OXFU_STATUS_ERROR_UPDATE_MINIDUMP_TEMPLATE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
    RegionRow{kRegionResetSequence, OXFU_STEP_RESET_SEQUENCE, false, false,
              OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION, RegionWriter::kEntryWrite,
              CrbInitRule::kNone, true, false, false},
};

// The write orders; the VPD regions come last and are written by the VPD step.
constexpr std::array<uint8_t, 8> kK7KSequence = {
    kRegionFcoeBootK7K, kRegionIscsiBoot, kRegionNicBoot,      kRegionCrbInit,
    kRegionBootLoader,  kRegionPegtune,   kFirmwareOfRevision, kRegionVpd,
};
constexpr std::array<uint8_t, 13> kBrisaSequence = {
    kRegionFcoeBootK7K, kRegionNicBoot,    kRegionFcoeBoot,     kRegionIscsiBoot,  kRegionCrbInit,
    kRegionBootLoader,  kRegionPegtune,    kRegionFcoeFirmware, kRegionFcFirmware, kRegionFirmware,
    kRegionVpd,         kRegionFcPort0Vpd, kRegionFcPort1Vpd,
};
constexpr std::array<uint8_t, 10> kCorraSequence = {
    kRegionNicBoot,       kRegionFcoeBoot, kRegionIscsiBoot, kRegionCrbInit,
    kRegionBootLoader,    kRegionPegtune,  kRegionFirmware,  kRegionMinidumpTemplate,
    kRegionResetSequence, kRegionVpd,
};
static_assert(kBrisaSequence.size() <= kMaxSequence);

constexpr std::array kErrorCodes = {
    UpdateErrorRow{kRegionFcFirmware, OXFU_STATUS_ERROR_UPDATE_FC_FIRMWARE_REGION, 0},
    UpdateErrorRow{kRegionFcoeBootK7K, OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION,
                   OXFU_STATUS_ERROR_UPDATE_FC_BOOT_CODE_REGION},
    UpdateErrorRow{kRegionFcPort0Vpd, OXFU_STATUS_ERROR_UPDATE_VPD_REGION, 0},
    UpdateErrorRow{kRegionFcPort1Vpd, OXFU_STATUS_ERROR_UPDATE_VPD_REGION, 0},
    UpdateErrorRow{kRegionVpd, OXFU_STATUS_ERROR_UPDATE_VPD_REGION, 0},
    UpdateErrorRow{kRegionNicBoot, OXFU_STATUS_ERROR_UPDATE_NIC_BOOT_CODE_REGION, 0},
    UpdateErrorRow{kRegionIscsiBoot, OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION, 0},
    UpdateErrorRow{kRegionCrbInit, OXFU_STATUS_ERROR_UPDATE_CRBINIT_REGION, 0},
    UpdateErrorRow{kRegionBootLoader, OXFU_STATUS_ERROR_UPDATE_BOOT_CODE_REGION, 0},
    UpdateErrorRow{kRegionPegtune, OXFU_STATUS_ERROR_UPDATE_PEGTUNE_REGION, 0},
    UpdateErrorRow{kRegionFirmwareK7K84, OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, 0},
    UpdateErrorRow{kRegionFirmware, OXFU_STATUS_ERROR_UPDATE_FIRMWARE_REGION, 0},
    UpdateErrorRow{kRegionFcoeBoot, OXFU_STATUS_ERROR_UPDATE_FCOE_BOOT_CODE_REGION, 0},
    UpdateErrorRow{kRegionMinidumpTemplate, OXFU_STATUS_ERROR_UPDATE_MINIDUMP_TEMPLATE_REGION, 0},
    UpdateErrorRow{kRegionFcoeFirmware, OXFU_STATUS_ERROR_UPDATE_FCOE_FIRMWARE_REGION, 0},
    UpdateErrorRow{kRegionResetSequence, OXFU_STATUS_ERROR_UPDATE_RESET_SEQUENCE_REGION, 0},
};

}  // namespace

const FamilyUpdate kK7KUpdate{OxfuFamily::kK7K,
                              "oxfuFlashUpdateK7K",
                              kK7KRows,
                              kK7KSequence,
                              1,
                              OxcDefaultsRule::kInRegionBuffer,
                              VpdRule::kFirstVpdEntry,
                              false,
                              false,
                              false,
                              false};
const FamilyUpdate kBrisaUpdate{OxfuFamily::kBrisa,
                                "oxfuFlashUpdateBrisa",
                                kBrisaRows,
                                kBrisaSequence,
                                3,
                                OxcDefaultsRule::kInRegionBuffer,
                                VpdRule::kVpdAndFcPorts,
                                false,
                                false,
                                false,
                                false};
const FamilyUpdate kCorraUpdate{OxfuFamily::kCorra,
                                "oxfuFlashUpdateCorra",
                                kCorraRows,
                                kCorraSequence,
                                0,
                                OxcDefaultsRule::kInComponentLogged,
                                VpdRule::kEveryVpdEntry,
                                true,
                                true,
                                true,
                                true};

const FirmwareRange kCrbInitSkipFirmware[2] = {{5, 2, 14, 18}, {5, 6, 2, 2}};

std::span<const UpdateErrorRow> updateErrorCodes() { return kErrorCodes; }

const RegionRow* findRegionRow(const FamilyUpdate& family, uint32_t code) {
  for (const RegionRow& row : family.rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}
