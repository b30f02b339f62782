// Combined images and components laid out byte by byte from offsets of the tests' own, so that a
// test can build exactly the damage it means, and the messages of the flash-update library.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace crafted {

using Buffer = std::vector<uint8_t>;

void put16(Buffer& bytes, size_t offset, uint16_t value);
void put32(Buffer& bytes, size_t offset, uint32_t value);
void putBe32(Buffer& bytes, size_t offset, uint32_t value);
uint16_t get16(const Buffer& bytes, size_t offset);

struct Version {
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
};

/// One component: its region code, its bytes and what its table entry says of it.
struct Part {
  uint16_t code;
  Buffer bytes;
  Version version{};
  uint16_t cardTypeMask = 0;
  uint16_t chipRevision = 0;
};

struct Entry {
  uint16_t deviceId;
  uint16_t subsystemVendorId = 0xFFFF;
  uint16_t subsystemDeviceId = 0xFFFF;
  uint16_t vendorId = 0x4F58;
};

struct List {
  uint16_t cardType;
  std::vector<Entry> entries;
};

struct Image {
  std::vector<Part> parts;
  std::vector<List> lists;
  const char* signature = "OXLT";
  uint16_t tableVersion = 2;
  Version version{5, 4, 12};
};

/// The table (header, entries, time stamp, card-type header and lists, tableLength covering all of
/// it, the checksum set) and the parts after it in order.
Buffer build(const Image& image);
/// The table's size for `image`: where the first part lies.
size_t tableSize(const Image& image);
/// Offset of region entry `index` (from 0) in the table.
constexpr size_t entryOffset(size_t index) { return 32 * (index + 1); }
/// Sets the table checksum so that the tableLength / 2 words from offset 0 sum to zero.
void fixTableChecksum(Buffer& bytes);

// Components.
/// A component ending with a version trailer whose marker is `marker`; its whole 32-bit words sum
/// to zero.
Buffer trailerComponent(uint32_t marker, Version version, uint32_t length);
/// Converged firmware stating `stated` bytes (a multiple of 4) as checksummed.
Buffer convergedFirmware(Version version, uint32_t length, uint32_t stated);
/// FC or FCoE firmware with big-endian version words and the kind word.
Buffer riscFirmware(uint32_t kind, uint32_t major, uint32_t minor, uint32_t sub,
                    uint32_t length = 128);
/// EDC PHY or MPI firmware.
Buffer edcMpiFirmware(uint32_t cookie, Version version, uint32_t word, uint32_t length = 64);
/// MPI configuration parameters of `length` bytes with the right checksum.
Buffer mpiConfig(Version version, uint32_t length);

// The markers and words as the formats store them.
inline constexpr uint32_t kBootLoaderMark = 0x40400002;  // bytes 02 00 40 40
inline constexpr uint32_t kCrbInitMark = 0x40400000;
inline constexpr uint32_t kPegtuneMark = 0x40400001;

/// Collects the library's messages while it lives.
class Messages {
 public:
  Messages();
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  ~Messages();

  /// Whether a message at `level` begins with `text`.
  bool has(uint32_t level, const std::string& text) const;
  std::vector<std::pair<uint32_t, std::string>> lines;
};

}  // namespace crafted
