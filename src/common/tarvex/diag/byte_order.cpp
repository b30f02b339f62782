#include "diag/byte_order.h"

#include <algorithm>

void hbaDiag_chg_endian(uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr) return;
  std::reverse(buffer, buffer + length);
}
