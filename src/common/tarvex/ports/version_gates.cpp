// Version comparisons of firmware and boot code, and the boot-code DHCP gate of a port.
#include "ports/version_gates.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"

namespace {

constexpr uint32_t kVersionNumbers = 4;  ///< a.b.c.d
/// Reads up to `count` decimal numbers separated by points; missing or unreadable ones are 0.
void readNumbers(const char* text, uint32_t* numbers, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) numbers[i] = 0;
  const char* c = text;
  for (uint32_t i = 0; c != nullptr && *c != '\0' && i < count; ++i) {
    uint64_t number = 0;
    for (; isdigit(static_cast<unsigned char>(*c)); ++c) {
      // Accumulation stops once the value reaches UINT32_MAX, so the 64-bit number cannot overflow
      // however many digits follow, while the loop still consumes them. 4294967296 is clamped to
      // 4294967295 below.
      if (number < UINT32_MAX) number = number * 10 + static_cast<uint64_t>(*c - '0');
    }
    numbers[i] = number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
    // Whatever follows the digits is skipped up to the next point: "2.0a.6" reads as 2, 0, 6, 0.
    // Without a further point `c` becomes null, which ends the loop and leaves the remaining
    // numbers 0.
    c = strchr(c, '.');
    if (c != nullptr) ++c;
  }
}

}  // namespace

int32_t hbaVersionCheck_FWSupports(const char* version, const char* required) {
  if (version == nullptr) return 1;
  uint32_t have[kVersionNumbers];
  uint32_t need[kVersionNumbers];
  readNumbers(version, have, kVersionNumbers);
  readNumbers(required, need, kVersionNumbers);
  for (uint32_t i = 0; i < kVersionNumbers; ++i) {
    if (have[i] != need[i]) return have[i] > need[i] ? 0 : 1;
  }
  return 0;
}

int32_t hbaVersionCheck_BootcodeSupports(uint32_t major, uint32_t minor, const char* required) {
  LOG_AT(TraceLevel::Low, " BootcodeMajVersion = %d BootcodeMinorVer = %d requiredVersion = %s\n",
         major, minor, required != nullptr ? required : "");
  uint32_t need[2];
  readNumbers(required, need, 2);
  // The minor number counts only when the major ones are equal. "1.04" reads as 1 and 4, so 1.3
  // gives 1, while 1.4 and 2.0 give 0.
  const int32_t rc = major < need[0] || (major == need[0] && minor < need[1]) ? 1 : 0;
  LOG_TRACE("hbaVersionCheck_BootcodeSupports returns rc=0x%x\n", rc);
  return rc;
}

int32_t hbaVersionCheck_BootcodeDhcp(const hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return hbaVersionCheck_BootcodeDhcpWithModel(hba->hbaModel, hba);
}

int32_t hbaVersionCheck_BootcodeDhcpWithModel(uint32_t model, const hbaEntry_t* hba) {
  const bool dhcpModel = model == static_cast<uint32_t>(kModelJ327) ||
                         model == static_cast<uint32_t>(kModelJ339) ||
                         CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(model)) != 0;
  // The model code itself is the answer of a model without DHCP boot settings; it is never 0.
  if (!dhcpModel)
    return model != 0 ? static_cast<int32_t>(model) : static_cast<int32_t>(CORE_ERR_NOT_SUPPORTED);
  // Tested after the model, so a model without DHCP boot settings gets its own answer even without
  // a record.
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  return hbaVersionCheck_BootcodeSupports(data.MajorVer, data.MinorVer, kBootcodeDhcpVersion);
}

// The result runs opposite to the gates above: 1 means new enough. Only the first number is read,
// so "2.0" satisfies "2.9".
int32_t HBA_restoreDefaultsV2(const char* version, const char* required) {
  if (version == nullptr) return 0;
  uint32_t have = 0;
  uint32_t need = 0;
  readNumbers(version, &have, 1);
  readNumbers(required, &need, 1);
  return have >= need ? 1 : 0;
}
