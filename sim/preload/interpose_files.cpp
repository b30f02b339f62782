// The C library's file calls, answered for the paths of the simulated host and passed on for
// every other path.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "model/driver.h"
#include "model/host_files.h"
#include "model/real_libc.h"
#include "preload/paths.h"

namespace {

using sim::MappedPath;
using sim::PathKind;

constexpr const char* kNodeStandIn = "/dev/null";

template <typename Function>
Function* nextFunction(const char* name) {
  return reinterpret_cast<Function*>(sim::real::next(name));
}

mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

int failWith(int error) {
  errno = error;
  return -1;
}

// The path that a call on `mapped` reaches, or nullptr for a path the host lacks.
const char* target(const char* original, const MappedPath& mapped) {
  switch (mapped.kind) {
    case PathKind::kReal:
    case PathKind::kExe:
      return original;
    case PathKind::kMirror:
      return mapped.path.c_str();
    case PathKind::kNode:
      return kNodeStandIn;
    case PathKind::kUptime:
      return "/proc/uptime";
    case PathKind::kAbsent:
      break;
  }
  return nullptr;
}

int openMapped(int directory, const char* path, int flags, mode_t mode) {
  const MappedPath mapped = sim::mapPath(path);
  switch (mapped.kind) {
    case PathKind::kReal:
      return sim::real::openat(directory, path, flags, mode);
    case PathKind::kAbsent:
      return failWith(ENOENT);
    case PathKind::kUptime:
      return sim::openUptime(flags);
    case PathKind::kNode: {
      const int fd = sim::real::open(kNodeStandIn, O_RDWR | (flags & O_CLOEXEC));
      sim::markNode(fd);
      return fd;
    }
    default:
      return sim::real::open(target(path, mapped), flags, mode);
  }
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openMapped(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openMapped(AT_FDCWD, path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openMapped(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return openMapped(directory, path, flags, mode);
}

int __open_2(const char* path, int flags) { return openMapped(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return openMapped(AT_FDCWD, path, flags, 0); }
int __openat_2(int directory, const char* path, int flags) {
  return openMapped(directory, path, flags, 0);
}

int creat(const char* path, mode_t mode) {
  return openMapped(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
  const MappedPath mapped = sim::mapPath(path);
  if (mapped.kind == PathKind::kReal || mapped.kind == PathKind::kExe) {
    return sim::real::fopen(path, mode);
  }
  const bool writing = strpbrk(mode, "wa+") != nullptr;
  const int fd = openMapped(AT_FDCWD, path, writing ? O_RDWR | O_CREAT : O_RDONLY, 0644);
  if (fd < 0) return nullptr;
  if (mapped.kind == PathKind::kMirror) {
    sim::real::close(fd);
    return sim::real::fopen(mapped.path.c_str(), mode);
  }
  FILE* stream = fdopen(fd, mode);
  if (!stream) close(fd);
  return stream;
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

FILE* freopen(const char* path, const char* mode, FILE* stream) {
  static auto* const next = nextFunction<decltype(::freopen)>("freopen");
  if (!path) return next(path, mode, stream);
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) {
    errno = ENOENT;
    return nullptr;
  }
  return next(reached, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream) {
  return freopen(path, mode, stream);
}

int stat(const char* path, struct stat* info) {
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  return reached ? sim::real::stat(reached, info) : failWith(ENOENT);
}

int stat64(const char* path, struct stat64* info) {
  return stat(path, reinterpret_cast<struct stat*>(info));
}

int lstat(const char* path, struct stat* info) {
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) return failWith(ENOENT);
  return mapped.kind == PathKind::kNode ? sim::real::stat(reached, info)
                                        : sim::real::lstat(reached, info);
}

int lstat64(const char* path, struct stat64* info) {
  return lstat(path, reinterpret_cast<struct stat*>(info));
}

int fstatat(int directory, const char* path, struct stat* info, int flags) {
  static auto* const next = nextFunction<decltype(::fstatat)>("fstatat");
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) return failWith(ENOENT);
  return next(directory, reached, info, mapped.kind == PathKind::kNode ? 0 : flags);
}

int fstatat64(int directory, const char* path, struct stat64* info, int flags) {
  return fstatat(directory, path, reinterpret_cast<struct stat*>(info), flags);
}

int statx(int directory, const char* path, int flags, unsigned int mask, struct statx* info) {
  static auto* const next = nextFunction<decltype(::statx)>("statx");
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) return failWith(ENOENT);
  return next(directory, reached,
              mapped.kind == PathKind::kNode ? flags & ~AT_SYMLINK_NOFOLLOW : flags, mask, info);
}

int access(const char* path, int mode) {
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  return reached ? sim::real::access(reached, mode) : failWith(ENOENT);
}

int faccessat(int directory, const char* path, int mode, int flags) {
  static auto* const next = nextFunction<decltype(::faccessat)>("faccessat");
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  return reached ? next(directory, reached, mode, flags) : failWith(ENOENT);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  const MappedPath mapped = sim::mapPath(path);
  if (mapped.kind == PathKind::kExe) {
    const std::string shown = sim::programPathInFolder();
    const size_t count = std::min(size, shown.size());
    memcpy(buffer, shown.data(), count);
    return static_cast<ssize_t>(count);
  }
  const char* reached = target(path, mapped);
  return reached ? sim::real::readlink(reached, buffer, size) : failWith(ENOENT);
}

ssize_t readlinkat(int directory, const char* path, char* buffer, size_t size) {
  static auto* const next = nextFunction<decltype(::readlinkat)>("readlinkat");
  if (path[0] == '/') return readlink(path, buffer, size);
  return next(directory, path, buffer, size);
}

DIR* opendir(const char* path) {
  static auto* const next = nextFunction<decltype(::opendir)>("opendir");
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) {
    errno = ENOENT;
    return nullptr;
  }
  return next(reached);
}

int mkdir(const char* path, mode_t mode) {
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached || mapped.kind == PathKind::kNode) return failWith(EACCES);
  return sim::real::mkdir(reached, mode);
}

int unlink(const char* path) {
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) return failWith(ENOENT);
  if (mapped.kind == PathKind::kNode || mapped.kind == PathKind::kUptime) return failWith(EACCES);
  return sim::real::unlink(reached);
}

int remove(const char* path) {
  static auto* const next = nextFunction<decltype(::remove)>("remove");
  const MappedPath mapped = sim::mapPath(path);
  const char* reached = target(path, mapped);
  if (!reached) return failWith(ENOENT);
  if (mapped.kind == PathKind::kNode || mapped.kind == PathKind::kUptime) return failWith(EACCES);
  return next(reached);
}

int rename(const char* from, const char* to) {
  const MappedPath mappedFrom = sim::mapPath(from);
  const MappedPath mappedTo = sim::mapPath(to);
  const char* reachedFrom = target(from, mappedFrom);
  const char* reachedTo = target(to, mappedTo);
  if (!reachedFrom || !reachedTo) return failWith(ENOENT);
  if (mappedFrom.kind == PathKind::kNode || mappedTo.kind == PathKind::kNode) {
    return failWith(EACCES);
  }
  return sim::real::rename(reachedFrom, reachedTo);
}

// The driver's node is made as its sysfs entry says when it is missing; no other device of the
// simulated host can be made.
int mknod(const char* path, mode_t mode, dev_t device) {
  static auto* const next = nextFunction<decltype(::mknod)>("mknod");
  if (strcmp(path, sim::kNodePath) == 0) return sim::makeNode(mode, device);
  const MappedPath mapped = sim::mapPath(path);
  if (mapped.kind != PathKind::kReal) return failWith(EPERM);
  return next(path, mode, device);
}

int close(int fd) {
  sim::unmarkNode(fd);
  return sim::real::close(fd);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (sim::isNode(fd)) return sim::driverIoctl(request, argument);
  return sim::real::ioctl(fd, request, argument);
}

}  // extern "C"
