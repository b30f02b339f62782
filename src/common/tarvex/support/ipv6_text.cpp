#include "support/ipv6_text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "support/address_text.h"

namespace {

char errorText[kAddressErrorSize];

constexpr size_t kGroups = 8;
constexpr size_t kGroupDigits = 4;
constexpr size_t kQuadParts = 4;
// A dotted quad stands for the last two groups.
constexpr size_t kQuadGroups = 2;
constexpr size_t kMaxGroupsWithGap = kGroups - 1;
constexpr size_t kMaxTokens = 9;
constexpr uint32_t kMaxQuadValue = 255;
constexpr int kBitsPerByte = 8;

// Error numbers of the IPv6 validation.
enum Ipv6Error : int32_t {
  kErrText = 1,
  kErrChar = 2,
  kErrTokenCount = 3,
  kErrTokenRange = 4,
  kErrNoTokens = 5,
  kErrPattern = 6,
  kErrDots = 7,
  kErrDotPlace = 8,
  kErrGroups = 15,
};

// Error numbers and offsets of the parser.
constexpr int32_t kTokNull = 1;
constexpr int32_t kTokTooLong = 2;
constexpr int32_t kTokHeadCount = 44;
constexpr int32_t kTokTailCount = 10;
constexpr int32_t kTokBadToken = 100;
constexpr int32_t kTokGroups = 15;

// Token errors.
constexpr int32_t kTokenChars = 1;
constexpr int32_t kTokenValue = 2;

constexpr const char kTokenDelimiters[] = ":./";
constexpr const char kGroupDelimiters[] = ":.";

[[gnu::format(printf, 1, 2)]] void setReason(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = formatTextList(format, arguments);
  va_end(arguments);
  mksprintf(errorText, sizeof errorText, "%s", text.c_str());
}

size_t countOf(std::string_view text, char c) {
  size_t count = 0;
  for (const char at : text) count += at == c;
  return count;
}

bool isHex(char c) { return isxdigit(static_cast<unsigned char>(c)) != 0; }

// How an address text falls apart: an address part with an optional "::" gap between head and
// tail, an optional /prefix, and whether it ends in a dotted quad.
struct Layout {
  std::string address;
  std::string prefix;
  bool hasPrefix;
  bool hasGap;
  std::string head;
  std::string tail;
  bool endsInQuad;
};

Layout layoutOf(std::string_view text) {
  Layout layout{};
  const size_t slash = text.find('/');
  layout.hasPrefix = slash != std::string_view::npos;
  layout.address = std::string(text.substr(0, slash));
  if (layout.hasPrefix) layout.prefix = std::string(text.substr(slash + 1));
  const size_t gap = layout.address.find("::");
  layout.hasGap = gap != std::string::npos;
  layout.head = layout.address.substr(0, gap);
  if (layout.hasGap) layout.tail = layout.address.substr(gap + 2);
  const size_t colon = layout.address.rfind(':');
  const std::string last =
      colon == std::string::npos ? layout.address : layout.address.substr(colon + 1);
  layout.endsInQuad = splitText(last, ".", EmptyFields::kKeep).size() == kQuadParts &&
                      splitText(last, ".").size() == kQuadParts;
  return layout;
}

// The groups of an address part without its gap; a dotted quad counts as two.
size_t groupCount(const std::string& part, bool endsInQuad) {
  const size_t tokens = splitText(part, kGroupDelimiters).size();
  return endsInQuad && tokens >= kQuadParts ? tokens - kQuadParts + kQuadGroups : tokens;
}

// Converts the tokens of one side of the gap into groups; the dotted quad, when this side ends
// in it, becomes the last two.
int32_t groupsOf(const std::string& part, bool endsInQuad, bool head,
                 std::vector<uint16_t>& groups) {
  const std::vector<std::string_view> tokens = splitText(part, kGroupDelimiters);
  const size_t quadFrom =
      endsInQuad && tokens.size() >= kQuadParts ? tokens.size() - kQuadParts : tokens.size();
  uint16_t quad[kQuadParts] = {};
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string token(tokens[i]);
    uint16_t value = 0;
    const int32_t error =
        i < quadFrom ? hex_to_bin(token.c_str(), &value) : dec_to_bin(token.c_str(), &value);
    if (error != 0) {
      if (head) {
        setReason(
            "Suspected token \"%s\" for IPv6 address string; Maybe problem with mixed notation",
            token.c_str());
      } else {
        setReason("Suspected token \"%s\" for IPv6 address string", token.c_str());
      }
      return error + kTokBadToken;
    }
    if (i < quadFrom) {
      groups.push_back(value);
    } else {
      quad[i - quadFrom] = value;
    }
  }
  if (quadFrom < tokens.size()) {
    groups.push_back(uint16_t(quad[0] << kBitsPerByte | quad[1]));
    groups.push_back(uint16_t(quad[2] << kBitsPerByte | quad[3]));
  }
  return 0;
}

