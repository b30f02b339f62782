#include "core/core_utils.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/trace.h"

void* dwix_CoreMalloc(size_t size) {
  if (size == 0) {
    LOG_WARNING("dwix_CoreMalloc: Attempted to allocate ZERO bytes - returning NULL...");
    return nullptr;
  }
  return malloc(size);
}

void* dwix_CoreZMalloc(size_t size) {
  void* block = size == 0 ? nullptr : calloc(1, size);
  if (!block) LOG_ERROR("\nUnable to allocate memory for size ret=0x%x\n", unsigned(size));
  return block;
}

void dwix_CoreFree(void* block) {
  if (!block) {
    LOG_WARNING("dwix_CoreFree: Attempted to free NULL pointer...");
    return;
  }
  free(block);
}

namespace {

// Trims in place and compares with each of `words` ignoring case.
int trimmedAnswerIs(char* text, const char* shortWord, const char* longWord) {
  if (!text) return 0;
  cfg_trim_left(text);
  cfg_trim_right(text);
  return strcasecmp(text, shortWord) == 0 || strcasecmp(text, longWord) == 0 ? 1 : 0;
}

}  // namespace

int utils_theAnswerIsYES(char* text) { return trimmedAnswerIs(text, "y", "yes"); }

int utils_theAnswerIsNO(char* text) { return trimmedAnswerIs(text, "n", "no"); }

int utils_theAnswerIsEMPTY(char* text) {
  if (!text) return 1;
  cfg_trim_left(text);
  cfg_trim_right(text);
  return text[0] == '\0' ? 1 : 0;
}

int utils_theAnswerIsTRUE(const char* text) {
  return text && strcasecmp(text, "true") == 0 ? 1 : 0;
}

int utils_theAnswerIsFALSE(const char* text) {
  return text && strcasecmp(text, "false") == 0 ? 1 : 0;
}

const char* getMACStr(const uint8_t* mac) {
  static char text[19];
  snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3],
           mac[4], mac[5]);
  return text;
}

const char* utils_get_file_strip_path(const char* path) {
  static const char empty[] = "";
  if (!path || !*path) return empty;
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

int CORE_isNumber(const char* text) {
  if (!text || !*text) return 0;
  for (; *text; ++text) {
    if (!isdigit(static_cast<unsigned char>(*text))) return 0;
  }
  return 1;
}

int FileExists(const char* path) {
  if (!path) return 0;
  FILE* file = fopen(path, "r");
  if (!file) return 0;
  fclose(file);
  return 1;
}

const char* utils_getcwd() {
  static char directory[257];
  if (!getcwd(directory, sizeof directory)) directory[0] = '\0';
  return directory;
}

uint64_t CoreCalcLunSize(uint64_t blockCount, uint64_t blockSize) {
  constexpr uint64_t kMiB = 1048576;
  constexpr uint64_t kLargeBlock = 65536;
  if (blockSize == 0) return 0;
  if (blockSize < kLargeBlock) return blockCount / (kMiB / blockSize);
  return (blockSize >> 20) * blockCount;
}
