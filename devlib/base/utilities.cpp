// The device utilities that need nothing but their arguments: family tests, addresses, texts.
#include "base/utilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"

namespace {

constexpr auto kAddressStates = std::to_array<const char*>({
    "Unconfigured Address",
    "Invalid Address",
    "Acquiring Address",
    "Tentative Address",
    "Deprecated Address",
    "Valid Address",
    "Disabling Address",
});

constexpr uint8_t kBroadcastByte = 255;
constexpr size_t kAddressBytes = 4;
/// The part of an OS device path that is looked at, and the part of it that names the SCSI host.
constexpr size_t kDevicePathChars = 63;
constexpr size_t kHostDevicePart = 2;
constexpr size_t kVersionTextChars = 31;
constexpr uint32_t kVersionMajorWeight = 10000;
constexpr uint32_t kVersionMinorWeight = 100;

uint32_t numberOf(std::string_view text) {
  uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

int oxutil_IsiSCSIGen2ChipSupported(int32_t model) {
  return model == kModelY512 || model == kModelY623 || model == kModelY734 ? 1 : 0;
}

int oxutil_IsiSCSIGen3ChipSupported(int32_t model) {
  return model == kModelY623 || model == kModelY734 ? 1 : 0;
}

int oxutil_IsiSCSIGen4ChipSupported(int32_t model) { return model == kModelY734 ? 1 : 0; }

uint32_t oxutil_getPackedLongIPAddress(const uint8_t address[4]) {
  return uint32_t(address[0]) << 24 | uint32_t(address[1]) << 16 | uint32_t(address[2]) << 8 |
         address[3];
}

RVXGT_STATUS oxutil_IsIPv4AddressValid(const uint8_t port[4], const uint8_t mask[4],
                                       const uint8_t address[4], uint32_t check) {
  const bool allZero = std::all_of(address, address + kAddressBytes, [](uint8_t b) { return !b; });
  const bool anyBroadcast =
      std::find(address, address + kAddressBytes, kBroadcastByte) != address + kAddressBytes;
  if (allZero || anyBroadcast) return RVXGT_INVALID_PARAMETER;
  if (check != 1) return RVXGT_NONE;

  const uint32_t hostBits = ~oxutil_getPackedLongIPAddress(mask);
  const uint32_t packed = oxutil_getPackedLongIPAddress(address);
  const uint32_t host = packed & hostBits;
  const bool sameNetwork = (packed ^ oxutil_getPackedLongIPAddress(port)) <= hostBits;
  return sameNetwork && host != 0 && host != hostBits ? RVXGT_NONE : RVXGT_INVALID_PARAMETER;
}

RVXGT_STATUS oxutil_PortIPAddrString(uint32_t state, uint32_t size, char* buffer) {
  if (state >= kAddressStates.size() || size == 0 || buffer == nullptr) {
    return RVXGT_INVALID_PARAMETER;
  }
  copyText(std::span(buffer, size), kAddressStates[state]);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_ExtractHostDevice(const char* path, uint32_t size, char* buffer) {
  if (path == nullptr || buffer == nullptr) {
    DEV_TRACE("ExtractHostDevice-Invalid Params: rc=0x%x\n", RVXGT_INVALID_PARAMETER);
    return RVXGT_INVALID_PARAMETER;
  }
  const std::span<char> hostDevice(buffer, size);
  std::fill(hostDevice.begin(), hostDevice.end(), '\0');
  const std::string_view looked(path, strnlen(path, kDevicePathChars));
  const std::vector<std::string_view> parts = splitText(looked, "/");
  for (size_t i = 0; i < parts.size(); ++i) {
    DEV_TRACE("ExtractHostDevice-Part[%zu]=%.*s\n", i, int(parts[i].size()), parts[i].data());
  }
  if (parts.size() > kHostDevicePart) {
    copyText(hostDevice, parts[kHostDevicePart]);
    DEV_TRACE("ExtractHostDevice-HostDevice=%s\n", size != 0 ? buffer : "");
  }
  return RVXGT_NONE;
}

uint32_t oxutil_GetDriverVersion(const char* text) {
  if (text == nullptr) return 0;
  const std::string_view looked(text, strnlen(text, kVersionTextChars));
  const std::vector<std::string_view> parts = splitText(looked, " .\n\t");
  uint32_t numbers[3] = {};
  for (size_t i = 0; i < std::size(numbers) && i < parts.size(); ++i)
    numbers[i] = numberOf(parts[i]);
  return numbers[0] * kVersionMajorWeight + numbers[1] * kVersionMinorWeight + numbers[2];
}

RVXGT_STATUS oxutil_DMGetLogicalDriveStringsForHarddisk() { return RVXGT_NONE; }
