// The device library's own trace. Its state is process-wide.
#pragma once

#include <cstdint>

/// The hexadecimal digits of a level read as the application's decimal trace level.
enum DeviceTraceLevel : uint32_t {
  kDevEntry = 4,  ///< Written as `kDevTrace`; makes its device the current trace device.
  kDevError = 0x50,
  kDevWarning = 0x100,
  kDevRefusal = 0x200,
  kDevTrace = 0x400,
  kDevBulk = 0x1000,
};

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

// The arguments of a dropped line are not evaluated.
#define DEV_LOG(level, ...) \
  (testDoTrace(level) ? void() : void(RVfprintfND(__FILE__, __LINE__, level, __VA_ARGS__)))
#define DEV_ERROR(...) DEV_LOG(kDevError, __VA_ARGS__)
#define DEV_WARNING(...) DEV_LOG(kDevWarning, __VA_ARGS__)
#define DEV_REFUSAL(...) DEV_LOG(kDevRefusal, __VA_ARGS__)
#define DEV_TRACE(...) DEV_LOG(kDevTrace, __VA_ARGS__)
#define DEV_BULK(...) DEV_LOG(kDevBulk, __VA_ARGS__)
#define DEV_ENTER(device, ...) (RVSetTraceDevice(device), DEV_TRACE(__VA_ARGS__))
