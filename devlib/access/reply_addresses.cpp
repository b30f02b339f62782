// The address texts of discovery replies: dotted IPv4 and the text forms of IPv6. Neither parser
// allocates; both report failure by their result only.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "access/discovery_replies.h"

namespace {

constexpr size_t kIpv6TextMax = 47;
constexpr size_t kIpv6Groups = 8;
constexpr size_t kIpv4Parts = 4;
constexpr uint32_t kDecimal = 10;
constexpr uint32_t kHexadecimal = 16;
constexpr uint32_t kLetterDigits = 10;
/// Room for the longest text once a dotted tail has become two groups.
constexpr size_t kIpv6FormSize = 64;

/// The value of the leading digits of `text` in `base`. The sum wraps as an unsigned word does,
/// so the low bits the callers keep are those of the whole number.
uint32_t leadingNumber(std::string_view text, uint32_t base) {
  uint32_t value = 0;
  for (char c : text) {
    uint32_t digit = base;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    if (base == kHexadecimal && c >= 'a' && c <= 'f') digit = c - 'a' + kLetterDigits;
    if (base == kHexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + kLetterDigits;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

/// The fields of `text` between colons, empty ones passed over, appended to `groups` from
/// `*count` on. False when they do not fit.
bool appendGroups(std::string_view text, std::string_view (&groups)[kIpv6Groups], size_t* count) {
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(':', start), text.size());
    if (end > start) {
      if (*count == kIpv6Groups) return false;
      groups[(*count)++] = text.substr(start, end - start);
    }
    start = end + 1;
  }
  return true;
}

/// Replaces a dotted IPv4 tail ("::ffff:1.2.3.4") in `form` by two hexadecimal groups. False when
/// no ':' precedes it or it is not four numbers.
bool replaceDottedTail(char (&form)[kIpv6FormSize]) {
  char* colon = strrchr(form, ':');
  if (colon == nullptr) return false;
  uint8_t bytes[kIpv4Parts];
  std::string_view tail(colon + 1);
  for (size_t i = 0; i < kIpv4Parts; ++i) {
    const size_t dot = std::min(tail.find('.'), tail.size());
    const bool last = i + 1 == kIpv4Parts;
    const bool more = dot < tail.size();
    if (dot == 0 || more == last) return false;
    bytes[i] = static_cast<uint8_t>(leadingNumber(tail.substr(0, dot), kDecimal));
    tail.remove_prefix(std::min(dot + 1, tail.size()));
  }
  const size_t room = kIpv6FormSize - static_cast<size_t>(colon - form);
  snprintf(colon, room, ":%02x%02x:%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace

int32_t oxutil_parseIPAddress(char* text, uint8_t* bytes, int32_t parts) {
  if (text == nullptr || bytes == nullptr) return 0;
  int32_t converted = 0;
  char* next = text;
  while (converted < parts && *next != '\0') {
    if (*next == '.') {  // an empty part between dots
      ++next;
      continue;
    }
    char* end = strchr(next, '.');
    if (end != nullptr) *end = '\0';
    bytes[converted++] = static_cast<uint8_t>(leadingNumber(next, kDecimal));
    if (end == nullptr) break;
    next = end + 1;
  }
  return converted;
}

int32_t oxutil_inet6_addr(const char* text, uint8_t address[16]) {
  if (text == nullptr || address == nullptr) return -1;
  const size_t length = strnlen(text, kIpv6TextMax + 1);
  if (length > kIpv6TextMax) return -1;
  char form[kIpv6FormSize] = {};
  memcpy(form, text, length);
  if (strchr(form, '.') != nullptr && !replaceDottedTail(form)) return -1;

  // The first "::" stands for the zero groups that make eight in all, counted from the colons as
  // if it were the only one; a second "::" then leaves too few groups.
  const std::string_view whole(form);
  std::string_view groups[kIpv6Groups];
  size_t count = 0;
  const size_t gap = whole.find("::");
  if (gap == std::string_view::npos) {
    if (!appendGroups(whole, groups, &count)) return -1;
  } else {
    const size_t colons = static_cast<size_t>(std::count(whole.begin(), whole.end(), ':'));
    const size_t emptyFields = 1 + (gap == 0) + (gap + 2 == whole.size());
    const size_t written = colons + 1 - emptyFields;
    if (written > kIpv6Groups || !appendGroups(whole.substr(0, gap), groups, &count)) return -1;
    for (size_t zero = written; zero < kIpv6Groups && count < kIpv6Groups; ++zero) {
      groups[count++] = "0";
    }
    if (!appendGroups(whole.substr(gap + 2), groups, &count)) return -1;
  }
  if (count != kIpv6Groups) return -1;
  for (size_t i = 0; i < kIpv6Groups; ++i) {
    const uint32_t value = leadingNumber(groups[i], kHexadecimal);
    address[2 * i] = static_cast<uint8_t>(value >> 8);
    address[2 * i + 1] = static_cast<uint8_t>(value);
  }
  return 0;
}
