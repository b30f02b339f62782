#include "core/time_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/text.h"

namespace {

constexpr uint64_t kSecondsPerMinute = 60;
constexpr uint64_t kSecondsPerHour = 3600;
constexpr uint64_t kSecondsPerDay = 86400;
constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kMillisecondsPerMinute = 60000;
constexpr uint64_t kMillisecondsPerHour = 3600000;
constexpr uint64_t kMillisecondsPerDay = 86400000;
constexpr uint64_t kMinutesPerHour = 60;
constexpr uint64_t kHoursPerDay = 24;

void appendUnit(std::string& text, uint64_t count, const char* unit) {
  text += formatText("%" PRIu64 " %s%s ", count, unit, count == 1 ? "" : "s");
}

}  // namespace

void CORE_format_secs(uint64_t seconds, char* out) {
  const uint64_t days = seconds / kSecondsPerDay;
  const uint64_t hours = seconds % kSecondsPerDay / kSecondsPerHour;
  const uint64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
  const uint64_t rest = seconds % kSecondsPerMinute;
  std::string text;
  if (days != 0) appendUnit(text, days, "day");
  if (hours != 0) appendUnit(text, hours, "hour");
  if (minutes != 0) appendUnit(text, minutes, "minute");
  // Seconds alone are not worth a text; the caller keeps what its buffer held.
  if (rest != 0 && !text.empty()) appendUnit(text, rest, "second");
  if (text.empty()) return;
  text.pop_back();
  snprintf(out, kDurationTextSize, "%s", text.c_str());
}

void CORE_getCurrentTime(char* out, uint64_t size) {
  if (!out || size == 0) return;
  const time_t now = time(nullptr);
  struct tm local {};
  if (!localtime_r(&now, &local)) return;
  char text[128];
  if (strftime(text, sizeof text, "%a %b %d, %Y %I:%M:%S %p", &local) == 0) return;
  snprintf(out, size, "%s", text);
}

const TimeRecord* add_up_mills(const TimeRecord* a, const TimeRecord* b) {
  static TimeRecord sum;
  const uint64_t milliseconds = a->milliseconds + b->milliseconds;
  sum = {};
  sum.seconds = a->seconds + b->seconds + milliseconds / kMillisecondsPerSecond;
  sum.milliseconds = milliseconds % kMillisecondsPerSecond;
  return &sum;
}

const TimeRecord* secs_to_MHD(const TimeRecord* span) {
  static TimeRecord parts;
  const uint64_t total = span->seconds * kMillisecondsPerSecond + span->milliseconds;
  parts.milliseconds = total % kMillisecondsPerSecond;
  parts.seconds = total / kMillisecondsPerSecond % kSecondsPerMinute;
  parts.minutes = total / kMillisecondsPerMinute % kMinutesPerHour;
  parts.hours = total / kMillisecondsPerHour % kHoursPerDay;
  parts.days = total / kMillisecondsPerDay;
  return &parts;
}
