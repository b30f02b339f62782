// The flash-update library's small utilities: its one logging entry, zeroed allocation, pauses and
// two text helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// Log levels of the library.
enum OxfuLogLevel : int32_t {
  kOxfuDetail = 0,
  kOxfuInfo = 1,
  kOxfuWarning = 2,
  kOxfuError = 3,
  kOxfuSilent = 5,  ///< never forwarded
};
/// A message is cut to this many characters.
inline constexpr uint32_t kOxfuMessageMax = 255;

/// Formats the message and hands level and text to g_oxfuLogMsg when one is installed. Every
/// message begins with the name of the operation that writes it, a colon and a blank.
[[gnu::format(printf, 2, 3)]] void oxfuLogMessage(int32_t level, const char* format, ...);

/// A cleared block that the caller releases with ioxutil_Free; null when memory is short.
void* oxfuZMalloc(size_t size);

/// Pauses `seconds` and returns 0.
uint32_t oxfuOSSSleep(uint32_t seconds);

/// 0 when both texts have the same length and are equal ignoring case; -1 when either is missing
/// or they differ; -2 when `a` is empty; -3 when `b` is empty; -4 when their lengths differ.
int oxfustriscmp(const char* a, const char* b);

struct TextRelease {
  void operator()(char* text) const;  ///< ioxutil_Free
};
using OwnedText = std::unique_ptr<char, TextRelease>;
/// A new text of the last `n` characters of `text` (all of it when shorter); null for an empty
/// text or when memory is short.
OwnedText oxfuRightTrim(const char* text, size_t n);
