// The maker's chips that boot-code personalisation and the image checks know. The numbers are the
// PCI device IDs as four hexadecimal digits (base/ids.h); the adapter-type codes are this
// library's own and end up in boot images: never change one.
#include <array>
#include <cstring>

#include "oxfu/boot_personalise.h"

namespace {

// number, adapter-type code, keeps the code, older FC chip, iSCSI function
constexpr std::array kChips = {
    KnownChip{"4010", 0x10, false, true, false},  KnownChip{"4020", 0x11, false, true, false},
    KnownChip{"4110", 0x12, false, true, false},  KnownChip{"4040", 0x13, true, true, false},
    KnownChip{"6100", 0x20, false, false, false}, KnownChip{"6101", 0x21, false, false, false},
    KnownChip{"6102", 0x22, false, false, true},  KnownChip{"6103", 0x23, false, false, false},
    KnownChip{"6200", 0x30, false, false, false}, KnownChip{"6201", 0x31, false, false, false},
    KnownChip{"6202", 0x32, false, false, true},  KnownChip{"6203", 0x33, false, false, false},
    KnownChip{"7201", 0x34, false, false, false}, KnownChip{"6300", 0x40, false, false, false},
    KnownChip{"6301", 0x41, false, false, false}, KnownChip{"6302", 0x42, false, false, true},
    KnownChip{"6303", 0x43, false, false, false}, KnownChip{"6304", 0x44, false, false, false},
    KnownChip{"6900", 0x50, true, false, false},  KnownChip{"6901", 0x51, true, false, false},
};

// A common BIOS image may not carry another family's codes.
constexpr std::array kCommonRules = {
    CommonBiosRule{"61", {0x30, 0x40, 0x50}, 3},   CommonBiosRule{"62", {0x20, 0x40, 0x50}, 3},
    CommonBiosRule{"7201", {0x20, 0x40, 0x50}, 3}, CommonBiosRule{"63", {0x20, 0x30, 0x50}, 3},
    CommonBiosRule{"69", {0x20, 0x30, 0x40}, 3},
};

}  // namespace

const char kChipPrefix[4] = "OXC";
const char kCommonBiosMark[5] = "MODL";

std::span<const KnownChip> knownChips() { return kChips; }
std::span<const CommonBiosRule> commonBiosRules() { return kCommonRules; }

const KnownChip* findKnownChip(std::string_view number, bool iscsiOnly) {
  for (const KnownChip& chip : kChips) {
    if (number == chip.number && (chip.iscsiFunction || !iscsiOnly)) return &chip;
  }
  return nullptr;
}

const CommonBiosRule* findCommonBiosRule(std::string_view number) {
  const CommonBiosRule* byPrefix = nullptr;
  for (const CommonBiosRule& rule : kCommonRules) {
    if (number == rule.key) return &rule;
    if (strlen(rule.key) == 2 && number.substr(0, 2) == rule.key) byPrefix = &rule;
  }
  return byPrefix;
}
