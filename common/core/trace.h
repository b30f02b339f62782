// The one output routine: results, menus, prompts, errors and trace lines all pass through it.
#pragma once

#include <cstdint>

/// A message passes when its level is not above the configured one.
struct TraceLevel {
  enum MessageType : int32_t {
    None = 0,  ///< Results, menus and prompts.
    Notice = 1,
    Error = 50,
    Warning = 100,
    Event = 200,
    Spawn = 300,
    Trace = 400,
    Step = 411,
    StepDetail = 412,
    Com = 500,
    Mem = 600,
    Config = 700,
    Low = 900,
    All = 1000,
    AllPlus = 1001,
  };
};
using MessageType = TraceLevel::MessageType;

/// Writes one message to the console or the capture buffer, and to the trace file. Returns 0.
[[gnu::format(printf, 4, 5)]] int trace_LogMessage(int64_t line, const char* file, int32_t level,
                                                   const char* format, ...);

/// The same, exactly as formatted: no date, type word or source suffix.
[[gnu::format(printf, 4, 5)]] int trace_LogMessage0(int64_t line, const char* file, int32_t level,
                                                    const char* format, ...);

/// Logs that `function` is entered; `extra` may be null.
int trace_entering(int64_t line, const char* file, const char* name, const char* function,
                   const char* extra);

/// The same lines under the trace module's own line and file.
int trace_entering_old(const char* name, const char* function, const char* extra);

/// 1 when a message of this level would be written somewhere, silent mode aside.
int trace_is_trace_needed(int32_t level);

/// The type word written before a message of `level`, on the console or (`toFile` 1) in the file.
const char* trace_TranslateMessageTypeToString(int32_t level, int toFile);

/// The type words; writable so that a caller may reword them.
extern const char* g_strMessageTypeNoneToFile;
extern const char* g_strMessageTypeNone;
extern const char* g_strMessageTypeError;
extern const char* g_strMessageTypeWarning;
extern const char* g_strMessageTypeEvent;
extern const char* g_strMessageTypeSpawn;
extern const char* g_strMessageTypeTrace;
extern const char* g_strMessageTypeCom;
extern const char* g_strMessageTypeMem;
extern const char* g_strMessageTypeMemm;
extern const char* g_strMessageTypeConfig;
extern const char* g_strMessageTypeLow;
extern const char* g_strMessageTypeAll;
extern const char* g_strMessageTypeAllPlus;
extern const char* g_strMessageTypeUnknown;

/// Resets the whole trace state: the trace file is closed, no capture buffer, not silent, and the
/// archive name is built again on the next archive check.
void trace_init_glob_vars();

/// Silent: nothing at all is written, results and errors included.
void trace_set_silent(int32_t on);
int trace_is_silent();
void trace_set_verbose(int32_t on);
int trace_is_verbose();

/// 1: messages are written exactly as formatted, without date, type word or source suffix.
void trace_set_display_str_only(uint32_t on);
uint32_t trace_get_display_str_only();

/// Installs the caller's capture buffer, which then receives everything bound for the console; a
/// null buffer or a zero size removes it. The caller keeps the buffer valid while it is installed.
/// The buffer always holds one terminated text of at most size - 2 characters. Returns 0.
int trace_set_output_buffer__info(char* buffer, uint64_t size);
void trace_set_output_buffer__in_use(int32_t on);
int trace_get_output_buffer__in_use();

/// Opens the trace file for appending, closing one that is open. 0; 1 when it cannot be opened;
/// 100 for a null path.
int trace_open_file(const char* path);
/// Flushes and closes the trace file. Returns 0.
int trace_close_file();

/// The size of a file (lstat); -2 when it cannot be read, -3 for a path over 4096 characters.
int64_t trace_get_fsize(const char* path);
int trace_frename(const char* oldPath, const char* newPath);
/// Moves the trace file to its archive once it has reached the configured size. 0, or 1 when its
/// size cannot be read.
int trace_archive_when_needed();

struct trace_config_values;
/// 1 when a message of `level` goes to the console under `settings`.
int trace_output_to_console(const trace_config_values* settings, int32_t level);
int trace_is_non_trace_level(int32_t level);
int trace_is_trace_level(int32_t level);
/// Appends `text` to the capture buffer while it has room. Returns 0.
int trace_buffered_action(const char* text);

// The arguments of a dropped message are not evaluated, so they must have no side effects.
#define LOG_WITH(routine, level, ...) \
  (trace_is_trace_needed(level) ? void(routine(__LINE__, __FILE__, level, __VA_ARGS__)) : void())
#define LOG_AT(level, ...) LOG_WITH(trace_LogMessage, level, __VA_ARGS__)
#define LOG_RAW_AT(level, ...) LOG_WITH(trace_LogMessage0, level, __VA_ARGS__)

#define PRINT(...) LOG_AT(TraceLevel::None, __VA_ARGS__)
#define PRINT_RAW(...) LOG_RAW_AT(TraceLevel::None, __VA_ARGS__)
#define LOG_ERROR(...) LOG_AT(TraceLevel::Error, __VA_ARGS__)
#define LOG_WARNING(...) LOG_AT(TraceLevel::Warning, __VA_ARGS__)
#define LOG_EVENT(...) LOG_AT(TraceLevel::Event, __VA_ARGS__)
#define LOG_TRACE(...) LOG_AT(TraceLevel::Trace, __VA_ARGS__)
#define LOG_ENTER() trace_entering(__LINE__, __FILE__, __func__, __func__, nullptr)
