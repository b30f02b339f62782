#include "model/real_libc.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace sim::real {
namespace {

template <typename Function>
Function* lookUp(const char* name) {
  return reinterpret_cast<Function*>(next(name));
}

}  // namespace

void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

#define SIM_REAL(name) static auto* const function = lookUp<decltype(::name)>(#name)

int open(const char* path, int flags, mode_t mode) {
  SIM_REAL(open);
  return function(path, flags, mode);
}

int openat(int directory, const char* path, int flags, mode_t mode) {
  SIM_REAL(openat);
  return function(directory, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
  SIM_REAL(fopen);
  return function(path, mode);
}

int stat(const char* path, struct stat* info) {
  SIM_REAL(stat);
  return function(path, info);
}

int lstat(const char* path, struct stat* info) {
  SIM_REAL(lstat);
  return function(path, info);
}

int access(const char* path, int mode) {
  SIM_REAL(access);
  return function(path, mode);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  SIM_REAL(readlink);
  return function(path, buffer, size);
}

int mkdir(const char* path, mode_t mode) {
  SIM_REAL(mkdir);
  return function(path, mode);
}

int unlink(const char* path) {
  SIM_REAL(unlink);
  return function(path);
}

int rename(const char* from, const char* to) {
  SIM_REAL(rename);
  return function(from, to);
}

int close(int fd) {
  SIM_REAL(close);
  return function(fd);
}

int ioctl(int fd, unsigned long request, void* argument) {
  SIM_REAL(ioctl);
  return function(fd, request, argument);
}

int clock_gettime(clockid_t clock, struct timespec* time) {
  SIM_REAL(clock_gettime);
  return function(clock, time);
}

int nanosleep(const struct timespec* duration, struct timespec* remaining) {
  SIM_REAL(nanosleep);
  return function(duration, remaining);
}

#undef SIM_REAL

}  // namespace sim::real
