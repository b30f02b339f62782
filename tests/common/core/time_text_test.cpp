#include "core/time_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace {

std::string duration(uint64_t seconds) {
  char text[kDurationTextSize] = "kept";
  CORE_format_secs(seconds, text);
  return text;
}

TEST(TimeText, DurationInWords) {
  EXPECT_EQ(duration(59), "kept");  // under a minute nothing is written
  EXPECT_EQ(duration(60), "1 minute");
  EXPECT_EQ(duration(3601), "1 hour 1 second");
  EXPECT_EQ(duration(172800), "2 days");
  EXPECT_EQ(duration(90061), "1 day 1 hour 1 minute 1 second");
  EXPECT_EQ(duration(2 * 86400 + 2 * 3600 + 2 * 60 + 2), "2 days 2 hours 2 minutes 2 seconds");
  EXPECT_LT(duration(UINT64_MAX).size(), kDurationTextSize);
}

TEST(TimeText, SumsAndSplitsSpans) {
  const TimeRecord a{5, 600};
  const TimeRecord b{1, 700};
  const TimeRecord* sum = add_up_mills(&a, &b);
  EXPECT_EQ(sum->seconds, 7u);
  EXPECT_EQ(sum->milliseconds, 300u);
  EXPECT_EQ(sum->days, 0u);

  const TimeRecord span{90061, 5};
  const TimeRecord* parts = secs_to_MHD(&span);
  EXPECT_EQ(parts->seconds, 1u);
  EXPECT_EQ(parts->milliseconds, 5u);
  EXPECT_EQ(parts->days, 1u);
  EXPECT_EQ(parts->hours, 1u);
  EXPECT_EQ(parts->minutes, 1u);
}

TEST(TimeText, CurrentTimeKeepsToItsSize) {
  char text[64] = {};
  CORE_getCurrentTime(text, sizeof text);
  // "Mon Jan 05, 2026 09:04:03 PM"
  EXPECT_EQ(strlen(text), 28u) << text;
  char small[8];
  memset(small, 'x', sizeof small);
  CORE_getCurrentTime(small, sizeof small);
  EXPECT_EQ(strlen(small), 7u);
}

}  // namespace
