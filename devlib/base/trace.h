// The device library's own trace. Its state is process-wide.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

/// The hexadecimal digits of a level read as the application's decimal trace level.
enum DeviceTraceLevel : uint32_t {
  kDevEntry = 4,  ///< Written as `kDevTrace`; makes its device the current trace device.
  kDevError = 0x50,
  kDevWarning = 0x100,
  kDevRefusal = 0x200,
  kDevTrace = 0x400,
  kDevBulk = 0x1000,
};

/// Bits of the flag word besides the level in its low 16 bits.
inline constexpr uint32_t kTraceLevelMask = 0xFFFF;
inline constexpr uint32_t kTraceNoFlush = 0x100000;
inline constexpr uint32_t kTraceToConsole = 0x1000000;
inline constexpr uint32_t kTraceNoFile = 0x2000000;
inline constexpr uint32_t kTraceExactLevel = 0x4000000;

inline constexpr uint32_t kTraceFileNameSize = 512;
inline constexpr uint32_t kArchiveNameSize = 591;
/// The device that stands for the current trace device.
inline constexpr uint32_t kCurrentTraceDevice = RVXGT_INVALID_HANDLE;
/// The current trace device before any is set.
inline constexpr uint32_t kUnknownTraceDevice = 0xFFFFFFFF;

// The trace's process-wide state.
extern uint32_t g_DebugTraceFlags;  ///< 0: tracing off
extern char g_TraceFileName[kTraceFileNameSize];
/// The whole archive path; empty for no archiving.
extern char g_ArchiveName[kArchiveNameSize];
extern int64_t g_FileSizeMax;  ///< archive above this size; 0 or less never
extern uint32_t g_TraceDevice;

/// Replaces the trace set-up: the file at `path` (appended to), the whole path `archive` it is
/// moved to when it grows above `maxSize` (empty: never) and the flag word. Returns 0 or the
/// open's error number.
uint32_t RVEnableDebugTraceiSCSI(const char* path, const char* archive, uint32_t maxSize,
                                 uint32_t flags);

/// Archives the trace file when it has grown above g_FileSizeMax.
void checkArchive();

/// Writes one line and returns the number of characters that went to the file.
[[gnu::format(printf, 5, 6)]] int RVfprintf(uint32_t device, const char* source, int line,
                                            uint32_t level, const char* format, ...);

/// `RVfprintf` for the current trace device.
[[gnu::format(printf, 4, 5)]] int RVfprintfND(const char* source, int line, uint32_t level,
                                              const char* format, ...);

/// 1 when a line of this level is dropped, 0 when it is written.
int testDoTrace(uint32_t level);

void RVSetTraceDevice(uint32_t device);
uint32_t RVGetTraceDevice();

/// A hex dump of at most 768 bytes.
void RVPrintRawData(uint32_t device, uint32_t level, const void* buffer, uint32_t length);
void RVPrintRawUnlimited(uint32_t device, uint32_t level, const void* buffer, uint32_t length);

/// Writes at most 511 characters without prefix or level filter to the trace's destinations.
/// Returns 0.
[[gnu::format(printf, 2, 3)]] int RVUserTrace(uint32_t ignored, const char* format, ...);

/// The display names of a driver request code and its subcode, each cut to fit its buffer;
/// "Unknown" and "Unknown SubCode" for those it does not know.
void translateIoctlCmds(uint32_t code, uint32_t subcode, char* codeText, size_t codeSize,
                        char* subcodeText, size_t subcodeSize);

/// The level a line is written at: an entry line's is kDevTrace.
constexpr uint32_t writtenLevel(uint32_t level) { return level == kDevEntry ? kDevTrace : level; }

// The arguments of a dropped line are not evaluated.
#define DEV_LOG(level, ...)                  \
  (testDoTrace(writtenLevel(level)) ? void() \
                                    : void(RVfprintfND(__FILE__, __LINE__, level, __VA_ARGS__)))
#define DEV_ERROR(...) DEV_LOG(kDevError, __VA_ARGS__)
#define DEV_WARNING(...) DEV_LOG(kDevWarning, __VA_ARGS__)
#define DEV_REFUSAL(...) DEV_LOG(kDevRefusal, __VA_ARGS__)
#define DEV_TRACE(...) DEV_LOG(kDevTrace, __VA_ARGS__)
#define DEV_BULK(...) DEV_LOG(kDevBulk, __VA_ARGS__)
#define DEV_ENTER(device, ...) (RVSetTraceDevice(device), DEV_TRACE(__VA_ARGS__))
/// A line for `device` rather than the current trace device.
#define DEV_LOG_FOR(device, level, ...) \
  (testDoTrace(writtenLevel(level))     \
       ? void()                         \
       : void(RVfprintf(device, __FILE__, __LINE__, level, __VA_ARGS__)))