void writeGroup(std::string& out, const uint8_t* bytes, size_t group, bool full) {
  const uint8_t high = bytes[group * 2];
  const uint8_t low = bytes[group * 2 + 1];
  if (full) {
    out += formatText("%02x%02x", high, low);
  } else if (high != 0) {
    out += formatText("%x%02x", high, low);
  } else {
    out += formatText("%x", low);
  }
}

bool zeroGroup(const uint8_t* bytes, size_t group) {
  return bytes[group * 2] == 0 && bytes[group * 2 + 1] == 0;
}

void store(char* out, const std::string& text) {
  mksprintf(out, kIPv6TextSize, "%s", text.c_str());
}

}  // namespace

const char* ipv6addr_get_error_msg() { return errorText; }

void ipv6addr_init_error_msg() { memset(errorText, 0, sizeof errorText); }

void mksprintf(char* buffer, size_t size, const char* format, ...) {
  if (!buffer || size == 0) return;
  memset(buffer, 0, size);
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
}

int32_t get_tokens_cnt(const char* text, const char* delimiters, int32_t* error) {
  if (!text || !*text) {
    if (error) *error = 1;
    return 0;
  }
  const size_t length = strlen(text);
  const std::unique_ptr<char, decltype(&free)> copy(
      static_cast<char*>(dwix_CoreZMalloc(length + 1)), &free);
  if (!copy) {
    LOG_ERROR("Unable to allocate memory for size %u in fn get_tokens_cnt\n", unsigned(length + 1));
    if (error) *error = int32_t(CORE_ERR_MEM_FAIL);
    return 0;
  }
  memcpy(copy.get(), text, length);
  int32_t count = 0;
  char* rest = nullptr;
  for (char* token = strtok_r(copy.get(), delimiters, &rest); token;
       token = strtok_r(nullptr, delimiters, &rest)) {
    ++count;
  }
  if (error) *error = 0;
  return count;
}

int32_t contains_pat_in_str_cnt(const char* text, const char* pattern) {
  if (!text || !pattern || !*pattern) return 0;
  int32_t count = 0;
  const size_t length = strlen(pattern);
  for (const char* at = strstr(text, pattern); at; at = strstr(at + length, pattern)) ++count;
  return count;
}

void get_str_before_or_after(const char* text, char* out, size_t size, int32_t which,
                             const char* pattern) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!text) return;
  const char* at = pattern && *pattern ? strstr(text, pattern) : nullptr;
  if (which == kPartBefore) {
    mksprintf(out, size, "%.*s", at ? int(at - text) : int(strlen(text)), text);
  } else if (at) {
    mksprintf(out, size, "%s", at + strlen(pattern));
  }
}

void get_str_after_chars(const char* text, char* out, size_t size, const char* pattern) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!text) return;
  const char* at = pattern && *pattern ? strrchr(text, pattern[0]) : nullptr;
  mksprintf(out, size, "%s", at ? at + 1 : text);
}

int32_t hex_to_bin(const char* token, uint16_t* group) {
  const size_t length = strlen(token);
  if (length > kGroupDigits) {
    setReason("Token \"%s\" contains too many chars %ld > 4", token, long(length));
    return kTokenChars;
  }
  uint16_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!isHex(token[i])) {
      setReason("Unexpected char %c 0x%02x in hex string of IPv6 address", token[i],
                unsigned(static_cast<unsigned char>(token[i])));
      return kTokenChars;
    }
    const char digit[] = {token[i], '\0'};
    value = uint16_t(value << 4 | strtoul(digit, nullptr, 16));
  }
  *group = value;
  return 0;
}

