// The copy of one field between a firmware block and an API record, shared by the record
// translations. The block is little-endian unless the kind says otherwise; the API record holds
// host-order values, which on the hosts served (base/bytes.h) is the same order.
#pragma once

#include <cstdint>

#include "base/bytes.h"

namespace fieldcopy {

enum class Kind : uint8_t {
  kU8,
  kU16,
  kU16BigEndian,
  kU32,
  kBytes,
  kAddress,          ///< the block's 4 or 16 bytes and an `ISCSIIPADDR` typed by that size
  kReadOnlyAddress,  ///< the same, never written into the block
};

/// An API field the form does not have.
inline constexpr uint16_t kNoField = 0xFFFF;

/// A field of a block: the block, where the field lies, its size there and its kind.
struct Place {
  MutableBytes block;
  uint32_t offset;
  uint32_t size;
  Kind kind;
};

/// Copies the field into the API record at offset `at`.
void toApi(const Place& field, MutableBytes record, uint32_t at);
/// Copies the API record's field at offset `at` into the block.
void toDevice(const Place& field, Bytes record, uint32_t at);

}  // namespace fieldcopy
