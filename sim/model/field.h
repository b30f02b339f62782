// Bounded little-endian access to the simulator's byte buffers. A field that does not fit is left
// alone (a write) or reads as zero, so a short caller buffer never makes the model run past it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace sim {

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

inline bool fitsIn(size_t size, size_t offset, size_t length) {
  return offset <= size && length <= size - offset;
}

template <typename Word>
Word getLe(Bytes bytes, size_t offset) {
  Word value{};
  if (fitsIn(bytes.size(), offset, sizeof value))
    memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename Word>
void putLe(MutableBytes bytes, size_t offset, Word value) {
  if (fitsIn(bytes.size(), offset, sizeof value))
    memcpy(bytes.data() + offset, &value, sizeof value);
}

inline uint8_t get8(Bytes b, size_t o) { return getLe<uint8_t>(b, o); }
inline uint16_t get16(Bytes b, size_t o) { return getLe<uint16_t>(b, o); }
inline uint32_t get32(Bytes b, size_t o) { return getLe<uint32_t>(b, o); }
inline uint64_t get64(Bytes b, size_t o) { return getLe<uint64_t>(b, o); }
inline void put8(MutableBytes b, size_t o, uint8_t v) { putLe(b, o, v); }
inline void put16(MutableBytes b, size_t o, uint16_t v) { putLe(b, o, v); }
inline void put32(MutableBytes b, size_t o, uint32_t v) { putLe(b, o, v); }
inline void put16Be(MutableBytes b, size_t o, uint16_t v) { putLe(b, o, __builtin_bswap16(v)); }
inline uint16_t get16Be(Bytes b, size_t o) { return __builtin_bswap16(get16(b, o)); }
inline uint32_t get32Be(Bytes b, size_t o) { return __builtin_bswap32(get32(b, o)); }

/// Copies what fits of `from` to `offset`; returns the count.
inline size_t putBytes(MutableBytes to, size_t offset, Bytes from) {
  if (offset >= to.size()) return 0;
  const size_t count = std::min(from.size(), to.size() - offset);
  if (count != 0) memmove(to.data() + offset, from.data(), count);
  return count;
}

/// Stores text in a fixed field of `size` bytes, cut so that a NUL fits, the rest cleared.
inline void putText(MutableBytes to, size_t offset, size_t size, std::string_view text) {
  if (!fitsIn(to.size(), offset, size) || size == 0) return;
  memset(to.data() + offset, 0, size);
  memcpy(to.data() + offset, text.data(), std::min(text.size(), size - 1));
}

/// The text of a fixed field: up to its first NUL or its end.
inline std::string_view getText(Bytes from, size_t offset, size_t size) {
  if (offset >= from.size()) return {};
  size = std::min(size, from.size() - offset);
  const char* start = reinterpret_cast<const char*>(from.data() + offset);
  return {start, strnlen(start, size)};
}

inline Bytes textBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The part of `bytes` from `offset`, at most `length` long.
inline MutableBytes slice(MutableBytes bytes, size_t offset, size_t length = SIZE_MAX) {
  if (offset > bytes.size()) return {};
  return bytes.subspan(offset, std::min(length, bytes.size() - offset));
}

}  // namespace sim