int32_t dec_to_bin(const char* token, uint16_t* value) {
  uint32_t number = 0;
  for (const char* at = token; *at; ++at) {
    if (!isdigit(static_cast<unsigned char>(*at))) {
      setReason("Unexpected char %c 0x%02x in decima string of IPv6 address", *at,
                unsigned(static_cast<unsigned char>(*at)));
      return kTokenChars;
    }
    number = number * 10 + uint32_t(*at - '0');
    if (number > kMaxQuadValue) {
      const long shown = strtol(token, nullptr, 10);
      setReason("Unexpected valule %d of IPv4 address. Expecting 0-255",
                int(shown > INT32_MAX ? INT32_MAX : shown));
      return kTokenValue;
    }
  }
  if (!*token) {
    setReason("Unexpected valule %d of IPv4 address. Expecting 0-255", 0);
    return kTokenValue;
  }
  *value = uint16_t(number);
  return 0;
}

int32_t is_dot_loc_ok(const char* pattern) {
  const std::string_view all = pattern ? pattern : "";
  const std::string_view part = all.substr(0, all.find('/'));
  if (part.size() < kQuadParts - 1) return 0;
  const size_t tail = part.size() - (kQuadParts - 1);
  return countOf(part.substr(tail), '.') == kQuadParts - 1 && countOf(part, '.') == kQuadParts - 1
             ? 1
             : 0;
}

int32_t tokenize_ipv6_addr(const char* text, uint8_t* bytes) {
  if (!text) {
    setReason("Unexpected NULL string while tokenizing IPv6 address");
    return kTokNull;
  }
  const size_t length = strlen(text);
  if (length > kMaxAddressText) {
    setReason("IPv6 address string %ld chars is too long; str=\"%s\"", long(length), text);
    return kTokTooLong;
  }
  memset(bytes, 0, kAddressBytes);
  if (length == 0) return 0;

  const Layout layout = layoutOf(text);
  const bool quadInHead = layout.endsInQuad && !layout.hasGap;
  const bool quadInTail = layout.endsInQuad && layout.hasGap;
  int32_t countError = 0;
  if (!layout.head.empty()) {
    get_tokens_cnt(layout.head.c_str(), kGroupDelimiters, &countError);
    if (countError != 0) {
      setReason("Unable to determine token count for IPv6 address string");
      return kTokHeadCount;
    }
  }
  std::vector<uint16_t> head;
  std::vector<uint16_t> tail;
  if (const int32_t error = groupsOf(layout.head, quadInHead, true, head); error != 0) {
    return error;
  }
  if (!layout.tail.empty()) {
    get_tokens_cnt(layout.tail.c_str(), kGroupDelimiters, &countError);
    if (countError != 0) {
      setReason("Unable to get token count for IPv6 address string \"%s\"", text);
      return kTokTailCount + countError;
    }
    if (const int32_t error = groupsOf(layout.tail, quadInTail, false, tail); error != 0) {
      return error;
    }
  }
  // The groups must fill the address exactly, or leave room for the gap.
  const size_t groups = head.size() + tail.size();
  if (layout.hasGap ? groups > kMaxGroupsWithGap : groups != kGroups) {
    setReason("Suspected number of groups %ld for IPv6 address string; Expecting %s", long(groups),
              layout.hasGap ? "0-7 with ::" : "8");
    return kTokGroups;
  }
  for (size_t i = 0; i < head.size(); ++i) {
    bytes[i * 2] = uint8_t(head[i] >> kBitsPerByte);
    bytes[i * 2 + 1] = uint8_t(head[i]);
  }
  const size_t tailFrom = kGroups - tail.size();
  for (size_t i = 0; i < tail.size(); ++i) {
    bytes[(tailFrom + i) * 2] = uint8_t(tail[i] >> kBitsPerByte);
    bytes[(tailFrom + i) * 2 + 1] = uint8_t(tail[i]);
  }
  return 0;
}

int32_t ipv6addr_IsIPv4Address(const char* text, int32_t* error) {
  int32_t ignored = 0;
  int32_t& number = error ? *error : ignored;
  number = 0;
  if (!text) {
    number = 1;
    setReason("NULL as IPv4 address string");
    return 0;
  }
  long dots = 0;
  long digits = 0;
  for (const char* at = text; *at; ++at) {
    if (*at == '.') {
      ++dots;
    } else if (isdigit(static_cast<unsigned char>(*at))) {
      ++digits;
    } else {
      number = 2;
      setReason("Unexpected char %c (0x02%x) in IPv4 address string", *at,
                unsigned(static_cast<unsigned char>(*at)));
      return 0;
    }
  }
  if (dots != 3) {
    number = 3;
    setReason("Suspected number of dots %ld in IPv4 address string; Expecting 3", dots);
    return 0;
  }
  // An empty field (two dots in a row) is no number, and has no reason of its own.
  const std::vector<std::string_view> parts = splitText(text, ".");
  if (parts.size() != kQuadParts) {
    number = 7;
    return 0;
  }
  if (digits < 4 || digits > 12) {
    number = 4;
    setReason("Suspected number of digits %ld in IPv4 address string; Expecting 4-12", digits);
    return 0;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const long value = strtol(std::string(parts[i]).c_str(), nullptr, 10);
    if (value > long(kMaxQuadValue)) {
      number = i == 0 ? 5 : 6;
      setReason("Suspected value %ld in IPv4 address string; Expecting 0-255", value);
      return 0;
    }
  }
  return 1;
}

