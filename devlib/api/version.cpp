#include "api/version.h"

#include <cstdio>

namespace {

// The parts of the device library's version, most significant first, and the level of the driver
// requests it speaks.
constexpr uint32_t kVersionMajor = 0;
constexpr uint32_t kVersionMinor = 6;
constexpr uint32_t kVersionSub = 3;
constexpr uint32_t kVersionBuild = 32;
constexpr uint32_t kIoctlLevel = 6;

constexpr uint32_t kPackedVersion =
    kVersionMajor << 24 | kVersionMinor << 16 | kVersionSub << 8 | kVersionBuild;

}  // namespace

uint32_t RVGetVersioniSCSI(char* text, uint32_t length) {
  if (text != nullptr && length != 0) {
    snprintf(text, length, "%02u.%02u.%02u.%02u OXRVX.DLL %02u IOCTL", kVersionMajor, kVersionMinor,
             kVersionSub, kVersionBuild, kIoctlLevel);
  }
  return kPackedVersion;
}
