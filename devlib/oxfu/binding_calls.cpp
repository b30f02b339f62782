// The update code's calls into one binding entry, and its cleared buffers.
#include "oxfu/binding_calls.h"

#include "base/utilities.h"
#include "oxfu/oxfu_utils.h"

const DeviceUpdateFunctions_t* bindingEntry(int32_t entry) {
  if (entry < 0 || entry >= gDeviceUpdateFunctionCount || entry >= kDeviceUpdateSlots) {
    return nullptr;
  }
  return &gDeviceUpdateFunctions[entry];
}

LayoutFetch fetchFlashLayout(const DeviceUpdateFunctions_t& functions, void* context,
                             OwnedFltList* list) {
  list->reset();
  if (functions.GetFlashLayoutTable == nullptr) return LayoutFetch::kFailed;
  OXFU_FLT_LIST* received = nullptr;
  uint32_t size = kFltSizeHint;
  const uint32_t status = functions.GetFlashLayoutTable(context, &received, &size);
  OwnedFltList owned(received);
  if (status != 0) return LayoutFetch::kFailed;
  // The regions are read through the list's own count: a size that does not cover them would
  // send the reads past the block.
  if (!owned || size < fltListBytes(0) ||
      uint64_t{size} < fltListBytes(0) + uint64_t{owned->count} * sizeof(OxfuFltRegion)) {
    return LayoutFetch::kEmptyResponse;
  }
  *list = std::move(owned);
  return LayoutFetch::kRead;
}

void BlockRelease::operator()(uint8_t* block) const { ioxutil_Free(block); }

// A request of 0 bytes still takes one, so that an empty region is no lack of memory.
OwnedBuffer::OwnedBuffer(size_t size)
    : block_(static_cast<uint8_t*>(oxfuZMalloc(size == 0 ? 1 : size))), size_(size) {}
