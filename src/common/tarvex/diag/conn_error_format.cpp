// The lines of the connection error log, written once for the console and the export file alike.
#include "diag/conn_error_format.h"

#include <cstdarg>
#include <ctime>

#include "base/scoped.h"
#include "core/time_text.h"
#include "core/trace.h"
#include "diag/conn_error_codes.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"

namespace {

// Turns raw log records into text by filtering one entry, picking a layout and pushing each
// finished piece through a single write path that serves console and file. The display and export
// entry points differ only in the sink they build; both wrap the caller's array in a view and meet
// in writeConnErrorEntry. Times are combined as 64-bit milliseconds and split into seconds and
// remainder only when printed. The sink carries the state between pieces: whether a console line
// is being continued and whether a file write has failed.
constexpr uint64_t kMillisPerSecond = 1000;
/// Room for one formatted piece: the longest is a detail text with its code.
constexpr size_t kPieceSize = kErrorDetailSize + 64;
constexpr const char* kEntryRule = "=======================\n";

// A boot time counts as unknown only when both fields are zero, which is also the value the log
// reader leaves behind when it could not or did not read one.
bool bootTimeKnown(const FWBOOTTIME& bootTime) {
  return bootTime.time != 0 || bootTime.millitm != 0;
}

// The seconds are widened before the multiplication: 5,000,000 s gives 5,000,000,000 ms, which
// would not fit in 32 bits.
uint64_t stampMillis(const CONNERRORENTRY& entry) {
  return uint64_t{entry.timeStamp.seconds} * kMillisPerSecond + entry.timeStamp.milliseconds;
}

// The text is formatted once into a local buffer because a va_list cannot be walked twice, and
// both destinations then get the same bytes. Text beyond kPieceSize − 1 characters is cut off, and
// a formatting error writes nothing. The piece is passed on as an argument of "%s", so a percent
// sign inside it is not read as a format.
void vwrite(ConnErrorSink* sink, const char* format, va_list arguments) {
  char piece[kPieceSize];
  const int length = std::vsnprintf(piece, sizeof piece, format, arguments);
  if (length < 0) return;
  if (sink->console) {
    if (sink->continuing) {
      PRINT_RAW("%s", piece);
    } else {
      PRINT("%s", piece);
    }
  }
  // The flag is only ever set here, so one failed piece stays recorded however many later ones
  // succeed.
  if (sink->file != nullptr && std::fputs(piece, sink->file) < 0) sink->writeFailed = true;
}

const char* stateText(const CONNERRORENTRY& entry) {
  return get_error_log_table_desc(orig_state_table, entry.ConnectionState);
}

const char* typeText(const CONNERRORENTRY& entry) {
  return get_error_log_table_desc(entry_type_table, entry.EntryType);
}

void writeLabelled(ConnErrorSink* sink, const ConnErrorLogView& log, uint32_t index) {
  const CONNERRORENTRY& entry = log.entries[index];
  const uint64_t delta = connErrorDeltaMillis(log.entries, index);
  connErrorWrite(sink, "%s", kEntryRule);
  connErrorWrite(sink, "inst %d Entry Index: %u\n", static_cast<int32_t>(log.instance), index);
  connErrorWrite(sink, "%s", kEntryRule);
  // The current time is worked out only when the trace level asks for it; if the conversion fails,
  // the text stays empty.
  if (sink->console && trace_is_trace_needed(TraceLevel::Low)) {
    const time_t now = std::time(nullptr);
    struct tm local {};
    char nowText[kCurrentTimeTextSize] = "";
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, nowText);
    LOG_AT(TraceLevel::Low, "NOW: %s", nowText);
  }
  connErrorWrite(sink, "Delta Time (in seconds)  : %u.%03u\n",
                 static_cast<uint32_t>(delta / kMillisPerSecond),
                 static_cast<uint32_t>(delta % kMillisPerSecond));
  if (sink->console) {
    LOG_AT(TraceLevel::Low, "timeStamp.seconds : %u\n", entry.timeStamp.seconds);
    LOG_AT(TraceLevel::Low, "timeStamp.milliseconds : %u\n", entry.timeStamp.milliseconds);
  }
  // Without a boot time the stamp cannot be placed on the calendar, so the raw seconds and
  // milliseconds are printed instead.
  if (bootTimeKnown(log.bootTime)) {
    char when[kEntryTimeTextSize];
    connErrorEntryTime(log.bootTime, entry, when);
    connErrorWrite(sink, "Timestamp (or seconds)   : %s\n", when);
  } else {
    connErrorWrite(sink, "Timestamp (or seconds)   : %u.%03u\n", entry.timeStamp.seconds,
                   entry.timeStamp.milliseconds);
  }
  connErrorWrite(sink, "Target ID                : %u\n", entry.TargetID);
  connErrorWrite(sink, "Original State           : %s (0x%x)\n", stateText(entry),
                 entry.ConnectionState);
  connErrorWrite(sink, "Entry Type               : %s (0x%x)\n", typeText(entry), entry.EntryType);
  // Both decoders answer in one buffer: the error type goes out before the detail is asked for.
  connErrorWrite(sink, "Error Type               : %s\n",
                 getErrorTypeString(entry.EntryType, entry.ErrorCode));
  // This must stay a separate write after the error type: with both calls as arguments of one
  // write, the two "%s" would point at the same buffer and print the same text.
  connErrorWrite(sink, "Detail Code              : %s\n",
                 getDetailCode(entry.EntryType, entry.ErrorCode, entry.DetailCode));
  connErrorWrite(sink, "Number Consecutive Errors: %u\n", entry.ConsecutiveErrors);
  if (sink->console && in_interactive_mode() != 0 && checkPause() == 0) ui_pause(nullptr);
}

