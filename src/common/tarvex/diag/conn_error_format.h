// The one formatter of connection error log entries: the console display and the export file
// write the same lines through it, in labelled or field layout, with the times computed the same
// way. It also writes the count and elapsed-time lines, which go to both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "base/api_records.h"
#include "base/log_records.h"

/// The target filter that shows every entry.
inline constexpr uint32_t kAllTargets = 0xFFFFFFFF;
/// The room for an entry's wall-clock text ("%a %b %d, %Y %I:%M:%S %p") and for the current time.
inline constexpr uint32_t kEntryTimeTextSize = 32;
inline constexpr uint32_t kCurrentTimeTextSize = 64;
inline constexpr const char* kEntryTimeFormat = "%a %b %d, %Y %I:%M:%S %p";

/// Where lines go: the console (the output routine at level 0; the labelled layout's extra lines
/// at level 900 and its pause are console-only), an open file, or both. A failed write to the file
/// is remembered, and the export then gives 125.
struct ConnErrorSink {
  bool console;
  std::FILE* file;  ///< not owned; null for none
  bool writeFailed;
  /// The console piece continues a line begun before it: written without the prefix of a result
  /// line. Whole lines and the first piece of a line carry the prefix as every result does.
  bool continuing = false;
};

/// What the entries of one log share.
struct ConnErrorLogView {
  std::span<const CONNERRORENTRY> entries;  ///< as read, oldest first
  FWBOOTTIME bootTime;                      ///< all zero when not read: raw time stamps
  uint32_t targetFilter;                    ///< kAllTargets or one target id
  uint32_t instance;
};

/// Writes `format` to every destination of the sink; checked like printf.
void connErrorWrite(ConnErrorSink* sink, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// The wall-clock milliseconds of an entry: (boot seconds + entry seconds) × 1000 + both
/// milliseconds.
uint64_t connErrorEntryMillis(const FWBOOTTIME& bootTime, const CONNERRORENTRY& entry);
/// The entry's wall-clock time in local time into `out` (kEntryTimeTextSize bytes).
void connErrorEntryTime(const FWBOOTTIME& bootTime, const CONNERRORENTRY& entry, char* out);
/// Milliseconds since the entry before it in the buffer, whatever its target; 0 for the first.
uint64_t connErrorDeltaMillis(std::span<const CONNERRORENTRY> entries, uint32_t index);

/// Writes entry `index` to the sink in the layout -FLD asks for, unless the filter leaves it out;
/// a written entry adds 1 to `*shown`. The error-type text is taken before the detail text (the
/// decoders share one buffer). 0.
int32_t writeConnErrorEntry(ConnErrorSink* sink, const ConnErrorLogView& log, uint32_t index,
                            uint32_t* shown);

/// The console form of one entry (with the level-900 lines and, in interactive mode, a pause).
int32_t display_connerror_entry(uint32_t index, const CONNERRORENTRY* entries,
                                const FWBOOTTIME* bootTime, uint32_t targetFilter, uint32_t* shown,
                                uint32_t instance);
/// The file form of one entry, into `file`.
int32_t export_connerror_entry(uint32_t index, const CONNERRORENTRY* entries,
                               const FWBOOTTIME* bootTime, uint32_t targetFilter, uint32_t* shown,
                               uint32_t instance, std::FILE* file);
/// The closing line "inst %d Elapsed %lu second(s) since last entry", with the duration in words
/// and the current time, to the console and `file` when open; nothing when the boot time is zero.
/// A negative elapsed time also gives "inst %d Suspected elapsed time: %lu\n" at level 100. 0.
int32_t time_since_last_entry(uint32_t instance, const FWBOOTTIME* bootTime, uint32_t count,
                              const CONNERRORENTRY* entries, std::FILE* file);
