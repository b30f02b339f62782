#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

std::string_view textOf(std::span<const char> field) {
  if (field.empty()) return "";
  return {field.data(), strnlen(field.data(), field.size())};
}

std::string_view textOf(std::span<const uint8_t> field) {
  return textOf(std::span(reinterpret_cast<const char*>(field.data()), field.size()));
}

std::string stringOf(std::span<const char> field) { return std::string(textOf(field)); }
std::string stringOf(std::span<const uint8_t> field) { return std::string(textOf(field)); }

bool copyText(std::span<char> field, std::string_view text) {
  if (field.empty()) return text.empty();
  const size_t count = std::min(text.size(), field.size() - 1);
  if (count != 0) memmove(field.data(), text.data(), count);
  memset(field.data() + count, 0, field.size() - count);
  return count == text.size();
}

bool copyText(std::span<uint8_t> field, std::string_view text) {
  return copyText(std::span(reinterpret_cast<char*>(field.data()), field.size()), text);
}

std::string formatText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatTextList(format, arguments);
  va_end(arguments);
  return text;
}

std::string formatTextList(const char* format, va_list arguments) {
  char shortText[256];
  va_list copy;
  va_copy(copy, arguments);
  const size_t length = std::max(vsnprintf(shortText, sizeof shortText, format, copy), 0);
  va_end(copy);
  if (length < sizeof shortText) return {shortText, length};

  std::string text(length, '\0');
  vsnprintf(text.data(), length + 1, format, arguments);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return tolower(x) == tolower(y); });
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return "";
  return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

std::vector<std::string_view> splitText(std::string_view text, std::string_view separators,
                                        EmptyFields empty) {
  std::vector<std::string_view> fields;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (end > start || empty == EmptyFields::kKeep) {
      fields.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return fields;
}
