// What the update code does through one binding entry: find it, ask it for the adapter's flash
// layout list, and own the cleared buffers that its callbacks fill or write from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/bytes.h"
#include "oxfu/oxfu_binding.h"

/// The binding entry at index `entry`, or null for an index outside the filled entries.
const DeviceUpdateFunctions_t* bindingEntry(int32_t entry);

/// The size word handed to GetFlashLayoutTable before the call.
inline constexpr uint32_t kFltSizeHint = 16;

enum class LayoutFetch : uint8_t {
  kRead,           ///< `list` holds the adapter's list (its count may be 0)
  kFailed,         ///< the callback failed or is missing
  kEmptyResponse,  ///< no list, a size of 0, or a list that does not hold its own count
};
/// Asks the entry for the adapter's flash layout list; `list` owns it after kRead.
LayoutFetch fetchFlashLayout(const DeviceUpdateFunctions_t& functions, void* context,
                             OwnedFltList* list);

struct BlockRelease {
  void operator()(uint8_t* block) const;  ///< ioxutil_Free
};

/// A cleared block of memory of the device library, released at the end of its owner's scope.
class OwnedBuffer {
 public:
  OwnedBuffer() = default;
  /// `size` cleared bytes; empty (false) when memory is short.
  explicit OwnedBuffer(size_t size);

  explicit operator bool() const { return block_ != nullptr; }
  MutableBytes bytes() const { return {block_.get(), block_ ? size_ : 0}; }
  uint8_t* data() const { return block_.get(); }
  size_t size() const { return block_ ? size_ : 0; }

 private:
  std::unique_ptr<uint8_t[], BlockRelease> block_;
  size_t size_ = 0;
};
