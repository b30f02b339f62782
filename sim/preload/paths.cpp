#include "preload/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/clock.h"
#include "model/host_files.h"
#include "model/real_libc.h"
#include "model/state.h"

namespace sim {
namespace {

constexpr int kMaxTrackedFd = 65536;
std::atomic<bool> g_nodeFds[kMaxTrackedFd];

// Paths under these are the simulated host's own and live in the folder's mirror.
constexpr std::string_view kMirrored[] = {
    "/sys/class/oxaj",         "/sys/class/oxis", "/sys/class/scsi_host/", "/lib/udev/oxajxxx",
    "/opt/Oxbrel_Corporation", "/vmfs/",          "/proc/scsi/",           "/tmp/coxtarvex-",
};
// The other driver names: the simulated driver does not answer on them.
constexpr std::string_view kOtherNodes[] = {"/dev/oxaj", "/dev/oxis"};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isOwnExe(std::string_view path) {
  if (path == "/proc/self/exe") return true;
  char own[48];
  snprintf(own, sizeof own, "/proc/%d/exe", getpid());
  return path == own;
}

}  // namespace

MappedPath mapPath(const char* raw) {
  if (!raw || raw[0] != '/') return {};
  const std::string_view path(raw);
  if (path == kNodePath) {
    Host* host = openHost();
    if (host && host->state->portCount != 0 && !host->state->nodeMissing) {
      return {PathKind::kNode, {}};
    }
    return {PathKind::kAbsent, {}};
  }
  for (std::string_view prefix : kOtherNodes) {
    if (startsWith(path, prefix)) return {PathKind::kAbsent, {}};
  }
  if (path == "/proc/uptime") return {PathKind::kUptime, {}};
  if (isOwnExe(path)) return {PathKind::kExe, {}};
  static const std::string& modules =
      *new std::string(std::string("/lib/modules/") + kKernelRelease + "/");
  bool mirrored = startsWith(path, modules);
  for (std::string_view prefix : kMirrored) mirrored = mirrored || startsWith(path, prefix);
  if (!mirrored) return {};
  // A real host has these files before any program reaches its adapters: the host, which lays
  // them down, is made on the first look at one.
  openHost();
  return {PathKind::kMirror, mirrorPath(path)};
}

std::string programPathInFolder() {
  char real[4096];
  const ssize_t length = real::readlink("/proc/self/exe", real, sizeof real - 1);
  std::string name = "program";
  if (length > 0) {
    const std::string_view path(real, static_cast<size_t>(length));
    name = std::string(path.substr(path.rfind('/') + 1));
  }
  return folderPath() + "/" + name;
}

int openUptime(int flags) {
  Host* host = openHost();
  if (!host) return -1;
  const uint64_t now = nowNs();
  const uint64_t up = now > host->state->bootTimeNs ? now - host->state->bootTimeNs : 0;
  char text[64];
  const int length = snprintf(
      text, sizeof text, "%" PRIu64 ".%02" PRIu64 " %" PRIu64 ".%02" PRIu64 "\n", up / kNsPerSecond,
      up % kNsPerSecond / 10000000, up / kNsPerSecond, up % kNsPerSecond / 10000000);
  const std::string path =
      mirrorPath("/proc/uptime.") + std::to_string(getpid()) + "." + std::to_string(gettid());
  const int out = real::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return -1;
  [[maybe_unused]] const ssize_t written = write(out, text, static_cast<size_t>(length));
  real::close(out);
  const int fd = real::open(path.c_str(), O_RDONLY | (flags & O_CLOEXEC));
  real::unlink(path.c_str());
  return fd;
}

namespace {

/// The device number that the driver's sysfs entry reads, or false.
bool driverDeviceNumber(dev_t* number) {
  const std::string path = mirrorPath(kSysfsNodePath);
  const int fd = real::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[80] = {};
  const ssize_t length = read(fd, text, sizeof text - 1);
  real::close(fd);
  unsigned major = 0;
  unsigned minor = 0;
  if (length <= 0 || sscanf(text, "%u:%u", &major, &minor) != 2) return false;
  *number = makedev(major, minor);
  return true;
}

int refuse(int error) {
  errno = error;
  return -1;
}

}  // namespace

int makeNode(mode_t mode, dev_t device) {
  HostLock lock;
  Host* host = lock.host();
  if (!host || host->state->portCount == 0) return refuse(EPERM);
  if (!host->state->nodeMissing) return refuse(EEXIST);
  dev_t number = 0;
  if (!S_ISCHR(mode) || !driverDeviceNumber(&number) || device != number) return refuse(EINVAL);
  host->state->nodeMissing = 0;
  host->state->nodeMode = mode & 07777;
  return 0;
}

void markNode(int fd) {
  if (fd >= 0 && fd < kMaxTrackedFd) g_nodeFds[fd] = true;
}

void unmarkNode(int fd) {
  if (fd >= 0 && fd < kMaxTrackedFd) g_nodeFds[fd] = false;
}

bool isNode(int fd) { return fd >= 0 && fd < kMaxTrackedFd && g_nodeFds[fd]; }

}  // namespace sim
