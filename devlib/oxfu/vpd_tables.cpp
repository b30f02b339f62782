// The VPD fields a flash update rewrites and the descriptions of VPD keywords.
#include <array>

#include "oxfu/vpd_update.h"

namespace {

constexpr std::array kDescriptions = {
    VpdDescription{"PN", "Part Number"},
    VpdDescription{"00", "Description"},
    VpdDescription{"CC", "Custom Card Identification"},
    VpdDescription{"EC", "Engineering Date Code"},
    VpdDescription{"SN", "Serial Number"},
    VpdDescription{"V0", "Misc. Information"},
    VpdDescription{"V2", "Manufacturing Date Code"},
    VpdDescription{"MN", "Manufacturing Id"},
    VpdDescription{"RV", "Checksum & Reserved"},
    VpdDescription{"V1", "EFI Driver Version"},
    VpdDescription{"V3", "Firmware Version"},
    VpdDescription{"V4", "BIOS Version"},
    VpdDescription{"V5", "FCode Version"},
    VpdDescription{"YA", "Asset Tag"},
    VpdDescription{"RW", "Remaining RW Data"},
    VpdDescription{"RM", "Flash Image Version"},
    VpdDescription{"FF", "Flash Image Version"},
    VpdDescription{"V9", "Flash Image Version"},
    VpdDescription{"FN", "FRU Number"},
    VpdDescription{"FC", "FC Code"},
};

}  // namespace

const char kEmbeddedVersionPrefix[4] = "FFV";

const VpdVersionField kVpdVersionFields[4] = {
    {"V1", VpdVersionSource::kFcEfi, "UpdateK7KVpdRegion: New FCoE EFI Version=%s",
     "UpdateK7KVpdRegion: FC EFI Version field does not exist and not updated",
     "UpdateK7KVpdRegion: Failed to update FC EFI Version, status=%d"},
    {"V3", VpdVersionSource::kFirmware, "UpdateK7KVpdRegion: New FCoE Firmware Version=%s",
     "UpdateK7KVpdRegion: FCoE Firmware Version field does not exist and not updated",
     "UpdateK7KVpdRegion: Failed to update FC Firmware Version, status=%d"},
    {"V4", VpdVersionSource::kBios, "UpdateK7KVpdRegion: New FC BIOS Version=%s",
     "UpdateK7KVpdRegion: FC BIOS Version field does not exist and not updated",
     "UpdateK7KVpdRegion: Failed to update FC BIOS Version, status=%d"},
    {"V5", VpdVersionSource::kFCode, "UpdateK7KVpdRegion: New FC FCODE Version=%s",
     "UpdateK7KVpdRegion: FC FCODE Version field does not exist and not updated",
     "UpdateK7KVpdRegion: Failed to update FC FCODE Version, status=%d"},
};

std::span<const VpdDescription> vpdDescriptions() { return kDescriptions; }
