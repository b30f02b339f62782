// Bounded access to bytes from outside (files, driver replies, network replies), with explicit
// byte order.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "records are laid over adapter data");

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;
using ByteBuffer = std::vector<uint8_t>;

/// The bytes of a plain record or array.
template <typename Record>
requires std::is_trivially_copyable_v<Record> Bytes bytesOf(const Record& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

template <typename Record>
requires std::is_trivially_copyable_v<Record> MutableBytes mutableBytesOf(Record& record) {
  return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

/// Whether `length` bytes at `offset` lie inside `bytes`. No sum can overflow.
constexpr bool fits(Bytes bytes, uint64_t offset, uint64_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

/// The part of `length` bytes at `offset` that lies inside `bytes`.
template <typename Byte>
constexpr std::span<Byte> clip(std::span<Byte> bytes, uint64_t offset,
                               uint64_t length = UINT64_MAX) {
  if (offset > bytes.size()) return {};
  return bytes.subspan(offset, std::min<uint64_t>(length, bytes.size() - offset));
}

/// Copies as much of `from` as fits and returns the count.
inline size_t copyBytes(MutableBytes to, Bytes from) {
  const size_t count = std::min(to.size(), from.size());
  if (count != 0) memmove(to.data(), from.data(), count);
  return count;
}

inline bool sameBytes(Bytes a, Bytes b) {
  return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size()) == 0);
}

inline bool allBytesAre(Bytes bytes, uint8_t value) {
  return bytes.empty() ||
         (bytes[0] == value && sameBytes(bytes.subspan(1), clip(bytes, 0, bytes.size() - 1)));
}

constexpr uint16_t byteSwapped(uint16_t value) { return __builtin_bswap16(value); }
constexpr uint32_t byteSwapped(uint32_t value) { return __builtin_bswap32(value); }
constexpr uint64_t byteSwapped(uint64_t value) { return __builtin_bswap64(value); }

/// Reads values at offsets. A read past the end gives zero, or no bytes, and makes `ok()` false
/// for good, so a parser reads a group of fields and tests once.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t size() const { return bytes_.size(); }

  Bytes bytes(uint64_t offset, uint64_t length) {
    if (fits(bytes_, offset, length)) return bytes_.subspan(offset, length);
    ok_ = false;
    return {};
  }

  /// A copy of the plain record that lies at `offset`.
  template <typename Record>
  Record record(uint64_t offset) {
    Record value{};
    copyBytes(mutableBytesOf(value), bytes(offset, sizeof value));
    return value;
  }

  uint8_t u8(uint64_t offset) { return record<uint8_t>(offset); }
  uint16_t le16(uint64_t offset) { return record<uint16_t>(offset); }
  uint32_t le32(uint64_t offset) { return record<uint32_t>(offset); }
  uint64_t le64(uint64_t offset) { return record<uint64_t>(offset); }
  uint16_t be16(uint64_t offset) { return byteSwapped(le16(offset)); }
  uint32_t be32(uint64_t offset) { return byteSwapped(le32(offset)); }
  uint64_t be64(uint64_t offset) { return byteSwapped(le64(offset)); }

 private:
  Bytes bytes_;
  bool ok_ = true;
};

/// Writes values at offsets. A write past the end changes nothing and makes `ok()` false for good.
class ByteWriter {
 public:
  explicit ByteWriter(MutableBytes bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }

  void bytes(uint64_t offset, Bytes from) {
    if (fits(bytes_, offset, from.size())) {
      copyBytes(bytes_.subspan(offset), from);
    } else {
      ok_ = false;
    }
  }

  void u8(uint64_t offset, uint8_t value) { bytes(offset, bytesOf(value)); }
  void le16(uint64_t offset, uint16_t value) { bytes(offset, bytesOf(value)); }
  void le32(uint64_t offset, uint32_t value) { bytes(offset, bytesOf(value)); }
  void le64(uint64_t offset, uint64_t value) { bytes(offset, bytesOf(value)); }
  void be16(uint64_t offset, uint16_t value) { le16(offset, byteSwapped(value)); }
  void be32(uint64_t offset, uint32_t value) { le32(offset, byteSwapped(value)); }
  void be64(uint64_t offset, uint64_t value) { le64(offset, byteSwapped(value)); }

 private:
  MutableBytes bytes_;
  bool ok_ = true;
};

/// The wrapping sum of the whole little-endian words of `bytes`: every checksum's core.
template <typename Word>
Word sumOfWords(Bytes bytes) {
  Word sum = 0;
  const uint8_t* next = bytes.data();
  for (size_t left = bytes.size() / sizeof(Word); left != 0; --left, next += sizeof(Word)) {
    Word word;
    memcpy(&word, next, sizeof word);
    sum += word;
  }
  return sum;
}

/// Sets or clears the bits of `mask` in `word`.
template <typename Word>
constexpr void setBits(Word& word, uint64_t mask, bool on) {
  word = static_cast<Word>(on ? word | mask : word & ~mask);
}
