// The write order of each chip family, the family of a device, the size of the work buffer, and
// the status of a failed region by its code.
#include <algorithm>

#include "oxfu/family_update.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_status.h"

uint8_t k7kFirmwareRegion(uint16_t chipRevision) {
  if (chipRevision == kChipRevisionFirmware74) return kRegionFirmwareK7K84;
  if (chipRevision == kK7KRevisionFirmware97 || chipRevision >= kK7KRevisionsFrom) {
    return kRegionFirmware;
  }
  return kFirmwareOfRevision;
}

std::vector<uint32_t> updateSequence(const FamilyUpdate& family, uint16_t chipRevision,
                                     bool skipVpd) {
  std::vector<uint32_t> codes;
  const size_t kept = family.sequence.size() - (skipVpd ? family.skippableVpdCodes : 0);
  for (uint8_t code : family.sequence.first(kept)) {
    if (code == kFirmwareOfRevision) code = k7kFirmwareRegion(chipRevision);
    if (code != kFirmwareOfRevision) codes.push_back(code);
  }
  return codes;
}

namespace {

void copySequence(const std::vector<uint32_t>& codes, uint32_t* sequence, uint32_t* count) {
  const size_t kept = std::min<size_t>(codes.size(), kMaxSequence);
  if (sequence != nullptr) std::copy_n(codes.begin(), kept, sequence);
  if (count != nullptr) *count = static_cast<uint32_t>(kept);
}

}  // namespace

void oxfuInitK7KFlashUpdateSequence(uint32_t* sequence, uint32_t* count, uint16_t chipRevision,
                                    uint32_t skipVpd) {
  copySequence(updateSequence(kK7KUpdate, chipRevision, skipVpd != 0), sequence, count);
}

void oxfuInitBrisaFlashUpdateSequence(uint32_t* sequence, uint32_t* count, uint32_t skipVpd) {
  copySequence(updateSequence(kBrisaUpdate, 0, skipVpd != 0), sequence, count);
}

void oxfuInitCorraFlashUpdateSequence(uint32_t* sequence, uint32_t* count) {
  copySequence(updateSequence(kCorraUpdate, 0, false), sequence, count);
}

const FamilyUpdate* familyUpdateFor(uint32_t deviceId) {
  switch (oxfuFamilyOf(deviceId)) {
    case OxfuFamily::kK7K:
      return &kK7KUpdate;
    case OxfuFamily::kBrisa:
      return &kBrisaUpdate;
    case OxfuFamily::kCorra:
      return &kCorraUpdate;
    case OxfuFamily::kDorvan:
    case OxfuFamily::kNone:
      break;
  }
  return nullptr;
}

uint32_t workBufferSize(const FamilyUpdate& family, const OXFU_FLT_LIST& list) {
  uint32_t size = kBootWorkBufferMin;
  for (const OxfuFltRegion& region : fltRegions(list)) {
    const RegionRow* row = findRegionRow(family, region.code);
    if (row != nullptr && row->keepsOxcDefaults) size = std::max(size, region.size);
  }
  return size;
}

uint32_t oxfuGetUpdateErrorCode(uint32_t code, uint32_t deviceId) {
  for (const UpdateErrorRow& row : updateErrorCodes()) {
    if (row.code != code) continue;
    return row.brisaStatus != 0 && oxfuIsBrisaDevice(deviceId) ? row.brisaStatus : row.status;
  }
  return OXFU_STATUS_FAIL;
}

uint32_t oxfuCompareILTWithFLT(void*, int32_t, uint32_t, Bytes, const OXFU_FLT_LIST*) {
  return OXFU_STATUS_SUCCESS;
}
