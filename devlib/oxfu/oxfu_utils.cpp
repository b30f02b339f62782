// The flash-update library's logging entry and small utilities.
#include "oxfu/oxfu_utils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "oxfu/oxfu_binding.h"

namespace {
constexpr uint32_t kMillisecondsPerSecond = 1000;
}  // namespace

void oxfuLogMessage(int32_t level, const char* format, ...) {
  if (level == kOxfuSilent || g_oxfuLogMsg == nullptr || format == nullptr) return;
  char text[kOxfuMessageMax + 1];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  g_oxfuLogMsg(uint32_t(level), text);
}

void* oxfuZMalloc(size_t size) { return ioxutil_ZMalloc(size); }

uint32_t oxfuOSSSleep(uint32_t seconds) {
  OSD_SleepMillis(seconds * kMillisecondsPerSecond);
  return 0;
}

int oxfustriscmp(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  if (*a == '\0') return -2;
  if (*b == '\0') return -3;
  if (strlen(a) != strlen(b)) return -4;
  return equalsIgnoringCase(a, b) ? 0 : -1;
}

void TextRelease::operator()(char* text) const { ioxutil_Free(text); }

OwnedText oxfuRightTrim(const char* text, size_t n) {
  if (text == nullptr || *text == '\0') return nullptr;
  const size_t length = strlen(text);
  const size_t kept = n < length ? n : length;
  OwnedText trimmed(static_cast<char*>(oxfuZMalloc(kept + 1)));
  if (trimmed) memcpy(trimmed.get(), text + length - kept, kept);
  return trimmed;
}
