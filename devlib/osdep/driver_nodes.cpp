// The driver's character nodes: their open, and the node made from its sysfs entry when it is
// missing.
#include "osdep/driver_nodes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/text.h"
#include "osdep/file.h"

namespace {

constexpr size_t kSysfsTextMax = 80;

}  // namespace

int openDriverNode(const char* path) {
  int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd == 0) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
    const int saved = errno;
    close(fd);
    errno = saved;
    fd = moved;
  }
  return fd;
}

int oxapi_charnode_exist(const char* path, const char* driverName) {
  if (!path || !driverName) return 0;
  if (const UniqueFd node(openDriverNode(path)); node) return 1;

  std::string text;
  if (readFile(formatText(kSysfsNodeFormat, driverName, driverName), text, kSysfsTextMax) != 0) {
    return 0;
  }
  unsigned major = 0;
  unsigned minor = 0;
  if (sscanf(text.c_str(), "%u:%u", &major, &minor) != 2) return 0;
  const dev_t number = makedev(major, minor);
  if (number == 0) return 0;
  if (mknod(path, S_IFCHR | kNodeMode, number) != 0) return 0;
  const UniqueFd node(openDriverNode(path));
  return node ? 1 : 0;
}
