// The C library's own functions, for the simulator's own use: the preloaded library answers the
// plain names itself, so its model reaches the machine through these.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdarg>
#include <cstdio>

namespace sim::real {

int open(const char* path, int flags, mode_t mode = 0);
int openat(int directory, const char* path, int flags, mode_t mode = 0);
FILE* fopen(const char* path, const char* mode);
int stat(const char* path, struct stat* info);
int lstat(const char* path, struct stat* info);
int access(const char* path, int mode);
ssize_t readlink(const char* path, char* buffer, size_t size);
int mkdir(const char* path, mode_t mode);
int unlink(const char* path);
int rename(const char* from, const char* to);
int close(int fd);
int ioctl(int fd, unsigned long request, void* argument);
int clock_gettime(clockid_t clock, struct timespec* time);
int nanosleep(const struct timespec* duration, struct timespec* remaining);

/// Looks a C library function up past the simulator, once.
void* next(const char* name);

}  // namespace sim::real
