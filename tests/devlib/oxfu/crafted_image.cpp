#include "crafted_image.h"

#include <array>
#include <cstring>

#include "oxfu/oxfu_binding.h"

namespace crafted {

void put16(Buffer& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = uint8_t(value);
  bytes.at(offset + 1) = uint8_t(value >> 8);
}

void put32(Buffer& bytes, size_t offset, uint32_t value) {
  put16(bytes, offset, uint16_t(value));
  put16(bytes, offset + 2, uint16_t(value >> 16));
}

void putBe32(Buffer& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = uint8_t(value >> (24 - 8 * i));
}

uint16_t get16(const Buffer& bytes, size_t offset) {
  return uint16_t(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

namespace {

uint32_t get32(const Buffer& bytes, size_t offset) {
  return get16(bytes, offset) | uint32_t{get16(bytes, offset + 2)} << 16;
}

// The 32-bit sum of the whole words of the first `length` bytes.
uint32_t sum32(const Buffer& bytes, size_t length) {
  uint32_t sum = 0;
  for (size_t at = 0; at + 4 <= length; at += 4) sum += get32(bytes, at);
  return sum;
}

// Makes the whole words of the first `length` bytes sum to zero through the word at `balance`.
void balance32(Buffer& bytes, size_t length, size_t balance) {
  put32(bytes, balance, 0);
  put32(bytes, balance, -sum32(bytes, length));
}

}  // namespace

size_t tableSize(const Image& image) {
  size_t size = 32 * (image.parts.size() + 2) + 8;
  for (const List& list : image.lists) size += 8 + 8 * list.entries.size();
  return size;
}

void fixTableChecksum(Buffer& bytes) {
  put16(bytes, 8, 0);
  uint16_t sum = 0;
  for (size_t at = 0; at + 2 <= get16(bytes, 6); at += 2) sum += get16(bytes, at);
  put16(bytes, 8, uint16_t(-sum));
}

Buffer build(const Image& image) {
  const size_t table = tableSize(image);
  size_t size = table;
  for (const Part& part : image.parts) size += part.bytes.size();
  Buffer bytes(size);

  memcpy(bytes.data(), image.signature, 4);
  put16(bytes, 4, image.tableVersion);
  put16(bytes, 6, uint16_t(table));
  const size_t n = image.parts.size() + 1;
  put16(bytes, 10, uint16_t(n));
  bytes[13] = image.version.major;
  bytes[14] = image.version.minor;
  bytes[15] = image.version.sub;

  size_t place = table;
  for (size_t i = 0; i < image.parts.size(); ++i) {
    const Part& part = image.parts[i];
    const size_t entry = entryOffset(i);
    put16(bytes, entry, part.code);
    bytes[entry + 3] = part.version.major;
    bytes[entry + 4] = part.version.minor;
    bytes[entry + 5] = part.version.sub;
    put32(bytes, entry + 6, uint32_t(place));
    put32(bytes, entry + 10, uint32_t(part.bytes.size()));
    put16(bytes, entry + 14, part.cardTypeMask);
    put16(bytes, entry + 16, part.chipRevision);
    std::copy(part.bytes.begin(), part.bytes.end(), bytes.begin() + place);
    place += part.bytes.size();
  }
  put16(bytes, 32 * n + 6, 2026);
  size_t at = 32 * (n + 1);
  put16(bytes, at, uint16_t(image.lists.size()));
  at += 8;
  for (const List& list : image.lists) {
    put16(bytes, at, list.cardType);
    put16(bytes, at + 2, uint16_t(list.entries.size()));
    at += 8;
    for (const Entry& entry : list.entries) {
      put16(bytes, at, entry.vendorId);
      put16(bytes, at + 2, entry.deviceId);
      put16(bytes, at + 4, entry.subsystemVendorId);
      put16(bytes, at + 6, entry.subsystemDeviceId);
      at += 8;
    }
  }
  fixTableChecksum(bytes);
  return bytes;
}

Buffer trailerComponent(uint32_t marker, Version version, uint32_t length) {
  Buffer bytes(length, 0x5A);
  const size_t trailer = length - 32;
  put32(bytes, trailer, marker);
  bytes[trailer + 4] = version.major;
  bytes[trailer + 5] = version.minor;
  bytes[trailer + 6] = version.sub;
  balance32(bytes, length, trailer + 8);
  return bytes;
}

Buffer convergedFirmware(Version version, uint32_t length, uint32_t stated) {
  Buffer bytes(length, 0xA5);
  put32(bytes, 0, 0x40400003);
  bytes[4] = version.major;
  bytes[5] = version.minor;
  bytes[6] = version.sub;
  put32(bytes, 12, stated);
  balance32(bytes, std::min<size_t>(stated, length), 8);
  return bytes;
}

Buffer riscFirmware(uint32_t kind, uint32_t major, uint32_t minor, uint32_t sub, uint32_t length) {
  Buffer bytes(length, 0x11);
  putBe32(bytes, 16, major);
  putBe32(bytes, 20, minor);
  putBe32(bytes, 24, sub);
  putBe32(bytes, 32, kind);
  return bytes;
}

Buffer edcMpiFirmware(uint32_t cookie, Version version, uint32_t word, uint32_t length) {
  Buffer bytes(length, 0x22);
  put32(bytes, 0, cookie);
  bytes[17] = version.major;
  bytes[18] = version.minor;
  bytes[19] = version.sub;
  putBe32(bytes, 32, word);
  return bytes;
}

Buffer mpiConfig(Version version, uint32_t length) {
  Buffer bytes(length, 0x33);
  put32(bytes, 0, 0x5555AAAA);
  bytes[28] = version.sub;
  bytes[29] = version.minor;
  bytes[30] = version.major;
  put32(bytes, 4, 0);
  Buffer covered(bytes);
  covered.resize(1280);  // what lies past the component counts as zero
  put32(bytes, 4, -sum32(covered, covered.size()));
  return bytes;
}

namespace {

Messages* gMessages = nullptr;

void collect(uint32_t level, const char* text) {
  if (gMessages != nullptr) gMessages->lines.emplace_back(level, text);
}

}  // namespace

Messages::Messages() {
  gMessages = this;
  g_oxfuLogMsg = collect;
}

Messages::~Messages() {
  g_oxfuLogMsg = nullptr;
  gMessages = nullptr;
}

bool Messages::has(uint32_t level, const std::string& text) const {
  for (const auto& [at, line] : lines) {
    if (at == level && line.compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

}  // namespace crafted
