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

/// 1 when a message of this level would be written somewhere, silent mode aside.
int trace_is_trace_needed(int32_t level);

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
