// A binding of the tests' own: a card held in memory as a list of flash regions, registered in the
// flash-update library's binding table under a device ID of the test's choice. The library reaches
// it only through the callbacks, as it reaches a real adapter.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cardbinding {

using Buffer = std::vector<uint8_t>;

struct Card {
  /// The card's flash layout in order: region code and contents (the size is the region's).
  std::vector<std::pair<uint32_t, Buffer>> regions;
  /// The running firmware version.
  uint32_t running[3] = {5, 4, 12};
  bool layoutFails = false;
  uint32_t failReadOf = 0;   ///< a region code whose reads fail; 0 for none
  uint32_t failWriteOf = 0;  ///< a region code whose writes fail
  uint32_t writes = 0;       ///< successful region writes
  /// The lines the library logged through this binding: level and text.
  std::vector<std::pair<uint32_t, std::string>> log;

  /// The region of `code`, which must exist.
  Buffer& region(uint32_t code);
  /// Whether a line at `level` begins with `text`.
  bool logged(uint32_t level, const std::string& text) const;
};

/// Appends an entry for `deviceId` whose callbacks serve `card` (the context the library must be
/// handed is the card itself) and returns the entry's index. The card must outlive the test.
int32_t bind(uint32_t deviceId, Card* card);

}  // namespace cardbinding