void writeFields(ConnErrorSink* sink, const ConnErrorLogView& log, uint32_t index) {
  const CONNERRORENTRY& entry = log.entries[index];
  const uint64_t delta = connErrorDeltaMillis(log.entries, index);
  char when[kEntryTimeTextSize];
  connErrorEntryTime(log.bootTime, entry, when);
  connErrorWrite(sink, "%8u.%03u|", static_cast<uint32_t>(delta / kMillisPerSecond),
                 static_cast<uint32_t>(delta % kMillisPerSecond));
  // Set only after the first piece has gone out, so that piece begins the row with the prefix and
  // the rest join it. The flag has to be false again before the next entry, whose row needs its
  // own prefix; hence the scoped object instead of a plain assignment.
  const ScopedValue continuing(sink->continuing, true);
  connErrorWrite(sink, "%s|", when);
  connErrorWrite(sink, "%2u|", entry.TargetID);
  connErrorWrite(sink, "%s (0x%x)|", stateText(entry), entry.ConnectionState);
  connErrorWrite(sink, "%s (0x%x)|", typeText(entry), entry.EntryType);
  connErrorWrite(sink, "%s|", getErrorTypeString(entry.EntryType, entry.ErrorCode));
  connErrorWrite(sink, "%s|", getDetailCode(entry.EntryType, entry.ErrorCode, entry.DetailCode));
  connErrorWrite(sink, "%u|", entry.ConsecutiveErrors);
  connErrorWrite(sink, "\n");
}

// The view ends at the entry being written: index + 1 records are enough, since the delta looks
// back one record and nothing looks ahead. The caller's array must hold at least that many, and
// bootTime must not be null.
ConnErrorLogView viewOf(uint32_t index, const CONNERRORENTRY* entries, const FWBOOTTIME* bootTime,
                        uint32_t targetFilter, uint32_t instance) {
  return {std::span<const CONNERRORENTRY>(entries, index + 1), *bootTime, targetFilter, instance};
}

}  // namespace

void connErrorWrite(ConnErrorSink* sink, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vwrite(sink, format, arguments);
  va_end(arguments);
}

// Adding both millisecond parts before any division lets them carry: boot 1000 s 800 ms plus entry
// 5 s 300 ms gives 1,006,100 ms, which is second 1006, not 1005.
uint64_t connErrorEntryMillis(const FWBOOTTIME& bootTime, const CONNERRORENTRY& entry) {
  return (static_cast<uint64_t>(bootTime.time) + entry.timeStamp.seconds) * kMillisPerSecond +
         bootTime.millitm + entry.timeStamp.milliseconds;
}

