/*
 * Formats messages once and sends them to the console or a capture buffer, and to the trace file,
 * as the settings allow. The logging calls meet in logFormatted, which filters by silence, route
 * and level, builds the date and text, then hands both to a console part and a file part. The file
 * part ends with a size check, which can move the trace file to its archive and open a new one.
 * One global state holds the open file, the switches and the capture buffer, so a change to it
 * affects the messages that follow, whoever logs them.
 */
#include "core/trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/scoped.h"
#include "core/config.h"
#include "osdep/file.h"

// Only the pointer is kept, so a replacement text must stay valid for as long as messages are
// written. The console part skips the word of level 0 together with its blank.
const char* g_strMessageTypeNoneToFile = "Info:";
const char* g_strMessageTypeNone = "";
const char* g_strMessageTypeError = "Error:";
const char* g_strMessageTypeWarning = "Warning:";
const char* g_strMessageTypeEvent = "Debug:";
const char* g_strMessageTypeSpawn = "Debug:";
const char* g_strMessageTypeTrace = "Debug:";
const char* g_strMessageTypeCom = "Debug:";
const char* g_strMessageTypeMem = "Debug:";
const char* g_strMessageTypeMemm = "Debug:";
const char* g_strMessageTypeConfig = "Debug:";
const char* g_strMessageTypeLow = "Debug:";
const char* g_strMessageTypeAll = "Debug:";
const char* g_strMessageTypeAllPlus = "Debug+:";
const char* g_strMessageTypeUnknown = "Unknown:";

