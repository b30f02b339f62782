// The walk over an update's regions that the family drivers and the comparison share, the check
// that every component fits the flash regions it goes to, and the assembly of one region's bytes.
#include <algorithm>

#include "oxfu/family_update.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

/// The "Updating Region" line of each family's driver.
void logUpdatingRegion(const FamilyUpdate& family, const char* name, const ILT_Region_t& region) {
  switch (family.family) {
    case OxfuFamily::kK7K:
      oxfuLogMessage(kOxfuDetail, "%s: Updating Region 0x%x...  ChipRevision 0x%x", name,
                     region.RegionType, region.chipRevision);
      break;
    case OxfuFamily::kCorra:
      oxfuLogMessage(kOxfuDetail,
                     "%s: Updating Region 0x%x... ILTRegion->chipRevision=0x%x "
                     "ILTRegion->size=0x%x ILTRegion->offset=0x%x",
                     name, region.RegionType, region.chipRevision, iltRegionSize(region),
                     iltRegionOffset(region));
      break;
    default:
      oxfuLogMessage(kOxfuDetail, "%s: Updating Region 0x%x...  ILTRegion->chipRevision=0x%x", name,
                     region.RegionType, region.chipRevision);
      oxfuLogMessage(kOxfuDetail, "%s: ILTRegion->sizeLow=0x%x ILTRegion->sizeHigh=0x%x", name,
                     region.sizeLow, region.sizeHigh);
      break;
  }
}

/// The number of region entries a walk visits: the header's count less the header itself.
int32_t walkedEntries(Bytes image) {
  const uint16_t entries = oxfuILT_Header_GetNumOfRegionEntries(image);
  return entries == 0 ? 0 : entries - 1;
}

}  // namespace

uint32_t walkUpdateRegions(const FamilyUpdate& family, const char* name,
                           std::span<const uint32_t> sequence, Bytes combined,
                           uint16_t chipRevision, uint16_t cardType, const OXFU_FLT_LIST& list,
                           const RegionVisitor& visit) {
  const int32_t entries = walkedEntries(combined);
  uint32_t status = OXFU_STATUS_SUCCESS;
  for (size_t step = 0; step < sequence.size() && status == OXFU_STATUS_SUCCESS; ++step) {
    const uint32_t code = sequence[step];
    oxfuLogMessage(kOxfuDetail, "%s: uCurRegion sequence %d=0x%x", name, int(step), code);
    for (int32_t index = 0; index < entries && status == OXFU_STATUS_SUCCESS; ++index) {
      const std::optional<ILT_Region_t> region = oxfuILT_Region_GetRegionByIndex(combined, index);
      if (!region) break;
      if (region->RegionType != code) {
        oxfuLogMessage(kOxfuDetail, "%s: Skipping ILT region 0x%x", name, region->RegionType);
        continue;
      }
      if (region->chipRevision != 0 && region->chipRevision != chipRevision) {
        oxfuLogMessage(kOxfuDetail,
                       "%s: Skipping ILT region 0x%x - invalid chiprevision 0x%x, sb 0x%x )", name,
                       region->RegionType, region->chipRevision, chipRevision);
        continue;
      }
      if (!oxfuCardTypeCompare(region->cardTypeMask, cardType)) continue;
      logUpdatingRegion(family, name, *region);
      const RegionRow* row = findRegionRow(family, code);
      for (const OxfuFltRegion& flash : fltRegions(list)) {
        if (flash.code != code) continue;
        status = visit(RegionVisit{row, *region, flash});
        if (status != OXFU_STATUS_SUCCESS) break;
      }
    }
  }
  return status;
}

uint32_t assembleRegionBuffer(Bytes combined, const ILT_Region_t& region, bool appendTable,
                              MutableBytes buffer) {
  const std::optional<Bytes> component = iltComponent(combined, region);
  const uint32_t table = appendTable ? oxfuILT_Header_GetTableLength(combined) : 0;
  if (!component || !fits(combined, 0, table) ||
      !fits(buffer, 0, uint64_t{component->size()} + table)) {
    return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  }
  std::fill(buffer.begin(), buffer.end(), 0xFF);
  copyBytes(buffer, *component);
  copyBytes(buffer.subspan(component->size()), combined.first(table));
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuCheckRegionFit(const FamilyUpdate& family, Bytes image, uint16_t cardType,
                            uint16_t chipRevision, const OXFU_FLT_LIST& list) {
  const std::vector<uint32_t> sequence = updateSequence(family, chipRevision, false);
  const uint32_t tableLength = oxfuILT_Header_GetTableLength(image);
  const int32_t entries = walkedEntries(image);
  uint32_t status = OXFU_STATUS_SUCCESS;
  for (int32_t index = 0; index < entries; ++index) {
    const std::optional<ILT_Region_t> region = oxfuILT_Region_GetRegionByIndex(image, index);
    if (!region) break;
    // Only what the family writes lands in a region: its rows, for the codes of its sequence.
    const RegionRow* row = findRegionRow(family, region->RegionType);
    if (row == nullptr || !iltRegionApplies(*region, chipRevision, cardType) ||
        std::find(sequence.begin(), sequence.end(), region->RegionType) == sequence.end()) {
      continue;
    }
    const uint64_t needed =
        uint64_t{iltRegionSize(*region)} + (row->tableAppended ? tableLength : 0);
    for (const OxfuFltRegion& flash : fltRegions(list)) {
      if (flash.code != region->RegionType || needed <= flash.size) continue;
      oxfuLogMessage(kOxfuWarning,
                     "oxfuCheckRegionFit() Region (0x%x) entry %d needs %llu bytes, more than "
                     "its FLT region size [%u]",
                     region->RegionType, int(index), static_cast<unsigned long long>(needed),
                     flash.size);
      status = OXFU_STATUS_INCORRECT_FLASH_IMAGE;
    }
  }
  return status;
}
