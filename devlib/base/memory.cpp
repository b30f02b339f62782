// The memory functions of the device library.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/trace.h"
#include "base/utilities.h"

namespace {

// The fill patterns of pointers that were never set.
constexpr uint32_t kUninitialisedFill = 0xCCCCCCCC;
constexpr uint32_t kUnsetFill = 0xFFFFFFFF;

uint32_t lowWord(const void* pointer) { return uint32_t(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

void* ioxutil_Malloc(size_t size) {
  if (size == 0) {
    DEV_WARNING("**Attempted to allocate ZERO bytes - returning NULL...\n");
    return nullptr;
  }
  void* block = malloc(size);
  if (block == nullptr) {
    DEV_WARNING("**Attempted to allocate %d bytes failed - OUT OF MEMORY - returning NULL...\n",
                int(size));
  }
  return block;
}

void* ioxutil_ZMalloc(size_t size) {
  void* block = ioxutil_Malloc(size);
  if (block != nullptr) memset(block, 0, size);
  return block;
}

void ioxutil_Free(void* pointer) {
  if (pointer == nullptr) {
    DEV_WARNING("CoreFree: Attempted to free NULL pointer...\n");
  } else if (lowWord(pointer) == kUninitialisedFill) {
    DEV_WARNING("CoreFree: Attempted to free uninitialized pointer...\n");
  } else {
    free(pointer);
  }
}

void ioxutil_PtrFree(void** pointer) {
  if (pointer == nullptr || *pointer == nullptr) {
    DEV_WARNING("CoreFree: Attempted to free NULL pointer...\n");
  } else if (lowWord(*pointer) == kUninitialisedFill || lowWord(*pointer) == kUnsetFill) {
    DEV_WARNING("CoreFree: Attempted to free UnInitialized pointer...\n");
  } else {
    free(*pointer);
    *pointer = nullptr;
  }
}
