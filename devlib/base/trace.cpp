#include "base/trace.h"

#include <time.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/text.h"

uint32_t g_DebugTraceFlags = 0;
char g_TraceFileName[kTraceFileNameSize] = "";
char g_ArchiveName[kArchiveNameSize] = "";
int64_t g_FileSizeMax = 0;
uint32_t g_TraceDevice = kUnknownTraceDevice;

namespace {

struct StreamCloser {
  void operator()(FILE* stream) const { fclose(stream); }
};

/// The trace file, open for appending; none while the trace goes to the console only or is off.
std::unique_ptr<FILE, StreamCloser> g_DebugTraceFd;

constexpr uint32_t kRawDataLimit = 768;
constexpr uint32_t kBytesPerDumpLine = 16;
constexpr size_t kUserTraceSize = 512;
constexpr long kNanosecondsPerMillisecond = 1000000;

bool has(uint32_t flag) { return (g_DebugTraceFlags & flag) != 0; }

/// The file, unless the flag word asks for none.
FILE* traceFile() { return has(kTraceNoFile) ? nullptr : g_DebugTraceFd.get(); }

/// Writes `text` to every destination of the flag word; returns the characters the file took.
int writeText(std::string_view text) {
  int written = 0;
  if (FILE* file = traceFile()) {
    written = int(fwrite(text.data(), 1, text.size(), file));
  }
  if (has(kTraceToConsole)) fwrite(text.data(), 1, text.size(), stdout);
  return written;
}

/// "[Www Mmm dd hh:mm:ss yyyy:milliseconds] source(line): "
std::string prefix(const char* source, int line) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char timeText[32] = "";
  asctime_r(&local, timeText);
  if (const char* backslash = strrchr(source, '\\')) source = backslash + 1;
  return formatText("[%.24s:%05ld] %s(%04d): ", timeText, now.tv_nsec / kNanosecondsPerMillisecond,
                    source, line);
}

enum class Flush { kLine, kUnlessNoFile };

[[gnu::format(printf, 4, 0)]] int writeLine(const char* source, int line, uint32_t level,
                                            const char* format, va_list arguments, Flush flush) {
  if (testDoTrace(level)) return 0;
  checkArchive();
  std::string text = prefix(source, line);
  text += formatTextList(format, arguments);
  const int written = writeText(text);
  if (!has(kTraceNoFlush) && (flush == Flush::kLine || !has(kTraceNoFile))) {
    fflush(g_DebugTraceFd ? g_DebugTraceFd.get() : nullptr);
  }
  return written;
}

/// One dump line: offset, 16 byte columns and the printable characters.
void appendDumpLine(std::string& dump, const uint8_t* bytes, uint32_t offset, uint32_t count) {
  dump += formatText("  %04x : ", offset);
  for (uint32_t i = 0; i < kBytesPerDumpLine; ++i) {
    dump += i < count ? formatText(" %02x", bytes[i]) : std::string(3, ' ');
  }
  dump += "  :  ";
  for (uint32_t i = 0; i < kBytesPerDumpLine; ++i) {
    const bool printable = i < count && bytes[i] >= 0x20 && bytes[i] < 0x7F;
    dump += i >= count ? ' ' : printable ? char(bytes[i]) : '.';
  }
  dump += '\n';
}

void dump(const void* buffer, uint32_t length) {
  if (buffer == nullptr) length = 0;
  std::string text = formatText("Length Showing = %d\n", int(length));
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (uint32_t offset = 0; offset < length; offset += kBytesPerDumpLine) {
    appendDumpLine(text, bytes + offset, offset, std::min(kBytesPerDumpLine, length - offset));
  }
  writeText(text);
}

}  // namespace

int testDoTrace(uint32_t level) {
  const bool destination = g_DebugTraceFd || (has(kTraceNoFile) && has(kTraceToConsole));
  const uint32_t highest = g_DebugTraceFlags & kTraceLevelMask;
  if (!destination || highest < level) return 1;
  return has(kTraceExactLevel) && level != highest ? 1 : 0;
}

void RVSetTraceDevice(uint32_t device) { g_TraceDevice = device; }
uint32_t RVGetTraceDevice() { return g_TraceDevice; }

void checkArchive() {
  if (g_ArchiveName[0] == '\0' || g_FileSizeMax <= 0 || !g_DebugTraceFd) return;
  if (ftell(g_DebugTraceFd.get()) <= g_FileSizeMax) return;
  g_DebugTraceFd.reset();
  remove(g_ArchiveName);
  rename(g_TraceFileName, g_ArchiveName);
  // Should the new file not open, the trace goes on to the console alone, if at all.
  g_DebugTraceFd.reset(fopen(g_TraceFileName, "we"));
}

uint32_t RVEnableDebugTraceiSCSI(const char* path, const char* archive, uint32_t maxSize,
                                 uint32_t flags) {
  if (g_DebugTraceFd) {
    g_DebugTraceFd.reset();
    g_DebugTraceFlags = 0;
  }
  if (flags == 0) {
    g_DebugTraceFlags = 0;
    return 0;
  }
  if ((flags & kTraceNoFile) == 0) {
    if (path == nullptr) {
      g_DebugTraceFlags = 0;
      return 0;
    }
    copyText(g_TraceFileName, path);
    g_DebugTraceFd.reset(fopen(g_TraceFileName, "ae"));
    if (!g_DebugTraceFd) {
      const uint32_t error = uint32_t(errno);
      g_DebugTraceFlags = 0;
      g_TraceFileName[0] = '\0';
      return error;
    }
    copyText(g_ArchiveName, archive != nullptr ? archive : "");
    g_FileSizeMax = maxSize;
  } else if ((flags & kTraceToConsole) == 0) {
    g_DebugTraceFlags = 0;
    return 0;
  }
  g_DebugTraceFlags = flags;
  return 0;
}

int RVfprintf(uint32_t device, const char* source, int line, uint32_t level, const char* format,
              ...) {
  if (device == kCurrentTraceDevice) device = g_TraceDevice;
  if (level == kDevEntry) RVSetTraceDevice(device);
  level = writtenLevel(level);
  va_list arguments;
  va_start(arguments, format);
  const int written = writeLine(source, line, level, format, arguments, Flush::kLine);
  va_end(arguments);
  return written;
}

int RVfprintfND(const char* source, int line, uint32_t level, const char* format, ...) {
  level = writtenLevel(level);
  va_list arguments;
  va_start(arguments, format);
  const int written = writeLine(source, line, level, format, arguments, Flush::kUnlessNoFile);
  va_end(arguments);
  return written;
}

void RVPrintRawUnlimited(uint32_t /*device*/, uint32_t level, const void* buffer, uint32_t length) {
  if (testDoTrace(level)) return;
  checkArchive();
  dump(buffer, length);
}

void RVPrintRawData(uint32_t /*device*/, uint32_t level, const void* buffer, uint32_t length) {
  if (testDoTrace(level)) return;
  checkArchive();
  if (length > kRawDataLimit) {
    writeText(formatText("Actual Buffer Length %d\n", int(length)));
    length = kRawDataLimit;
  }
  dump(buffer, length);
}

int RVUserTrace(uint32_t /*ignored*/, const char* format, ...) {
  char text[kUserTraceSize];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (FILE* file = traceFile()) {
    fputs(text, file);
    if (!has(kTraceNoFlush)) fflush(file);
  }
  if (has(kTraceToConsole)) fputs(text, stdout);
  return 0;
}
