// Files with owners. Functions return 0 or the system error number.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/bytes.h"

/// Owns a descriptor.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~UniqueFd() { close(); }

  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  /// Closes early, for a writer that needs the outcome.
  int close();

 private:
  int fd_;
};

struct StreamCloser {
  void operator()(FILE* stream) const { fclose(stream); }
};
using UniqueFile = std::unique_ptr<FILE, StreamCloser>;

inline Bytes bytesOfText(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// Reads a whole file. One longer than `limit` gives EFBIG.
int readFile(const std::string& path, ByteBuffer& content, size_t limit = size_t{1} << 30);
int readFile(const std::string& path, std::string& content, size_t limit = size_t{1} << 30);

int writeAll(int fd, Bytes content);

/// Replaces a file as a whole or not at all: writes a new file beside it, syncs it and renames it
/// over the old one, whose mode and owner it keeps. A symbolic link is kept and its target
/// replaced; a device or pipe is simply written. `temporaryName` names the file beside it, for a
/// caller that holds a `DirectoryLock`; by default the name is unique.
int replaceFile(const std::string& path, std::string_view content,
                std::string_view temporaryName = {});

/// Lets one process at a time read, change and replace files in the directory that holds `path`.
/// It is not recursive.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& path);
  bool held() const { return static_cast<bool>(directory_); }

 private:
  UniqueFd directory_;
};
