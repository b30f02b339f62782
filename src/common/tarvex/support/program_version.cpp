#include "support/program_version.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 6;
constexpr int kVersionPatch = 0;
constexpr int kVersionBuild = 20;
constexpr size_t kVersionSize = 43;

}  // namespace

const char* getProgramVersion() {
  static char version[kVersionSize];
  snprintf(version, sizeof version, "%d.%d.%02d.%02d", kVersionMajor, kVersionMinor, kVersionPatch,
           kVersionBuild);
  return version;
}
