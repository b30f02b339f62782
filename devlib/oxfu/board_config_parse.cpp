// The board-configuration text: lines "ID [0-MAX] = VALUE", whose MAX gives each item's width in
// bits, laid one after another from byte 0, bit 0.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "oxfu/board_config.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

constexpr char kCommentMark = ';';
constexpr char kRangeOpen = '[';
constexpr char kRangeClose = ']';
constexpr char kValueMark = '=';
constexpr char kHexSuffix = 'h';
constexpr std::string_view kRangeStart = "0-";
constexpr std::string_view kHexPrefix = "0x";
constexpr std::string_view kHexPrefixUpper = "0X";
constexpr std::string_view kBlanks = " \t\r";
constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kLastBit = 7;
/// A decimal MAX above this cannot name a width that any item could have.
constexpr uint64_t kDecimalMaxLimit = uint64_t{1} << 60;

bool isBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

std::string_view withoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// The bits a hexadecimal digit of MAX adds, or 0 for a digit that is not 1, 3, 7 or F.
uint32_t bitsOfDigit(char digit) {
  switch (digit) {
    case '1':
      return 1;
    case '3':
      return 2;
    case '7':
      return 3;
    case 'F':
    case 'f':
      return 4;
    default:
      return 0;
  }
}

/// A failure of one line: its message has been logged.
struct LineFailed {};

class LineParser {
 public:
  explicit LineParser(std::string_view line) : line_(line) {}

  /// Parses the line into `item` at the given offsets; false when it failed (logged).
  bool parse(BoardConfigItem* item) {
    const size_t open = line_.find(kRangeOpen);
    const std::string name(withoutBlanks(line_.substr(0, open)));
    if (open == std::string_view::npos) {
      return fail("parseBoardConfigBuffer() - missing '[' marker for item '%s'", name);
    }
    if (open == 0) return fail("parseBoardConfigBuffer() - missing missing ID");
    // The ID ends at the last non-blank before "["; one that ends at the start of the line is
    // taken as blank, so an ID of one character there is refused too.
    size_t end = open - 1;
    while (end > 0 && isBlank(line_[end])) --end;
    if (end == 0) return fail("parseBoardConfigBuffer() - blank ID");
    copyText(item->name, name);

    const size_t close = line_.find(kRangeClose, open);
    if (close == std::string_view::npos) {
      return fail("parseBoardConfigBuffer() - missing ']' marker for item '%s'", name);
    }
    const std::string_view range = line_.substr(open + 1, close - open - 1);
    if (!range.starts_with(kRangeStart)) {
      return fail("parseBoardConfigBuffer() - invalid range, expected 0-xxxxx for item '%s'", name);
    }
    std::string max(range.substr(kRangeStart.size()));
    if (!max.empty() && max.back() == kHexSuffix) {
      max.pop_back();
      copyText(item->range, range);
    } else if (const std::optional<std::string> hex = decimalAsHex(max, name)) {
      max = *hex;
      copyText(item->range, std::string(kRangeStart) + max + kHexSuffix);
    } else {
      return false;
    }
    if (max.empty()) return badDigit(std::string(1, kHexSuffix), name);
    item->width = 0;
    for (const char digit : max) {
      const uint32_t bits = bitsOfDigit(digit);
      if (bits == 0) return badDigit(std::string(1, digit), name);
      item->width += bits;
    }

    const size_t mark = line_.find(kValueMark, close);
    if (mark == std::string_view::npos) {
      return fail("parseBoardConfigBuffer() - missing '=' marker for item '%s'", name);
    }
    std::string_view value = withoutBlanks(line_.substr(mark + 1));
    if (value.size() > kHexPrefix.size() &&
        (value.starts_with(kHexPrefix) || value.starts_with(kHexPrefixUpper))) {
      value.remove_prefix(kHexPrefix.size());
    }
    uint32_t parsed = 0;
    size_t digits = 0;
    for (; digits < value.size(); ++digits) {
      const int nibble = hexValue(value[digits]);
      if (nibble < 0) break;
      parsed = parsed << 4 | uint32_t(nibble);  // a longer value keeps its low 32 bits
    }
    if (digits == 0) return fail("parseBoardConfigBuffer() - missing VALUE for item '%s'", name);
    item->value = parsed;
    return true;
  }

 private:
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  /// A decimal MAX as upper-case hexadecimal digits; none (logged) for a character that is no
  /// decimal digit.
  std::optional<std::string> decimalAsHex(std::string_view decimal, const std::string& name) {
    uint64_t number = 0;
    for (const char c : decimal) {
      if (c < '0' || c > '9' || number >= kDecimalMaxLimit) {
        badDigit(std::string(1, c), name);
        return std::nullopt;
      }
      number = number * 10 + uint64_t(c - '0');
    }
    if (decimal.empty()) return std::string();
    char hex[sizeof(uint64_t) * 2 + 1];
    snprintf(hex, sizeof hex, "%" PRIX64, number);
    return std::string(hex);
  }

  bool badDigit(const std::string& digit, const std::string& name) {
    oxfuLogMessage(kOxfuError,
                   "parseBoardConfigBuffer() - unexpected char in upper range [%1.1s] for item "
                   "'%s'",
                   digit.c_str(), name.c_str());
    return false;
  }

  bool fail(const char* format, const std::string& name = {}) {
    oxfuLogMessage(kOxfuError, format, name.c_str());
    return false;
  }

  std::string_view line_;
};

bool isComment(std::string_view line) {
  const std::string_view text = withoutBlanks(line);
  return text.empty() || text.front() == kCommentMark;
}

}  // namespace

uint32_t parseBoardConfigBuffer(uint32_t length, const char* text,
                                std::vector<BoardConfigItem>* items) {
  if (text == nullptr || items == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  items->clear();
  // The text ends at its terminator or before its last byte, whichever comes first.
  const size_t usable = length == 0 ? 0 : length - 1;
  const std::string_view whole(text, strnlen(text, usable));
  const std::vector<std::string_view> lines = splitText(whole, "\n", EmptyFields::kKeep);
  try {
    items->reserve(lines.size());
  } catch (const std::bad_alloc&) {
    return OXFU_STATUS_MALLOC_ERROR;
  }

  uint32_t byteOffset = 0;
  uint32_t bitOffset = 0;
  for (const std::string_view line : lines) {
    if (isComment(line)) continue;
    BoardConfigItem item{};
    if (!LineParser(line).parse(&item)) {
      items->clear();
      return OXFU_STATUS_VALIDATE_FLASH_IMAGE;
    }
    item.byteOffset = byteOffset;
    item.bitOffset = bitOffset;
    byteOffset += item.width / kBitsPerByte;
    bitOffset += item.width % kBitsPerByte;
    if (bitOffset > kLastBit) {
      bitOffset = 0;
      ++byteOffset;
    }
    items->push_back(item);
  }
  return OXFU_STATUS_SUCCESS;
}
