#include "model/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/real_libc.h"

namespace sim {
namespace {

// A new folder's configuration: device-library masks that admit all six models and the firmware
// updates of the converged ones.
constexpr const char* kConfigText =
    "tarvex.cli.irvxapi.init=1\n"
    "iscsi.cli.irvxapi.bit.mask.1=0x00000000\n"
    "iscsi.cli.irvxapi.bit.mask.2=0x0000000F\n";

constexpr uint32_t kSupportedFeatures = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x2000;

void makeParents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    real::mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

// Writes a file unless it exists.
void layDown(const std::string& path, std::string_view content, mode_t mode = 0644) {
  struct stat info {};
  if (real::stat(path.c_str(), &info) == 0) return;
  makeParents(path);
  const int fd = real::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, content.data(), content.size());
  real::close(fd);
}

// The driver module: its version among other printable strings.
std::string moduleImage() {
  std::string image(
      "\x7f"
      "ELF",
      4);
  image.append(60, '\0');
  image += "license=GPL";
  image.append(4, '\0');
  image += kDriverVersion;
  image.append(4, '\0');
  image += "description=iSCSI adapter driver";
  image.append(8, '\0');
  return image;
}

}  // namespace

std::string osDeviceNameOf(uint32_t port) {
  return "/sys/devices/host" + std::to_string(scsiHostOf(port));
}

std::string mirrorPath(std::string_view systemPath) {
  return folderPath() + "/root" + std::string(systemPath);
}

void prepareFolder() {
  const std::string& folder = folderPath();
  layDown(folder + "/tarvex.cfg", kConfigText);
  const std::string link = folder + "/libopxapi.so";
  struct stat info {};
  if (real::lstat(link.c_str(), &info) != 0) {
    [[maybe_unused]] const int linked = symlink(TARVSIM_OPXAPI_PATH, link.c_str());
  }
}

void layDownHostFiles(const Host& host) {
  prepareFolder();
  layDown(mirrorPath("/tmp/.keep"), "");
  layDown(mirrorPath("/proc/.keep"), "");
  layDown(mirrorPath("/opt/Oxbrel_Corporation/FW_Dumps/.keep"), "");
  layDown(mirrorPath("/lib/udev/oxajxxx_udev.sh"), "#!/bin/sh\n", 0755);
  layDown(mirrorPath(std::string("/lib/modules/") + kKernelRelease +
                     "/kernel/drivers/scsi/oxajxxx/oxajxxx.ko"),
          moduleImage());
  if (host.state->portCount == 0) return;
  layDown(mirrorPath(kSysfsNodePath), "245:0\n");
  for (uint32_t port = 0; port < host.state->portCount; ++port) {
    layDown(mirrorPath("/sys/class/scsi_host/host" + std::to_string(scsiHostOf(port)) +
                       "/device/fw_dump"),
            "");
  }
}

void resetClosedLibraryFeatures(HostState& state) {
  state.opxFeatures[0] = 1;  // the driver reports what it supports
  state.opxFeatures[1] = 0;
  state.opxFeatures[2] = 0;
  state.opxFeatures[3] = kSupportedFeatures;
  state.opxFeatures[4] = 0;
  state.opxDisabled = 0;
}

}  // namespace sim
