/*
 * Decides whether a version, a model or the host machine supports a feature, mostly by comparing
 * dotted versions with fixed thresholds. A text is split into at most four numbers, readVersion
 * judges whether they are usable, atLeast compares them with a threshold, and gate turns the
 * answer into the return code. Where a rule depends on the model, the model is checked first, so
 * for some models the version plays no part. No state is kept between calls.
 */
#include "core/version_gates.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ids.h"
#include "core/core_errors.h"

namespace {

constexpr uint32_t kMaxVersionNumbers = 4;
constexpr char kUnsupportedMachine[] = "ia64";

// Driver 3.x is judged by its minor number alone; other drivers by three numbers.
constexpr uint32_t kRestoreDefaultsOldMajor = 3;

// Only the first count numbers take part in a comparison; the remaining ones are zero filler.
struct Threshold {
  uint32_t number[kMaxVersionNumbers];
  uint32_t count;
};

constexpr Threshold kISNSDriver{{3, 10}, 2};
constexpr Threshold kRestoreDefaultsOldDriver{{3, 24}, 2};
constexpr Threshold kRestoreDefaultsDriver{{5, 0, 4}, 3};
constexpr Threshold kDelayedAckJ315{{1, 0, 0, 10}, 4};
constexpr Threshold kReadBootcodeJ315{{1, 0, 0, 6}, 4};
constexpr Threshold kWriteBootcodeJ315{{1, 0, 0, 9}, 4};
// Asks for all four numbers, so "1.0.0" is refused as too short, while "1.1" passes on its second
// number.
constexpr Threshold kBootcodeFirmwareJ327{{1, 0, 0, 0}, 4};
constexpr Threshold kBootcodeJ315{{1, 6}, 2};
constexpr Threshold kBootcodeJ327{{1, 0}, 2};

// Compares number by number from the left. A version that runs out of numbers before the
// comparison is decided is not supported.
bool atLeast(const VersionNumbers& version, const Threshold& threshold) {
  for (uint32_t i = 0; i < threshold.count; ++i) {
    // Against 3.10, "3" is still undecided here and fails, whereas "4" has already won on its
    // first number.
    if (i >= version.count) return false;
    // Numbers are compared, not characters, so 3.9 is below 3.10.
    if (version.number[i] != threshold.number[i]) return version.number[i] > threshold.number[i];
  }
  return true;
}

int32_t gate(bool supported) { return supported ? kGateSupported : kGateNotSupported; }

// A text with more than four numbers is judged by its first four.
bool readVersion(const char* text, VersionNumbers& version) {
  // The parser returns 1 for a fifth part too, but four numbers are stored by then; a count of 4
  // tells that case from a real failure.
  return iutils_getVersionFromVerString(&version, text) == 0 || version.count == kMaxVersionNumbers;
}

int32_t textAtLeast(const char* text, const Threshold& threshold) {
  VersionNumbers version{};
  if (!readVersion(text, version)) return kGateNotSupported;
  return gate(atLeast(version, threshold));
}

bool servesBootcode(int32_t model) {
  return model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
}

}  // namespace

// The output is cleared before the text is looked at, so null or empty text leaves a count of 0. A
// part is read up to its first non-digit, and one without digits counts as 0: "1..2b" gives 1, 0
// and 2.
int32_t iutils_getVersionFromVerString(VersionNumbers* out, const char* text) {
  if (!out) return 1;
  *out = {};
  if (!text || !*text) return 1;
  const std::string copy(text);
  size_t start = 0;
  while (true) {
    const size_t dot = copy.find('.', start);
    const std::string part = copy.substr(start, dot == std::string::npos ? dot : dot - start);
    if (out->count == kMaxVersionNumbers) return 1;
    const long long number = strtoll(part.c_str(), nullptr, 10);
    if (number < 0) return 1;
    // Too large a value is clamped, not wrapped, so it still compares as very high.
    out->number[out->count++] = number > UINT32_MAX ? UINT32_MAX : uint32_t(number);
    if (dot == std::string::npos) return 0;
    start = dot + 1;
  }
}

int32_t OSD_iSNSSupported(const char* driverVersion) {
  return textAtLeast(driverVersion, kISNSDriver);
}

int32_t OSD_BootcodeSupported(uint32_t major, uint32_t minor, int32_t model) {
  const VersionNumbers version{{major, minor}, 2};
  if (model == kModelJ315) return gate(atLeast(version, kBootcodeJ315));
  if (model == kModelJ327) return gate(atLeast(version, kBootcodeJ327));
  return kGateSupported;
}

int32_t OSD_DelayedAckSupported(const char* firmwareVersion, int32_t model) {
  // Other models are supported whatever the text holds, null included.
  if (model != kModelJ315) return kGateSupported;
  return textAtLeast(firmwareVersion, kDelayedAckJ315);
}

int32_t OSD_DriverSupportsRestoreDefaults(const char* driverVersion, int32_t) {
  VersionNumbers version{};
  if (!readVersion(driverVersion, version)) return kGateNotSupported;
  // Major 3 needs its own rule, since 3.24 would fail against 5.0.4 on its first number. Major 4
  // falls under the 5.0.4 rule and is not supported.
  if (version.number[0] == kRestoreDefaultsOldMajor) {
    return gate(atLeast(version, kRestoreDefaultsOldDriver));
  }
  return gate(atLeast(version, kRestoreDefaultsDriver));
}

int32_t OSD_FWSupports(const char* firmwareVersion, uint32_t a, uint32_t b, uint32_t c,
                       uint32_t d) {
  return textAtLeast(firmwareVersion, Threshold{{a, b, c, d}, kMaxVersionNumbers});
}

int32_t OSD_FWSupportsReadBootcode(const char* firmwareVersion, int32_t model) {
  if (model == kModelJ315) return textAtLeast(firmwareVersion, kReadBootcodeJ315);
  if (model == kModelJ327) return textAtLeast(firmwareVersion, kBootcodeFirmwareJ327);
  // For the remaining models the firmware text is not read.
  return gate(servesBootcode(model));
}

int32_t OSD_FWSupportsWriteBootcode(const char* firmwareVersion, int32_t model) {
  if (model == kModelJ315) return textAtLeast(firmwareVersion, kWriteBootcodeJ315);
  if (model == kModelJ327) return textAtLeast(firmwareVersion, kBootcodeFirmwareJ327);
  return gate(servesBootcode(model));
}

int32_t OSD_HWSupportsBootcode() {
  struct utsname host {};
  // An unreadable machine name counts as not supported.
  if (uname(&host) != 0) return kGateNotSupported;
  return gate(strcmp(host.machine, kUnsupportedMachine) != 0);
}
