#include "stats_pairs.h"

#include <cinttypes>
#include <cstdint>
#include <span>

#include "base/text.h"

namespace {

constexpr std::string_view kWordSeparators = "\t\n: ";
constexpr uint8_t kPresent = 1;

/// The key of a new entry, with the value range every statistic shares.
void putKey(TARV_STATS_PAIR* pair, std::string_view key) {
  copyText(pair->key, key);
  pair->valuePresent = kPresent;
  copyText(pair->maximum, formatText("%" PRIu64, UINT64_MAX));
  pair->maximumPresent = kPresent;
  copyText(pair->minimum, formatText("%d", 0));
  pair->minimumPresent = kPresent;
}

}  // namespace

void statsPairsFromReport(std::string_view report, TARV_STATS_LIST* list) {
  uint64_t words = 0;
  uint64_t filled = 0;
  for (std::string_view word : splitText(report, kWordSeparators)) {
    ++words;
    if (filled >= list->capacity) continue;
    TARV_STATS_PAIR* pair = &list->pairs[filled];
    if (words % 2 == 1) {
      putKey(pair, word);
    } else {
      copyText(pair->value, word);
      ++filled;
    }
  }
  list->filled = filled;
  list->found = words / 2;
}
