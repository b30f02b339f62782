#include "model/request_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/real_libc.h"

namespace sim {
namespace {

std::atomic<uint64_t> g_requests{0};

bool listed(const char* list, uint64_t number) {
  while (list && *list) {
    char* end = nullptr;
    const unsigned long long value = strtoull(list, &end, 10);
    if (end == list) return false;
    if (value == number) return true;
    list = *end == ',' ? end + 1 : nullptr;
  }
  return false;
}

/// The log file that TARVSIM_LOG names, or nullptr. Read for every line, since a test may name
/// one while its process runs; lines are formatted only when there is one.
const char* logPath() {
  const char* path = getenv("TARVSIM_LOG");
  return path && *path ? path : nullptr;
}

void appendLine(const char* path, const char* line, size_t length) {
  const int fd = real::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write per line keeps the lines of concurrent processes whole.
  [[maybe_unused]] const ssize_t written = write(fd, line, length);
  real::close(fd);
}

}  // namespace

bool nextRequestFails() { return listed(getenv("TARVSIM_FAIL"), ++g_requests); }

void logRequest(const char* name, int32_t subCode, int32_t port, uint32_t status, uint32_t detail) {
  const char* path = logPath();
  if (!path) return;
  char line[160];
  char sub[16] = "-";
  if (subCode >= 0) snprintf(sub, sizeof sub, "%d", subCode);
  int length = snprintf(line, sizeof line, "request %s %s %d %#x", name, sub, port, status);
  if (detail != 0) length += snprintf(line + length, sizeof line - length, " %#010x", detail);
  length += snprintf(line + length, sizeof line - length, "\n");
  appendLine(path, line, static_cast<size_t>(length));
}

void logSleep(uint64_t milliseconds) {
  const char* path = logPath();
  if (!path) return;
  char line[48];
  const int length = snprintf(line, sizeof line, "sleep %" PRIu64 "\n", milliseconds);
  appendLine(path, line, static_cast<size_t>(length));
}

}  // namespace sim