int32_t ipv6addr_IsIPv6Address(const char* text, int32_t* error, uint8_t* bytes) {
  int32_t ignored = 0;
  int32_t& number = error ? *error : ignored;
  uint8_t scratch[kAddressBytes];
  uint8_t* out = bytes ? bytes : scratch;
  memset(out, 0, kAddressBytes);
  number = 0;
  const auto refuse = [&number](int32_t code) {
    number = code;
    return 0;
  };

  if (!text || !*text) {
    setReason("String NULL of IPv6 address string");
    return refuse(kErrText);
  }
  const size_t length = strlen(text);
  if (length > kMaxAddressText) {
    setReason("String of IPv6 address string is too long (%ld>%ld", long(length),
              long(kMaxAddressText));
    return refuse(kErrText);
  }
  std::string pattern;
  for (const char* at = text; *at; ++at) {
    if (*at == ':' || *at == '.' || *at == '/') {
      pattern += *at;
    } else if (!isHex(*at)) {
      setReason("Unexpected char %c (0x%02x) as part of IPv6 address string", *at,
                unsigned(static_cast<unsigned char>(*at)));
      return refuse(kErrChar);
    }
  }
  int32_t countError = 0;
  get_tokens_cnt(text, kTokenDelimiters, &countError);
  if (countError != 0) {
    setReason("Unable to determine number of tokens for IPv6 address string");
    return refuse(kErrTokenCount);
  }
  const std::string_view all(text);
  const Layout layout = layoutOf(all);
  const size_t prefixTokens = splitText(layout.prefix, kTokenDelimiters).size();
  const size_t groups = groupCount(layout.head, layout.endsInQuad && !layout.hasGap) +
                        groupCount(layout.tail, layout.endsInQuad && layout.hasGap);
  const size_t tokens = groups + prefixTokens;
  if (tokens > kMaxTokens) {
    setReason("Suspected number %ld of tokens of IPv6 address string; expecting 0-9", long(tokens));
    return refuse(kErrTokenRange);
  }
  if (tokens == 0) {
    // Of the texts without a number only the gap alone is an address: ":::" or "::." is none.
    if (all == "::") return 1;
    if (layout.hasGap) {
      setReason("Suspected IPv6 address string; Unexpected pattern of tokenizing characters");
      return refuse(kErrPattern);
    }
    setReason("Suspected number %ld of tokens of IPv6 address string; expecting 1-9", long(tokens));
    return refuse(kErrNoTokens);
  }
  if (countOf(layout.address, ':') == 0) {
    setReason("Unable to find : in IPv6 address string");
    return refuse(kErrGroups);
  }
  // A single colon at either end of the address, or a prefix that is not one plain number, is
  // no address either.
  const std::string& address = layout.address;
  const bool strayColon = (address.front() == ':' && address.compare(0, 2, "::") != 0) ||
                          (address.back() == ':' && address.size() >= 2 &&
                           address.compare(address.size() - 2, 2, "::") != 0);
  const bool badPrefix =
      layout.hasPrefix &&
      (layout.prefix.empty() || layout.prefix.find_first_of(":.") != std::string::npos);
  if (contains_pat_in_str_cnt(text, "::") > 1 || countOf(all, '/') > 1 ||
      all.find("..") != std::string_view::npos || all.find(":::") != std::string_view::npos ||
      all.find(":.") != std::string_view::npos || all.find(".:") != std::string_view::npos ||
      strayColon || badPrefix) {
    setReason("Suspected IPv6 address string; Unexpected pattern of tokenizing characters");
    return refuse(kErrPattern);
  }
  if (!layout.hasGap && groups != kGroups) {
    if (layout.hasPrefix) {
      setReason("Suspected number of tokens %ld for IPv6 address string; Expecting 9",
                long(tokens));
    } else {
      setReason("Suspected number of tokens %ld for IPv6 address string; Expecting 8",
                long(tokens));
    }
    return refuse(kErrGroups);
  }
  if (layout.hasGap && groups > kMaxGroupsWithGap) {
    setReason("Suspected number of tokens %ld for IPv6 address string; Expecting 0-7 with ::",
              long(groups));
    return refuse(kErrGroups);
  }
  const size_t dots = countOf(all, '.');
  if (dots != 0 && dots != kQuadParts - 1) {
    setReason("Suspected number of dots %ld IPv6 address string; Expecting 0 or 3", long(dots));
    return refuse(kErrDots);
  }
  if (const int32_t parsed = tokenize_ipv6_addr(text, out); parsed != 0) {
    memset(out, 0, kAddressBytes);
    return refuse(parsed);
  }
  // Dots belong to a dotted quad that ends the address; "1::2.3.4." would read as groups 2, 3, 4.
  if (dots != 0 && (!layout.endsInQuad || !is_dot_loc_ok(pattern.c_str()))) {
    memset(out, 0, kAddressBytes);
    setReason("Suspected location of dots for IPv6 address string");
    return refuse(kErrDotPlace);
  }
  return 1;
}

