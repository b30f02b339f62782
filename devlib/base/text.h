// Fixed text fields, and the few text helpers that every layer needs.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The text of a fixed field: up to its first NUL, or all of it when it has none.
std::string_view textOf(std::span<const char> field);
std::string_view textOf(std::span<const uint8_t> field);

/// `textOf` as a terminated string, for a printf argument.
std::string stringOf(std::span<const char> field);
std::string stringOf(std::span<const uint8_t> field);

/// Stores `text` in a fixed field, cut so that a terminator fits, and clears the rest of the field.
/// Returns whether all of the text was stored.
bool copyText(std::span<char> field, std::string_view text);
bool copyText(std::span<uint8_t> field, std::string_view text);

[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string formatTextList(const char* format, va_list arguments);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// `text` without the white space at either end.
std::string_view trimmed(std::string_view text);

enum class EmptyFields { kSkip, kKeep };

/// The fields of `text` between any of the characters of `separators`.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separators,
                                        EmptyFields empty = EmptyFields::kSkip);
