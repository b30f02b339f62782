// The writers through which the K7K driver sends a region to the card, and the read of a card's
// regions by code.
#include <algorithm>
#include <array>

#include "oxfu/binding_calls.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/region_writers.h"

namespace {

/// The codes the FC writer takes besides the firmware code of the chip revision.
constexpr std::array<uint32_t, 6> kFcWriterCodes = {
    kRegionBootLoader,  kRegionCrbInit,   kRegionPegtune,
    kRegionFcoeBootK7K, kRegionIscsiBoot, kRegionVpd,
};
constexpr std::array<uint32_t, 3> kEthernetWriterCodes = {
    kRegionNicBoot,
    kRegionK7KFunction2Boot,
    kRegionK7KFunction3Boot,
};

/// The firmware code the FC writer takes: 0x74 on revision 84, 0x97 on any other.
uint32_t fcWriterFirmware(uint16_t chipRevision) {
  return chipRevision == kChipRevisionFirmware74 ? kRegionFirmwareK7K84 : kRegionFirmware;
}

template <size_t N>
bool holds(const std::array<uint32_t, N>& codes, uint32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

uint32_t writeRegion(void* context, int32_t entry, Bytes buffer, uint32_t code) {
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  if (functions == nullptr || functions->WriteFlashRegion == nullptr) return OXFU_STATUS_FAIL;
  return functions->WriteFlashRegion(context, code, static_cast<uint32_t>(buffer.size()),
                                     buffer.data());
}

uint32_t fcOptionRom(void* context, int32_t entry, uint16_t chipRevision, Bytes buffer,
                     uint32_t code) {
  if (buffer.data() == nullptr) return OXFU_STATUS_FAIL;
  if (!holds(kFcWriterCodes, code) && code != fcWriterFirmware(chipRevision)) {
    return OXFU_STATUS_FAIL;
  }
  oxfuLogMessage(kOxfuDetail, "FCUpdateK7KOptionRom: Updating Region=%x Size=0x%x to HBA port...",
                 code, static_cast<uint32_t>(buffer.size()));
  return writeRegion(context, entry, buffer, code);
}

}  // namespace

uint32_t oxfuFCUpdateK7KOptionRom(void* context, int32_t entry, uint16_t chipRevision, Bytes buffer,
                                  uint32_t code) {
  return fcOptionRom(context, entry, chipRevision, buffer, code);
}

uint32_t oxfuFCUpdateBrisaOptionRom(void* context, int32_t entry, uint16_t chipRevision,
                                    Bytes buffer, uint32_t code) {
  return fcOptionRom(context, entry, chipRevision, buffer, code);
}

uint32_t oxfuEthernetUpdateK7KOptionRom(void* context, int32_t entry, Bytes buffer, uint32_t code) {
  if (buffer.data() == nullptr || !holds(kEthernetWriterCodes, code)) return OXFU_STATUS_SUCCESS;
  oxfuLogMessage(kOxfuDetail, "EthernetUpdateK7KOptionRom: Updating Region=%x Size=0x%x...", code,
                 static_cast<uint32_t>(buffer.size()));
  return writeRegion(context, entry, buffer, code);
}

uint32_t oxfuGetHBAOptionROMInfos(void* context, int32_t entry, MutableBytes buffer,
                                  uint32_t code) {
  const DeviceUpdateFunctions_t* functions = bindingEntry(entry);
  OwnedFltList list;
  if (functions == nullptr || fetchFlashLayout(*functions, context, &list) != LayoutFetch::kRead) {
    oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: oxfuGetFlashLayoutTable() failed");
    return OXFU_STATUS_FAIL;
  }
  if (list->count == 0) {
    oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: No OptionROM Regions!");
    return OXFU_STATUS_ERROR_READ_CARD_FLASH;
  }
  oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: Number of Region Count: %d.",
                 int(list->count));
  const auto regions = fltRegions(*list);
  for (size_t index = 0; index < regions.size(); ++index) {
    const OxfuFltRegion& region = regions[index];
    if (region.code == code) {
      oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: Found Region=0x%x Size=0x%x (%d)",
                     region.code, region.size, int(region.size));
      break;
    }
    oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: Index=%d Region=0x%x Size=0x%x (%d)",
                   int(index), region.code, region.size, int(region.size));
  }
  for (const OxfuFltRegion& region : regions) {
    if (region.code != code) continue;
    // The caller's buffer holds what the caller knows of the region; a larger region would be
    // read past it.
    if (region.size > buffer.size() || functions->ReadFlashRegion == nullptr ||
        functions->ReadFlashRegion(context, code, region.size, buffer.data()) != 0) {
      oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: Unable to get Region Data!");
      return OXFU_STATUS_FAIL;
    }
    oxfuLogMessage(kOxfuDetail, "getHBAOptionROMInfos: Retrieve data completed successfully.");
  }
  return OXFU_STATUS_SUCCESS;
}
