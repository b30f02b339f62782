// The byte reversal the statistics readers and the configuration import use.
#pragma once

#include <cstdint>

/// Reverses the order of the first `length` bytes of `buffer` in place.
void hbaDiag_chg_endian(uint8_t* buffer, uint32_t length);