namespace {

// Longer messages are cut to 10239 characters. The buffers live on the stack, and
// trace_LogMessage0 has two of them alive at once, its own and that of logFormatted, so raising
// the size costs stack twice.
constexpr size_t kMessageSize = 10240;
constexpr size_t kArchiveNameSize = 256;
// The format gives ten characters of date, a dash, eight of time, then the closing mark and a
// blank: 21 characters, or 22 bytes with the terminator.
constexpr size_t kDateSize = 24;
constexpr const char kDateFormat[] = "%m/%d/%Y-%H:%M:%S> ";
constexpr size_t kLongestPath = 4096;
// Both failure values are negative, so testing for a size below 0 catches either one.
constexpr int64_t kSizeUnreadable = -2;
constexpr int64_t kPathTooLong = -3;

struct MessageWord {
  int32_t level;
  // The address of the global word, not its text, so a word that a caller replaces is used from
  // the next message on.
  const char** word;
};

// Level 0 has a file word of its own; every other level uses one word in both places.
constexpr std::array kMessageWords{
    MessageWord{TraceLevel::Error, &g_strMessageTypeError},
    MessageWord{TraceLevel::Warning, &g_strMessageTypeWarning},
    MessageWord{TraceLevel::Event, &g_strMessageTypeEvent},
    MessageWord{TraceLevel::Spawn, &g_strMessageTypeSpawn},
    MessageWord{TraceLevel::Trace, &g_strMessageTypeTrace},
    MessageWord{TraceLevel::Com, &g_strMessageTypeCom},
    MessageWord{TraceLevel::Mem, &g_strMessageTypeMem},
    MessageWord{TraceLevel::Config, &g_strMessageTypeConfig},
    MessageWord{TraceLevel::Low, &g_strMessageTypeLow},
    MessageWord{TraceLevel::All, &g_strMessageTypeAll},
    MessageWord{TraceLevel::AllPlus, &g_strMessageTypeAllPlus},
};

/// The trace state.
struct trace_glob_vars {
  // Null while no trace file is open; the file part is then skipped even when the settings ask for
  // a file.
  UniqueFile file;
  uint32_t archiving;  ///< 1 while the archive step logs its own messages
  /// 1 once this run built (or refused) the archive name.
  uint32_t archiveChecked;
  char archiveName[kArchiveNameSize];
  uint32_t displayStringOnly;
  uint32_t silent;
  uint32_t bufferInUse;
  // Owned by the caller and never freed here.
  char* buffer;
  uint64_t bufferSize;
  // Grows by the full length of a text even when the text was cut, so it can pass bufferSize. From
  // bufferSize - 1 upwards the buffer counts as full.
  uint64_t bufferUsed;
};

trace_glob_vars traceGlobVars;
trace_glob_vars* const ptrace_glob_vars = &traceGlobVars;

// Returns the part after the last slash or backslash, as a pointer into the path: "core/a.cpp"
// gives "a.cpp", a path with neither comes back whole, and one ending in a slash gives an empty
// text.
const char* baseName(const char* path) {
  if (!path) return "";
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

// With the exact-level switch on, a configured 100 passes 0 and 100 but not 50. With it off, the
// same setting passes 0, 50 and 100 and stops 200.
bool passesLevel(const trace_config_values& settings, int32_t level) {
  const int32_t configured = settings.iscsi_cli_trace_level.value;
  if (settings.iscsi_cli_trace_output_setlevelonly.value) {
    return level == TraceLevel::None || level == configured;
  }
  return level <= configured;
}

bool fileOutputOn(const trace_config_values& settings) {
  return settings.iscsi_cli_trace_output_file.value != 0;
}

// Looks at the settings alone: file output counts as a route even when no file is open.
bool routeAndLevelPass(const trace_config_values& settings, int32_t level) {
  if (!trace_output_to_console(&settings, level) && !fileOutputOn(settings)) return false;
  return passesLevel(settings, level);
}

/// Where the console part of one message goes: the capture buffer or a stream.
struct ConsoleSink {
  FILE* stream;
  bool capture;

  void put(const char* text) const {
    if (capture) {
      trace_buffered_action(text);
    } else {
      fputs(text, stream);
    }
  }
};

void writeConsolePart(const trace_config_values& settings, int32_t level, const char* date,
                      const char* message, bool suffix, int64_t line, const char* file) {
  const bool buffered = settings.iscsi_cli_trace_output_buffered.value != 0;
  // Errors go to stderr only in unbuffered mode. In buffered mode they share stdout with the rest,
  // which keeps them in order within one stream.
  const bool errorStream = level == TraceLevel::Error && !buffered;
  const ConsoleSink sink{errorStream ? stderr : stdout, ptrace_glob_vars->bufferInUse != 0};
  const bool plain = ptrace_glob_vars->displayStringOnly != 0;

  if (date && !plain && settings.iscsi_cli_trace_output_console_datetimeprefix.value) {
    sink.put(date);
  }
  if (!plain && level != TraceLevel::None) {
    sink.put(trace_TranslateMessageTypeToString(level, 0));
    sink.put(" ");
  }
  sink.put(message);
  if (suffix) {
    // A captured suffix has no blank before its parenthesis.
    char text[kArchiveNameSize + 32];
    snprintf(text, sizeof text, sink.capture ? "(%ld %s)\n" : " (%ld %s)\n",
             static_cast<long>(line), baseName(file));
    sink.put(text);
  }
  // Captured text did not reach the stream, so there is nothing to flush for it.
  if (!buffered && !sink.capture) fflush(sink.stream);
}

void writeFilePart(const trace_config_values& settings, int32_t level, const char* date,
                   const char* message, bool suffix, int64_t line, const char* file) {
  FILE* stream = ptrace_glob_vars->file.get();
  const bool plain = ptrace_glob_vars->displayStringOnly != 0;
  if (date && !plain && settings.iscsi_cli_trace_output_file_datetimeprefix.value) {
    fputs(date, stream);
  }
  // Outside plain mode even level 0 carries a word in the file, "Info:" by default, though the
  // console shows none.
  if (plain) {
    fputs(message, stream);
  } else {
    fprintf(stream, "%s %s", trace_TranslateMessageTypeToString(level, 1), message);
  }
  if (suffix) fprintf(stream, " (%ld %s)\n", static_cast<long>(line), baseName(file));
  if (!settings.iscsi_cli_trace_output_buffered.value) fflush(stream);

  const int32_t maximum = settings.iscsi_cli_trace_output_file_maxsize.value;
  // Must stay the last step: archiving can close the file and open another, after which the local
  // stream pointer is no longer valid. The archiving flag stops a recursion, since the archive
  // step logs its errors through this same function.
  if (!ptrace_glob_vars->archiving && maximum != 0 && maximum != kCfgMaxSizeNever) {
    trace_archive_when_needed();
  }
}

int logFormatted(int64_t line, const char* file, int32_t level, const char* format,
                 va_list arguments) {
  // These tests repeat those of trace_is_trace_needed, because trace_LogMessage can also be called
  // without the macros. They come before the formatting, so a dropped message costs neither a date
  // nor a text.
  if (ptrace_glob_vars->silent) return 0;
  const trace_config_values& settings = *cfg_get_trace_cfg_values();
  const bool console = trace_output_to_console(&settings, level) != 0;
  if (!console && !fileOutputOn(settings)) return 0;
  if (!passesLevel(settings, level)) return 0;

  char date[kDateSize] = "";
  const bool dated = settings.iscsi_cli_trace_output_console_datetimeprefix.value ||
                     settings.iscsi_cli_trace_output_file_datetimeprefix.value;
  if (dated) {
    const time_t now = time(nullptr);
    struct tm local {};
    // If the local time cannot be had, the date stays an empty text and the message still goes
    // out.
    if (localtime_r(&now, &local)) strftime(date, sizeof date, kDateFormat, &local);
  }

  char message[kMessageSize];
  // The argument list can be read only once, so both outputs share this one text.
  vsnprintf(message, sizeof message, format, arguments);

  const bool suffix = settings.iscsi_cli_trace_output_src_line_and_file.value &&
                      !ptrace_glob_vars->displayStringOnly;
  if (suffix) {
    const size_t length = strlen(message);
    // The suffix belongs on the line of the message, so one closing newline is taken off here and
    // comes back after the suffix: "done\n" ends up as "done (12 a.cpp)\n".
    if (length > 0 && message[length - 1] == '\n') message[length - 1] = '\0';
  }

  if (console)
    writeConsolePart(settings, level, dated ? date : nullptr, message, suffix, line, file);
  if (fileOutputOn(settings) && ptrace_glob_vars->file) {
    writeFilePart(settings, level, dated ? date : nullptr, message, suffix, line, file);
  }
  return 0;
}

/// The archive step's own messages: written, but they start no archive check.
[[gnu::format(printf, 2, 3)]] void logArchiveError(int64_t line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logFormatted(line, __FILE__, TraceLevel::Error, format, arguments);
  va_end(arguments);
}

}  // namespace

int trace_LogMessage(int64_t line, const char* file, int32_t level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  logFormatted(line, file, level, format, arguments);
  va_end(arguments);
  return 0;
}

// Formats here and passes the result on through "%s", so percent signs in the finished text are
// not read as conversions. Holding displayStringOnly at 1 during the inner call is what drops the
// date, the type word and the suffix.
int trace_LogMessage0(int64_t line, const char* file, int32_t level, const char* format, ...) {
  char text[kMessageSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  ScopedValue plain(ptrace_glob_vars->displayStringOnly, 1);
  return trace_LogMessage(line, file, level, "%s", text);
}

namespace {

// Falls back to name when function is null or is the bare text "__FUNCTION__", the macro's name
// instead of its value.
const char* enteredName(const char* name, const char* function) {
  return function && strcmp(function, "__FUNCTION__") != 0 ? function : name;
}

}  // namespace

int trace_entering(int64_t line, const char* file, const char* name, const char* function,
                   const char* extra) {
  if (extra) {
    return trace_LogMessage(line, file, TraceLevel::Trace, "Entering: %s (%s)\n",
                            enteredName(name, function), extra);
  }
  return trace_LogMessage(line, file, TraceLevel::Trace, "Entering: %s\n",
                          enteredName(name, function));
}

int trace_entering_old(const char* name, const char* function, const char* extra) {
  return trace_entering(__LINE__, __FILE__, name, function, extra);
}

int trace_is_trace_needed(int32_t level) {
  return routeAndLevelPass(*cfg_get_trace_cfg_values(), level) ? 1 : 0;
}

// Looks for the exact level, not a range, so a level without a row in the table, such as 411, gets
// the unknown word.
const char* trace_TranslateMessageTypeToString(int32_t level, int toFile) {
  if (level == TraceLevel::None) return toFile ? g_strMessageTypeNoneToFile : g_strMessageTypeNone;
  for (const MessageWord& row : kMessageWords) {
    if (row.level == level) return *row.word;
  }
  return g_strMessageTypeUnknown;
}

void trace_init_glob_vars() {
  // A second initialisation must not leak the file it forgets.
  trace_close_file();
  ptrace_glob_vars->file.reset();
  ptrace_glob_vars->archiving = 0;
  ptrace_glob_vars->archiveChecked = 0;
  memset(ptrace_glob_vars->archiveName, 0, sizeof ptrace_glob_vars->archiveName);
  ptrace_glob_vars->displayStringOnly = 0;
  ptrace_glob_vars->silent = 0;
  ptrace_glob_vars->bufferInUse = 0;
  ptrace_glob_vars->buffer = nullptr;
  ptrace_glob_vars->bufferSize = 0;
  ptrace_glob_vars->bufferUsed = 0;
}

void trace_set_silent(int32_t on) { ptrace_glob_vars->silent = on ? 1 : 0; }
int trace_is_silent() { return ptrace_glob_vars->silent ? 1 : 0; }
// Uses the same flag as trace_set_silent with the sense turned round, so the latest call of either
// one decides.
void trace_set_verbose(int32_t on) { ptrace_glob_vars->silent = on ? 0 : 1; }
int trace_is_verbose() { return ptrace_glob_vars->silent ? 0 : 1; }

void trace_set_display_str_only(uint32_t on) { ptrace_glob_vars->displayStringOnly = on; }
uint32_t trace_get_display_str_only() { return ptrace_glob_vars->displayStringOnly; }

// The fill count goes back to 0, so installing the same buffer again starts over at its first
// byte.
int trace_set_output_buffer__info(char* buffer, uint64_t size) {
  const bool install = buffer && size != 0;
  ptrace_glob_vars->bufferInUse = install ? 1 : 0;
  ptrace_glob_vars->buffer = install ? buffer : nullptr;
  ptrace_glob_vars->bufferSize = install ? size : 0;
  ptrace_glob_vars->bufferUsed = 0;
  return 0;
}

// Pauses or resumes capture without touching the buffer or its fill count, so text captured after
// a resume follows what was there before. During the pause, console text goes to its stream.
void trace_set_output_buffer__in_use(int32_t on) { ptrace_glob_vars->bufferInUse = on ? 1 : 0; }
int trace_get_output_buffer__in_use() { return ptrace_glob_vars->bufferInUse ? 1 : 0; }

int trace_buffered_action(const char* text) {
  if (!text || !ptrace_glob_vars->bufferInUse || !ptrace_glob_vars->buffer ||
      !ptrace_glob_vars->bufferSize)
    return 0;
  const uint64_t size = ptrace_glob_vars->bufferSize;
  uint64_t& used = ptrace_glob_vars->bufferUsed;
  // Also keeps the unsigned subtraction below from wrapping once used has passed the size. With a
  // size of 10, a text of 12 characters stores 8 and sets used to 12; later texts then stop here.
  if (used >= size - 1) return 0;
  // At most size - used - 1 bytes with the terminator, so the last byte is never touched.
  snprintf(ptrace_glob_vars->buffer + used, size - used - 1, "%s", text);
  used += strlen(text);
  return 0;
}

// A null path returns before the close, so the current file stays open, whereas a failed open
// leaves no file at all. In the mode, "a" creates a missing file and "e" closes the descriptor on
// exec, so that started programs do not inherit it.
int trace_open_file(const char* path) {
  if (!path) return 100;
  trace_close_file();
  ptrace_glob_vars->file.reset(fopen(path, "ae"));
  if (!ptrace_glob_vars->file) {
    // No file is open at this point, so the message can reach only the console side.
    LOG_ERROR("Unable to open file: %s\n", path);
    return 1;
  }
  return 0;
}

int trace_close_file() {
  if (ptrace_glob_vars->file) {
    fflush(ptrace_glob_vars->file.get());
    ptrace_glob_vars->file.reset();
  }
  return 0;
}

int64_t trace_get_fsize(const char* path) {
  if (!path) return kSizeUnreadable;
  if (strlen(path) > kLongestPath) return kPathTooLong;
  struct stat status {};
  // A symbolic link is measured itself, not its target.
  if (lstat(path, &status) != 0) return kSizeUnreadable;
  return status.st_size;
}

int trace_frename(const char* oldPath, const char* newPath) { return rename(oldPath, newPath); }

// Keeps a single archive: the previous one is deleted, the trace file takes its name, and the
// configured file name is opened again. The size is read through that configured name, not through
// the open stream. Once the file is moved, the result is that of the reopening.
int trace_archive_when_needed() {
  const trace_config_values& settings = *cfg_get_trace_cfg_values();
  const char* name = settings.iscsi_cli_trace_output_file_filename.text;
  const char* extension = settings.iscsi_cli_trace_output_file_archive_filename_extension.text;
  ScopedValue archiving(ptrace_glob_vars->archiving, 1);

  bool named = true;
  // The name is built once and kept, so later changes to the settings do not alter it until
  // trace_init_glob_vars clears the flag.
  if (!ptrace_glob_vars->archiveChecked) {
    ptrace_glob_vars->archiveChecked = 1;
    if (strlen(name) + strlen(extension) + 1 >= kArchiveNameSize + 1) {
      logArchiveError(__LINE__, "Suspected file name: %s.%s\n", name, extension);
      named = false;
    } else {
      snprintf(ptrace_glob_vars->archiveName, sizeof ptrace_glob_vars->archiveName, "%s.%s", name,
               extension);
    }
  }
  const int64_t size = trace_get_fsize(name);
  if (size < 0 || !named) {
    logArchiveError(__LINE__, "Unable to get file size for file: %s\n", name);
    return 1;
  }
  // A file exactly at the limit is moved: with a limit of 1000, 999 bytes stay and 1000 go.
  if (size < settings.iscsi_cli_trace_output_file_maxsize.value) return 0;

  // The close comes first because an open stream would follow the renamed file and go on writing
  // into the archive. Until the reopening, error messages can reach only the console side.
  trace_close_file();
  // ENOENT just means that there is no earlier archive, so the rename goes ahead.
  if (unlink(ptrace_glob_vars->archiveName) != 0 && errno != ENOENT) {
    logArchiveError(__LINE__, "Unable to unlink file %s\n\n", ptrace_glob_vars->archiveName);
  } else if (trace_frename(name, ptrace_glob_vars->archiveName) != 0) {
    logArchiveError(__LINE__, "Unable to rename file: %s to %s\n", name,
                    ptrace_glob_vars->archiveName);
  }
  // After a successful rename, append mode creates a new empty file; after a failed one, it
  // continues at the end of the old file.
  return trace_open_file(name);
}

// A menu line goes out at any level while menu output is on. Otherwise result output must be on,
// and console traces decide the rest: with them off, level 0 is shown but an error at level 50 is
// not.
int trace_output_to_console(const trace_config_values* settings, int32_t level) {
  const bool traces = settings->iscsi_cli_trace_output_console.value != 0;
  const bool menus = settings->iscsi_cli_menu_output_console.value != 0;
  const bool results = settings->iscsi_cli_result_output_console.value != 0;
  const bool menuLine = settings->menu_output != 0;
  if (!results && !menus) return 0;
  if (menuLine && menus) return 1;
  if (traces) return results ? 1 : 0;
  return level == TraceLevel::None && results ? 1 : 0;
}

int trace_is_non_trace_level(int32_t level) { return level == TraceLevel::None ? 1 : 0; }
int trace_is_trace_level(int32_t level) { return level != TraceLevel::None ? 1 : 0; }
