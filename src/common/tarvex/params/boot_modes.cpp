// The boot modes of DHCP-capable boot code and the rule of which a port allows.
#include "params/boot_modes.h"

#include <cstdint>
#include <span>

#include "core/core_errors.h"
#include "params/option_bits.h"

namespace {

constexpr bootcodeMode_t kBootcodeModes[] = {
    {1, "1) FCode Boot Disabled", 0, 0, BootModeNeeds::kNothing},
    {2, "2) FCode Boot Manual Mode", 1, 0, BootModeNeeds::kNothing},
    {3, "3) FCode Boot DHCP-Root Path", 2, 0xC0, BootModeNeeds::kPortDhcp},
    {4, "4) FCode Boot DHCP-Vendor", 2, 0x600, BootModeNeeds::kPortDhcp},
    {5, "5) FCode Boot DHCP-Auto", 2, 0x6C0, BootModeNeeds::kPortDhcp},
    {6, "6) FCode Boot Auto", 4, 0x6C0, BootModeNeeds::kUxtCard},
    {7, "7) FCode Boot System Mode", 3, 0, BootModeNeeds::kUxtCard},
};

}  // namespace

std::span<const bootcodeMode_t> bootcodeModes() { return kBootcodeModes; }

const bootcodeMode_t* bootcodeModeOf(uint32_t mode) {
  for (const bootcodeMode_t& row : kBootcodeModes) {
    if (row.mode == mode) return &row;
  }
  return nullptr;
}

int32_t validateBotcodeUserInput(uint32_t dhcpOn, uint32_t uxtCard, uint32_t mode) {
  const bootcodeMode_t* row = bootcodeModeOf(mode);
  if (row == nullptr) return CORE_ERR_INV;
  switch (row->needs) {
    case BootModeNeeds::kNothing:
      return CORE_STATUS_GOOD;
    case BootModeNeeds::kPortDhcp:
      return dhcpOn != 0 ? CORE_STATUS_GOOD : CORE_ERR_INV;
    case BootModeNeeds::kUxtCard:
      return uxtCard != 0 ? CORE_STATUS_GOOD : CORE_ERR_INV;
  }
  return CORE_ERR_INV;
}

uint32_t bootcodePortDhcpOn(const hbaEntry_t* hba) {
  if (hba == nullptr || !hba->IFW) return 0;
  return getTCPDHCP(&hba->IFW->IFW_image, nullptr) != 0 ? 1 : 0;
}