void connErrorEntryTime(const FWBOOTTIME& bootTime, const CONNERRORENTRY& entry, char* out) {
  out[0] = '\0';
  const auto seconds =
      static_cast<time_t>(connErrorEntryMillis(bootTime, entry) / kMillisPerSecond);
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return;
  // When strftime returns 0 the buffer contents are unspecified, so the text is emptied again. In
  // the C locale the format needs 28 characters and the terminator, which fits the 32 bytes.
  if (std::strftime(out, kEntryTimeTextSize, kEntryTimeFormat, &local) == 0) out[0] = '\0';
}

// Stamps of 10.900 s and 12.100 s give 1200, printed as 1.200. An index past the end gives 0, like
// the first entry.
uint64_t connErrorDeltaMillis(std::span<const CONNERRORENTRY> entries, uint32_t index) {
  if (index == 0 || index >= entries.size()) return 0;
  return stampMillis(entries[index]) - stampMillis(entries[index - 1]);
}

// A filtered or out-of-range entry also returns 0, so a caller can tell whether something was
// written only by comparing `*shown` before and after.
int32_t writeConnErrorEntry(ConnErrorSink* sink, const ConnErrorLogView& log, uint32_t index,
                            uint32_t* shown) {
  if (index >= log.entries.size()) return 0;
  if (log.targetFilter != kAllTargets && log.entries[index].TargetID != log.targetFilter) return 0;
  if (checkFieldOutput() == 0) {
    writeFields(sink, log, index);
  } else {
    writeLabelled(sink, log, index);
  }
  ++*shown;
  return 0;
}

int32_t display_connerror_entry(uint32_t index, const CONNERRORENTRY* entries,
                                const FWBOOTTIME* bootTime, uint32_t targetFilter, uint32_t* shown,
                                uint32_t instance) {
  ConnErrorSink sink{true, nullptr, false};
  return writeConnErrorEntry(&sink, viewOf(index, entries, bootTime, targetFilter, instance), index,
                             shown);
}

int32_t export_connerror_entry(uint32_t index, const CONNERRORENTRY* entries,
                               const FWBOOTTIME* bootTime, uint32_t targetFilter, uint32_t* shown,
                               uint32_t instance, std::FILE* file) {
  ConnErrorSink sink{false, file, false};
  return writeConnErrorEntry(&sink, viewOf(index, entries, bootTime, targetFilter, instance), index,
                             shown);
}

int32_t time_since_last_entry(uint32_t instance, const FWBOOTTIME* bootTime, uint32_t count,
                              const CONNERRORENTRY* entries, std::FILE* file) {
  if (!bootTimeKnown(*bootTime) || count == 0) return 0;
  ConnErrorSink sink{true, file, false};
  const auto last =
      static_cast<int64_t>(connErrorEntryMillis(*bootTime, entries[count - 1]) / kMillisPerSecond);
  const int64_t elapsed = static_cast<int64_t>(std::time(nullptr)) - last;
  // The value is printed as unsigned even when the last entry lies in the future: with a 64-bit
  // long, −5 appears as 18446744073709551611. The sign test and the duration below therefore use
  // the signed value.
  const auto shownElapsed = static_cast<unsigned long>(elapsed);
  if (elapsed < 0) {
    LOG_WARNING("inst %d Suspected elapsed time: %lu\n", static_cast<int32_t>(instance),
                shownElapsed);
    // The warning above is the console's copy, so this sink has the console switched off and only
    // the file gets the line.
    ConnErrorSink fileOnly{false, file, false};
    connErrorWrite(&fileOnly, "inst %d Suspected elapsed time: %lu\n",
                   static_cast<int32_t>(instance), shownElapsed);
  }
  connErrorWrite(&sink, "inst %d Elapsed %lu second(s) since last entry",
                 static_cast<int32_t>(instance), shownElapsed);
  // The line begun above has no newline yet; the duration and the current time are added to it
  // without a new prefix.
  sink.continuing = true;
  char duration[kDurationTextSize] = "";
  if (elapsed > 0) CORE_format_secs(static_cast<uint64_t>(elapsed), duration);
  if (duration[0] != '\0') connErrorWrite(&sink, " (%s)", duration);
  char now[kCurrentTimeTextSize] = "";
  CORE_getCurrentTime(now, sizeof now);
  connErrorWrite(&sink, " as of %s\n", now);
  return 0;
}