void ipv6addr_build_ipv6_str(const uint8_t* bytes, int32_t full, char* out) {
  std::string text;
  for (size_t group = 0; group < kGroups; ++group) {
    if (group != 0) text += ':';
    writeGroup(text, bytes, group, full != 0);
  }
  store(out, text);
}

void ipv6addr_build_ipv6_str_compact(const uint8_t* bytes, uint32_t full, char* out) {
  // The longest run of zero groups; of equal runs the leftmost.
  size_t runStart = kGroups;
  size_t runLength = 0;
  for (size_t start = 0; start < kGroups; ++start) {
    size_t length = 0;
    while (start + length < kGroups && zeroGroup(bytes, start + length)) ++length;
    if (length > runLength) {
      runStart = start;
      runLength = length;
    }
  }
  std::string text;
  for (size_t group = 0; group < kGroups; ++group) {
    if (group == runStart) {
      text += "::";
      group += runLength - 1;
      continue;
    }
    writeGroup(text, bytes, group, full != 0);
    if (group + 1 < kGroups && group + 1 != runStart) text += ':';
  }
  store(out, text);
}

int32_t ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(const uint8_t* bytes, char* out) {
  constexpr size_t kQuadAt = 12;
  constexpr size_t kMappedMarkAt = 10;
  constexpr uint8_t kMappedMark = 0xFF;
  const uint8_t* quad = bytes + kQuadAt;
  const bool quadSet = quad[0] != 0 || quad[1] != 0 || quad[2] != 0 || quad[3] != 0;
  const uint8_t zero[kQuadAt] = {};
  std::string text;
  if (memcmp(bytes, zero, kQuadAt) == 0 && quadSet) {
    text = formatText("::%u.%u.%u.%u", quad[0], quad[1], quad[2], quad[3]);
  } else if (memcmp(bytes, zero, kMappedMarkAt) == 0 && bytes[kMappedMarkAt] == kMappedMark &&
             bytes[kMappedMarkAt + 1] == kMappedMark) {
    text = formatText("::ffff:%u.%u.%u.%u", quad[0], quad[1], quad[2], quad[3]);
  } else {
    return 0;
  }
  if (out) store(out, text);
  return 1;
}

int32_t ipv6addr_bin_equal(const uint8_t* a, const uint8_t* b, const uint32_t* mask) {
  if (!a || !b || !mask) return -1;
  bool anyMasked = false;
  for (size_t i = 0; i < kAddressBytes; ++i) {
    if (mask[i] == 0) continue;
    anyMasked = true;
    if (a[i] != b[i]) return 0;
  }
  return anyMasked ? 1 : -1;
}

int32_t ipv6addr_str_equal(const char* a, const char* b, const uint32_t* mask, uint32_t protocol) {
  uint8_t first[kAddressBytes];
  uint8_t second[kAddressBytes];
  if (const uint32_t rc = IPaddStrToUint(a, first, protocol); rc != 0) return int32_t(rc);
  if (const uint32_t rc = IPaddStrToUint(b, second, protocol); rc != 0) return int32_t(rc);
  return ipv6addr_bin_equal(first, second, mask);
}
