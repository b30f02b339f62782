// The library's side of the binding: finding a device's entry, the flash layout list it hands out,
// and the region buffer built from that list.
#include "oxfu/oxfu_binding.h"

#include <new>

#include "base/utilities.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

void FltListRelease::operator()(OXFU_FLT_LIST* list) const { ioxutil_Free(list); }

const OxfuFltRegion* findFltRegion(const OXFU_FLT_LIST& list, uint32_t code) {
  for (const OxfuFltRegion& region : fltRegions(list)) {
    if (region.code == code) return &region;
  }
  return nullptr;
}

int32_t oxfuFindDeviceEntry(uint32_t deviceId) {
  for (int32_t entry = 0; entry < gDeviceUpdateFunctionCount && entry < kDeviceUpdateSlots;
       ++entry) {
    if (gDeviceUpdateFunctions[entry].deviceId != deviceId) continue;
    g_oxfuLogMsg = gDeviceUpdateFunctions[entry].LogMessage;
    return entry;
  }
  return -1;
}

uint32_t oxfuMakeFlashRegionBuffer(void* context, uint32_t deviceId, uint32_t code,
                                   ByteBuffer* buffer) {
  if (buffer == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  buffer->clear();
  const int32_t entry = oxfuFindDeviceEntry(deviceId);
  if (entry < 0 || gDeviceUpdateFunctions[entry].GetFlashLayoutTable == nullptr) {
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  OXFU_FLT_LIST* raw = nullptr;
  uint32_t size = 0;
  const uint32_t status = gDeviceUpdateFunctions[entry].GetFlashLayoutTable(context, &raw, &size);
  const OwnedFltList list(raw);
  if (status != OXFU_STATUS_SUCCESS) return status;
  // The list's count must agree with the size it came with before its regions are read.
  if (!list || size < sizeof(OXFU_FLT_LIST) ||
      list->count > (size - sizeof(OXFU_FLT_LIST)) / sizeof(OxfuFltRegion)) {
    oxfuLogMessage(kOxfuError, "oxfuMakeFlashRegionBuffer: invalid flash layout list of %u bytes",
                   size);
    return OXFU_STATUS_FAIL;
  }
  const OxfuFltRegion* region = findFltRegion(*list, code);
  if (region == nullptr || region->size == 0) {
    oxfuLogMessage(kOxfuDetail, "oxfuMakeFlashRegionBuffer: region 0x%x not in the flash layout",
                   code);
    return OXFU_STATUS_REGION_NOT_FOUND;
  }
  try {
    buffer->assign(region->size, 0);
  } catch (const std::bad_alloc&) {
    buffer->clear();
    oxfuLogMessage(kOxfuError, "oxfuMakeFlashRegionBuffer: no memory for region 0x%x of %u bytes",
                   code, region->size);
    return OXFU_STATUS_MALLOC_ERROR;
  }
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuReadFlashRegionBuffer(void* context, uint32_t deviceId, uint32_t code,
                                   ByteBuffer* buffer) {
  uint32_t status = oxfuMakeFlashRegionBuffer(context, deviceId, code, buffer);
  if (status != OXFU_STATUS_SUCCESS) return status;
  const int32_t entry = oxfuFindDeviceEntry(deviceId);
  const OxfuReadFlashRegion read = gDeviceUpdateFunctions[entry].ReadFlashRegion;
  status = read == nullptr ? uint32_t(OXFU_STATUS_FAIL)
                           : read(context, code, uint32_t(buffer->size()), buffer->data());
  if (status != OXFU_STATUS_SUCCESS) buffer->clear();
  return status;
}
