// Durations and clock texts.
#pragma once

#include <cstddef>
#include <cstdint>

/// A span of time. `add_up_mills` fills seconds and milliseconds; `secs_to_MHD` fills all five,
/// seconds and milliseconds then being the remainders within the minute and the second.
struct TimeRecord {
  uint64_t seconds;
  uint64_t milliseconds;
  uint64_t days;
  uint64_t hours;
  uint64_t minutes;
};

/// Space for any text of `CORE_format_secs`.
inline constexpr size_t kDurationTextSize = 64;

/// Writes a duration in words ("1 day 1 hour 1 minute 1 second") into `out`, which holds
/// `kDurationTextSize` bytes. Under one minute nothing is written and `out` keeps its content.
void CORE_format_secs(uint64_t seconds, char* out);

/// The local time as "%a %b %d, %Y %I:%M:%S %p", at most size − 1 characters; nothing is written
/// when the local time cannot be had.
void CORE_getCurrentTime(char* out, uint64_t size);

/// The sum of two (seconds, milliseconds) pairs with the milliseconds below 1000, in a static
/// record that the next call overwrites.
const TimeRecord* add_up_mills(const TimeRecord* a, const TimeRecord* b);

/// Days, hours, minutes, seconds and milliseconds of a span, in a static record that the next
/// call overwrites.
const TimeRecord* secs_to_MHD(const TimeRecord* span);
