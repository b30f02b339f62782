// The labels of the reserved CHAP indexes.
#include "targets/chap_table.h"

#include <array>

namespace {

constexpr std::array<const char*, kChapFirstOrdinary> kReservedLabels{
    "DEFAULT BIDI CHAP entry",      "PRIMARY FCode BOOT CHAP",      "SECONDARY FCode BOOT CHAP",
    "FCode BOOT BIDI CHAP Entry 1", "FCode BOOT BIDI CHAP Entry 2",
};

}  // namespace

const char* hbaChap_reservedLabel(uint32_t index) {
  return index < kReservedLabels.size() ? kReservedLabels[index] : nullptr;
}
