// The flash-update library's signatures, markers and process-wide binding state.
#include "base/trace.h"
#include "oxfu/board_config.h"
#include "oxfu/boot_personalise.h"
#include "oxfu/flash_update.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"
#include "oxfu/region_writers.h"

const char ILT_HEADER[5] = "OXFM";
const char ILT_HEADER2[5] = "OXLT";
const char kFltLocatorSignature[5] = "OXFT";
const char kPciDataSignature[5] = "PCIR";
const char* const kOlderChipFirmwareNames[2] = {"(4010 firmware)", "(4020 firmware)"};
const char kOxcDefaultsMarker[7] = "MEOXC ";
const char kSvidMark[5] = "SVID";
const char kMultiBootMarker[5] = "OXMB";
const char kMacAddressItem[] = "MAC_ADDRESS_";
const char kSubsystemIdsItem[] = "SUBVEND_SUBDEV_";
const char kDeviceIdItem[] = "DEVICE_ID_";
const char kChecksumItem[] = "CHECKSUM";

// The two FC chip generations: their chip-type characters and PCI device IDs.
const FcChipGeneration kOlderFcGeneration{"40", {0x4010, 0x4020}, 2};
const FcChipGeneration kNewerFcGeneration{"41", {0x4110, 0}, 1};

DeviceUpdateFunctions_t gDeviceUpdateFunctions[kDeviceUpdateSlots] = {};
int32_t gDeviceUpdateFunctionCount = 0;
OxfuLogMessage g_oxfuLogMsg = nullptr;

const uint32_t kIscsiBindingDeviceIds[3] = {kK7KIscsiDeviceId, kBrisaIscsiDeviceId,
                                            kCorraIscsiDeviceId};

const LogLevelRow kLogLevelMap[5] = {
    {kOxfuDetail, kDevTrace}, {kOxfuInfo, kDevRefusal}, {kOxfuWarning, kDevWarning},
    {kOxfuError, kDevError},  {kOxfuSilent, 0},
};

const char kNoRevisionText[] = "UNKNOWN";
const char kRevisionSeparator[] = ", ";
const char kDorvanRevision2Text[] = "A1";
const char kFcRevisionText[] = "NA";

namespace {
constexpr ChipRevisionName kRevisionNames[] = {
    {1, "A0"}, {2, "B0"}, {84, "B0"}, {85, "B1"}, {88, "C0"}, {92, "D0"},
};
}  // namespace

std::span<const ChipRevisionName> chipRevisionNames() { return kRevisionNames; }

const char* chipRevisionName(uint16_t revision) {
  for (const ChipRevisionName& row : kRevisionNames) {
    if (row.revision == revision) return row.name;
  }
  return nullptr;
}
